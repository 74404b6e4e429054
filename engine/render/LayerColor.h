#pragma once
// A solid colour rectangle over the node's content box, faded by its displayed opacity. Anchor
// (0, 0); without a size it covers the visible area.

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class LayerColor : public Node {
  public:
    static LayerColor* create();
    // The colour's alpha becomes the node's opacity.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendMode(BlendMode mode) { _blend = mode; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    LayerColor();

  private:
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
