#include "engine/render/PngImage.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t bigEndian32(const uint8_t* b) {
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

// libpng reads the file from memory through this cursor.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->at) png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->at, count);
    reader->at += count;
}

// libpng's faults end the decode (through its jump back); its warnings are of no use here.
void ignoreWarning(png_structp, png_const_charp) {}

// Sets the transformations that turn every kind of PNG into straight 8-bit RGBA.
void requestRgba(png_structp png, png_infop info) {
    const png_byte colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, a transparency key to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!png_get_valid(png, info, PNG_INFO_tRNS) && (colorType & PNG_COLOR_MASK_ALPHA) == 0)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The decode proper; everything it owns is made before the jump point, so a fault leaves nothing.
bool decodeInto(png_structp png, png_infop info, Reader& reader, uint32_t maxSide, PngPixels& out,
                std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > maxSide || h > maxSide) return false;
    requestRgba(png, info);
    if (png_get_rowbytes(png, info) != size_t{w} * 4u) return false;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba.resize(size_t{w} * size_t{h} * 4u);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = &out.rgba[size_t{y} * size_t{w} * 4u];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<PngSize> readPngSize(const void* data, size_t size) {
    const auto* b = static_cast<const uint8_t*>(data);
    if (!b || size < PNG_HEADER_BYTES || std::memcmp(b, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(b + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return PngSize{bigEndian32(b + 16), bigEndian32(b + 20)};
}

std::optional<PngPixels> decodePng(const void* data, size_t size, uint32_t maxSide) {
    std::optional<PngSize> header = readPngSize(data, size);
    if (!header || header->width == 0 || header->height == 0 || header->width > maxSide ||
        header->height > maxSide)
        return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    Reader reader{static_cast<const uint8_t*>(data), size};
    std::optional<PngPixels> out(std::in_place);
    std::vector<png_bytep> rows;
    const bool decoded = info && decodeInto(png, info, reader, maxSide, *out, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!decoded) return std::nullopt;
    return out;
}

}  // namespace engine
