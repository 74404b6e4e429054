#pragma once
// Plays like a naive player, through the same input events a person makes: it aims and
// releases a volley at a random upward angle every few seconds, and between volleys taps where
// screens usually keep their buttons (to get past menus and dialogs). It counts its volleys.

#include "engine/core/Types.h"

namespace desktop {

class InputFeeder;

class Autoplayer {
  public:
    Autoplayer(InputFeeder& feeder, int turns) : _feeder(feeder), _turns(turns) {}
    void onFrame(int frame);
    bool finished() const { return _turns > 0 && _fired >= _turns && _cooldown <= 0; }
    int volleysFired() const { return _fired; }

  private:
    InputFeeder& _feeder;
    int _turns;
    int _fired = 0;
    int _cooldown = 0;
    int _aimFrames = 0;
    engine::Vec2 _aim;
};

}  // namespace desktop
