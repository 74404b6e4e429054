#pragma once
// A backend for tests: sounds nothing, remembers every call in order, so a test can check
// which effects were played at which volume and when everything was paused, resumed or ended.

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
  public:
    enum class Call { Play, PauseAll, ResumeAll, End };
    struct Entry {
        Call call;
        EffectRequest request;  // set for Play only
    };

    bool play(const EffectRequest& request) override;
    void pauseAll() override;
    void resumeAll() override;
    void end() override;

    const std::vector<Entry>& entries() const { return _entries; }
    // Just the plays, in order.
    std::vector<EffectRequest> plays() const;
    bool isPaused() const { return _paused; }
    bool isEnded() const { return _ended; }
    // Forgets what was recorded (the paused and ended states stay).
    void clear() { _entries.clear(); }

  private:
    std::vector<Entry> _entries;
    bool _paused = false;
    bool _ended = false;
};

}  // namespace engine
