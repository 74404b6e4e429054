/*
 * Turns the argument list into an Options value, then fills in the paths the user left out.
 * parseOptions() touches no files and reports the first problem as text; applyDefaults() looks at
 * the disk and changes only fields that are still empty, so a given option wins. For the path
 * options an empty string therefore means "not given". missingLanguageWarning() stands apart: it
 * learns the language codes from file names in the resource tree.
 */
#include "desktop/Options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

// Accepts the text only when the number uses all of it: "12" passes, while "12x", "", " 5" and
// "+5" fail, and so does a value too large for T. On "12x" `out` has already become 12, so callers
// must go by the answer and not by `out`.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// parseOptions() does not read this text, so an option added there has to be added here by hand.
std::string usageText() {
    return "usage: tivok [options]\n"
           "  --headless            run without a window at a fixed 1/60 s per frame\n"
           "  --frames N            headless: stop after N frames\n"
           "  --script FILE         headless: feed input at given frames, one command a line:\n"
           "                          <frame> down|move|up|tap <x> <y>   (design points, origin "
           "bottom-left)\n"
           "                          <frame> back | background | foreground | quit\n"
           "                          <frame> screenshot <png> | reward <placement> | purchase <code> "
           "<json>\n"
           "                          <frame> adclick <placement> | restore\n"
           "  --screenshot PNG      save the last frame as a PNG\n"
           "  --frame-times FILE    headless: write \"<frame> <microseconds>\" a line, the work of each "
           "frame\n"
           "                          (input, update, physics, actions, scene visit; no screenshots)\n"
           "  --sound-log FILE      write \"<frame> <file> <volume>\" a line for every sound started\n"
           "                        (frames counted as --script counts them)\n"
           "  --autoplay TURNS      play TURNS volleys like a naive player, through input events only\n"
           "  --seed N              fixed random seed\n"
           "  --clock SECONDS       fixed start time (seconds since the epoch), advancing with the frames\n"
           "  --lang CODE           language code (en, ja, pt, ru, es, tr)\n"
           "  --data-dir DIR        where the game keeps its saves (default: the per-user data\n"
           "                        directory, $XDG_DATA_HOME/tivok or ~/.local/share/tivok)\n"
           "  --res DIR             the resource directory (default: res beside the binary)\n"
           "  --host-config FILE    the simulated host's configuration (default: beside the binary)\n"
           "  --analytics-log FILE  where analytics events are appended (default: DATA/analytics.jsonl)\n"
           "  --help                this text\n";
}

// Options may come in any order, and the last of a repeated one wins. --help does not end the
// parsing, so a bad option after it is still reported.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // 0 is both the default and a legal count, so the value alone cannot tell whether --frames was
    // given.
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and steps `i` onto it, so the loop goes on after
        // it. That argument is taken whatever it looks like: in "--script --headless" the path is
        // "--headless". `arg` still refers to the option's name after the step.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            if (!value(v)) break;
            framesGiven = true;
            if (!parseNumber(v, o.frames) || o.frames < 0)
                result.error = "--frames takes a whole number >= 0";
        } else if (arg == "--autoplay") {
            if (!value(v)) break;
            if (!parseNumber(v, o.autoplayTurns) || o.autoplayTurns < 1)
                result.error = "--autoplay takes a whole number >= 1";
        } else if (arg == "--seed") {
            if (!value(v)) break;
            uint32_t seed = 0;
            // Parsed as unsigned, which takes no minus sign: -1 fails, and so does 4294967296, one
            // past the top. `o.seed` is set only on success, so an empty one means that no seed
            // was given.
            if (!parseNumber(v, seed))
                result.error = "--seed takes a whole number from 0 to 4294967295";
            else
                o.seed = seed;
        } else if (arg == "--clock") {
            if (!value(v)) break;
            int64_t start = 0;
            if (!parseNumber(v, start) || start < 0)
                result.error = "--clock takes seconds since the epoch";
            else
                o.clock = start;
        } else if (arg == "--script") {
            if (!value(o.scriptPath)) break;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotPath)) break;
        } else if (arg == "--lang") {
            if (!value(o.language)) break;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (arg == "--res") {
            if (!value(o.resDir)) break;
        } else if (arg == "--host-config") {
            if (!value(o.hostConfigPath)) break;
        } else if (arg == "--analytics-log") {
            if (!value(o.analyticsLogPath)) break;
        } else if (arg == "--frame-times") {
            if (!value(o.frameTimesPath)) break;
        } else if (arg == "--sound-log") {
            if (!value(o.soundLogPath)) break;
        } else {
            result.error = "unknown option " + arg;
        }
        if (!result.error.empty()) break;
    }
    // Checked after the loop, since --headless may follow the option that needs it: "--frames 10
    // --headless" is good.
    if (result.error.empty() && framesGiven && !o.headless) result.error = "--frames needs --headless";
    if (result.error.empty() && !o.scriptPath.empty() && !o.headless)
        result.error = "--script needs --headless";
    if (result.error.empty() && !o.frameTimesPath.empty() && !o.headless)
        result.error = "--frame-times needs --headless";
    return result;
}

void applyDefaults(Options& o, const std::string& binaryDir, const std::string& userDataDir) {
    namespace fs = std::filesystem;
    // The folder beside the binary is tried before the one a level up. When neither exists the
    // field stays empty, and resourcesPresent() in Session.cpp words its message for that case.
    if (o.resDir.empty()) {
        // The build keeps the resource tree at the top of the build directory.
        for (const fs::path& candidate : {fs::path(binaryDir) / "res", fs::path(binaryDir) / ".." / "res"}) {
            if (fs::is_directory(candidate)) {
                o.resDir = fs::weakly_canonical(candidate).string();
                break;
            }
        }
    }
    if (o.hostConfigPath.empty()) {
        for (const fs::path& candidate :
             {fs::path(binaryDir) / "host_config.json", fs::path(binaryDir) / ".." / "host_config.json"}) {
            if (fs::is_regular_file(candidate)) {
                o.hostConfigPath = fs::weakly_canonical(candidate).string();
                break;
            }
        }
    }
    // The data folder is settled before the log path, which is built from it: with no per-user
    // folder the log becomes tivok-data/analytics.jsonl, relative to the current directory.
    if (o.dataDir.empty()) o.dataDir = userDataDir.empty() ? "tivok-data" : userDataDir;
    if (o.analyticsLogPath.empty()) o.analyticsLogPath = (fs::path(o.dataDir) / "analytics.jsonl").string();
}

std::string missingLanguageWarning(const std::string& resDir, const std::string& code) {
    namespace fs = std::filesystem;
    constexpr std::string_view kSuffix = "_text.json";
    std::vector<std::string> codes;
    std::error_code ec;
    // An error sets `ec` and ends the loop without an exception. A missing lang folder thus leaves
    // `codes` empty, which gives no warning.
    for (fs::directory_iterator it(fs::path(resDir) / "lang", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The suffix has 10 characters, so "pt_text.json" (12) gives "pt"; a file named just
        // "_text.json" holds no code and is skipped.
        if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
            codes.push_back(name.substr(0, name.size() - kSuffix.size()));
    }
    if (codes.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) return "";
    std::sort(codes.begin(), codes.end());
    std::string text = "no texts in language '" + code + "': the game plays in English; languages: ";
    for (size_t i = 0; i < codes.size(); ++i) text += (i ? ", " : "") + codes[i];
    return text;
}

}  // namespace desktop
