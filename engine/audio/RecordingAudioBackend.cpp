/*
 * Appends each call to one list and reports every play as started, so an AudioEngine using it
 * hands out ids as if sound came out. Recording goes on after end().
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

bool RecordingAudioBackend::play(const EffectRequest& request) {
    _entries.push_back({Call::Play, request});
    return true;
}

void RecordingAudioBackend::pauseAll() {
    _paused = true;
    _entries.push_back({Call::PauseAll, {}});
}

void RecordingAudioBackend::resumeAll() {
    _paused = false;
    _entries.push_back({Call::ResumeAll, {}});
}

void RecordingAudioBackend::end() {
    _ended = true;
    _entries.push_back({Call::End, {}});
}

// Returns copies, which stay valid after clear().
std::vector<EffectRequest> RecordingAudioBackend::plays() const {
    std::vector<EffectRequest> out;
    for (const Entry& e : _entries) {
        if (e.call == Call::Play) out.push_back(e.request);
    }
    return out;
}

}  // namespace engine
