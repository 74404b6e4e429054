/*
 * Times frames into a text file while a renderer that draws nothing stands in at the Director.
 * Opening installs that renderer and closing withdraws it, so the two must stay paired; the
 * destructor closes as well.
 */
#include "desktop/FrameTimes.h"

#include "engine/core/Director.h"

namespace desktop {

namespace {

// Builds and orders each frame's commands like any backend, and draws none of them.
class VisitOnlyRenderer : public engine::Renderer {
  protected:
    void renderFrame(const std::vector<const engine::DrawCommand*>&,
                     const std::vector<engine::ClipState>&) override {}
};

}  // namespace

FrameTimes::~FrameTimes() {
    close();
}

bool FrameTimes::open(const std::string& path) {
    close();
    _file = std::fopen(path.c_str(), "w");
    if (!_file) return false;
    _failed = false;
    _renderer = std::make_unique<VisitOnlyRenderer>();
    engine::Director::getInstance()->setRenderer(_renderer.get());
    return true;
}

void FrameTimes::record(int frame, Clock::time_point started) {
    if (!_file) return;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
    if (std::fprintf(_file, "%d %lld\n", frame, static_cast<long long>(micros)) < 0) _failed = true;
}

// Can be called repeatedly: later calls give the same answer. The Director's renderer is cleared
// only if it is still this one.
bool FrameTimes::close() {
    if (_renderer) {
        if (auto* director = engine::Director::peekInstance();
            director && director->getRenderer() == _renderer.get())
            director->setRenderer(nullptr);
        _renderer.reset();
    }
    if (!_file) return !_failed;
    // Buffered lines may reach the disk only here, so a full disk can first show up as a failed
    // close.
    if (std::fclose(_file) != 0) _failed = true;
    _file = nullptr;
    return !_failed;
}

}  // namespace desktop
