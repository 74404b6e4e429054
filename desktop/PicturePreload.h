#pragma once
// Which pictures the desktop host has decoded ahead at launch (on the texture cache's worker
// thread), so that a screen opened late in a run finds its pictures ready: every picture of the
// resource tree that this run can show, but the shop's. The shop is a scene of its own that the
// player opens on purpose; its pictures (about 7 MB decoded) load when it first opens, which
// keeps the pictures held from launch within the game's memory goal.

#include <string>
#include <vector>

namespace desktop {

// The folders to preload, as full paths: each folder of the resource search paths but the shop's
// ("shop", and "res/shop" where the shop's ball list finds its frames) and "lang", of which only
// the pictures of the game's language and of its default language are taken. Call it once the
// game has launched (its search paths and language are set).
std::vector<std::string> preloadedPictureFolders();

// Starts the preload of those folders.
void startPicturePreload();

}  // namespace desktop
