#pragma once
// Plays effects through SDL2_mixer. Opening the sound device may fail (no device, a build
// machine): the backend then stays silent and says so in one log line, never an error.
// Decoded files are kept per path for the backend's life; a file that is missing or does not
// decode is silent and logged once. SDL2_mixer cannot change pitch, so pitch is ignored.
// One of these at a time: it owns SDL's audio subsystem while it is open.

#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
  public:
    // Enough for a volley's hits, a dialog's jingle and the buttons at once. When every one is
    // busy the effect that started first makes way.
    static constexpr int CHANNELS = 32;

    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool isOpen() const { return _open; }
    // Decodes a file into the cache ahead of its first play; false when it cannot sound.
    bool preload(const std::string& fullPath);

    bool play(const EffectRequest& request) override;
    void pauseAll() override;
    void resumeAll() override;
    void end() override;

  private:
    Mix_Chunk* chunkFor(const EffectRequest& request);
    int pickChannel() const;

    bool _subsystem = false;
    bool _mixerInit = false;
    bool _open = false;
    // nullptr marks a path that failed, so it is neither retried nor logged again.
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
};

}  // namespace engine
