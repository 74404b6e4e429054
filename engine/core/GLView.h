#pragma once
// The view the game draws into: a frame (the window or the offscreen canvas) in pixels,
// and the design resolution fitted into it. With SHOW_ALL the whole design area stays
// visible, scaled uniformly and letterboxed.

#include <string>

#include "engine/core/DesignSize.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder };

class GLView : public Ref {
  public:
    static GLView* create(const std::string& name);
    // A view with a given frame size (the desktop host makes one for its window or canvas).
    static GLView* createWithFrameSize(const std::string& name, const Size& frameSize);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _name; }
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // The part of the design area that is visible, and where it starts.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design area lands in the frame, in pixels (x, y from the top-left corner).
    Rect getViewportInPixels() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // A frame pixel (origin top-left, y down) to design coordinates (origin bottom-left, y up).
    Vec2 frameToDesign(const Vec2& pixel) const;

  private:
    void updateScale();
    std::string _name;
    Size _frameSize = DESIGN_SIZE;
    Size _designSize = DESIGN_SIZE;
    ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

}  // namespace engine
