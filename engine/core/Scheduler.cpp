/*
 * Entries are flagged as removed rather than erased, so callbacks may unschedule while the tick
 * walks the vectors by index; compact() erases them once the walk is over. Updates scheduled
 * during a tick gather in a side list that compact() merges by priority, while new timers go
 * straight to the end of their list and are held back by a flag and a count. Pausing is kept per
 * target, outside the entries, so one call covers a target's update and its timers.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times add up in floating point; a timer due at 1.0 s must fire on the 60th frame.
constexpr double kTimeEpsilon = 1e-6;

bool updateOrder(const auto& a, const auto& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.serial < b.serial;
}
}  // namespace

Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& e : *list)
            if (e.target == target && !e.removed) return &e;
    return nullptr;
}

const Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) const {
    return const_cast<Scheduler*>(this)->findUpdate(target);
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, UpdateFn fn) {
    // Comes before the duplicate check, so a repeated call can still pause the target; passing
    // false does not resume one already paused.
    if (paused) _pausedTargets.insert(target);
    if (findUpdate(target)) return;
    UpdateEntry entry{target, priority, _serial++, false, std::move(fn)};
    // Inserting into the sorted list now would shift entries under the index of the running loop.
    if (_inTick) {
        _pendingUpdates.push_back(std::move(entry));
        return;
    }
    auto pos =
        std::upper_bound(_updates.begin(), _updates.end(), entry, updateOrder<UpdateEntry, UpdateEntry>);
    _updates.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* e = findUpdate(target)) e->removed = true;
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return findUpdate(target) != nullptr;
}

void Scheduler::schedule(UpdateFn fn, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (paused) _pausedTargets.insert(target);
    unschedule(key, target);
    Timer timer{target,
                key,
                std::move(fn),
                std::max(0.0, double(interval)),
                std::max(0.0, double(delay)),
                repeat,
                0,
                0.0,
                false,
                _inTick};
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : _timers)
        if (!t.removed && t.target == target && t.key == key) t.removed = true;
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    for (auto& t : _timers)
        if (t.target == target) t.removed = true;
    // Forgets the pause as well, so a later target at the same address does not start out paused.
    _pausedTargets.erase(target);
}

void Scheduler::pauseTarget(void* target) {
    _pausedTargets.insert(target);
}
void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(target);
}
bool Scheduler::isTargetPaused(void* target) const {
    return _pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_postedMutex);
    _posted.push_back(std::move(fn));
}

void Scheduler::runTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    // The first call waits for the delay if there is one: interval 2 with delay 0.5 is due after
    // 0.5 s, then every 2 s.
    double due = timer.timesCalled == 0 ? (timer.delay > 0.0 ? timer.delay : timer.interval) : timer.interval;
    if (timer.elapsed + kTimeEpsilon < due) return;
    // The overshoot carries over so the rate does not drift: interval 0.5 with ticks of 0.2 fires
    // at 0.6, keeps 0.1 and fires again at 1.0. A tick makes at most one call, however long the
    // frame.
    timer.elapsed = std::max(0.0, timer.elapsed - due);
    ++timer.timesCalled;
    // A repeat of 2 allows three calls. The flag is set before the callback, so the key already
    // counts as unscheduled inside the last call.
    if (timer.repeat != REPEAT_FOREVER && timer.timesCalled > timer.repeat) timer.removed = true;
    UpdateFn fn = timer.fn;  // the callback may replace or remove its own timer
    fn(static_cast<float>(timer.timesCalled == 1 && timer.delay > 0.0 ? timer.delay : timer.interval));
}

void Scheduler::update(float dt) {
    // Taken under the lock but run after it is released, so a posted function can post again
    // without deadlock; that work lands in the next tick.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(_postedMutex);
        posted.swap(_posted);
    }
    _inTick = true;
    // Timers from earlier ticks become eligible here. Those added by the update callbacks below
    // stay fresh and are skipped, although the later count includes them.
    for (auto& t : _timers) t.fresh = false;

    for (size_t i = 0; i < _updates.size(); ++i) {
        if (_updates[i].removed || isTargetPaused(_updates[i].target)) continue;
        UpdateFn fn = _updates[i].fn;
        fn(dt);
    }
    size_t timerCount = _timers.size();  // timers added by callbacks wait for the next tick
    for (size_t i = 0; i < timerCount; ++i) {
        if (_timers[i].removed || _timers[i].fresh || isTargetPaused(_timers[i].target)) continue;
        runTimer(_timers[i], dt);
    }
    for (auto& fn : posted) fn();

    _inTick = false;
    compact();
}

void Scheduler::compact() {
    std::erase_if(_updates, [](const UpdateEntry& e) { return e.removed; });
    for (auto& e : _pendingUpdates) {
        // Scheduled and unscheduled within the same tick, so it never ran and is not merged.
        if (e.removed) continue;
        auto pos =
            std::upper_bound(_updates.begin(), _updates.end(), e, updateOrder<UpdateEntry, UpdateEntry>);
        _updates.insert(pos, std::move(e));
    }
    _pendingUpdates.clear();
    std::erase_if(_timers, [](const Timer& t) { return t.removed; });
}

void Scheduler::removeAll() {
    _updates.clear();
    _pendingUpdates.clear();
    _timers.clear();
    _pausedTargets.clear();
    std::lock_guard<std::mutex> lock(_postedMutex);
    _posted.clear();
}

}  // namespace engine
