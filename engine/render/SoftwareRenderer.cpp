/*
 * Draws lists of quads on the CPU into an RGBA canvas whose rows run from the top, while quads and
 * clips arrive with y up. A frame is either drawn at once or copied and drawn when rasterize() or
 * saveScreenshot() needs it. Drawing clears the canvas, then takes the commands in order, turns
 * each clip id into a box and optional mask, and picks a fill specialised for that command. The
 * fill walks the quad row by row, samples texels along each span and blends them in place. Clip
 * masks are made by the same quad scan, so stencil edges and drawn edges follow the same pixel
 * rule.
 */
#include "engine/render/SoftwareRenderer.h"

#include <cmath>
#include <cstring>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/Log.h"

namespace engine {

// The pixels a clip lets through: a scissor box (half-open) and, for stencils, a mask of the
// whole canvas (non-zero = drawable).
struct SoftwareRenderer::ClipResolved {
    // Canvas columns and rows, counted from the top-left. A box with x0 >= x1 or y0 >= y1 is empty
    // and draws nothing.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Borrowed from the buffers of the running draw(), so it must not be kept after that call.
    // Null means the box alone decides.
    const uint8_t* mask = nullptr;
};

namespace {

// A point in canvas space with y down, unlike the y-up Vec2 positions of a quad.
struct PixelPoint {
    float x, y;
};

// Maps a pixel centre to texture coordinates: uv = origin + x * dx + y * dy.
struct UvMap {
    float u0, v0, dux, dvx, duy, dvy;
    bool ok = false;
};

// Solves the affine map that takes three canvas points to their texture coordinates. The result
// has ok == false when the points lie on one line, and the caller must then skip the shape.
UvMap solveUvMap(PixelPoint p0, PixelPoint p1, PixelPoint p2, Vec2 t0, Vec2 t1, Vec2 t2) {
    // P = p0 + s*(p1 - p0) + t*(p2 - p0); uv = t0 + s*(t1 - t0) + t*(t2 - t0).
    float ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p2.x - p0.x, fy = p2.y - p0.y;
    // Twice the signed area of the triangle. Either winding works, since the sign cancels out
    // through inv.
    float det = ex * fy - fx * ey;
    UvMap m{};
    if (std::fabs(det) < 1e-9f) return m;
    float inv = 1.0f / det;
    // s = ( fy*(x-p0x) - fx*(y-p0y)) * inv ; t = (-ey*(x-p0x) + ex*(y-p0y)) * inv
    float dsx = fy * inv, dsy = -fx * inv, dtx = -ey * inv, dty = ex * inv;
    float du1 = t1.x - t0.x, dv1 = t1.y - t0.y, du2 = t2.x - t0.x, dv2 = t2.y - t0.y;
    m.dux = du1 * dsx + du2 * dtx;
    m.duy = du1 * dsy + du2 * dty;
    m.dvx = dv1 * dsx + dv2 * dtx;
    m.dvy = dv1 * dsy + dv2 * dty;
    // Shifts the origin so that p0 lands exactly on t0. With p0.x = 5, u going from 0 to 1 over 10
    // pixels and no change in y, dux is 0.1 and u0 is -0.5, so the centre 5.5 gives u = 0.05.
    m.u0 = t0.x - m.dux * p0.x - m.duy * p0.y;
    m.v0 = t0.y - m.dvx * p0.x - m.dvy * p0.y;
    m.ok = true;
    return m;
}

// A pixel index from a coordinate, kept inside [lo, hi] (NaN and huge values too).
inline int toIndex(float v, int lo, int hi) {
    // The comparisons are negated so that NaN, which fails them all, returns lo. Casting NaN or an
    // out-of-range float to int would be undefined.
    if (!(v >= static_cast<float>(lo))) return lo;
    if (!(v <= static_cast<float>(hi))) return hi;
    return static_cast<int>(v);
}

// Visits the pixels whose centres fall inside a convex polygon (half-open on the right and
// bottom edges, so polygons that share an edge never both take a pixel), within the box.
template <class Fn>
void scanPolygon(const PixelPoint* pts, int n, int bx0, int by0, int bx1, int by1, Fn&& fn) {
    float ymin = pts[0].y, ymax = pts[0].y;
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, pts[i].y);
        ymax = std::max(ymax, pts[i].y);
    }
    // The first row whose centre is at or below ymin. For y from 2.0 to 5.0 this gives ceil(1.5) =
    // 2 and an end of ceil(4.5) = 5, so rows 2, 3 and 4 are visited. Columns use the same rule.
    int rowStart = toIndex(std::ceil(ymin - 0.5f), by0, by1);
    int rowEnd = toIndex(std::ceil(ymax - 0.5f), by0, by1);
    for (int row = rowStart; row < rowEnd; ++row) {
        float yc = static_cast<float>(row) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (int i = 0; i < n; ++i) {
            const PixelPoint& a = pts[i];
            const PixelPoint& b = pts[(i + 1) % n];
            // Each edge owns its upper end but not its lower one, so a vertex on the scan line is
            // not counted twice by a chain going down. Horizontal edges never match, which keeps
            // the division below away from zero.
            if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
                float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
        }
        // Also catches a row that no edge crosses, where xl and xr still hold their starting
        // values.
        if (xl >= xr) continue;
        int colStart = toIndex(std::ceil(xl - 0.5f), bx0, bx1);
        int colEnd = toIndex(std::ceil(xr - 0.5f), bx0, bx1);
        if (colStart < colEnd) fn(row, colStart, colEnd, yc);
    }
}

// True when the opposite corners have equal sums, in position and in texture coordinates, so that
// one affine map fits all four corners. For (0,0), (10,0), (10,5), (0,5) both sums are (10,5).
bool isParallelogram(const Quad& q) {
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    return near(q.pos[0].x + q.pos[2].x, q.pos[1].x + q.pos[3].x) &&
           near(q.pos[0].y + q.pos[2].y, q.pos[1].y + q.pos[3].y) &&
           near(q.uv[0].x + q.uv[2].x, q.uv[1].x + q.uv[3].x) &&
           near(q.uv[0].y + q.uv[2].y, q.uv[1].y + q.uv[3].y);
}

// Multiplies two 0..255 values as fractions of 255, rounded to nearest. 255 leaves the other value
// unchanged, and 128 * 128 gives 16511 / 255 = 64.
inline uint8_t mul255(unsigned a, unsigned b) {
    return static_cast<uint8_t>((a * b + 127u) / 255u);
}

// Runs `span(row, firstCol, endCol, u, v, du, dv)` over every pixel row of a quad: (u, v) are the
// texture coordinates at the first pixel's centre and (du, dv) their step to the next pixel.
template <class Span>
void rasterQuad(const Quad& q, float canvasH, int bx0, int by0, int bx1, int by1, Span&& span) {
    PixelPoint p[4];
    // Flips y: on a canvas 100 high, y = 0 becomes 100, the bottom edge of the last row.
    for (int i = 0; i < 4; ++i) p[i] = {q.pos[i].x, canvasH - q.pos[i].y};
    auto spanWith = [&](const UvMap& m) {
        return [&span, m](int row, int c0, int c1, float yc) {
            // The coordinates are computed afresh at the start of each span, so stepping errors do
            // not build up from row to row.
            float xc = static_cast<float>(c0) + 0.5f;
            span(row, c0, c1, m.u0 + m.dux * xc + m.duy * yc, m.v0 + m.dvx * xc + m.dvy * yc, m.dux, m.dvx);
        };
    };
    if (isParallelogram(q)) {
        // Corners 0, 1 and 3 fix the map; corner 2 follows from the parallelogram.
        UvMap m = solveUvMap(p[0], p[1], p[3], q.uv[0], q.uv[1], q.uv[3]);
        if (!m.ok) return;
        scanPolygon(p, 4, bx0, by0, bx1, by1, spanWith(m));
        return;
    }
    // Any other quad is split along the diagonal from corner 0 to corner 2, and each half gets its
    // own map. A half without area is skipped while the other is still drawn.
    PixelPoint a[3] = {p[0], p[1], p[2]};
    PixelPoint b[3] = {p[0], p[2], p[3]};
    UvMap ma = solveUvMap(p[0], p[1], p[2], q.uv[0], q.uv[1], q.uv[2]);
    UvMap mb = solveUvMap(p[0], p[2], p[3], q.uv[0], q.uv[2], q.uv[3]);
    if (ma.ok) scanPolygon(a, 3, bx0, by0, bx1, by1, spanWith(ma));
    if (mb.ok) scanPolygon(b, 3, bx0, by0, bx1, by1, spanWith(mb));
}

// Texel addressing along a span in 16.16 fixed point, clamped to the image's edges.
struct TexelWalker {
    int64_t x, y, dx, dy;
    int w, h;
    const uint8_t* pixels;
    TexelWalker(const Texture2D& t, float u, float v, float du, float dv)
        : w(t.getPixelsWide()), h(t.getPixelsHigh()), pixels(t.getPixels().data()) {
        // Scales to texels with 16 fraction bits: u = 0.5 on an image 64 wide gives 2097152, and
        // shifting that right by 16 gives texel 32.
        const double fw = w * 65536.0, fh = h * 65536.0;
        x = fixed(std::floor(u * fw));
        y = fixed(std::floor(v * fh));
        dx = fixed(std::round(du * fw));
        dy = fixed(std::round(dv * fh));
    }
    // Degenerate quads can give huge steps; a span is short enough that this bound never wraps.
    static int64_t fixed(double v) {
        constexpr double kLimit = 1099511627776.0;  // 2^40
        // NaN takes this branch too, so the cast below only sees values that fit.
        if (!(v > -kLimit)) return static_cast<int64_t>(-kLimit);
        if (!(v < kLimit)) return static_cast<int64_t>(kLimit);
        return static_cast<int64_t>(v);
    }
    // Returns the RGBA bytes of the nearest texel and then steps on, so it must be called once for
    // every pixel of the span. Coordinates outside the image repeat its edge texels; nothing wraps
    // around.
    const uint8_t* next() {
        int tx = static_cast<int>(std::clamp<int64_t>(x >> 16, 0, w - 1));
        int ty = static_cast<int>(std::clamp<int64_t>(y >> 16, 0, h - 1));
        x += dx;
        y += dy;
        return pixels + (static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4u;
    }
};

// One pixel of source colour (straight alpha) onto the canvas.
template <bool Additive>
inline void blendPixel(uint8_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
    if constexpr (Additive) {
        // Adds the colour scaled by its alpha and stops at 255. The canvas alpha is left as it
        // was.
        d[0] = static_cast<uint8_t>(std::min(255u, static_cast<unsigned>(d[0]) + mul255(r, a)));
        d[1] = static_cast<uint8_t>(std::min(255u, static_cast<unsigned>(d[1]) + mul255(g, a)));
        d[2] = static_cast<uint8_t>(std::min(255u, static_cast<unsigned>(d[2]) + mul255(b, a)));
    } else if (a == 255) {
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
        d[3] = 255;
    } else {
        unsigned ia = 255u - a;
        // A rounded mix: source 200 at alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150.
        d[0] = static_cast<uint8_t>((r * a + d[0] * ia + 127u) / 255u);
        d[1] = static_cast<uint8_t>((g * a + d[1] * ia + 127u) / 255u);
        d[2] = static_cast<uint8_t>((b * a + d[2] * ia + 127u) / 255u);
        // An opaque canvas stays opaque, because 255 * ia / 255 + a is 255 again.
        d[3] = static_cast<uint8_t>(a + (d[3] * ia + 127u) / 255u);
    }
}

// The pixels of one command, specialised so the common cases (untinted, opaque, unmasked) stay cheap.
template <bool Textured, bool Tinted, bool Additive, bool Masked>
void fillQuad(const DrawCommand& c, uint8_t* canvas, int width, int height, int bx0, int by0, int bx1,
              int by1, const uint8_t* mask) {
    const unsigned cr = c.color.r, cg = c.color.g, cb = c.color.b, ca = c.color.a;
    // Textured variants dereference this for each span, so they may only be picked for a command
    // that has a texture.
    const Texture2D* tex = c.texture.get();
    rasterQuad(c.quad, static_cast<float>(height), bx0, by0, bx1, by1,
               [&](int row, int c0, int c1, float u, float v, float du, float dv) {
                   const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(width);
                   uint8_t* d = canvas + (rowStart + static_cast<size_t>(c0)) * 4u;
                   // The mask has the canvas layout but one byte per pixel where the canvas has
                   // four.
                   const uint8_t* m = Masked ? mask + rowStart + static_cast<size_t>(c0) : nullptr;
                   if constexpr (Textured) {
                       TexelWalker walk(*tex, u, v, du, dv);
                       for (int col = c0; col < c1; ++col, d += 4) {
                           // The texel is taken before the mask test, so that a masked-out pixel
                           // still advances the walk and the texture stays in step with the
                           // columns.
                           const uint8_t* t = walk.next();
                           if constexpr (Masked) {
                               if (!*m++) continue;
                           }
                           // A texel with zero alpha would change nothing in either blend mode.
                           if (t[3] == 0) continue;
                           if constexpr (Tinted)
                               blendPixel<Additive>(d, mul255(cr, t[0]), mul255(cg, t[1]), mul255(cb, t[2]),
                                                    mul255(ca, t[3]));
                           else
                               blendPixel<Additive>(d, t[0], t[1], t[2], t[3]);
                       }
                   } else {
                       for (int col = c0; col < c1; ++col, d += 4) {
                           if constexpr (Masked) {
                               if (!*m++) continue;
                           }
                           blendPixel<Additive>(d, cr, cg, cb, ca);
                       }
                   }
               });
}

using FillFn = void (*)(const DrawCommand&, uint8_t*, int, int, int, int, int, int, const uint8_t*);

// Turns the run-time mask flag into a template argument, so the pixel loops carry no test for
// whether there is a mask.
template <bool Textured, bool Tinted, bool Additive>
FillFn pickMasked(bool masked) {
    return masked ? &fillQuad<Textured, Tinted, Additive, true>
                  : &fillQuad<Textured, Tinted, Additive, false>;
}

// Without a texture the command's colour is itself the source, so `tinted` is ignored there.
FillFn pickFill(bool textured, bool tinted, bool additive, bool masked) {
    if (!textured)
        return additive ? pickMasked<false, false, true>(masked) : pickMasked<false, false, false>(masked);
    if (tinted)
        return additive ? pickMasked<true, true, true>(masked) : pickMasked<true, true, false>(masked);
    return additive ? pickMasked<true, false, true>(masked) : pickMasked<true, false, false>(masked);
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(const Size& canvasSize) {
    setCanvasSize(canvasSize);
    // At least one pixel each way, so the buffer is never empty and draw() can rely on a first
    // row.
    _width = std::max(1, static_cast<int>(std::lround(canvasSize.width)));
    _height = std::max(1, static_cast<int>(std::lround(canvasSize.height)));
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4u, 0);
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::renderFrame(const std::vector<const DrawCommand*>& order,
                                   const std::vector<ClipState>& clips) {
    if (!_onDemand) {
        draw(order, clips);
        return;
    }
    _pending.clear();
    _pending.reserve(order.size());
    // Commands are copied by value, so the kept frame does not depend on the caller's list after
    // this returns. A newer frame replaces one that was never drawn.
    for (const DrawCommand* c : order) _pending.push_back(*c);
    _pendingClips = clips;
    _pendingDrawn = false;
    // Set although no pixel is made yet: saveScreenshot() checks it first and then rasterizes.
    _hasFrame = true;
}

// The pointers refer to the elements of _pending, which must not change until draw() returns.
void SoftwareRenderer::rasterize() {
    if (_pendingDrawn) return;
    std::vector<const DrawCommand*> order;
    order.reserve(_pending.size());
    for (const DrawCommand& c : _pending) order.push_back(&c);
    draw(order, _pendingClips);
    _pendingDrawn = true;
}

void SoftwareRenderer::draw(const std::vector<const DrawCommand*>& order,
                            const std::vector<ClipState>& clips) {
    const Color4B clear = getClearColor();
    const uint8_t pattern[4] = {clear.r, clear.g, clear.b, clear.a};
    // Fills the first row pixel by pixel; the other rows are then copied from it.
    for (size_t i = 0; i < static_cast<size_t>(_width) * 4u; i += 4) std::memcpy(&_pixels[i], pattern, 4);
    for (int row = 1; row < _height; ++row)
        std::memcpy(&_pixels[static_cast<size_t>(row) * static_cast<size_t>(_width) * 4u], _pixels.data(),
                    static_cast<size_t>(_width) * 4u);
    // Clips are resolved on first use; a clip's parent always comes before it in the list.
    std::vector<std::optional<ClipResolved>> resolved(clips.size());
    // Owns the mask buffers that resolved clips point into. Both lists get their full size here
    // and never grow, so the pointers and the references returned by resolve stay valid for the
    // whole frame.
    std::vector<std::vector<uint8_t>> masks(clips.size());
    // Entry 0 is the whole canvas, whatever clips[0] says, and ends the walk up the parents. The
    // clip list must therefore hold at least one entry.
    resolved[0] = ClipResolved{0, 0, _width, _height, nullptr};
    // The lambda receives itself as `self` in order to recurse. A clip is worked out once and then
    // shared by all commands that use it.
    auto resolve = [&](uint32_t id, auto& self) -> const ClipResolved& {
        if (resolved[id]) return *resolved[id];
        const ClipState& s = clips[id];
        const ClipResolved& parent = self(s.parent, self);
        // Starting from the parent keeps its mask as well as its box, so a rectangle inside a
        // stencil is still cut by the stencil.
        ClipResolved out = parent;
        if (s.kind == ClipState::Kind::Rect) {
            // Rows count from the top, so the top edge comes from getMaxY: with h = 100, a
            // rectangle from y = 10 to 30 covers rows 70 up to 90. Rectangles that do not overlap
            // leave an empty box, which fill() skips.
            float h = static_cast<float>(_height);
            out.x0 = std::max(parent.x0, static_cast<int>(std::lround(s.rect.getMinX())));
            out.x1 = std::min(parent.x1, static_cast<int>(std::lround(s.rect.getMaxX())));
            out.y0 = std::max(parent.y0, static_cast<int>(std::lround(h - s.rect.getMaxY())));
            out.y1 = std::min(parent.y1, static_cast<int>(std::lround(h - s.rect.getMinY())));
        } else if (s.kind == ClipState::Kind::Stencil) {
            std::vector<uint8_t>& mask = masks[id];
            mask.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
            // No alpha can exceed a threshold of 1, so that value means the shape's full quad
            // counts, whatever its texture holds.
            const bool wholeQuads = s.alphaThreshold >= 1.0f;
            for (const DrawCommand& shape : s.shapes) {
                const Texture2D* tex = shape.texture.get();
                const float limit = s.alphaThreshold * 255.0f;
                rasterQuad(shape.quad, static_cast<float>(_height), 0, 0, _width, _height,
                           [&](int row, int c0, int c1, float u, float v, float du, float dv) {
                               uint8_t* m = &mask[static_cast<size_t>(row) * static_cast<size_t>(_width)];
                               if (!tex || wholeQuads) {
                                   std::fill(m + c0, m + c1, uint8_t{1});
                                   return;
                               }
                               TexelWalker walk(*tex, u, v, du, dv);
                               for (int col = c0; col < c1; ++col) {
                                   unsigned a = mul255(shape.color.a, walk.next()[3]);
                                   // The comparison is strict: a threshold of 0.5 gives a limit of
                                   // 127.5, so alpha 127 is left out and 128 is let in.
                                   if (static_cast<float>(a) > limit) m[col] = 1;
                               }
                           });
            }
            for (size_t i = 0; i < mask.size(); ++i) {
                // Inversion comes before the parent's mask is applied. The other way round, pixels
                // the parent hides would become drawable.
                uint8_t in = s.inverted ? static_cast<uint8_t>(!mask[i]) : mask[i];
                mask[i] = (parent.mask && !parent.mask[i]) ? 0 : in;
            }
            out.mask = mask.data();
        }
        resolved[id] = out;
        return *resolved[id];
    };
    for (const DrawCommand* c : order) {
        // An id outside the list falls back to the whole canvas.
        uint32_t id = c->clip < clips.size() ? c->clip : 0;
        fill(*c, resolve(id, resolve));
    }
    _hasFrame = true;
}

void SoftwareRenderer::fill(const DrawCommand& c, const ClipResolved& clip) {
    // An empty box ends here, so the scan gets ranges whose lower bound is below the upper one.
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    // White multiplies each channel by 255, which changes nothing, so the cheaper untinted fill
    // gives the same pixels.
    const bool tinted = c.color != Color4B::WHITE;
    FillFn fn =
        pickFill(c.texture.get() != nullptr, tinted, c.blend == BlendMode::Additive, clip.mask != nullptr);
    fn(c, _pixels.data(), _width, _height, clip.x0, clip.y0, clip.x1, clip.y1, clip.mask);
}

// Reads the canvas as it stands: a frame kept on demand shows here only once it has been
// rasterized. Points outside give transparent black.
Color4B SoftwareRenderer::getPixelAt(const Vec2& p) const {
    int x = static_cast<int>(std::floor(p.x));
    // On a canvas 100 high, y = 0.5 gives row 99 and y = 100 gives row 0.
    int y = static_cast<int>(std::floor(static_cast<float>(_height) - p.y));
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const uint8_t* d =
        &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4u];
    return Color4B(d[0], d[1], d[2], d[3]);
}

bool SoftwareRenderer::saveScreenshot(const std::string& pngPath) {
    if (!_hasFrame) {
        log("render", "no frame drawn yet to save as " + pngPath);
        return false;
    }
    rasterize();
    // The surface borrows _pixels without copying, so the buffer must stay put until the surface
    // is freed. RGBA32 names the byte order in memory, which matches the canvas on any endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(_pixels.data(), _width, _height, 32, _width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("render", std::string("cannot save screenshot: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, pngPath.c_str());
    // Freed before the result is checked, so that both outcomes release it. The borrowed pixels
    // are not freed with it.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        log("render", "cannot write screenshot " + pngPath + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
