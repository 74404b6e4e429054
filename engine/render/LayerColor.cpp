/*
 * The initialisers all end in the sized initWithColor, which stores colour, alpha and size in the
 * node itself. At draw time the displayed colour and opacity are read back and submitted as one
 * untextured quad, so the class keeps only a blend mode of its own.
 */
#include "engine/render/LayerColor.h"

#include "engine/core/Director.h"

namespace engine {

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    // Alpha 0 makes the default layer invisible: Renderer::submit drops its quad until the node
    // gets a visible opacity.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    // A zero or negative size submits nothing rather than a collapsed or mirrored quad.
    if (size.width <= 0 || size.height <= 0) return;
    renderer->drawSolidQuad(Quad::fromRect(nodeToWorld, Rect(Vec2::ZERO, size)),
                            Color4B(_displayedColor, _displayedOpacity), _blend, getGlobalZOrder());
}

}  // namespace engine
