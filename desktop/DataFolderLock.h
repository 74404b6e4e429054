#pragma once
// One game per data folder. Two games saving into one folder undo each other's saves (the last
// write wins), so a launch takes the folder for itself first: an exclusive advisory lock (flock)
// on the file LOCK_FILE_NAME in it, held for the life of the process. The kernel drops the lock
// when the process ends, however it ends, so a killed game leaves no stale lock. A folder where no
// file can be written is refused too: a game on it would play on while nothing it saves is kept.

#include <string>

namespace desktop {

inline constexpr const char* LOCK_FILE_NAME = "tivok.lock";

// Takes the folder (which must exist) for this process and checks that a new file can be
// written in it. Answers "" when the folder is this game's, else why not (for the user).
std::string claimDataFolder(const std::string& dir);

}  // namespace desktop
