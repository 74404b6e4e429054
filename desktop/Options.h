#pragma once
// The command line of the desktop host.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    bool headless = false;
    int frames = 0;                // headless: how many frames (0 = until the game ends)
    std::string scriptPath;        // headless: input script
    std::string screenshotPath;    // save the last frame as a PNG
    int autoplayTurns = 0;         // play this many volleys through real input events
    std::optional<uint32_t> seed;  // fixed random seed
    std::optional<int64_t> clock;  // fixed start time (seconds since the epoch), advancing with frames
    std::string language;          // language code override
    std::string dataDir;           // the writable directory (the saves)
    std::string resDir;            // the resource directory
    std::string hostConfigPath;    // the simulated host's configuration
    std::string analyticsLogPath;  // where analytics events are appended
    std::string frameTimesPath;    // headless: one line per frame, "<frame> <microseconds>"
    std::string soundLogPath;      // one line per sound started, "<frame> <file> <volume>"
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();
// Fills in the defaults that depend on where the binary is and on the user: without --data-dir
// the saves go to `userDataDir` (the per-user data directory), or to ./tivok-data when the user
// has none.
void applyDefaults(Options& options, const std::string& binaryDir, const std::string& userDataDir);
// The warning for a language the resource tree has no texts for ("" when it has them, or when
// the tree lists no languages at all), naming the codes it has.
std::string missingLanguageWarning(const std::string& resDir, const std::string& code);

}  // namespace desktop
