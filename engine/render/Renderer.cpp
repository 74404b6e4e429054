/*
 * Collects a frame's draw commands and clips, then sorts the commands and passes both to the
 * backend. Both draw calls go through submit, which drops a command, diverts it to the capture
 * list or stamps it with the current clip. Popping a clip shortens only the stack: its ClipState
 * stays in the list until the next beginFrame, because commands refer to it by index. The expected
 * order is beginFrame, submissions with matched pushes and pops, then endFrame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

Quad Quad::fromRect(const AffineTransform& toWorld, const Rect& r) {
    Quad q;
    q.pos = {toWorld.apply({r.getMinX(), r.getMinY()}), toWorld.apply({r.getMaxX(), r.getMinY()}),
             toWorld.apply({r.getMaxX(), r.getMaxY()}), toWorld.apply({r.getMinX(), r.getMaxY()})};
    return q;
}

Quad Quad::fromRect(const AffineTransform& toWorld, const Rect& nodeRect, const Rect& texRect,
                    const Size& texSize, bool flipX, bool flipY) {
    Quad q = fromRect(toWorld, nodeRect);
    // Without a usable texture size the division below is impossible, so the default full-image
    // coordinates stay.
    if (texSize.width <= 0 || texSize.height <= 0) return q;
    float u0 = texRect.getMinX() / texSize.width;
    float u1 = texRect.getMaxX() / texSize.width;
    float v0 = texRect.getMinY() / texSize.height;  // top row of the region
    float v1 = texRect.getMaxY() / texSize.height;  // bottom row
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Image rows run downwards, so the two bottom corners take the larger v. In a texture 100
    // high, a region from row 20 to 50 gives v0 = 0.2 and v1 = 0.5, and the bottom corners get
    // 0.5.
    q.uv = {Vec2(u0, v1), Vec2(u1, v1), Vec2(u1, v0), Vec2(u0, v0)};
    return q;
}

Renderer::Renderer() {
    // Slot 0 stands for no clip, so the first real clip gets index 1.
    _clips.emplace_back();
}

Renderer::~Renderer() = default;

void Renderer::beginFrame() {
    _commands.clear();
    _order.clear();
    _clips.resize(1);
    _clipStack.clear();
    _captured.clear();
    _capturing = false;
}

void Renderer::endFrame() {
    _order.clear();
    _order.reserve(_commands.size());
    // These pointers lead into _commands and would dangle if it grew, so they are taken once
    // submission is over.
    for (const DrawCommand& c : _commands) _order.push_back(&c);
    std::stable_sort(_order.begin(), _order.end(),
                     [](const DrawCommand* a, const DrawCommand* b) { return a->globalZ < b->globalZ; });
    renderFrame(_order, _clips);
    _clipStack.clear();
}

void Renderer::submit(DrawCommand&& command) {
    if (command.color.a == 0)
        return;  // nothing would show (and an invisible stencil shape counts for nothing)
    if (_capturing) {
        // A captured command keeps clip 0, since the current clip is stamped only on commands
        // bound for the frame.
        _captured.push_back(std::move(command));
        return;
    }
    command.clip = currentClip();
    _commands.push_back(std::move(command));
}

void Renderer::drawQuad(Texture2D* texture, const Quad& quad, const Color4B& color, BlendMode blend,
                        float globalZ) {
    if (!texture) return;
    DrawCommand c;
    c.texture = texture;
    c.quad = quad;
    c.color = color;
    c.blend = blend;
    c.globalZ = globalZ;
    submit(std::move(c));
}

void Renderer::drawSolidQuad(const Quad& quad, const Color4B& color, BlendMode blend, float globalZ) {
    DrawCommand c;
    c.quad = quad;
    c.color = color;
    c.blend = blend;
    c.globalZ = globalZ;
    submit(std::move(c));
}

void Renderer::pushClipRect(const Rect& worldRect) {
    ClipState s;
    s.kind = ClipState::Kind::Rect;
    s.parent = currentClip();
    s.rect = worldRect;
    _clips.push_back(std::move(s));
    _clipStack.push_back(static_cast<uint32_t>(_clips.size() - 1));
}

void Renderer::pushStencil(std::vector<DrawCommand> shapes, float alphaThreshold, bool inverted) {
    ClipState s;
    s.kind = ClipState::Kind::Stencil;
    s.parent = currentClip();
    s.shapes = std::move(shapes);
    s.alphaThreshold = alphaThreshold;
    s.inverted = inverted;
    _clips.push_back(std::move(s));
    _clipStack.push_back(static_cast<uint32_t>(_clips.size() - 1));
}

void Renderer::popClip() {
    if (!_clipStack.empty()) _clipStack.pop_back();
}

Rect Renderer::worldRectOf(const AffineTransform& nodeToWorld, const Size& contentSize) {
    return nodeToWorld.applyRect(Rect(Vec2::ZERO, contentSize));
}

bool Renderer::saveScreenshot(const std::string& pngPath) {
    log("render", "no pixels to save as " + pngPath + " (this renderer draws nothing)");
    return false;
}

void Renderer::beginCapture() {
    _captured.clear();
    _capturing = true;
}

std::vector<DrawCommand> Renderer::endCapture() {
    _capturing = false;
    return std::move(_captured);
}

}  // namespace engine
