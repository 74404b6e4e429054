#pragma once
// The offscreen backend: our own rasteriser into an RGBA canvas of the design size, no display
// needed. Headless runs and screenshot tests draw with it; saveScreenshot writes the canvas.

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    // A canvas of the design size in pixels (one pixel per design point).
    explicit SoftwareRenderer(const Size& canvasSize = Size(750, 1334));
    ~SoftwareRenderer() override;

    bool saveScreenshot(const std::string& pngPath) override;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // The canvas after the last frame: RGBA rows from the top.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    // A pixel at a design point (y up, origin bottom-left).
    Color4B getPixelAt(const Vec2& designPoint) const;

protected:
    void renderFrame(const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clips) override;

private:
    struct ClipResolved;
    void fill(const DrawCommand& command, const ClipResolved& clip);

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    bool _hasFrame = false;
};

}  // namespace engine
