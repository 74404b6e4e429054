#pragma once
// The playback state of one armature: which animation runs, how often it repeats, its time
// scale and how far it has got. Owned by its ArmatureDisplay (see ArmatureFactory.h).

#include <string>
#include <vector>

namespace engine {

struct AnimationData;
struct ArmatureData;
class ArmatureDisplay;

class ArmatureAnimation {
  public:
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts the named animation at its first frame, replacing whatever ran before (even the
    // same animation, which starts over). playTimes: 0 loops without end, n plays n times and
    // then completes, negative uses the count the file gives. An unknown name logs one line,
    // changes nothing and answers false.
    bool play(const std::string& animationName, int playTimes = -1);
    // Holds the current pose; the animation will not complete.
    void stop();

    // True from play() until the animation completes or is stopped (always true while looping).
    bool isPlaying() const { return _current != nullptr && _playing; }
    // True once the last animation played has completed.
    bool isCompleted() const { return _completed; }
    // The animation last started ("" before the first play).
    const std::string& getLastAnimationName() const { return _lastName; }
    bool hasAnimation(const std::string& animationName) const;
    std::vector<std::string> getAnimationNames() const;

    // Multiplies the speed of every animation played from now on and of the one running
    // (1 = as authored; negative values count as 0). Kept across plays.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }

    // Seconds of animation time since the last play, after the time scale.
    double getCurrentTime() const { return _time; }
    // The frame the pose shows now (within one pass of the animation).
    float getCurrentFrame() const;
    const AnimationData* getCurrentAnimation() const { return _current; }

  private:
    friend class ArmatureDisplay;
    ArmatureAnimation(ArmatureDisplay& owner, const ArmatureData& data) : _owner(owner), _data(data) {}
    // Advances by dt seconds of frame time; true when the animation completed in this step.
    bool advance(double dt);

    ArmatureDisplay& _owner;
    const ArmatureData& _data;
    const AnimationData* _current = nullptr;
    std::string _lastName;
    int _playTimes = 1;
    double _time = 0.0;
    float _timeScale = 1.0f;
    bool _playing = false;
    bool _completed = false;
};

}  // namespace engine
