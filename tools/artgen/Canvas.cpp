/*
 * Draws vector shapes with cairo into the ARGB32 image held by a Canvas and saves it as a PNG.
 * Callers add a path with helpers such as roundRect, circle or starPath, then paint it with a fill
 * or stroke helper, which uses the path up. The blur and the greying edit pixel bytes directly, so
 * they flush the surface they touch first and mark it dirty afterwards. To save, writePng flushes,
 * converts to straight alpha through straightRgba and passes the bytes to writeRgbaPng, whose bool
 * result reports failure.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <png.h>

namespace artgen {
namespace {

// One pass of a running-sum box blur over rows (step 1) or columns (step = stride).
void boxBlurLine(std::uint8_t* line, int count, int step, int radius, std::vector<int>& scratch) {
    // The line is overwritten in place, so the sums read from this copy; otherwise later windows
    // would take in values already blurred. The count must be at least 1.
    scratch.resize(count);
    for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
    const int window = radius * 2 + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += scratch[std::clamp(i, 0, count - 1)];
    for (int i = 0; i < count; ++i) {
        line[i * step] = static_cast<std::uint8_t>(sum / window);
        sum += scratch[std::min(i + radius + 1, count - 1)] - scratch[std::max(i - radius, 0)];
    }
}

// Three box passes each way approximate a gaussian of about `blur` pixels.
void blurAlpha(cairo_surface_t* mask, double blur) {
    // A blur of 10 gives radius 3, so three passes spread a pixel by up to 9. The lower bound of 1
    // means that even a blur of 0 softens the edge a little.
    const int radius = std::max(1, static_cast<int>(std::lround(blur / 3.0)));
    cairo_surface_flush(mask);
    std::uint8_t* data = cairo_image_surface_get_data(mask);
    const int w = cairo_image_surface_get_width(mask);
    const int h = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) boxBlurLine(data + y * stride, w, 1, radius, scratch);
        // The next pixel down is `stride` bytes away, not `w`, because cairo may pad its rows.
        for (int x = 0; x < w; ++x) boxBlurLine(data + x, h, stride, radius, scratch);
    }
    cairo_surface_mark_dirty(mask);
}

// Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA bytes.
std::vector<std::uint8_t> straightRgba(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                const std::uint32_t c = (p >> (16 - 8 * ch)) & 0xFF;
                // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 becomes 128. Alpha 0 is
                // handled apart because it would divide by zero.
                o[ch] = static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
            }
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

// Always an 8-bit RGBA PNG (cairo's own writer drops the alpha channel of opaque pictures),
// with no time stamp, so the bytes depend on the picture alone.
bool writeRgbaPng(const char* file, const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::FILE* out = std::fopen(file, "wb");
    if (out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    bool ok = info != nullptr;
    // libpng reports an error by jumping back here with a nonzero value, which leads into the else
    // branch and then to the shared cleanup.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) png_write_row(png, &rgba[static_cast<std::size_t>(y) * w * 4]);
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed even after a failed encode; its result also
    // catches buffered bytes that could not be written.
    return std::fclose(out) == 0 && ok;
}

}  // namespace

// surface_ has to stay declared before cr_, since members are initialised in declaration order and
// the context is created from the surface.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The shape is drawn opaque into an alpha-only mask under the canvas's current transform, blurred
// there, then used as a stencil for `color`. The callback must draw on the context it is handed,
// not on the canvas's own.
void Canvas::blurredShape(const PathFn& path, double dx, double dy, double blur, Color color) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr_, &matrix);
    cairo_set_matrix(m, &matrix);
    cairo_translate(m, dx, dy);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    blurAlpha(mask, blur);

    cairo_save(cr_);
    // The mask already holds device pixels, so the transform is dropped here; keeping it would
    // move or scale the shape a second time.
    cairo_identity_matrix(cr_);
    setColor(cr_, color);
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

// Alpha stays as it was, so the outline of the picture survives. With dim 0.5 an opaque (200, 100,
// 50) has luma 124.5 and becomes 62.25 + 12.75 = 75. Capping at alpha keeps the pixel valid as
// premultiplied.
void Canvas::greyOut(double dim) {
    cairo_surface_flush(surface_);
    std::uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            const double a = (p >> 24) & 0xFF;
            const double luma = 0.30 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
            // Premultiplied: a grey of value v at alpha a is stored as v * a / 255, so scale with a.
            const double v = std::min(a, luma * (1.0 - dim) + a * 0.10 * dim);
            const auto g = static_cast<std::uint32_t>(std::lround(v));
            row[x] = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

bool Canvas::writePng(const std::string& file) const {
    cairo_surface_flush(surface_);
    return writeRgbaPng(file.c_str(), straightRgba(surface_), width_, height_);
}

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limiting the radius to half the shorter side stops the corner arcs from overlapping: a 60x20
    // box with r 14 gets r 10 and turns into a capsule.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner points alternate, so five points give ten vertices 36 degrees apart. The
        // -90 puts the first outer point at the top, as y grows downwards.
        const double angle = (turnDeg - 90.0) * M_PI / 180.0 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cr);
}

void fillColor(cairo_t* cr, Color c) {
    setColor(cr, c);
    cairo_fill(cr);
}

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Color from, Color to) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // This drops only the local reference; the context holds its own for as long as the pattern is
    // its source.
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void strokeColor(cairo_t* cr, double width, Color c) {
    cairo_set_line_width(cr, width);
    setColor(cr, c);
    cairo_stroke(cr);
}

}  // namespace artgen
