/*
 * Picks the per-user data directory from environment values and makes sure that it exists.
 * Choosing the data home works on plain arguments, apart from the part that reads the environment
 * and touches the disk; both answer failure with an empty string.
 */
#include "engine/platform/UserDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {

namespace {

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

}  // namespace

std::string dataHomeDirectory(const char* xdgDataHome, const char* home) {
    // The XDG Base Directory rules: a value that is not an absolute path is ignored.
    if (isAbsolute(xdgDataHome)) return xdgDataHome;
    if (!isAbsolute(home)) return std::string();
    std::string dir(home);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // A home of "/home/u/" gives "/home/u/.local/share"; a home of "/" is dropped first, so that
    // the result does not start with two slashes.
    return (dir == "/" ? "" : dir) + "/.local/share";
}

std::string userDataDirectory(const std::string& app) {
    std::string dir = dataHomeDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty()) {
        log("platform", "no per-user data directory: neither XDG_DATA_HOME nor HOME is an absolute path");
        return std::string();
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    dir += "/" + app;
    namespace fs = std::filesystem;
    std::error_code ec;
    // True only when this call created the directory, so one that was already there keeps its
    // permissions.
    const bool made = fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        log("platform", "no per-user data directory: cannot create " + dir);
        return std::string();
    }
    // The saves are the user's own.
    if (made) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return dir;
}

}  // namespace engine
