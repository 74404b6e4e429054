#pragma once
// Runs per-frame updates, keyed timers and work posted from any thread. One tick a frame:
// first the per-frame updates (the action manager before everyone else), then the timers,
// then the work that was posted before this tick began. Updates, timers and work added
// during a tick first run in the next tick.

#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
  public:
    using UpdateFn = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    // The priority the action manager's update runs at: before every other update.
    static constexpr int PRIORITY_SYSTEM = -1000000;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame update of a target; lower priority runs first, equals in order of scheduling.
    // Scheduling a target again changes nothing.
    void scheduleUpdate(void* target, int priority, bool paused, UpdateFn fn);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // A keyed timer (see Node::schedule for the meaning of the numbers).
    void schedule(UpdateFn fn, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    // Stops the target's update and timers.
    void unscheduleAllForTarget(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Queues work for the next tick. Safe from any thread.
    void performFunctionInMainThread(std::function<void()> fn);

    // One tick; dt in seconds.
    void update(float dt);

    // Drops everything (for tests and shutdown).
    void removeAll();

  private:
    struct UpdateEntry {
        void* target;
        int priority;
        uint64_t serial;
        bool removed;
        UpdateFn fn;
    };
    struct Timer {
        void* target;
        std::string key;
        UpdateFn fn;
        double interval;
        double delay;
        unsigned repeat;  // extra calls after the first; REPEAT_FOREVER for none
        unsigned timesCalled;
        double elapsed;
        bool removed;
        bool fresh;  // added during the current tick: waits for the next
    };

    UpdateEntry* findUpdate(void* target);
    const UpdateEntry* findUpdate(void* target) const;
    void runTimer(Timer& timer, double dt);
    void compact();

    std::vector<UpdateEntry> _updates;         // sorted by priority, then serial
    std::vector<UpdateEntry> _pendingUpdates;  // scheduled during a tick
    std::vector<Timer> _timers;
    std::unordered_set<void*> _pausedTargets;
    uint64_t _serial = 0;
    bool _inTick = false;

    std::mutex _postedMutex;
    std::vector<std::function<void()>> _posted;
};

}  // namespace engine
