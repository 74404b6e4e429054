#pragma once
// Actions change a node over time. The action manager steps every running action once per
// frame with the frame's duration; elapsed time is kept in double precision, and an action
// of duration D finishes on the first step at which the summed frame times reach D (so a
// 0.5 s action at 1/60 s frames finishes on its 30th step). Instant actions run on their
// first step.

#include <functional>

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its target and resets its progress.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(double dt) = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

  protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration: step() turns elapsed time into progress t in [0, 1] for update().
class FiniteTimeAction : public Action {
  public:
    double getDuration() const { return _duration; }
    void setDuration(double d) { _duration = d; }
    // Applies progress t (0 = start, 1 = end).
    virtual void update(double t) = 0;

  protected:
    double _duration = 0.0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    bool isDone() const override;
    void step(double dt) override;
    void startWithTarget(Node* target) override;
    double getElapsed() const { return _elapsed; }

  protected:
    bool initWithDuration(double d);
    double _elapsed = 0.0;
    bool _done = false;
};

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return _done; }
    void step(double dt) override;
    void startWithTarget(Node* target) override;

  protected:
    bool _done = false;
};

// Repeats an interval action without end.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(double dt) override;

  private:
    ActionInterval* _inner = nullptr;
};

// The time added to elapsed time when comparing with a duration (guards float frame times).
inline constexpr double ACTION_TIME_EPSILON = 1e-6;

}  // namespace engine
