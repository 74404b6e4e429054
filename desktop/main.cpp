// The desktop host: parses the command line and runs the game in a window or headless.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/Session.h"
#include "engine/platform/UserDataDir.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tivok: %s\n%s", parsed.error.c_str(), desktop::usageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", desktop::usageText().c_str());
        return 0;
    }
    std::error_code ec;
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    // The per-user directory is made only when the saves go there.
    const std::string userDataDir = parsed.options.dataDir.empty() ? engine::userDataDirectory("tivok") : "";
    desktop::applyDefaults(parsed.options, ec ? "." : self.parent_path().string(), userDataDir);
    return desktop::runSession(parsed.options);
}
