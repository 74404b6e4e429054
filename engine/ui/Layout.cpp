/*
 * Draws a panel by wrapping the base widget's visit: push the clip, fill the background, visit the
 * children, pop the clip.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

namespace engine::ui {

Layout::Layout() = default;

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // A panel has no picture to take its size from, so it keeps the size it is given.
    ignoreContentAdaptWithSize(false);
    return true;
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                   const Color3B& parentColor, bool parentCascadesOpacity, bool parentCascadesColor) {
    // Leaves before the clip is pushed, so this path needs no popClip.
    if (!renderer || !isVisible()) {
        Widget::visit(renderer, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity,
                      parentCascadesColor);
        return;
    }
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    Rect box(0, 0, getContentSize().width, getContentSize().height);
    if (_clipping) renderer->pushClipRect(Renderer::worldRectOf(toWorld, getContentSize()));
    if (_backGroundColorType == BackGroundColorType::Solid && !box.isEmpty()) {
        // Drawn before the children, even those below zero, like a layer at the very bottom.
        unsigned opacity = parentCascadesOpacity ? getOpacity() * parentOpacity / 255u : getOpacity();
        // The parent's colour counts only when the parent cascades it; the panel's own colour
        // always does.
        Color3B tint = parentCascadesColor ? parentColor : Color3B::WHITE;
        Color3B own = getColor();
        // Multiplies three 0..255 channels, rounding down after each division: 200, 128 and 255
        // give 25600 / 255 = 100, then 100 * 255 / 255 = 100.
        auto mix = [](unsigned a, unsigned b, unsigned c) {
            return static_cast<uint8_t>(a * b / 255u * c / 255u);
        };
        // The alpha works the same way: a background opacity of 128 with a combined opacity of 64
        // gives 8192 / 255 = 32.
        Color4B color(mix(_backGroundColor.r, own.r, tint.r), mix(_backGroundColor.g, own.g, tint.g),
                      mix(_backGroundColor.b, own.b, tint.b),
                      static_cast<uint8_t>(_backGroundOpacity * opacity / 255u));
        renderer->drawSolidQuad(Quad::fromRect(toWorld, box), color, BlendMode::Normal, getGlobalZOrder());
    }
    Widget::visit(renderer, parentToWorld, parentOpacity, parentColor, parentCascadesOpacity,
                  parentCascadesColor);
    if (_clipping) renderer->popClip();
}

}  // namespace engine::ui
