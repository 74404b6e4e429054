/*
 * Maps between window pixels and design coordinates. Changing the frame size or the design
 * resolution recomputes the scale through updateScale(), and the visible area, viewport and touch
 * conversion are derived from that scale on demand.
 */
#include "engine/core/GLView.h"

#include <algorithm>

namespace engine {

namespace {
// Kept outside the view so that it can be set before one exists.
GLContextAttrs g_contextAttrs;
}

GLView* GLView::create(const std::string& name) {
    return createWithFrameSize(name, DESIGN_SIZE);
}

GLView* GLView::createWithFrameSize(const std::string& name, const Size& frameSize) {
    auto* view = new GLView();
    view->_name = name;
    view->_frameSize = frameSize;
    view->updateScale();
    // The caller must retain the view to keep it past the next pool drain.
    view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_contextAttrs = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return g_contextAttrs;
}

void GLView::setFrameSize(const Size& pixels) {
    _frameSize = pixels;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    _designSize = Size(width, height);
    _policy = policy;
    updateScale();
}

void GLView::updateScale() {
    // An empty frame keeps the last scale, so the divisions by it elsewhere never meet a zero from
    // here.
    if (_frameSize.width <= 0 || _frameSize.height <= 0) return;
    // A 375x812 frame on a 750x1334 design gives sx 0.5 and sy about 0.609: ShowAll takes 0.5,
    // NoBorder 0.609, and ExactFit uses both.
    float sx = _frameSize.width / _designSize.width;
    float sy = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::ShowAll:
            _scaleX = _scaleY = std::min(sx, sy);
            break;
        case ResolutionPolicy::NoBorder:
            _scaleX = _scaleY = std::max(sx, sy);
            break;
        case ResolutionPolicy::ExactFit:
            _scaleX = sx;
            _scaleY = sy;
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (_policy != ResolutionPolicy::NoBorder) return _designSize;
    // In that example NoBorder shows about 616x1334 points, with the origin near x 67. The min
    // keeps rounding from exceeding the design size.
    return Size(std::min(_designSize.width, _frameSize.width / _scaleX),
                std::min(_designSize.height, _frameSize.height / _scaleY));
}

Vec2 GLView::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

Rect GLView::getViewportInPixels() const {
    float w = _designSize.width * _scaleX;
    float h = _designSize.height * _scaleY;
    // The origin is negative when the scaled canvas overflows the frame, as NoBorder allows.
    return Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Vec2 GLView::frameToDesign(const Vec2& pixel) const {
    Rect vp = getViewportInPixels();
    float x = (pixel.x - vp.origin.x) / _scaleX;
    float yFromTop = (pixel.y - vp.origin.y) / _scaleY;
    // Flips y to point up. Nothing is clamped: with ShowAll above, the viewport starts at y 72.5,
    // so pixel y 0 becomes 1479, beyond the design's top.
    return Vec2(x, _designSize.height - yFromTop);
}

}  // namespace engine
