/*
 * Screens effect requests before passing them to the installed backend: it drops repeats within a
 * frame, resolves the path and bounds the numbers. endOfFrame has to be called once per frame, or
 * a path once played stays blocked. After end(), requests are refused until setBackend installs a
 * backend again.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

float clampOr(float value, float lo, float hi, float fallback) {
    // std::clamp would hand NaN straight back, so it is replaced first; infinities clamp normally.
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

AudioEngine::AudioEngine() : _backend(std::make_shared<NullAudioBackend>()) {}

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (_ended || path.empty()) return INVALID_AUDIO_ID;
    // Marked before the backend is asked, so even a failed start uses up this path's turn for the
    // frame.
    if (!_startedThisFrame.insert(path).second) return INVALID_AUDIO_ID;
    EffectRequest request;
    request.path = path;
    request.fullPath = resolve(path);
    request.loop = loop;
    request.pitch = checkedPitch(pitch);
    request.pan = clampOr(pan, -1.0f, 1.0f, 0.0f);
    request.gain = clampOr(gain, 0.0f, 1.0f, 0.0f);
    if (!_backend->play(request)) return INVALID_AUDIO_ID;
    int id = _nextId;
    // Wraps to 0 to avoid signed overflow; failed starts use no id.
    _nextId = _nextId == std::numeric_limits<int>::max() ? 0 : _nextId + 1;
    return id;
}

void AudioEngine::endOfFrame() {
    _startedThisFrame.clear();
}

void AudioEngine::pauseAllEffects() {
    if (!_ended) _backend->pauseAll();
}

void AudioEngine::resumeAllEffects() {
    if (!_ended) _backend->resumeAll();
}

void AudioEngine::end() {
    if (_ended) return;
    _ended = true;
    _backend->end();
    _backend = std::make_shared<NullAudioBackend>();
}

std::shared_ptr<AudioBackend> AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
    // Keeps `_backend` non-null, which the calls above rely on.
    if (!backend) backend = std::make_shared<NullAudioBackend>();
    _ended = false;
    return std::exchange(_backend, std::move(backend));
}

void AudioEngine::setPathResolver(PathResolver resolver) {
    _resolver = std::move(resolver);
    // Cached results came from the previous resolver.
    _resolved.clear();
}

const std::string& AudioEngine::resolve(const std::string& path) {
    if (!_resolver) return path;
    auto it = _resolved.find(path);
    if (it == _resolved.end()) it = _resolved.emplace(path, _resolver(path)).first;
    return it->second;
}

}  // namespace engine
