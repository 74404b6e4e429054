#pragma once
// A renderer that draws nothing and keeps the last finished frame's commands in drawing order,
// for tests that check what a tree submits.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    // The last finished frame, in drawing order (copies, so they outlive the next beginFrame).
    const std::vector<DrawCommand>& lastFrame() const { return _lastFrame; }
    const std::vector<ClipState>& lastClips() const { return _lastClips; }
    int framesDrawn() const { return _frames; }

  protected:
    void renderFrame(const std::vector<const DrawCommand*>& order,
                     const std::vector<ClipState>& clips) override;

  private:
    std::vector<DrawCommand> _lastFrame;
    std::vector<ClipState> _lastClips;
    int _frames = 0;
};

}  // namespace engine
