#pragma once
// Where a desktop game keeps its saves: the per-user data directory that SDL gives an app (on
// Linux $XDG_DATA_HOME/<app>/, else ~/.local/share/<app>/), so that the saves stay the same
// wherever the game is started from.

#include <string>

namespace engine {

// The directory for `app`, created when missing, without a trailing "/". Empty, with one log
// line, when the user has none (no home directory) or it cannot be created.
std::string userDataDirectory(const std::string& app);

}  // namespace engine
