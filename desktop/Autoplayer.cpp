#include "desktop/Autoplayer.h"

#include "desktop/InputFeeder.h"
#include "engine/platform/Random.h"

namespace desktop {

namespace {
// Where a thumb starts a drag on the board, and the band it aims into.
constexpr float kStartX = 375.0f;
constexpr float kStartY = 500.0f;
constexpr int kFramesBetweenVolleys = 420;
constexpr int kAimFrames = 12;

// Between volleys a naive player pokes where screens usually keep their buttons, so that no
// dialog holds the run up for good: the end-of-run "play on", a gift's take/skip, a wheel's
// spin, a chest's close, a back arrow and a pause dialog's "continue" (frames left in the
// cooldown, then the point).
struct Poke {
    int atCooldown;
    engine::Vec2 point;
};
constexpr Poke kPokes[] = {
    {400, {375, 100}}, {340, {375, 250}}, {280, {375, 226}}, {200, {641, 983}},
    {150, {375, 667}}, {120, {62, 1270}}, {60, {375, 720}},
};
}  // namespace

void Autoplayer::onFrame(int frame) {
    if (frame < 90) return;  // let the first screen settle
    if (_aimFrames > 0) {
        --_aimFrames;
        float t = 1.0f - float(_aimFrames) / kAimFrames;
        _feeder.touchMove(engine::Vec2(kStartX + (_aim.x - kStartX) * t, kStartY + (_aim.y - kStartY) * t));
        if (_aimFrames == 0) {
            _feeder.touchUp(_aim);
            ++_fired;
            _cooldown = kFramesBetweenVolleys;
        }
        return;
    }
    if (_cooldown > 0) {
        --_cooldown;
        for (const Poke& poke : kPokes) {
            if (poke.atCooldown != _cooldown) continue;
            _feeder.touchDown(poke.point);
            _feeder.touchUp(poke.point);
        }
        return;
    }
    if (_turns > 0 && _fired >= _turns) return;
    _aim = engine::Vec2(float(engine::Random::uniformInt(60, 690)),
                        float(engine::Random::uniformInt(700, 1150)));
    _feeder.touchDown(engine::Vec2(kStartX, kStartY));
    _aimFrames = kAimFrames;
}

}  // namespace desktop
