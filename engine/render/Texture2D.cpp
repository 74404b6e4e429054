/*
 * Creates textures from pixel buffers that match their size exactly, which lets getPixel index
 * after a bounds check alone. Ids come from one atomic counter starting at 1, so textures made on
 * different threads still get distinct ones.
 */
#include "engine/render/Texture2D.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

Texture2D::Texture2D() : _id(g_nextTextureId++), _alive(std::make_shared<char>(0)) {}

Texture2D::~Texture2D() = default;

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& name) {
    if (width <= 0 || height <= 0) return nullptr;
    // Four bytes per pixel: 2 by 3 needs 24. Multiplying as size_t avoids int overflow.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) return nullptr;
    auto* t = new Texture2D();
    t->_width = width;
    t->_height = height;
    t->_pixels = std::move(rgba);
    t->_name = name;
    t->autorelease();
    return t;
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const uint8_t* p =
        &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4u];
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
