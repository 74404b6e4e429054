// The whole game, headless, played by the naive autoplayer through real input events: it must
// launch into the first battle, fire volleys, end turns and exit cleanly.
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/ScratchDir.h"

namespace {

int countLinesWith(const std::string& path, const std::string& needle) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
}

TEST(AutoplaySmoke, ANaivePlayerFiresVolleysAndTurnsEnd) {
    testsupport::ScratchDir dir;
    std::string command =
        std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TIVOK_BINARY +
        "' --headless --frames 2400 --autoplay 3 --seed 11 --clock 1767225600 --data-dir '" + dir.path() +
        "data' > '" + dir.file("out.txt") + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string analytics = dir.path() + "data/analytics.jsonl";
    EXPECT_EQ(countLinesWith(analytics, "\"event\":\"EVENT_START_NEW_GAME\""), 1);
    // The new battle reports its first row, then each turn end another.
    EXPECT_GE(countLinesWith(analytics, "\"event\":\"EVENT_SHOW_NEXT_ROW_BOX\""), 3);
    EXPECT_EQ(countLinesWith(dir.file("out.txt"), "ERROR: AddressSanitizer"), 0);
    EXPECT_EQ(countLinesWith(dir.file("out.txt"), "runtime error"), 0);
    std::ifstream save(dir.path() + "data/game.json");
    EXPECT_TRUE(save.good());
}

}  // namespace
