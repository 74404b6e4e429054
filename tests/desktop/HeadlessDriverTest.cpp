// The headless driver as a user runs it: exit statuses, messages and the screenshot.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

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

// The XDG Base Directory rules: an empty or relative XDG_DATA_HOME means $HOME/.local/share,
// never a folder at the root of the file system or below the one the game starts from.
TEST_F(HeadlessDriverTest, AnEmptyOrRelativeXdgDataHomeMeansTheHomeDirectory) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("start"));
    for (const std::string xdg : {"", "relative"}) {
        SCOPED_TRACE("XDG_DATA_HOME='" + xdg + "'");
        const std::string home = dir.file("home-" + xdg);
        const std::string command = "cd '" + dir.file("start") + "' && HOME='" + home + "' XDG_DATA_HOME='" +
                                    xdg + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + TIVOK_BINARY +
                                    "' --headless --frames 30 --seed 1 --clock 1767225600 > '" +
                                    dir.file("out.txt") + "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(fs::is_regular_file(home + "/.local/share/tivok/UserDefault.json"));
        EXPECT_FALSE(fs::exists(dir.file("start/relative")));
    }
}

TEST_F(HeadlessDriverTest, BadArgumentsExitWithStatusTwo) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--headless --frames", "--frames needs a value"},
        {"--wobble", "unknown option --wobble"},
        {"--headless --lang ../../etc", "--lang takes a two-letter language code"},
        {"--headless --res /nonexistent/res", "does not exist"},
        {"--headless --script /nonexistent/script.txt", "cannot read script"},
        {"--frame-times t.txt", "--frame-times needs --headless"},
        {"--frames 60", "--frames needs --headless"},
        {"--headless --frames 5 --frame-times /nonexistent/dir/t.txt", "cannot write frame times"},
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

// A screenshot that cannot be written is a failed run, named, whether asked for on the command
// line or by the script; the run itself goes on to its end.
TEST_F(HeadlessDriverTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const std::string bad = "/nonexistent/dir/shot.png";
    const std::string good = dir.file("good.png");
    struct Case {
        std::string args;
    } cases[] = {
        {"--headless --frames 5 --screenshot " + bad},
        {"--headless --frames 5 --script '" + script("2 screenshot " + bad + "\n") + "' --screenshot '" +
         good + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args), 1) << output;
        EXPECT_NE(output.find("could not write the screenshot " + bad), std::string::npos) << output;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(good)) << "the run went on";
}

// Without a display server and without a chosen video driver, a window run would be invisible
// and endless: it stops at once and names --headless.
TEST_F(HeadlessDriverTest, AWindowRunWithoutADisplayStopsAndNamesHeadless) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                                "SDL_AUDIODRIVER=dummy timeout 30 '" + TIVOK_BINARY + "' --data-dir '" +
                                dir.path() + "data' > '" + dir.file("out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir.file("out.txt"));
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << text.str();
    EXPECT_NE(text.str().find("--headless"), std::string::npos) << text.str();
}

// A language the game has no texts for plays in English, and says so with the codes it has.
TEST_F(HeadlessDriverTest, AnUnknownLanguageIsNamedWithTheOnesThereAre) {
    ASSERT_EQ(run("--headless --frames 2 --lang xx"), 0) << output;
    EXPECT_NE(output.find("no texts in language 'xx': the game plays in English; languages: en, es, ja, pt, "
                          "ru, tr"),
              std::string::npos)
        << output;
    ASSERT_EQ(run("--headless --frames 2 --lang JA"), 0) << output;
    EXPECT_EQ(output.find("no texts in language"), std::string::npos) << output;
}

// One line per frame that ran, in order, each the frame's number and a whole count of
// microseconds; a screenshot frame is listed like any other.
TEST_F(HeadlessDriverTest, FrameTimesListEveryFrame) {
    const std::string times = dir.file("times.txt");
    const std::string path = script("3 screenshot " + dir.file("shot.png") + "\n");
    ASSERT_EQ(run("--headless --frames 12 --script '" + path + "' --frame-times '" + times + "'"), 0)
        << output;
    std::ifstream in(times);
    std::string line;
    int expected = 1;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int frame = 0;
        long long micros = -1;
        std::string rest;
        ASSERT_TRUE(fields >> frame >> micros) << line;
        EXPECT_FALSE(fields >> rest) << line;
        EXPECT_EQ(frame, expected) << line;
        EXPECT_GE(micros, 0) << line;
        ++expected;
    }
    EXPECT_EQ(expected, 13);
}

}  // namespace
