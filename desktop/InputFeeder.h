#pragma once
// Feeds script commands (and the mouse) into the engine as touches, keys and host callbacks, as a
// phone and its host would deliver them; input that comes while the app is in the background is
// dropped with one log line.

#include <string>

#include "desktop/Script.h"

namespace desktop {

// Feeds script commands (and the mouse) into the engine as touches, keys and host callbacks.
class InputFeeder {
  public:
    void apply(const ScriptCommand& command);
    bool quitRequested() const { return _quit; }
    // A screenshot the script asked for in this frame ("" when none).
    std::string takeScreenshotRequest();

    void touchDown(const engine::Vec2& p);
    void touchMove(const engine::Vec2& p);
    void touchUp(const engine::Vec2& p);
    void backKey();
    void enterBackground();
    void enterForeground();

  private:
    // True (with one log line naming it) when the input comes while in the background.
    bool droppedInBackground(const std::string& input) const;

    bool _down = false;
    bool _quit = false;
    bool _background = false;
    std::string _screenshot;
};

}  // namespace desktop
