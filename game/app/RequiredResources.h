#pragma once
// The files of the resource tree without which the game cannot show its first screens or keep
// the player's state sound: the three config tables (a missing skin table would make the owned
// skins look unknown), the default language file and font, and the layouts of the main menu, the
// welcome dialog and the battle. A host checks them before the game starts, so that a launch on
// a tree that lacks them refuses to start instead of running (and saving) without them.

#include <string>
#include <vector>

namespace requiredresources {

// The names below the resource search path ("res"), as files on disk.
std::vector<std::string> names();

// Those of names() that the engine's file access does not find as regular files from its
// resource root, either directly or below the search path the game adds at launch.
std::vector<std::string> missing();

}  // namespace requiredresources
