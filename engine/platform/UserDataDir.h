#pragma once
// Where a desktop game keeps its saves: the per-user data directory of the XDG Base Directory
// rules ($XDG_DATA_HOME/<app> when that is an absolute path, else $HOME/.local/share/<app>), so
// that the saves stay the same wherever the game is started from.

#include <string>

namespace engine {

// The data home of those rules for the two variables' values (null when unset): an unset, empty
// or relative XDG_DATA_HOME means $HOME/.local/share. Empty when HOME is not an absolute path
// either.
std::string dataHomeDirectory(const char* xdgDataHome, const char* home);

// The directory for `app`, created when missing, without a trailing "/". Empty, with one log
// line, when the user has none (no home directory) or it cannot be created.
std::string userDataDirectory(const std::string& app);

}  // namespace engine
