#include "engine/platform/UserDataDir.h"

#include <SDL.h>

#include "engine/platform/Log.h"

namespace engine {

std::string userDataDirectory(const std::string& app) {
    // No organisation: the directory is named after the app alone.
    char* path = SDL_GetPrefPath("", app.c_str());
    if (path == nullptr) {
        log("platform", std::string("no per-user data directory: ") + SDL_GetError());
        return std::string();
    }
    std::string dir(path);
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace engine
