#pragma once
// The offscreen backend: our own rasteriser into an RGBA canvas of the design size, no display
// needed. Headless runs and screenshot tests draw with it; saveScreenshot writes the canvas.

#include <cstdint>
#include <vector>

#include "engine/core/DesignSize.h"
#include "engine/render/Renderer.h"

namespace engine {

class SoftwareRenderer : public Renderer {
  public:
    // A canvas of the design size in pixels (one pixel per design point).
    explicit SoftwareRenderer(const Size& canvasSize = DESIGN_SIZE);
    ~SoftwareRenderer() override;

    bool saveScreenshot(const std::string& pngPath) override;

    // On demand, a frame only keeps its commands; the pixels are made when a screenshot or
    // rasterize() asks for them (headless runs that save one picture at the end). Off by default.
    void setDrawOnDemand(bool onDemand) { _onDemand = onDemand; }
    bool isDrawOnDemand() const { return _onDemand; }
    // Draws the last kept frame now (nothing to do when it is already drawn).
    void rasterize();

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // The canvas after the last drawn frame: RGBA rows from the top.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    // A pixel at a design point (y up, origin bottom-left).
    Color4B getPixelAt(const Vec2& designPoint) const;

  protected:
    void renderFrame(const std::vector<const DrawCommand*>& order,
                     const std::vector<ClipState>& clips) override;

  private:
    struct ClipResolved;
    void draw(const std::vector<const DrawCommand*>& order, const std::vector<ClipState>& clips);
    void fill(const DrawCommand& command, const ClipResolved& clip);

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    bool _hasFrame = false;
    bool _onDemand = false;
    // The last frame kept for drawing on demand.
    std::vector<DrawCommand> _pending;
    std::vector<ClipState> _pendingClips;
    bool _pendingDrawn = true;
};

}  // namespace engine
