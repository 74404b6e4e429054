/*
 * Implements the concrete actions: property changes, containers and instant calls. Property
 * actions record the node's state when they start and set a blend of start and end for each
 * progress value. Sequence, Spawn and Repeat retain their children and drive them through
 * startWithTarget(), update() and stop(), never through step(), turning their own progress back
 * into seconds to find each child's share. A child must be started before its first update, and
 * each start reads the node afresh.
 */
#include "engine/actions/Actions.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

namespace {
// The caller receives an action it does not own; whoever keeps it must retain it, as the
// containers below do.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Progress of a child that lasts `duration` when its parent is `time` seconds in.
double localProgress(double time, double duration) {
    // Zero-length children are complete at once, which also avoids dividing by zero. Otherwise 0.3
    // seconds into a 0.5 second child gives 0.6.
    if (duration <= 0.0 || time + ACTION_TIME_EPSILON >= duration) return 1.0;
    return std::clamp(time / duration, 0.0, 1.0);
}

float lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}
}  // namespace

// --- moves -------------------------------------------------------------------------------

MoveBy* MoveBy::create(double duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so a repeated move continues from where the last
    // round ended.
    _start = target->getPosition();
}

// Each position is computed from the start, not from the previous frame, so rounding does not
// build up. Position changes made elsewhere during the move are overwritten.
void MoveBy::update(double t) {
    if (_target)
        _target->setPosition(
            Vec2(lerp(_start.x, _start.x + _delta.x, t), lerp(_start.y, _start.y + _delta.y, t)));
}

MoveTo* MoveTo::create(double duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the start position that the base call has just recorded: from (10, 0) to (30, 0) the
    // delta is (20, 0).
    _delta = _end - _start;
}

// --- scales and rotations -------------------------------------------------------------------

ScaleTo* ScaleTo::create(double duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(double duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->_endX = sx;
    a->_endY = sy;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(double t) {
    if (_target) _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(double duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(double duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_byX = sx;
    a->_byY = sy;
    return autoreleased(a);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factor applies to the scale found at start, so repeats compound: 2 scaled by 1.5 gives
    // 3, then 4.5.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

RotateBy* RotateBy::create(double duration, float deltaDegrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->_delta = deltaDegrees;
    return autoreleased(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(double t) {
    if (_target) _target->setRotation(lerp(_start, _start + _delta, t));
}

RotateTo* RotateTo::create(double duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_end = degrees;
    return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

// Angles are blended as plain numbers: going from 350 to 10 turns back through 340 degrees.
void RotateTo::update(double t) {
    if (_target) _target->setRotation(lerp(_start, _end, t));
}

// --- fades and tints -----------------------------------------------------------------------

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->_to = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(double t) {
    // The difference is taken as signed integers so that fading down works: 200 to 100 at 0.25
    // gives 175. Fractions are cut off.
    if (_target) _target->setOpacity(static_cast<uint8_t>(_from + (int(_to) - int(_from)) * t));
}

// Fades from whatever opacity the node has at start; it does not set it to 0 first.
FadeIn* FadeIn::create(double duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->_to = 255;
    return autoreleased(a);
}

FadeOut* FadeOut::create(double duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->_to = 0;
    return autoreleased(a);
}

TintTo* TintTo::create(double duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->_to = color;
    return autoreleased(a);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(double t) {
    if (!_target) return;
    // Blends one channel in signed arithmetic, so a channel can fall as well as rise.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (int(b) - int(a)) * t); };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

// Contributes only its duration, which pushes back the start of the parts that follow it in a
// sequence.
DelayTime* DelayTime::create(double duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

// --- sequence ------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// Lays the parts end to end and skips null entries. Durations 0.5, 0 and 1 give the spans 0 to
// 0.5, 0.5 to 0.5 and 0.5 to 1.5. They are read here, so later changes to a child's duration do
// not move the spans.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    double at = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_parts.push_back({a, at, at + a->getDuration(), Part::Waiting});
        at += a->getDuration();
    }
    s->initWithDuration(at);
    return autoreleased(s);
}

Sequence::~Sequence() {
    for (auto& p : _parts) p.action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Parts are not started yet: each starts when its time comes and so sees the node as the
    // earlier parts left it.
    for (auto& p : _parts) p.state = Part::Waiting;
}

void Sequence::stop() {
    // Finished parts were already stopped in update(), and waiting ones were never started.
    for (auto& p : _parts)
        if (p.state == Part::Running) p.action->stop();
    ActionInterval::stop();
}

// Catches up with every part whose time has come, in order. With a 0.5 second move, a callback and
// a 1 second fade, an update at 0.6 seconds completes the move, runs the callback and puts the
// fade at 0.1.
void Sequence::update(double t) {
    Node* target = _originalTarget;
    double time = t >= 1.0 ? _duration : t * _duration;
    for (auto& p : _parts) {
        if (p.state == Part::Finished) continue;
        // At full progress every remaining part counts as reached, whatever rounding did to the
        // summed times.
        bool reached = t >= 1.0 || time + ACTION_TIME_EPSILON >= p.end;
        // Spans are in order, so no later part can be due either.
        if (!reached && time + ACTION_TIME_EPSILON < p.start) break;
        if (p.state == Part::Waiting) {
            p.action->startWithTarget(target);
            p.state = Part::Running;
        }
        if (reached) {
            // A part passed over within one long frame still gets its start, its final state and
            // its stop.
            p.action->update(1.0);
            p.action->stop();
            p.state = Part::Finished;
            continue;
        }
        p.action->update(localProgress(time - p.start, p.end - p.start));
        break;
    }
}

// --- spawn ---------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    double longest = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        // The group lasts as long as its longest child; shorter ones finish early.
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return autoreleased(s);
}

Spawn::~Spawn() {
    for (auto* a : _actions) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (auto* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(double t) {
    double time = t >= 1.0 ? _duration : t * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        // With children of 0.5 and 2 seconds, progress 0.25 means 0.5 seconds: the first is
        // complete and the second is at 0.25.
        double local = t >= 1.0 ? 1.0 : localProgress(time, _actions[i]->getDuration());
        _actions[i]->update(local);
        if (local >= 1.0) {
            _actions[i]->stop();
            // Marks the child so that later updates and stop() leave it alone.
            _finished[i] = true;
        }
    }
}

// --- repeat --------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new Repeat();
    action->retain();
    r->_inner = action;
    // Zero is raised to one, so the action runs at least once.
    r->_times = std::max(1u, times);
    r->initWithDuration(action->getDuration() * r->_times);
    return autoreleased(r);
}

Repeat::~Repeat() {
    _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerRunning = false;
}

void Repeat::stop() {
    if (_innerRunning) _inner->stop();
    ActionInterval::stop();
}

void Repeat::update(double t) {
    double each = _inner->getDuration();
    double time = t >= 1.0 ? _duration : t * _duration;
    // One long frame can end several rounds. With a zero-length inner action the time test always
    // holds, so all rounds run in the first update.
    while (_completed < _times && (t >= 1.0 || time + ACTION_TIME_EPSILON >= (_completed + 1) * each)) {
        // Rounds skipped over whole are still started, so that relative actions add their full
        // change each time.
        if (!_innerRunning) _inner->startWithTarget(_originalTarget);
        _inner->update(1.0);
        _inner->stop();
        _innerRunning = false;
        ++_completed;
    }
    // Without this return, a further round would be started after the last one.
    if (_completed >= _times) return;
    if (!_innerRunning) {
        _inner->startWithTarget(_originalTarget);
        _innerRunning = true;
    }
    _inner->update(localProgress(time - _completed * each, each));
}

// --- instants ------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->_fn = std::move(fn);
    return autoreleased(a);
}

void CallFunc::update(double) {
    if (_fn) {
        auto fn = _fn;  // the call may stop and free this action
        fn();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->_fn = std::move(fn);
    return autoreleased(a);
}

void CallFuncN::update(double) {
    if (_fn) {
        auto fn = _fn;
        // The original target is passed because it survives stop().
        fn(_originalTarget);
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}
void Show::update(double) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(double) {
    if (_target) _target->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
void RemoveSelf::update(double) {
    // While the action manager runs a step it holds a reference to the target, so leaving the
    // parent does not destroy the node in the middle of this call.
    if (_target) _target->removeFromParentAndCleanup(true);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->_position = position;
    return autoreleased(a);
}
void Place::update(double) {
    if (_target) _target->setPosition(_position);
}

}  // namespace engine
