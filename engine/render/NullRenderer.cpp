/*
 * Turns each finished frame into flat copies of its commands and clips, replacing the previous
 * frame's, and counts it.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::renderFrame(const std::vector<const DrawCommand*>& order,
                               const std::vector<ClipState>& clips) {
    _lastFrame.clear();
    _lastFrame.reserve(order.size());
    for (const DrawCommand* c : order) _lastFrame.push_back(*c);
    _lastClips = clips;
    ++_frames;
}

}  // namespace engine
