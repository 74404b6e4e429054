#pragma once
// PNG pictures in memory: their size from the header, and their pixels as straight RGBA (8 bits a
// channel, rows from the top). Only files that carry the PNG signature are pictures here; any other
// content is refused before anything is decoded. Safe to call on several threads at once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The bytes a PNG's header needs: the signature and the IHDR chunk's width and height.
inline constexpr size_t PNG_HEADER_BYTES = 24;

// The width and height the header gives; nothing when the data does not start like a PNG.
std::optional<PngSize> readPngSize(const void* data, size_t size);

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// Decodes a PNG whose sides are both at most maxSide (checked on the header, before decoding):
// palettes, grey, 16-bit channels and transparency keys become straight RGBA, a picture without
// alpha is opaque. Nothing when the data is not such a PNG or is broken.
std::optional<PngPixels> decodePng(const void* data, size_t size, uint32_t maxSide);

}  // namespace engine
