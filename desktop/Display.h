#pragma once
// Where frames go: a window (SDL2) or an offscreen canvas. A display makes the GL view and
// the renderer, hands them to the Director, saves screenshots and, for a window, runs the
// event and frame loop.

#include <memory>
#include <string>

namespace desktop {

class InputFeeder;

class Display {
  public:
    virtual ~Display() = default;
    // Gives the Director its GL view and renderer (before the game finishes launching).
    virtual void attach() = 0;
    // Draws the current frame offscreen if needed and writes it as a PNG; answers success.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // Window displays: runs until the window closes or the game ends.
    virtual void runWindowLoop(InputFeeder& feeder) {}
};

// Whether a window can be asked for: a display server is named (DISPLAY or WAYLAND_DISPLAY) or
// the user chose a video driver (SDL_VIDEODRIVER). Without either SDL would fall back to an
// invisible offscreen window that runs forever.
bool windowSystemAvailable();

// Frames are drawn offscreen only when a screenshot is asked for.
std::unique_ptr<Display> createHeadlessDisplay();
// Null when no window can be opened.
std::unique_ptr<Display> createWindowDisplay();

}  // namespace desktop
