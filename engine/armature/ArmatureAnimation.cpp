/*
 * Keeps the clock of one armature's playback and turns it into a frame number. play() rewinds the
 * clock and tells the display, advance() adds scaled time and reports the end of a counted run
 * once, and getCurrentFrame() folds the clock into a single pass for posing. Stopping leaves the
 * clock where it is, so the frame stays readable.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <cmath>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Frame times add up in floating point: an animation of 0.5 s must end on the 30th 1/60 s step.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool ArmatureAnimation::play(const std::string& animationName, int playTimes) {
    const AnimationData* anim = _data.findAnimation(animationName);
    if (!anim) {
        log("armature", "armature \"" + _data.name + "\" has no animation \"" + animationName + "\"");
        return false;
    }
    _current = anim;
    _lastName = animationName;
    _playTimes = playTimes < 0 ? anim->playTimes : playTimes;
    _time = 0.0;
    _playing = true;
    _completed = false;
    // Must come last: the display poses itself inside this call and reads the new animation and
    // the zeroed time.
    _owner.animationStarted();
    return true;
}

void ArmatureAnimation::stop() {
    _playing = false;
}

bool ArmatureAnimation::hasAnimation(const std::string& animationName) const {
    return _data.findAnimation(animationName) != nullptr;
}

std::vector<std::string> ArmatureAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    for (const AnimationData& a : _data.animations) names.push_back(a.name);
    return names;
}

void ArmatureAnimation::setTimeScale(float scale) {
    // NaN and infinity also become 0, which freezes the clock while isPlaying() stays true.
    _timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

float ArmatureAnimation::getCurrentFrame() const {
    if (!_current || _current->duration <= 0.0f) return 0.0f;
    // At the exact end fmod would wrap to frame 0, so a completed run answers its last frame.
    // Before that, 15 frames at 30 per second make a 0.5 s pass, and 0.7 s gives frame 6 of the
    // second pass.
    if (_completed) return _current->duration;
    double length = _current->duration / _data.frameRate;
    return static_cast<float>(std::fmod(_time, length) * _data.frameRate);
}

bool ArmatureAnimation::advance(double dt) {
    if (!isPlaying()) return false;
    _time += dt * _timeScale;
    if (_playTimes <= 0) return false;
    double total = _current->duration / _data.frameRate * _playTimes;
    if (_time + kTimeEpsilon < total) return false;
    _time = total;
    _playing = false;
    _completed = true;
    return true;
}

}  // namespace engine
