#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

float clampOr(float value, float lo, float hi, float fallback) {
    if (std::isnan(value)) return fallback;
    return std::clamp(value, lo, hi);
}

float checkedPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0f) return 1.0f;
    return pitch;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    // Deliberately leaked: static destructors at exit run in no useful order.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_shared<NullAudioBackend>()) {}

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (ended_ || path.empty()) return INVALID_AUDIO_ID;
    EffectRequest request;
    request.path = path;
    request.fullPath = resolve(path);
    request.loop = loop;
    request.pitch = checkedPitch(pitch);
    request.pan = clampOr(pan, -1.0f, 1.0f, 0.0f);
    request.gain = clampOr(gain, 0.0f, 1.0f, 0.0f);
    if (!backend_->play(request)) return INVALID_AUDIO_ID;
    int id = nextId_;
    nextId_ = nextId_ == std::numeric_limits<int>::max() ? 0 : nextId_ + 1;
    return id;
}

void AudioEngine::pauseAllEffects() {
    if (!ended_) backend_->pauseAll();
}

void AudioEngine::resumeAllEffects() {
    if (!ended_) backend_->resumeAll();
}

void AudioEngine::end() {
    if (ended_) return;
    ended_ = true;
    backend_->end();
    backend_ = std::make_shared<NullAudioBackend>();
}

std::shared_ptr<AudioBackend> AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_shared<NullAudioBackend>();
    ended_ = false;
    return std::exchange(backend_, std::move(backend));
}

void AudioEngine::setPathResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
    resolved_.clear();
}

const std::string& AudioEngine::resolve(const std::string& path) {
    if (!resolver_) return path;
    auto it = resolved_.find(path);
    if (it == resolved_.end()) it = resolved_.emplace(path, resolver_(path)).first;
    return it->second;
}

}  // namespace engine
