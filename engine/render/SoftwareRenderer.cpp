#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <optional>

#include "engine/platform/Log.h"

namespace engine {

// The pixels a clip lets through: a scissor box (half-open) and, for stencils, a mask of the
// whole canvas (non-zero = drawable).
struct SoftwareRenderer::ClipResolved {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const uint8_t* mask = nullptr;
};

namespace {

struct PixelPoint {
    float x, y;
};

// Maps a pixel centre to texture coordinates: uv = origin + x * dx + y * dy.
struct UvMap {
    float u0, v0, dux, dvx, duy, dvy;
    bool ok = false;
};

UvMap solveUvMap(PixelPoint p0, PixelPoint p1, PixelPoint p2, Vec2 t0, Vec2 t1, Vec2 t2) {
    // P = p0 + s*(p1 - p0) + t*(p2 - p0); uv = t0 + s*(t1 - t0) + t*(t2 - t0).
    float ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p2.x - p0.x, fy = p2.y - p0.y;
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
    m.u0 = t0.x - m.dux * p0.x - m.duy * p0.y;
    m.v0 = t0.y - m.dvx * p0.x - m.dvy * p0.y;
    m.ok = true;
    return m;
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
    int rowStart = std::max(by0, static_cast<int>(std::ceil(ymin - 0.5f)));
    int rowEnd = std::min(by1, static_cast<int>(std::ceil(ymax - 0.5f)));
    for (int row = rowStart; row < rowEnd; ++row) {
        float yc = static_cast<float>(row) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (int i = 0; i < n; ++i) {
            const PixelPoint& a = pts[i];
            const PixelPoint& b = pts[(i + 1) % n];
            if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
                float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
        }
        if (xl >= xr) continue;
        int colStart = std::max(bx0, static_cast<int>(std::ceil(xl - 0.5f)));
        int colEnd = std::min(bx1, static_cast<int>(std::ceil(xr - 0.5f)));
        if (colStart < colEnd) fn(row, colStart, colEnd, yc);
    }
}

bool isParallelogram(const Quad& q) {
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    return near(q.pos[0].x + q.pos[2].x, q.pos[1].x + q.pos[3].x) &&
           near(q.pos[0].y + q.pos[2].y, q.pos[1].y + q.pos[3].y) &&
           near(q.uv[0].x + q.uv[2].x, q.uv[1].x + q.uv[3].x) && near(q.uv[0].y + q.uv[2].y, q.uv[1].y + q.uv[3].y);
}

inline uint8_t mul255(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127u) / 255u); }

// Texel fetch with clamping at the edges.
inline const uint8_t* texel(const Texture2D& t, float u, float v) {
    int w = t.getPixelsWide(), h = t.getPixelsHigh();
    int x = static_cast<int>(std::floor(u * static_cast<float>(w)));
    int y = static_cast<int>(std::floor(v * static_cast<float>(h)));
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return &t.getPixels()[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4u];
}

// Runs `fn(row, col, u, v)` over every pixel of a quad (u, v are meaningless for solid quads).
template <class Fn>
void rasterQuad(const Quad& q, float canvasH, int bx0, int by0, int bx1, int by1, Fn&& fn) {
    PixelPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = {q.pos[i].x, canvasH - q.pos[i].y};
    auto spanWith = [&](const UvMap& m) {
        return [&fn, m](int row, int c0, int c1, float yc) {
            float xc = static_cast<float>(c0) + 0.5f;
            float u = m.u0 + m.dux * xc + m.duy * yc;
            float v = m.v0 + m.dvx * xc + m.dvy * yc;
            for (int col = c0; col < c1; ++col) {
                fn(row, col, u, v);
                u += m.dux;
                v += m.dvx;
            }
        };
    };
    if (isParallelogram(q)) {
        UvMap m = solveUvMap(p[0], p[1], p[3], q.uv[0], q.uv[1], q.uv[3]);
        if (!m.ok) return;
        scanPolygon(p, 4, bx0, by0, bx1, by1, spanWith(m));
        return;
    }
    PixelPoint a[3] = {p[0], p[1], p[2]};
    PixelPoint b[3] = {p[0], p[2], p[3]};
    UvMap ma = solveUvMap(p[0], p[1], p[2], q.uv[0], q.uv[1], q.uv[2]);
    UvMap mb = solveUvMap(p[0], p[2], p[3], q.uv[0], q.uv[2], q.uv[3]);
    if (ma.ok) scanPolygon(a, 3, bx0, by0, bx1, by1, spanWith(ma));
    if (mb.ok) scanPolygon(b, 3, bx0, by0, bx1, by1, spanWith(mb));
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(const Size& canvasSize) {
    setCanvasSize(canvasSize);
    _width = std::max(1, static_cast<int>(std::lround(canvasSize.width)));
    _height = std::max(1, static_cast<int>(std::lround(canvasSize.height)));
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4u, 0);
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::renderFrame(const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clips) {
    const Color4B clear = getClearColor();
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = clear.r;
        _pixels[i + 1] = clear.g;
        _pixels[i + 2] = clear.b;
        _pixels[i + 3] = clear.a;
    }
    // Clips are resolved on first use; a clip's parent always comes before it in the list.
    std::vector<std::optional<ClipResolved>> resolved(clips.size());
    std::vector<std::vector<uint8_t>> masks(clips.size());
    resolved[0] = ClipResolved{0, 0, _width, _height, nullptr};
    auto resolve = [&](uint32_t id, auto& self) -> const ClipResolved& {
        if (resolved[id]) return *resolved[id];
        const ClipState& s = clips[id];
        const ClipResolved& parent = self(s.parent, self);
        ClipResolved out = parent;
        if (s.kind == ClipState::Kind::Rect) {
            float h = static_cast<float>(_height);
            out.x0 = std::max(parent.x0, static_cast<int>(std::lround(s.rect.getMinX())));
            out.x1 = std::min(parent.x1, static_cast<int>(std::lround(s.rect.getMaxX())));
            out.y0 = std::max(parent.y0, static_cast<int>(std::lround(h - s.rect.getMaxY())));
            out.y1 = std::min(parent.y1, static_cast<int>(std::lround(h - s.rect.getMinY())));
        } else if (s.kind == ClipState::Kind::Stencil) {
            std::vector<uint8_t>& mask = masks[id];
            mask.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
            const bool wholeQuads = s.alphaThreshold >= 1.0f;
            for (const DrawCommand& shape : s.shapes) {
                const Texture2D* tex = shape.texture.get();
                rasterQuad(shape.quad, static_cast<float>(_height), 0, 0, _width, _height,
                           [&](int row, int col, float u, float v) {
                               unsigned a = shape.color.a;
                               if (tex && !wholeQuads) a = mul255(a, texel(*tex, u, v)[3]);
                               if (wholeQuads || static_cast<float>(a) > s.alphaThreshold * 255.0f)
                                   mask[static_cast<size_t>(row) * static_cast<size_t>(_width) +
                                        static_cast<size_t>(col)] = 1;
                           });
            }
            for (size_t i = 0; i < mask.size(); ++i) {
                uint8_t in = s.inverted ? static_cast<uint8_t>(!mask[i]) : mask[i];
                mask[i] = (parent.mask && !parent.mask[i]) ? 0 : in;
            }
            out.mask = mask.data();
        }
        resolved[id] = out;
        return *resolved[id];
    };
    for (const DrawCommand* c : order) {
        uint32_t id = c->clip < clips.size() ? c->clip : 0;
        fill(*c, resolve(id, resolve));
    }
    _hasFrame = true;
}

void SoftwareRenderer::fill(const DrawCommand& c, const ClipResolved& clip) {
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    const Texture2D* tex = c.texture.get();
    const unsigned cr = c.color.r, cg = c.color.g, cb = c.color.b, ca = c.color.a;
    const bool additive = c.blend == BlendMode::Additive;
    uint8_t* canvas = _pixels.data();
    const int width = _width;
    const uint8_t* mask = clip.mask;
    rasterQuad(c.quad, static_cast<float>(_height), clip.x0, clip.y0, clip.x1, clip.y1,
               [&](int row, int col, float u, float v) {
                   size_t idx = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col);
                   if (mask && !mask[idx]) return;
                   unsigned r = cr, g = cg, b = cb, a = ca;
                   if (tex) {
                       const uint8_t* t = texel(*tex, u, v);
                       if (t[3] == 0) return;
                       r = mul255(r, t[0]);
                       g = mul255(g, t[1]);
                       b = mul255(b, t[2]);
                       a = mul255(a, t[3]);
                   }
                   if (a == 0) return;
                   uint8_t* d = canvas + idx * 4u;
                   if (additive) {
                       d[0] = static_cast<uint8_t>(std::min(255u, static_cast<unsigned>(d[0]) + mul255(r, a)));
                       d[1] = static_cast<uint8_t>(std::min(255u, static_cast<unsigned>(d[1]) + mul255(g, a)));
                       d[2] = static_cast<uint8_t>(std::min(255u, static_cast<unsigned>(d[2]) + mul255(b, a)));
                       return;
                   }
                   unsigned ia = 255u - a;
                   d[0] = static_cast<uint8_t>((r * a + d[0] * ia + 127u) / 255u);
                   d[1] = static_cast<uint8_t>((g * a + d[1] * ia + 127u) / 255u);
                   d[2] = static_cast<uint8_t>((b * a + d[2] * ia + 127u) / 255u);
                   d[3] = static_cast<uint8_t>(a + (d[3] * ia + 127u) / 255u);
               });
}

Color4B SoftwareRenderer::getPixelAt(const Vec2& p) const {
    int x = static_cast<int>(std::floor(p.x));
    int y = static_cast<int>(std::floor(static_cast<float>(_height) - p.y));
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const uint8_t* d = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4u];
    return Color4B(d[0], d[1], d[2], d[3]);
}

bool SoftwareRenderer::saveScreenshot(const std::string& pngPath) {
    if (!_hasFrame) {
        log("render", "no frame drawn yet to save as " + pngPath);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(_pixels.data(), _width, _height, 32, _width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("render", std::string("cannot save screenshot: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, pngPath.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        log("render", "cannot write screenshot " + pngPath + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
