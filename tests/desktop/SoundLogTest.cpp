// The sound log of a headless run: the sounds that reach the device, one line each. A battle
// that breaks boxes, dies with three boxes in its bottom row and revives over four pickups asks
// for many sounds twice or more in one frame; each file still starts at most once a frame.
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchDir.h"

namespace {

struct Start {
    long frame = 0;
    std::string file;
    double volume = 0.0;
};

// A battle at row 21 whose volley breaks the three boxes of 1 and ends the run: its bottom row
// (slot 7) holds three boxes that no volley breaks. A wall of boxes keeps four pickups out of
// the balls' reach, so the revival, which clears the bottom row and the four above it, collects
// them and breaks the boxes around them.
std::string dyingBattle() {
    const char* const slots[8] = {
        ". 1 . 1 . 1 P",         // row 16
        "P . . P . . .",         // row 17
        "80 80 80 80 80 80 80",  // row 18
        "P 80 P 80 P 80 P",      // row 19
        ". . . . . . .",         // row 20
        ". . . . . . .",         // row 21, the top
        ". . . . . . .",         // the next row's slot
        "99 . 99 . 99 . .",      // row 15, the bottom
    };
    std::string rows;
    for (const char* slot : slots) {
        std::istringstream cells(slot);
        std::string row;
        for (std::string cell; cells >> cell;) {
            row += row.empty() ? "" : ",";
            if (cell == ".")
                row += R"({"type":0,"score":0})";
            else if (cell == "P")
                row += R"({"type":2,"score":0})";
            else
                row += R"({"type":1,"score":)" + cell + "}";
        }
        rows += (rows.empty() ? "[" : ",[") + row + "]";
    }
    return R"({"id":1,"isDeath":false,"revived":0,"allEliminateCounter":0,"allEliminateScore":0,)"
           R"("startReflectionIndex":20,"ballX":375.0,"rowIndex":21,"totalBalls":21,"boxRowArray":[)" +
           rows + "]}";
}

class SoundLogTest : public testing::Test {
  protected:
    int run(const std::string& extra, int frames) {
        std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TIVOK_BINARY +
                              "' --headless --seed 3 --clock 1767225600 --frames " + std::to_string(frames) +
                              " --data-dir '" + dir.path() + "data' " + extra + " > '" + dir.file("out.txt") +
                              "' 2>&1";
        return std::system(command.c_str());
    }
    std::vector<Start> starts() {
        std::vector<Start> out;
        for (const std::string& line : testsupport::linesOf(dir.file("sounds.txt"))) {
            std::istringstream fields(line);
            Start s;
            std::string rest;
            EXPECT_TRUE(fields >> s.frame >> s.file >> s.volume && !(fields >> rest)) << line;
            out.push_back(s);
        }
        return out;
    }
    testsupport::ScratchDir dir;
};

TEST_F(SoundLogTest, BreaksADeathAndARevivalStartEachSoundFileAtMostOnceAFrame) {
    ASSERT_EQ(run("", 30), 0);  // past the first launch: the next run opens on the menu
    std::ofstream(dir.path() + "data/game.json", std::ios::trunc) << dyingBattle();
    std::remove((dir.path() + "data/game.json.bak").c_str());
    // Play, one volley up and to the left, then the gold revival on the end-of-run screen.
    const int reviveAt = 500;
    std::ofstream(dir.file("script.txt")) << "30 tap 375 620\n120 down 375 500\n126 move 300 800\n"
                                             "132 up 250 1000\n"
                                          << reviveAt << " tap 550 480\n";
    ASSERT_EQ(
        run("--script '" + dir.file("script.txt") + "' --sound-log '" + dir.file("sounds.txt") + "'", 800),
        0);

    std::map<std::pair<long, std::string>, int> perFrame;
    std::map<std::string, int> before, after;
    for (const Start& s : starts()) {
        ++perFrame[{s.frame, s.file}];
        ++(s.frame < reviveAt ? before : after)[s.file];
        if (s.file == "music/huodeqiu.mp3") {
            EXPECT_DOUBLE_EQ(s.volume, 0.5);
        }
    }
    for (const auto& [at, count] : perFrame) EXPECT_EQ(count, 1) << at.second << " in frame " << at.first;
    // The run went where it should: breaks in the volley, the death, the revival's breaks and pickups.
    EXPECT_GE(before["music/hezibaoza.mp3"], 2);
    EXPECT_GE(before["music/siwang.mp3"], 2);
    EXPECT_GE(after["music/hezibaoza.mp3"], 3);
    EXPECT_GE(after["music/huodeqiu.mp3"], 1);
}

TEST_F(SoundLogTest, AnUnwritableSoundLogStopsTheRunWithAClearError) {
    EXPECT_NE(run("--sound-log '" + dir.path() + "no/such/dir/sounds.txt'", 5), 0);
    std::vector<std::string> out = testsupport::linesOf(dir.file("out.txt"));
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out[0].find("cannot write the sound log"), std::string::npos) << out[0];
}

}  // namespace
