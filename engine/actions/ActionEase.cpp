/*
 * Reshapes the progress of a wrapped interval action. The wrapper does the timekeeping itself and
 * passes each progress value through its curve straight to the inner action's update(), so the
 * inner action's own step() and elapsed time play no part. Starting and stopping are forwarded,
 * because the inner action must record its start values and let go of its target.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool ActionEase::initWithAction(ActionInterval* inner) {
    inner->retain();
    _inner = inner;
    // The duration is copied once, so changing the inner action's duration afterwards does not
    // alter the wrapper's.
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) {
    // The end bypasses the curve, so rounding in the formula cannot leave the inner action
    // slightly short of its final value.
    _inner->update(t >= 1.0 ? 1.0 : ease(t));
}

// Generates create() and ease() for one curve. The expression is written in terms of t, the
// parameter of ease(), and a null action gives a null wrapper.
#define ENGINE_DEFINE_EASE(Name, expr)           \
    Name* Name::create(ActionInterval* action) { \
        if (!action) return nullptr;             \
        auto* e = new Name();                    \
        e->initWithAction(action);               \
        e->autorelease();                        \
        return e;                                \
    }                                            \
    double Name::ease(double t) const {          \
        return (expr);                           \
    }

// The two halves of each in-out curve meet at 0.5 when t is 0.5. The back curve passes its goal
// before settling: at t = 0.5 it gives about 1.088, so inner actions can receive progress above 1.
ENGINE_DEFINE_EASE(EaseSineIn, 1.0 - std::cos(t * kPi / 2.0))
ENGINE_DEFINE_EASE(EaseSineOut, std::sin(t* kPi / 2.0))
ENGINE_DEFINE_EASE(EaseSineInOut, -0.5 * (std::cos(kPi * t) - 1.0))
ENGINE_DEFINE_EASE(EaseQuadraticActionIn, t* t)
ENGINE_DEFINE_EASE(EaseQuadraticActionOut, -t*(t - 2.0))
ENGINE_DEFINE_EASE(EaseQuadraticActionInOut, t < 0.5 ? 2.0 * t * t : -2.0 * t * t + 4.0 * t - 1.0)
ENGINE_DEFINE_EASE(EaseCubicActionIn, t* t* t)
ENGINE_DEFINE_EASE(EaseCubicActionOut, (t - 1.0) * (t - 1.0) * (t - 1.0) + 1.0)
ENGINE_DEFINE_EASE(EaseCubicActionInOut,
                   t < 0.5 ? 4.0 * t * t * t : (t - 1.0) * (2.0 * t - 2.0) * (2.0 * t - 2.0) + 1.0)
ENGINE_DEFINE_EASE(EaseQuinticActionIn, t* t* t* t* t)
ENGINE_DEFINE_EASE(EaseQuinticActionOut, std::pow(t - 1.0, 5.0) + 1.0)
ENGINE_DEFINE_EASE(EaseQuinticActionInOut,
                   t < 0.5 ? 16.0 * std::pow(t, 5.0) : 1.0 + 16.0 * std::pow(t - 1.0, 5.0))
ENGINE_DEFINE_EASE(EaseBackOut, (t - 1.0) * (t - 1.0) * ((1.70158 + 1.0) * (t - 1.0) + 1.70158) + 1.0)

#undef ENGINE_DEFINE_EASE

EaseIn* EaseIn::create(ActionInterval* action, double rate) {
    if (!action) return nullptr;
    auto* e = new EaseIn();
    e->initWithAction(action);
    e->_rate = rate;
    e->autorelease();
    return e;
}
double EaseIn::ease(double t) const {
    // With rate 2, halfway in time gives 0.25 of the change.
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, double rate) {
    if (!action) return nullptr;
    auto* e = new EaseOut();
    e->initWithAction(action);
    e->_rate = rate;
    e->autorelease();
    return e;
}
double EaseOut::ease(double t) const {
    // With rate 2, halfway in time gives about 0.71 of the change.
    return std::pow(t, 1.0 / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, double rate) {
    if (!action) return nullptr;
    auto* e = new EaseInOut();
    e->initWithAction(action);
    e->_rate = rate;
    e->autorelease();
    return e;
}
double EaseInOut::ease(double t) const {
    double s = t * 2.0;
    // The second half mirrors the first: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    return s < 1.0 ? 0.5 * std::pow(s, _rate) : 1.0 - 0.5 * std::pow(2.0 - s, _rate);
}

}  // namespace engine
