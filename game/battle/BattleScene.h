#pragma once
// The scene of a battle: a physics scene holding the battle view.

#include "game/framework/BaseScene.h"

class BattleScene : public BaseScene {
  public:
    ~BattleScene() override;
    // Builds the battle view and pushes it; it runs from the scene's next frame.
    bool init() override;
};
