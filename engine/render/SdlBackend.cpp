#include "engine/render/SdlBackend.h"

#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <unordered_map>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/DesignSize.h"
#include "engine/core/GLView.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// A texture uploaded to the SDL renderer, dropped once its Texture2D is gone.
struct Upload {
    SDL_Texture* texture = nullptr;
    // A weak reference, so the cache itself doesn't prolong the token's life; purgeUploads tests
    // it after each frame.
    std::weak_ptr<void> alive;
};

// Disjoint pixel rectangles whose union is where a clip lets drawing through.
using Region = std::vector<SDL_Rect>;

// Cutting disjoint pieces keeps them disjoint. If nothing overlaps, the result is an empty region,
// which later means nothing is drawn.
Region intersect(const Region& region, const SDL_Rect& r) {
    Region out;
    for (const SDL_Rect& a : region) {
        SDL_Rect c;
        if (SDL_IntersectRect(&a, &r, &c)) out.push_back(c);
    }
    return out;
}

// The region with the rectangle taken out (each piece split into up to four).
Region subtract(const Region& region, const SDL_Rect& r) {
    Region out;
    for (const SDL_Rect& a : region) {
        SDL_Rect c;
        if (!SDL_IntersectRect(&a, &r, &c)) {
            out.push_back(a);
            continue;
        }
        // The strips above and below take the full width, and those at the sides only the height
        // of the hole, so no two overlap. Taking (2, 3, 4, 5) out of (0, 0, 10, 10) leaves (0, 0,
        // 10, 3), (0, 8, 10, 2), (0, 3, 2, 5) and (6, 3, 4, 5).
        if (c.y > a.y) out.push_back({a.x, a.y, a.w, c.y - a.y});
        if (c.y + c.h < a.y + a.h) out.push_back({a.x, c.y + c.h, a.w, a.y + a.h - (c.y + c.h)});
        if (c.x > a.x) out.push_back({a.x, c.y, c.x - a.x, c.h});
        if (c.x + c.w < a.x + a.w) out.push_back({c.x + c.w, c.y, a.x + a.w - (c.x + c.w), c.h});
    }
    return out;
}

// A drawn quad as plain values, to tell whether two frames draw it alike (a texture's id names
// pixels that never change).
struct QuadKey {
    uint64_t texture = 0;
    std::array<float, 16> corners{};  // the four positions, then the four texture coordinates
    std::array<uint8_t, 5> paint{};   // the colour and the blend
    uint32_t clip = 0;
    bool operator==(const QuadKey&) const = default;
};

QuadKey keyOf(const DrawCommand& c) {
    QuadKey key;
    key.texture = c.texture ? c.texture->getId() : 0;
    for (size_t k = 0; k < 4; ++k) {
        key.corners[2 * k] = c.quad.pos[k].x;
        key.corners[2 * k + 1] = c.quad.pos[k].y;
        key.corners[8 + 2 * k] = c.quad.uv[k].x;
        key.corners[8 + 2 * k + 1] = c.quad.uv[k].y;
    }
    key.paint = {c.color.r, c.color.g, c.color.b, c.color.a, static_cast<uint8_t>(c.blend)};
    key.clip = c.clip;
    return key;
}

struct ClipKey {
    std::array<uint32_t, 3> kind{};  // the kind, the parent, inverted
    std::array<float, 5> rect{};     // the rectangle, the alpha threshold
    std::vector<QuadKey> shapes;
    bool operator==(const ClipKey&) const = default;
};

// What a frame shows: two frames with equal keys draw the same pixels, and two whose quads differ
// only at some indices differ only where those quads lie, before and after.
struct FrameKey {
    std::array<uint8_t, 4> clear{};
    std::array<int, 4> box{};  // the letterbox in the output
    std::vector<QuadKey> quads;
    std::vector<ClipKey> clips;
    bool operator==(const FrameKey&) const = default;

    void set(const Color4B& clearColor, const SDL_Rect& letterbox,
             const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clipStates) {
        clear = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
        box = {letterbox.x, letterbox.y, letterbox.w, letterbox.h};
        quads.clear();
        for (const DrawCommand* c : order) quads.push_back(keyOf(*c));
        clips.resize(clipStates.size());
        for (size_t i = 0; i < clipStates.size(); ++i) {
            const ClipState& s = clipStates[i];
            ClipKey& k = clips[i];
            k.kind = {static_cast<uint32_t>(s.kind), s.parent, s.inverted ? 1u : 0u};
            k.rect = {s.rect.origin.x, s.rect.origin.y, s.rect.size.width, s.rect.size.height,
                      s.alphaThreshold};
            k.shapes.clear();
            for (const DrawCommand& shape : s.shapes) k.shapes.push_back(keyOf(shape));
        }
    }
};

// Adds a rectangle to a region, merged with the pieces it overlaps (the region then covers at
// least the union; pieces may grow to their bounding rectangles).
void addMerged(Region& region, SDL_Rect r) {
    for (size_t i = 0; i < region.size();) {
        if (SDL_HasIntersection(&region[i], &r)) {
            SDL_UnionRect(&region[i], &r, &r);
            region.erase(region.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    region.push_back(r);
}

// Beyond so many separate changed pieces, a frame is drawn again whole.
constexpr size_t kMostChangedPieces = 8;

class SdlRenderer : public Renderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, bool owned, GLView* view, bool straightToOutput)
        : _sdl(renderer), _owned(owned), _view(view), _straight(straightToOutput) {
        _canvasW = static_cast<int>(std::lround(getCanvasSize().width));
        _canvasH = static_cast<int>(std::lround(getCanvasSize().height));
        _canvas = makeTarget();
        _layer = makeTarget();
        _mask = makeTarget();
        _maskMultiply = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                                   SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                   SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        _maskCut = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        _premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        // Mask layers need all three custom modes; without them stencils clip to their bounds.
        _layersSupported = _layer && _mask && SDL_SetTextureBlendMode(_mask, _maskMultiply) == 0 &&
                           SDL_SetTextureBlendMode(_mask, _maskCut) == 0 &&
                           SDL_SetTextureBlendMode(_layer, _premultiplied) == 0;
        SDL_AddEventWatch(&SdlRenderer::watchOutput, this);
    }

    ~SdlRenderer() override {
        SDL_DelEventWatch(&SdlRenderer::watchOutput, this);
        for (auto& [id, up] : _uploads) SDL_DestroyTexture(up.texture);
        for (auto& [id, up] : _maskUploads) SDL_DestroyTexture(up.texture);
        for (SDL_Texture* t : {_canvas, _layer, _mask, _screen})
            if (t) SDL_DestroyTexture(t);
        if (_owned) SDL_DestroyRenderer(_sdl);
    }

    // Only the canvas is essential; a missing layer or mask merely turns mask layers off.
    bool ok() const { return _canvas != nullptr; }

    bool saveScreenshot(const std::string& pngPath) override {
        if (!_hasFrame) {
            log("render", "no frame drawn yet to save as " + pngPath);
            return false;
        }
        // A frame drawn straight to the output is drawn again into the canvas, as it was.
        if (!_canvasHoldsFrame) {
            drawToCanvas(drawOrder(), clips());
            _canvasHoldsFrame = true;
        }
        std::vector<uint8_t> px(static_cast<size_t>(_canvasW) * static_cast<size_t>(_canvasH) * 4u);
        SDL_SetRenderTarget(_sdl, _canvas);
        int rc = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), _canvasW * 4);
        SDL_SetRenderTarget(_sdl, nullptr);
        SDL_Surface* s = rc == 0 ? SDL_CreateRGBSurfaceWithFormatFrom(px.data(), _canvasW, _canvasH, 32,
                                                                      _canvasW * 4, SDL_PIXELFORMAT_RGBA32)
                                 : nullptr;
        bool saved = s && IMG_SavePNG(s, pngPath.c_str()) == 0;
        if (s) SDL_FreeSurface(s);
        if (!saved) log("render", "cannot write screenshot " + pngPath + ": " + SDL_GetError());
        return saved;
    }

  protected:
    void renderFrame(const std::vector<const DrawCommand*>& order,
                     const std::vector<ClipState>& clips) override {
        if (!_canvas) return;
        // A frame like the one on the output is not drawn again, unless the output lost it.
        _frameKey.set(getClearColor(), letterbox(), order, clips);
        const bool outputLost = _outputLost.exchange(false);
        if (!_hasFrame || outputLost || !(_frameKey == _shownKey)) drawFrame(order, clips, outputLost);
        std::swap(_frameKey, _shownKey);
        purgeUploads(_uploads);
        purgeUploads(_maskUploads);
    }

  private:
    void drawFrame(const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clips,
                   bool outputLost) {
        // A mask layer is composed over the canvas, so a frame with one goes through the canvas.
        if (_straight && !needsLayers(clips)) {
            if (!drawThroughScreen(order, clips, outputLost)) drawToOutput(order, clips);
            _canvasHoldsFrame = false;
        } else {
            drawToCanvas(order, clips);
            present();
            _canvasHoldsFrame = true;
            _screenHoldsShown = false;
        }
        _hasFrame = true;
    }

    // The frame drawn at the output's resolution into the screen target, which keeps the shown
    // frame: only where its quads changed is it drawn again. Then the target is copied into the
    // letterbox pixel for pixel. False when there is no screen target of the letterbox's size.
    bool drawThroughScreen(const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clips,
                           bool whole) {
        const SDL_Rect box = letterbox();
        if (!holdScreen(box.w, box.h)) return false;
        _placement = Placement{0, 0, static_cast<float>(box.w) / static_cast<float>(_canvasW),
                               static_cast<float>(box.h) / static_cast<float>(_canvasH)};
        const SDL_Rect all{0, 0, box.w, box.h};
        const Region changed = whole || !_screenHoldsShown ? Region{all} : changedRegion(all);
        SDL_SetRenderTarget(_sdl, _screen);
        const Color4B clear = getClearColor();
        for (const SDL_Rect& r : changed) {
            _limit = r;
            SDL_RenderSetClipRect(_sdl, &r);
            SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_sdl, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderFillRect(_sdl, &r);
            drawGroups(order, clips);
        }
        _limit.reset();
        _placement = Placement{};
        _screenHoldsShown = true;
        SDL_SetRenderTarget(_sdl, nullptr);
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
        SDL_RenderClear(_sdl);
        SDL_SetTextureBlendMode(_screen, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_screen, SDL_ScaleModeNearest);
        SDL_RenderCopy(_sdl, _screen, nullptr, &box);
        SDL_RenderPresent(_sdl);
        return true;
    }

    // A screen target of the size, made anew (holding no frame) when the size changes.
    bool holdScreen(int w, int h) {
        if (_screen && _screenW == w && _screenH == h) return true;
        if (_screen) SDL_DestroyTexture(_screen);
        _screen = w > 0 && h > 0
                      ? SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h)
                      : nullptr;
        _screenW = w;
        _screenH = h;
        _screenHoldsShown = false;
        return _screen != nullptr;
    }

    // The screen pixels where the new frame (_frameKey) may differ from the shown one (_shownKey):
    // around each quad that changed, where it was and where it is; everywhere when the frames
    // differ in more than their quads.
    Region changedRegion(const SDL_Rect& all) const {
        const FrameKey& shown = _shownKey;
        const FrameKey& next = _frameKey;
        if (shown.clear != next.clear || shown.box != next.box || shown.clips != next.clips ||
            shown.quads.size() != next.quads.size())
            return Region{all};
        Region changed;
        for (size_t i = 0; i < next.quads.size(); ++i) {
            if (shown.quads[i] == next.quads[i]) continue;
            for (const QuadKey* q : {&shown.quads[i], &next.quads[i]}) {
                SDL_Rect r = screenBounds(*q);
                if (SDL_IntersectRect(&r, &all, &r)) addMerged(changed, r);
            }
            if (changed.size() > kMostChangedPieces) return Region{all};
        }
        return changed;
    }

    // The screen pixels a quad can touch, a pixel wider on each side.
    SDL_Rect screenBounds(const QuadKey& q) const {
        float x0 = q.corners[0], x1 = x0, y0 = q.corners[1], y1 = y0;
        for (size_t k = 1; k < 4; ++k) {
            x0 = std::min(x0, q.corners[2 * k]);
            x1 = std::max(x1, q.corners[2 * k]);
            y0 = std::min(y0, q.corners[2 * k + 1]);
            y1 = std::max(y1, q.corners[2 * k + 1]);
        }
        const float h = static_cast<float>(_canvasH);
        const int left = static_cast<int>(std::floor(x0 * _placement.kx)) - 1;
        const int right = static_cast<int>(std::ceil(x1 * _placement.kx)) + 1;
        const int top = static_cast<int>(std::floor((h - y1) * _placement.ky)) - 1;
        const int bottom = static_cast<int>(std::ceil((h - y0) * _placement.ky)) + 1;
        return SDL_Rect{left, top, right - left, bottom - top};
    }

    // Window events (exposed, resized, shown...) and lost render targets may leave the output
    // without the last frame: the next frame is drawn whatever it is.
    static int watchOutput(void* self, SDL_Event* e) {
        if (e->type == SDL_WINDOWEVENT || e->type == SDL_RENDER_TARGETS_RESET ||
            e->type == SDL_RENDER_DEVICE_RESET)
            static_cast<SdlRenderer*>(self)->_outputLost = true;
        return 0;
    }

    // Where canvas pixels land in the current target: the identity in the canvas, the letterbox
    // rectangle in the output.
    struct Placement {
        float x = 0, y = 0, kx = 1, ky = 1;
        bool identity() const { return x == 0 && y == 0 && kx == 1 && ky == 1; }
    };

    bool needsLayers(const std::vector<ClipState>& clips) const {
        if (!_layersSupported) return false;
        for (const ClipState& c : clips)
            if (c.kind == ClipState::Kind::Stencil) return true;
        return false;
    }

    void drawGroups(const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clips) {
        size_t i = 0;
        while (i < order.size()) {
            uint32_t clip = order[i]->clip < clips.size() ? order[i]->clip : 0;
            size_t j = i;
            while (j < order.size() && order[j]->clip == order[i]->clip) ++j;
            drawGroup(order, i, j, clip, clips);
            i = j;
        }
    }

    void drawToCanvas(const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clips) {
        _placement = Placement{};
        SDL_SetRenderTarget(_sdl, _canvas);
        SDL_RenderSetClipRect(_sdl, nullptr);
        const Color4B clear = getClearColor();
        SDL_SetRenderDrawColor(_sdl, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(_sdl);
        drawGroups(order, clips);
        SDL_SetRenderTarget(_sdl, nullptr);
    }

    // The frame drawn into the letterbox of the output at its own resolution: no canvas to clear
    // and copy each frame.
    void drawToOutput(const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clips) {
        SDL_SetRenderTarget(_sdl, nullptr);
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
        SDL_RenderClear(_sdl);
        const SDL_Rect box = letterbox();
        const Color4B clear = getClearColor();
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_sdl, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(_sdl, &box);
        _placement = Placement{static_cast<float>(box.x), static_cast<float>(box.y),
                               static_cast<float>(box.w) / static_cast<float>(_canvasW),
                               static_cast<float>(box.h) / static_cast<float>(_canvasH)};
        drawGroups(order, clips);
        _placement = Placement{};
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_RenderPresent(_sdl);
    }

    // A rectangle of canvas pixels in the current target's pixels.
    SDL_Rect placed(const SDL_Rect& r) const {
        if (_placement.identity()) return r;
        const int x0 = static_cast<int>(std::lround(_placement.x + static_cast<float>(r.x) * _placement.kx));
        const int y0 = static_cast<int>(std::lround(_placement.y + static_cast<float>(r.y) * _placement.ky));
        const int x1 =
            static_cast<int>(std::lround(_placement.x + static_cast<float>(r.x + r.w) * _placement.kx));
        const int y1 =
            static_cast<int>(std::lround(_placement.y + static_cast<float>(r.y + r.h) * _placement.ky));
        return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    SDL_Texture* makeTarget() {
        SDL_Texture* t =
            SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, _canvasW, _canvasH);
        if (!t) log("render", std::string("cannot make a render target: ") + SDL_GetError());
        return t;
    }

    SDL_Rect toPixels(const Rect& world) const {
        // World y grows upwards and pixel rows downwards, so the top row comes from the maximum y:
        // on a canvas 1334 high, y 100 to 300 becomes rows 1034 to 1234. Rounding edges rather
        // than sizes lets touching rectangles share an edge without a gap or overlap.
        int x0 = static_cast<int>(std::lround(world.getMinX()));
        int x1 = static_cast<int>(std::lround(world.getMaxX()));
        int y0 = static_cast<int>(std::lround(static_cast<float>(_canvasH) - world.getMaxY()));
        int y1 = static_cast<int>(std::lround(static_cast<float>(_canvasH) - world.getMinY()));
        return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    static Rect boundsOf(const std::vector<DrawCommand>& shapes) {
        // The empty rectangle suits both stencil kinds: intersecting with it leaves nothing, and
        // subtracting it leaves everything.
        if (shapes.empty()) return Rect::ZERO;
        float x0 = shapes[0].quad.pos[0].x, x1 = x0, y0 = shapes[0].quad.pos[0].y, y1 = y0;
        for (const DrawCommand& s : shapes)
            for (const Vec2& p : s.quad.pos) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    // The region of a clip chain; the innermost stencil is left to a mask layer when layers work.
    Region regionOf(uint32_t id, const std::vector<ClipState>& clips, const ClipState** layerStencil) const {
        // The chain is gathered innermost first and walked from the back, so the outermost clip is
        // applied first and n == 0 is the innermost.
        std::vector<const ClipState*> chain;
        for (uint32_t k = id; k != 0 && k < clips.size(); k = clips[k].parent) chain.push_back(&clips[k]);
        Region region{SDL_Rect{0, 0, _canvasW, _canvasH}};
        *layerStencil = nullptr;
        for (size_t n = chain.size(); n-- > 0;) {
            const ClipState& s = *chain[n];
            if (s.kind == ClipState::Kind::Rect) {
                region = intersect(region, toPixels(s.rect));
            } else if (s.kind == ClipState::Kind::Stencil) {
                // There is one layer and mask pair, so only the innermost clip can be cut by
                // shape. A stencil with another clip pushed inside it counts by its bounds.
                if (_layersSupported && n == 0) {
                    *layerStencil = &s;
                    continue;
                }
                SDL_Rect bounds = toPixels(boundsOf(s.shapes));
                region = s.inverted ? subtract(region, bounds) : intersect(region, bounds);
            }
        }
        return region;
    }

    void drawGroup(const std::vector<const DrawCommand*>& order, size_t begin, size_t end, uint32_t clip,
                   const std::vector<ClipState>& clips) {
        const ClipState* stencil = nullptr;
        Region region = regionOf(clip, clips, &stencil);
        if (stencil) {
            SDL_SetRenderTarget(_sdl, _layer);
            SDL_RenderSetClipRect(_sdl, nullptr);
            SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 0);
            SDL_RenderClear(_sdl);
        }
        for (const SDL_Rect& r : region) {
            SDL_Rect clip = placed(r);
            if (_limit && !SDL_IntersectRect(&clip, &*_limit, &clip)) continue;
            // An empty clip rectangle would turn SDL's clipping off.
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(_sdl, &clip);
            drawCommands(order, begin, end);
        }
        if (!stencil) return;
        drawMask(*stencil);
        SDL_SetRenderTarget(_sdl, _layer);
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_SetTextureBlendMode(_mask, stencil->inverted ? _maskCut : _maskMultiply);
        SDL_RenderCopy(_sdl, _mask, nullptr, nullptr);
        SDL_SetRenderTarget(_sdl, _canvas);
        SDL_SetTextureBlendMode(_layer, _premultiplied);
        SDL_RenderCopy(_sdl, _layer, nullptr, nullptr);
    }

    // The stencil's opaque pixels as alpha 255 in the mask layer, the rest alpha 0.
    void drawMask(const ClipState& stencil) {
        SDL_SetRenderTarget(_sdl, _mask);
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 0);
        SDL_RenderClear(_sdl);
        const bool wholeQuads = stencil.alphaThreshold >= 1.0f;
        for (const DrawCommand& shape : stencil.shapes) {
            // The copy is drawn opaque white, since the mask needs only alpha; the shape's own
            // alpha goes into the threshold test instead. Normal blending makes overlapping shapes
            // add up to their union.
            DrawCommand solid = shape;
            solid.color = Color4B::WHITE;
            solid.blend = BlendMode::Normal;
            SDL_Texture* tex = nullptr;
            // Untextured shapes, and all shapes at a threshold of 1 or more, keep a null texture
            // and fill their whole quads.
            if (shape.texture && !wholeQuads) {
                tex = thresholdTexture(*shape.texture, shape.color.a, stencil.alphaThreshold);
                if (!tex) continue;
            }
            appendQuad(solid);
            flush(tex, BlendMode::Normal);
        }
    }

    void drawCommands(const std::vector<const DrawCommand*>& order, size_t begin, size_t end) {
        SDL_Texture* current = nullptr;
        BlendMode blend = BlendMode::Normal;
        for (size_t k = begin; k < end; ++k) {
            const DrawCommand& c = *order[k];
            SDL_Texture* tex = c.texture ? upload(*c.texture) : nullptr;
            // A texture that could not be uploaded drops only its own command; the pending batch
            // continues.
            if (c.texture && !tex) continue;
            // Vertices are gathered until the texture or blend mode changes, so textures A, A, B
            // take two draw calls. The check for pending vertices keeps the starting values from
            // causing a flush.
            if (!_vertices.empty() && (tex != current || c.blend != blend)) flush(current, blend);
            current = tex;
            blend = c.blend;
            appendQuad(c);
        }
        // Sends the last batch while the caller's clip rectangle is still set.
        flush(current, blend);
    }

    void appendQuad(const DrawCommand& c) {
        const int base = static_cast<int>(_vertices.size());
        const SDL_Color color{c.color.r, c.color.g, c.color.b, c.color.a};
        for (int k = 0; k < 4; ++k) {
            const Vec2& p = c.quad.pos[static_cast<size_t>(k)];
            const Vec2& uv = c.quad.uv[static_cast<size_t>(k)];
            const SDL_FPoint at =
                _placement.identity()
                    ? SDL_FPoint{p.x, static_cast<float>(_canvasH) - p.y}
                    : SDL_FPoint{_placement.x + p.x * _placement.kx,
                                 _placement.y + (static_cast<float>(_canvasH) - p.y) * _placement.ky};
            _vertices.push_back(SDL_Vertex{at, color, SDL_FPoint{uv.x, uv.y}});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + k);
    }

    void flush(SDL_Texture* tex, BlendMode blend) {
        if (_vertices.empty()) return;
        SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // SDL takes the blend mode from the texture when there is one and from the renderer's draw
        // state otherwise.
        if (tex)
            SDL_SetTextureBlendMode(tex, mode);
        else
            SDL_SetRenderDrawBlendMode(_sdl, mode);
        SDL_RenderGeometry(_sdl, tex, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()));
        // The buffers must be empty before the next batch, whose indices start again from 0.
        _vertices.clear();
        _indices.clear();
    }

    SDL_Texture* makeTexture(const Texture2D& t, const std::vector<uint8_t>& pixels) {
        SDL_Texture* tex = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             t.getPixelsWide(), t.getPixelsHigh());
        if (!tex) return nullptr;
        // The row length is four bytes a pixel with no padding, so the buffer must hold width
        // times height times 4 bytes.
        SDL_UpdateTexture(tex, nullptr, pixels.data(), t.getPixelsWide() * 4);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        return tex;
    }

    SDL_Texture* upload(const Texture2D& t) {
        auto it = _uploads.find(t.getId());
        if (it != _uploads.end()) return it->second.texture;
        SDL_Texture* tex = makeTexture(t, t.getPixels());
        // A failed upload is not remembered, so the next command using the texture tries again.
        if (tex) _uploads[t.getId()] = Upload{tex, t.getAliveToken()};
        return tex;
    }

    // A white copy of the texture whose alpha is all or nothing by the threshold.
    SDL_Texture* thresholdTexture(const Texture2D& t, uint8_t tintAlpha, float threshold) {
        // For thresholds from 0 to 1 the added part stays at or below 1021, so keys of different
        // ids can't collide. Id 3 at threshold 0.5 gives 3072 + 128 * 4 = 3584, plus 1 when the
        // shape is tinted translucent.
        uint64_t key = t.getId() * 1024u + static_cast<uint64_t>(std::lround(threshold * 255.0f)) * 4u +
                       (tintAlpha == 255 ? 0u : 1u);
        auto it = _maskUploads.find(key);
        // Only copies made with full tint alpha are reused. The other tints share one slot that
        // doesn't record the alpha, so that copy is rebuilt each time.
        if (it != _maskUploads.end() && tintAlpha == 255) return it->second.texture;
        if (it != _maskUploads.end()) {
            SDL_DestroyTexture(it->second.texture);
            _maskUploads.erase(it);
        }
        std::vector<uint8_t> px = t.getPixels();
        for (size_t i = 0; i < px.size(); i += 4) {
            // The tint can push a pixel below the threshold: alpha 200 with tint 128 gives about
            // 100, which fails a threshold of 0.5 (127.5), while full tint passes. The strict
            // comparison keeps alpha 0 out even at threshold 0.
            float a = static_cast<float>(px[i + 3] * tintAlpha) / 255.0f;
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = a > threshold * 255.0f ? 255 : 0;
        }
        SDL_Texture* tex = makeTexture(t, px);
        if (tex) {
            // Linear filtering would blend 0 and 255 into partial alpha along the shape's edges.
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
            _maskUploads[key] = Upload{tex, t.getAliveToken()};
        }
        return tex;
    }

    static void purgeUploads(std::unordered_map<uint64_t, Upload>& uploads) {
        for (auto it = uploads.begin(); it != uploads.end();) {
            if (it->second.alive.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Where the canvas goes in the output: the GL view's viewport, or the whole output.
    SDL_Rect letterbox() const {
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(_sdl, &outW, &outH);
        SDL_Rect dest{0, 0, outW, outH};
        if (_view && _view->getFrameSize().width > 0 && _view->getFrameSize().height > 0) {
            // The view's frame may be in window points while the output is in pixels (high density).
            Rect vp = _view->getViewportInPixels();
            float kx = static_cast<float>(outW) / _view->getFrameSize().width;
            float ky = static_cast<float>(outH) / _view->getFrameSize().height;
            dest = SDL_Rect{static_cast<int>(std::lround(vp.getMinX() * kx)),
                            static_cast<int>(std::lround(vp.getMinY() * ky)),
                            static_cast<int>(std::lround(vp.size.width * kx)),
                            static_cast<int>(std::lround(vp.size.height * ky))};
        }
        return dest;
    }

    void present() {
        const SDL_Rect dest = letterbox();
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
        SDL_RenderClear(_sdl);
        SDL_SetTextureBlendMode(_canvas, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_canvas, SDL_ScaleModeLinear);
        SDL_RenderCopy(_sdl, _canvas, nullptr, &dest);
        SDL_RenderPresent(_sdl);
    }

    SDL_Renderer* _sdl;
    bool _owned;
    GLView* _view;
    bool _straight;                  // frames without mask layers are drawn straight to the output
    bool _canvasHoldsFrame = false;  // the canvas holds the last frame (else it is drawn on demand)
    Placement _placement;
    int _canvasW = static_cast<int>(DESIGN_SIZE.width);
    int _canvasH = static_cast<int>(DESIGN_SIZE.height);
    SDL_Texture* _canvas = nullptr;
    SDL_Texture* _layer = nullptr;
    SDL_Texture* _mask = nullptr;
    SDL_BlendMode _maskMultiply{};
    SDL_BlendMode _maskCut{};
    SDL_BlendMode _premultiplied{};
    bool _layersSupported = false;
    bool _hasFrame = false;
    FrameKey _frameKey;  // the frame being drawn
    FrameKey _shownKey;  // the frame on the output
    // The frame at the output's resolution, kept to be drawn again only where it changes.
    SDL_Texture* _screen = nullptr;
    int _screenW = 0;
    int _screenH = 0;
    bool _screenHoldsShown = false;  // the screen target holds the frame on the output
    std::optional<SDL_Rect> _limit;  // while the screen is drawn again in part: the part
    std::atomic<bool> _outputLost{false};
    std::unordered_map<uint64_t, Upload> _uploads;
    std::unordered_map<uint64_t, Upload> _maskUploads;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace

std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window, GLView* view, bool vsync) {
    if (!window) return nullptr;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        log("render", std::string("cannot make a window renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto renderer = std::make_unique<SdlRenderer>(r, true, view, true);
    if (!renderer->ok()) return nullptr;
    return renderer;
}

std::unique_ptr<Renderer> createSdlRenderer(SDL_Renderer* sdlRenderer, GLView* view, bool straightToOutput) {
    if (!sdlRenderer) return nullptr;
    auto renderer = std::make_unique<SdlRenderer>(sdlRenderer, false, view, straightToOutput);
    if (!renderer->ok()) return nullptr;
    return renderer;
}

}  // namespace engine
