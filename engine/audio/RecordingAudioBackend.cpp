#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

bool RecordingAudioBackend::play(const EffectRequest& request) {
    entries_.push_back({Call::Play, request});
    return true;
}

void RecordingAudioBackend::pauseAll() {
    paused_ = true;
    entries_.push_back({Call::PauseAll, {}});
}

void RecordingAudioBackend::resumeAll() {
    paused_ = false;
    entries_.push_back({Call::ResumeAll, {}});
}

void RecordingAudioBackend::end() {
    ended_ = true;
    entries_.push_back({Call::End, {}});
}

std::vector<EffectRequest> RecordingAudioBackend::plays() const {
    std::vector<EffectRequest> out;
    for (const Entry& e : entries_) {
        if (e.call == Call::Play) out.push_back(e.request);
    }
    return out;
}

}  // namespace engine
