#pragma once
// An image in memory: straight (not premultiplied) RGBA pixels, rows from the top. The pixels stay
// on the CPU so that stencils and hit tests can read alpha; backends upload their own copies and
// find out through the alive token when the texture is gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Texture2D : public Ref {
  public:
    // Autoreleased; null when the size is not positive or the pixels do not match it.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& name = "");

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    // Pixel (x from the left, y from the top); transparent black outside the image.
    Color4B getPixel(int x, int y) const;
    uint8_t getAlpha(int x, int y) const { return getPixel(x, y).a; }

    // The resource name it was loaded from (or given).
    const std::string& getName() const { return _name; }
    // True for the checker drawn in place of a missing image.
    bool isPlaceholder() const { return _placeholder; }
    void markPlaceholder() { _placeholder = true; }

    // Unique for the life of the process (backends key their uploads by it).
    uint64_t getId() const { return _id; }
    // Expires when the texture is destroyed.
    std::weak_ptr<void> getAliveToken() const { return _alive; }

    ~Texture2D() override;

  private:
    Texture2D();
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    std::string _name;
    bool _placeholder = false;
    uint64_t _id = 0;
    std::shared_ptr<void> _alive;
};

}  // namespace engine
