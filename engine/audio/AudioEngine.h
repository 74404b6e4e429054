#pragma once
// The sound engine the game calls: one-shot (or looped) effects that overlap freely, pause and
// resume of everything at once, and an end at shutdown. What actually sounds is up to the
// backend the app installs (SDL2_mixer on the desktop, a recorder in tests, silence by default).
//
//   engine::AudioEngine::getInstance()->playEffect("music/fangkuai.mp3", false, 1.0f, 0.0f, 0.5f);
//
// Paths go through the app's resolver (identity until one is set) before the backend loads them;
// each path is resolved once and its answer kept until the next resolver is set. Only the
// engine's thread calls it.
//
// A sound path starts at most once per frame: a second copy started in the same frame would
// only sound as the first one twice as loud (and clip), so later starts of that path are
// dropped until the frame ends (the Director calls endOfFrame() once a frame).

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;
    using PathResolver = std::function<std::string(const std::string&)>;

    // The process-wide engine. It lives until the process exits and is never destroyed, so it
    // can still be ended from other objects' destructors at exit.
    static AudioEngine* getInstance();

    AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Plays `path` once (or looped until the engine ends). gain is the volume 0..1, pan -1..1
    // (left..right), pitch a rate above 0; values outside are clamped, NaN gain or pan count as
    // 0 and a bad pitch as 1. Returns a new id, or INVALID_AUDIO_ID when nothing new sounds
    // (empty path, missing or undecodable file, no device, engine ended, or the path already
    // started in this frame, whose first start keeps its settings).
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    // The frame is over: every path may start once again.
    void endOfFrame();
    void pauseAllEffects();
    void resumeAllEffects();
    // Stops every effect and lets the backend go. Further calls are silent until a backend is
    // set again. Ending twice is harmless.
    void end();
    bool isEnded() const { return _ended; }

    // Installs a backend (null means silence) and returns the one it replaces, which is not
    // ended: tests put the previous one back when they finish. Clears the ended state.
    std::shared_ptr<AudioBackend> setBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend& backend() const { return *_backend; }

    // How a game path becomes a file path (the app hands in its search-path lookup). An empty
    // function restores the identity.
    void setPathResolver(PathResolver resolver);

  private:
    const std::string& resolve(const std::string& path);

    std::shared_ptr<AudioBackend> _backend;
    PathResolver _resolver;
    std::unordered_map<std::string, std::string> _resolved;
    std::unordered_set<std::string> _startedThisFrame;
    bool _ended = false;
    int _nextId = 0;
};

}  // namespace engine
