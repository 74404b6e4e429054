#pragma once
// The concrete actions: timed moves, scales, rotations, fades and tints; delays; sequences,
// spawns and repeats; instant calls, show/hide and remove-self. Fades and scales start from
// the node's value at the moment the action starts.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(double duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  protected:
    Vec2 _delta;
    Vec2 _start;
};

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(double duration, const Vec2& position);
    void startWithTarget(Node* target) override;

  private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  protected:
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1;
};

class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(double duration, float scale);
    static ScaleBy* create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;

  private:
    float _byX = 1, _byY = 1;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(double duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    float _delta = 0, _start = 0;
};

class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    float _end = 0, _start = 0;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  protected:
    uint8_t _to = 255, _from = 255;
};

// To full opacity from wherever the node is.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(double duration);
};

// To zero opacity from wherever the node is.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(double duration);
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(double duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    Color3B _to, _from;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(double duration);
    void update(double) override {}
};

// Runs its actions one after another.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

  private:
    struct Part {
        FiniteTimeAction* action;
        double start;
        double end;
        enum State { Waiting, Running, Finished } state;
    };
    std::vector<Part> _parts;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

  private:
    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

  private:
    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 1;
    unsigned _completed = 0;
    bool _innerRunning = false;
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    void update(double) override;

  private:
    std::function<void()> _fn;
};

// A call that receives the action's target.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(double) override;

  private:
    std::function<void(Node*)> _fn;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(double) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(double) override;
};

// Removes the target from its parent with clean-up; harmless when it has none.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    void update(double) override;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(double) override;

  private:
    Vec2 _position;
};

}  // namespace engine
