#pragma once
// Easing wrappers: the inner action runs over the same duration with its progress reshaped.

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // The easing curve: maps progress in [0, 1] to eased progress.
    virtual double ease(double t) const = 0;
    ActionInterval* getInnerAction() const { return _inner; }

  protected:
    bool initWithAction(ActionInterval* inner);
    ActionInterval* _inner = nullptr;
};

// Declares an easing class with a plain create(action).
#define ENGINE_DECLARE_EASE(Name)                    \
    class Name : public ActionEase {                 \
      public:                                        \
        static Name* create(ActionInterval* action); \
        double ease(double t) const override;        \
    };

ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionIn)
ENGINE_DECLARE_EASE(EaseQuadraticActionOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionInOut)
ENGINE_DECLARE_EASE(EaseCubicActionIn)
ENGINE_DECLARE_EASE(EaseCubicActionOut)
ENGINE_DECLARE_EASE(EaseCubicActionInOut)
ENGINE_DECLARE_EASE(EaseQuinticActionIn)
ENGINE_DECLARE_EASE(EaseQuinticActionOut)
ENGINE_DECLARE_EASE(EaseQuinticActionInOut)
ENGINE_DECLARE_EASE(EaseBackOut)

#undef ENGINE_DECLARE_EASE

// Rate easings: t^rate (in), t^(1/rate) (out), and the two halves joined (in-out).
class EaseRateAction : public ActionEase {
  protected:
    double _rate = 2.0;
};

class EaseIn : public EaseRateAction {
  public:
    static EaseIn* create(ActionInterval* action, double rate);
    double ease(double t) const override;
};

class EaseOut : public EaseRateAction {
  public:
    static EaseOut* create(ActionInterval* action, double rate);
    double ease(double t) const override;
};

class EaseInOut : public EaseRateAction {
  public:
    static EaseInOut* create(ActionInterval* action, double rate);
    double ease(double t) const override;
};

}  // namespace engine
