// The desktop host: parses the command line and runs the game in a window or headless.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/Session.h"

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
    desktop::applyDefaults(parsed.options, ec ? "." : self.parent_path().string());
    return desktop::runSession(parsed.options);
}
