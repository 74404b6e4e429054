#pragma once
// Owns the running actions of every node and steps them once per frame, before any other
// per-frame update. Actions of a paused target wait; actions added during a step first run
// at the next step.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    void removeAll();

  private:
    struct Entry {
        Node* target;
        Action* action;
        bool removed;
        bool fresh;
    };
    bool isPaused(const Node* target) const;
    void finish(Entry& entry);

    std::vector<Entry> _entries;
    std::unordered_map<const Node*, bool> _paused;
    bool _inUpdate = false;
};

}  // namespace engine
