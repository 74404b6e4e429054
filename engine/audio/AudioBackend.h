#pragma once
// Where the audio engine's effects go: a sound device, a recorder for tests, or nowhere.
// The audio engine checks and clamps every request before a backend sees it.

#include <string>

namespace engine {

// One effect to start.
struct EffectRequest {
    std::string path;      // as the game asked for it, e.g. "music/fangkuai.mp3"
    std::string fullPath;  // what the app's resolver made of it; "" when it found no file
    bool loop = false;
    float pitch = 1.0f;  // > 0; backends that cannot change pitch ignore it
    float pan = 0.0f;    // -1 (left) .. 1 (right)
    float gain = 1.0f;   // 0 .. 1
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts one effect beside those already sounding. False when it cannot sound (no device,
    // a missing or undecodable file): that is silence, never an error.
    virtual bool play(const EffectRequest& request) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // Stops everything and lets the device go; later plays are silent.
    virtual void end() = 0;
};

// Plays nothing. The audio engine's backend until the app installs a real one.
class NullAudioBackend : public AudioBackend {
  public:
    bool play(const EffectRequest&) override { return false; }
    void pauseAll() override {}
    void resumeAll() override {}
    void end() override {}
};

}  // namespace engine
