/*
 * Holds a reference to each running action and steps it with the frame time until it reports done.
 * Adding starts an action at once, while its first step waits for an update. Removal during an
 * update only marks the entry, so the list being walked keeps its indexes, and the update sweeps
 * marked entries at its end. Outside an update, removal releases and erases straight away.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAll();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    // An action runs on a target: a missing one is the caller's mistake, ignored in release builds.
    assert(action && target && "addAction: a null action or target");
    if (!action || !target) return;
    action->retain();
    // A false `paused` leaves an existing pause in place, so a new action on a paused target still
    // waits for resumeTarget.
    if (paused) _paused[target] = true;
    action->startWithTarget(target);
    _entries.push_back({target, action, false, _inUpdate});
}

void ActionManager::finish(Entry& entry) {
    // The flag makes a second call do nothing, so the reference taken in addAction is dropped
    // once.
    if (entry.removed) return;
    entry.removed = true;
    // Releasing may destroy the action (and what it holds) only once the step is over.
    if (!_inUpdate) {
        entry.action->release();
        entry.action = nullptr;
    }
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : _entries)
        if (e.action == action && !e.removed) {
            finish(e);
            break;
        }
    if (!_inUpdate) std::erase_if(_entries, [](const Entry& e) { return e.removed; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : _entries)
        if (e.target == target) finish(e);
    _paused.erase(target);
    if (!_inUpdate) std::erase_if(_entries, [](const Entry& e) { return e.removed; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : _entries)
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            finish(e);
            break;
        }
    if (!_inUpdate) std::erase_if(_entries, [](const Entry& e) { return e.removed; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : _entries)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return std::count_if(_entries.begin(), _entries.end(),
                         [&](const Entry& e) { return !e.removed && e.target == target; });
}

void ActionManager::pauseTarget(Node* target) {
    _paused[target] = true;
}
void ActionManager::resumeTarget(Node* target) {
    _paused.erase(target);
}

bool ActionManager::isPaused(const Node* target) const {
    auto it = _paused.find(target);
    return it != _paused.end() && it->second;
}

void ActionManager::update(float dt) {
    _inUpdate = true;
    for (auto& e : _entries) e.fresh = false;
    // Entries appended by a step lie past this count: with 3 at the start, a fourth added by the
    // first step waits for the next update. The loop indexes afresh because that append can
    // reallocate the vector.
    size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].removed || _entries[i].fresh || isPaused(_entries[i].target)) continue;
        Action* action = _entries[i].action;
        Node* target = _entries[i].target;
        target->retain();  // a step may remove the node from its parent
        action->step(dt);
        // The step may have removed its own action, in which case stop() is not called here.
        if (!_entries[i].removed && action->isDone()) {
            action->stop();
            finish(_entries[i]);
        }
        target->release();
    }
    _inUpdate = false;
    std::vector<Action*> released;
    for (auto& e : _entries)
        if (e.removed && e.action) released.push_back(e.action);
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    // Released after the sweep, since destroying an action can run code that calls back into the
    // manager.
    for (Action* a : released) a->release();
}

void ActionManager::removeAll() {
    std::vector<Entry> entries;
    entries.swap(_entries);
    for (auto& e : entries)
        if (e.action) e.action->release();
    _paused.clear();
}

}  // namespace engine
