/*
 * Checks how a command line becomes options, in the two steps the tests call separately.
 * parseOptions turns the arguments into options plus an error text, which is empty on success.
 * applyDefaults then fills the paths that were not given, taking the data folder first because the
 * analytics path is built from it.
 */
#include "desktop/Options.h"

#include <gtest/gtest.h>

using desktop::parseOptions;

// The values differ from one another, so an argument stored in the wrong field shows up.
TEST(OptionsTest, GoodCommandLinesParse) {
    auto r = parseOptions(
        {"--headless", "--frames",      "60",        "--seed",          "7",       "--clock",
         "1700000000", "--lang",        "ja",        "--data-dir",      "d",       "--res",
         "r",          "--host-config", "h.json",    "--analytics-log", "a.jsonl", "--screenshot",
         "s.png",      "--autoplay",    "3",         "--script",        "x.txt",   "--frame-times",
         "t.txt",      "--sound-log",   "sounds.txt"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 60);
    EXPECT_EQ(r.options.seed.value(), 7u);
    EXPECT_EQ(r.options.clock.value(), 1700000000);
    EXPECT_EQ(r.options.language, "ja");
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.resDir, "r");
    EXPECT_EQ(r.options.hostConfigPath, "h.json");
    EXPECT_EQ(r.options.analyticsLogPath, "a.jsonl");
    EXPECT_EQ(r.options.screenshotPath, "s.png");
    EXPECT_EQ(r.options.autoplayTurns, 3);
    EXPECT_EQ(r.options.scriptPath, "x.txt");
    EXPECT_EQ(r.options.frameTimesPath, "t.txt");
    EXPECT_EQ(r.options.soundLogPath, "sounds.txt");
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Rows about a bad or missing --frames value also pass --headless, so that the missing value,
    // not the missing --headless, is the only mistake. 99999999999 is above 4294967295, the
    // largest 32-bit unsigned number, and must be refused rather than cut down.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--frames", "ten"}, "--frames takes a whole number >= 0"},
        {{"--headless", "--frames", "-1"}, "--frames takes a whole number >= 0"},
        {{"--seed", "99999999999"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--clock", "yesterday"}, "--clock takes seconds since the epoch"},
        {{"--autoplay", "0"}, "--autoplay takes a whole number >= 1"},
        {{"--frames", "60"}, "--frames needs --headless"},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--frame-times", "t.txt"}, "--frame-times needs --headless"},
        {{"--headless", "--frame-times"}, "--frame-times needs a value"},
        {{"--headless", "--sound-log"}, "--sound-log needs a value"},
    };
    for (const auto& c : cases) EXPECT_EQ(parseOptions(c.args).error, c.error);
}

TEST(OptionsTest, DefaultsFillTheDataPaths) {
    struct Case {
        const char* what;
        std::string dataDir;      // --data-dir
        std::string userDataDir;  // the per-user data directory ("" when the user has none)
        std::string expected;
    };
    const Case cases[] = {
        {"saves in the per-user directory", "", "/home/u/.local/share/tivok", "/home/u/.local/share/tivok"},
        {"--data-dir wins", "d", "/home/u/.local/share/tivok", "d"},
        {"no per-user directory", "", "", "tivok-data"},
    };
    // An empty dataDir stands for an option that was not given. A given one beats the per-user
    // folder, and with neither the relative "tivok-data" is used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop::Options o;
        o.dataDir = c.dataDir;
        desktop::applyDefaults(o, "/nonexistent", c.userDataDir);
        EXPECT_EQ(o.dataDir, c.expected);
        // The log follows whichever folder was chosen: "d" gives "d/analytics.jsonl".
        EXPECT_EQ(o.analyticsLogPath, c.expected + "/analytics.jsonl");
    }
}
