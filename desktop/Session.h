#pragma once
// One run of the game on the desktop: sets up the platform from the options, launches the
// application through its app-init entry, and runs the window loop or the headless driver.

#include <string>

#include "desktop/Options.h"

namespace desktop {

// Answers the process exit status: 0 when the run ended normally, 2 for bad arguments, a bad
// script, an unwritable frame-times file, a resource tree without the files the game needs, or a
// data folder that is in use by another game or cannot be written (refused before anything in it
// is read or written), 1 when the game could not start (or its frame times could not be finished).
int runSession(Options options);

}  // namespace desktop
