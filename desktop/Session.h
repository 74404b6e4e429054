#pragma once
// One run of the game on the desktop: sets up the platform from the options, launches the
// application through its app-init entry, and runs the window loop or the headless driver.

#include <string>

#include "desktop/Options.h"
#include "desktop/Script.h"

namespace desktop {

// Answers the process exit status: 0 when the run ended normally, 2 for bad arguments, a bad
// script, an unwritable frame-times file, a resource tree without the files the game needs, or a
// data folder that is in use by another game or cannot be written (refused before anything in it
// is read or written), 1 when the game could not start (or its frame times could not be finished).
int runSession(Options options);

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
