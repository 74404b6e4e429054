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

    const std::vector<Entry>& entries() const { return entries_; }
    // Just the plays, in order.
    std::vector<EffectRequest> plays() const;
    bool isPaused() const { return paused_; }
    bool isEnded() const { return ended_; }
    // Forgets what was recorded (the paused and ended states stay).
    void clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
    bool paused_ = false;
    bool ended_ = false;
};

}  // namespace engine
