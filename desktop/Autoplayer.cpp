#include "desktop/Autoplayer.h"

#include "desktop/Session.h"
#include "engine/platform/Random.h"

namespace desktop {

namespace {
// Where a thumb starts a drag on the board, and the band it aims into.
constexpr float START_X = 375.0f;
constexpr float START_Y = 500.0f;
constexpr int FRAMES_BETWEEN_VOLLEYS = 420;
constexpr int AIM_FRAMES = 12;
}  // namespace

void Autoplayer::onFrame(int frame) {
    if (frame < 90) return;  // let the first screen settle
    if (_aimFrames > 0) {
        --_aimFrames;
        float t = 1.0f - float(_aimFrames) / AIM_FRAMES;
        _feeder.touchMove(engine::Vec2(START_X + (_aim.x - START_X) * t, START_Y + (_aim.y - START_Y) * t));
        if (_aimFrames == 0) {
            _feeder.touchUp(_aim);
            ++_fired;
            _cooldown = FRAMES_BETWEEN_VOLLEYS;
        }
        return;
    }
    if (_cooldown > 0) {
        --_cooldown;
        // Dialogs that wait for a tap get one in the middle of the cooldown.
        if (_cooldown == FRAMES_BETWEEN_VOLLEYS / 2) {
            _feeder.touchDown(engine::Vec2(375, 400));
            _feeder.touchUp(engine::Vec2(375, 400));
        }
        return;
    }
    if (_turns > 0 && _fired >= _turns) return;
    _aim = engine::Vec2(float(engine::Random::uniformInt(60, 690)), float(engine::Random::uniformInt(700, 1150)));
    _feeder.touchDown(engine::Vec2(START_X, START_Y));
    _aimFrames = AIM_FRAMES;
}

}  // namespace desktop
