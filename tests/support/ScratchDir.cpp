/*
 * Ties a temporary directory, and the engine's key-value store inside it, to the lifetime of an
 * object.
 */
#include "support/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace testsupport {

std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tivok-test-XXXXXX").string();
    // mkdtemp fills in the six X characters in place and returns null on failure. The path then
    // stays empty, and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data())) _path = std::string(made) + "/";
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
}

ScratchStore::ScratchStore() {
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance().setWritablePath(_dir.path());
}

ScratchStore::~ScratchStore() {
    // Runs before the _dir member is destroyed, so the store goes while its directory still
    // exists.
    engine::UserDefault::destroyInstance();
}

}  // namespace testsupport
