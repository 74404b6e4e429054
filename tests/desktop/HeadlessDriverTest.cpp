// The headless driver as a user runs it: exit statuses, messages and the screenshot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

namespace {

// GoogleTest builds a new fixture for each test, so the scratch directory and the captured output
// are never shared between tests. Several runs inside one test do share the data directory, and a
// later run finds what an earlier one saved.
class HeadlessDriverTest : public testing::Test {
  protected:
    // Runs the binary with the given arguments over the scratch data directory; answers the exit
    // status and keeps what it printed.
    int run(const std::string& args) {
        // The arguments go in unquoted so that the shell splits them into options; a caller must
        // therefore put its own quotes around paths. The dummy SDL drivers let the binary start
        // without a display or sound device.
        std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TIVOK_BINARY +
                              "' --data-dir '" + dir.path() + "data' " + args + " > '" + dir.file("out.txt") +
                              "' 2>&1";
        // std::system answers a wait status, not the exit code, so it has to be unpacked. The -1
        // for an abnormal end can't be mistaken for the 0 or 2 the tests expect.
        int status = std::system(command.c_str());
        std::ifstream in(dir.file("out.txt"));
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string script(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the binary opens it. A second call in the same test overwrites the first
        // script.
        std::ofstream(dir.file("script.txt")) << text;
        return dir.file("script.txt");
    }
    testsupport::ScratchDir dir;
    std::string output;
};

TEST_F(HeadlessDriverTest, SixtyFramesRunAndExitCleanly) {
    EXPECT_EQ(run("--headless --frames 60 --seed 1 --clock 1767225600"), 0) << output;
}

// Without --data-dir the saves go to the user's data directory, wherever the game is started
// from: a second start from another folder keeps to the same directory.
TEST_F(HeadlessDriverTest, WithoutADataDirTheSavesGoToTheUsersDataDirectory) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("first"));
    fs::create_directories(dir.file("second"));
    // run() can't be used here because it passes --data-dir on every call. XDG_DATA_HOME points
    // into the scratch directory, which keeps the test away from the real saves of whoever runs
    // it.
    auto start = [this](const std::string& folder) {
        const std::string command = "cd '" + dir.file(folder) + "' && XDG_DATA_HOME='" + dir.file("xdg") +
                                    "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + TIVOK_BINARY +
                                    "' --headless --frames 120 --seed 1 --clock 1767225600 > '" +
                                    dir.file("out.txt") + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(start("first"), 0);
    const std::string saves = dir.file("xdg/tivok");
    EXPECT_TRUE(fs::is_regular_file(saves + "/UserDefault.json"));
    EXPECT_TRUE(fs::is_regular_file(saves + "/game.json"));
    EXPECT_FALSE(fs::exists(dir.file("first/tivok-data")));
    // The second start has to append to this same log, so a higher count afterwards shows that
    // both starts used one directory.
    const size_t firstEvents = testsupport::linesOf(saves + "/analytics.jsonl").size();
    EXPECT_GT(firstEvents, 0u);
    ASSERT_EQ(start("second"), 0);
    EXPECT_FALSE(fs::exists(dir.file("second/tivok-data")));
    EXPECT_GT(testsupport::linesOf(saves + "/analytics.jsonl").size(), firstEvents);
}

TEST_F(HeadlessDriverTest, BadArgumentsExitWithStatusTwo) {
    struct Case {
        std::string args;
        std::string says;
    };
    // run() puts the arguments last and the shell removes the redirections, so in the first case
    // --frames really has nothing after it.
    const Case cases[] = {
        {"--headless --frames", "--frames needs a value"},
        {"--wobble", "unknown option --wobble"},
        {"--headless --lang ../../etc", "--lang takes a two-letter language code"},
        {"--headless --res /nonexistent/res", "does not exist"},
        {"--headless --script /nonexistent/script.txt", "cannot read script"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 2) << c.args;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.args << "\n" << output;
    }
}

TEST_F(HeadlessDriverTest, ABadScriptLineStopsWithTheLineNamed) {
    std::string path = script("1 tap 10 10\n2 wave 1 2\n");
    EXPECT_EQ(run("--headless --frames 10 --script '" + path + "'"), 2);
    EXPECT_NE(output.find("script.txt:2: unknown command 'wave'"), std::string::npos) << output;
}

TEST_F(HeadlessDriverTest, ScreenshotsAreWrittenAsPng) {
    std::string shot = dir.file("mid.png");
    std::string last = dir.file("last.png");
    std::string path = script("5 screenshot " + shot + "\n9 tap 375 667\n10 back\n");
    ASSERT_EQ(run("--headless --frames 20 --script '" + path + "' --screenshot '" + last + "'"), 0) << output;
    for (const std::string& png : {shot, last}) {
        std::ifstream in(png, std::ios::binary);
        // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
        // The zeroed buffer makes a missing or empty file fail the comparison.
        char magic[8] = {};
        in.read(magic, 8);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << png;
    }
}

}  // namespace
