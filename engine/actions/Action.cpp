/*
 * Holds the timing core of actions: starting resets progress, step() turns frame time into
 * progress for update(), and isDone() tells the caller when to stop. Interval actions add up
 * elapsed time, instant ones fire once, and the endless repeat restarts a retained inner action.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    // The original target is kept, since composite actions start their children with it.
    _target = nullptr;
}

bool ActionInterval::initWithDuration(double d) {
    _duration = std::max(0.0, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
}

bool ActionInterval::isDone() const {
    return _done;
}

void ActionInterval::step(double dt) {
    if (_done) return;
    _elapsed += dt;
    double t;
    // With a duration of 0.5, an elapsed time of 0.4999995 already counts as finished, and
    // update() gets exactly 1. A zero duration finishes here without reaching the division.
    if (_duration <= 0.0 || _elapsed + ACTION_TIME_EPSILON >= _duration) {
        t = 1.0;
        _done = true;
    } else {
        t = std::clamp(_elapsed / _duration, 0.0, 1.0);
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(double) {
    if (_done) return;
    _done = true;
    update(1.0);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    action->retain();
    r->_inner = action;
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(double dt) {
    _inner->step(dt);
    // Carry the overshoot into the next round; a zero-length inner action runs once a step.
    while (_inner->isDone()) {
        // With a duration of 0.5 and 1.2 elapsed, 0.7 carries over, finishes another round, and
        // leaves 0.2 for the third.
        double overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        if (_inner->getDuration() <= 0.0 || overshoot <= ACTION_TIME_EPSILON) break;
        _inner->step(overshoot);
    }
}

}  // namespace engine
