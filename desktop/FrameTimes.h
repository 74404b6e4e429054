#pragma once
// The headless driver's record of what each frame cost: one line per frame, "<frame> <microseconds>",
// the time from the frame's first input to the end of its scene visit. While it records, the
// scene is visited every frame into a renderer that builds the frame's draw commands and
// rasterises nothing, as a window would visit it; screenshots are not part of any frame's time.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace desktop {

class FrameTimes {
  public:
    using Clock = std::chrono::steady_clock;

    // Records nothing.
    FrameTimes() = default;
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    // Starts the file (replacing it) and gives the Director the visiting renderer; false when the
    // file cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return _file != nullptr; }
    // Writes the frame's line: the time since `started`.
    void record(int frame, Clock::time_point started);
    // Finishes the file and takes the renderer back from the Director; false when a write failed.
    bool close();

  private:
    std::FILE* _file = nullptr;
    std::unique_ptr<engine::Renderer> _renderer;
    bool _failed = false;
};

}  // namespace desktop
