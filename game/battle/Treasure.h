#pragma once
// The chest that drops from a broken treasure box and falls to the ball line; at the turn end
// it flies to the middle of the screen and gives way to the treasure dialog.

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}

class Treasure : public engine::Node {
  public:
    static constexpr const char* IMAGE = "battle/res/baoxiang_diaoxia_01.png";

    static Treasure* create();
    bool init() override;
    const engine::Size& getSize() const { return size; }

  private:
    engine::Sprite* sprite = nullptr;
    engine::Size size;
};
