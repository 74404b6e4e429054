// The whole binary over a user's broken saves: each run ends cleanly and keeps what can be kept.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

int goldIn(const std::string& path) {
    std::smatch m;
    const std::string text = readText(path);
    return std::regex_search(text, m, std::regex("\"GOLD\":([0-9]+)")) ? std::stoi(m[1].str()) : -1;
}

class BadInputTest : public testing::Test {
  protected:
    // Runs the binary over the scratch data directory (under a time limit, so a hang fails the
    // test instead of the suite); answers the exit status and keeps what it printed.
    int run(const std::string& args) {
        std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 '") +
                              TIVOK_BINARY + "' --headless --seed 3 --clock 1767225600 --data-dir '" +
                              data() + "' " + args + " > '" + dir.file("out.txt") + "' 2>&1";
        int status = std::system(command.c_str());
        output = readText(dir.file("out.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string data() const { return dir.path() + "data/"; }
    bool sanitizersQuiet() const {
        return output.find("ERROR: ") == std::string::npos &&
               output.find("runtime error") == std::string::npos;
    }

    testsupport::ScratchDir dir;
    std::string output;
};

TEST_F(BadInputTest, AStartPointFarOffTheBoardStillPlaysThrough) {
    ASSERT_EQ(run("--frames 120"), 0) << output;
    const std::string save = readText(data() + "game.json");
    ASSERT_NE(save.find("\"ballX\":"), std::string::npos) << save;
    for (const char* x : {"-1e30", "1e30", "-3e9"}) {
        writeText(data() + "game.json", std::regex_replace(save, std::regex("\"ballX\":[-0-9.eE+]+"),
                                                           std::string("\"ballX\":") + x));
        EXPECT_EQ(run("--frames 300 --autoplay 1"), 0) << x << "\n" << output;
        EXPECT_TRUE(sanitizersQuiet()) << x << "\n" << output;
    }
}

TEST_F(BadInputTest, ARowIndexAtTheEndsOfTheIntRangeStillPlaysThrough) {
    ASSERT_EQ(run("--frames 120"), 0) << output;
    const std::string save = readText(data() + "game.json");
    ASSERT_NE(save.find("\"rowIndex\":"), std::string::npos) << save;
    for (const char* row : {"-2147483648", "2147483647", "0"}) {
        writeText(data() + "game.json", std::regex_replace(save, std::regex("\"rowIndex\":-?[0-9]+"),
                                                           std::string("\"rowIndex\":") + row));
        // A later launch opens on the menu: play into the saved battle, then aim and fire.
        writeText(dir.file("play.txt"), "30 tap 375 620\n90 down 375 500\n95 move 300 900\n100 up 300 900\n");
        EXPECT_EQ(run("--frames 400 --script '" + dir.file("play.txt") + "'"), 0) << row << "\n" << output;
        EXPECT_TRUE(sanitizersQuiet()) << row << "\n" << output;
    }
}

TEST_F(BadInputTest, ABrokenStoreFallsBackToItsBackupAndKeepsTheGold) {
    ASSERT_EQ(run("--frames 120"), 0) << output;
    std::string store = readText(data() + "UserDefault.json");
    store = std::regex_replace(store, std::regex("\"GOLD\":[0-9]+"), "\"GOLD\":777");
    ASSERT_NE(store.find("\"GOLD\":777"), std::string::npos) << store;
    const std::string broken[] = {"", store.substr(0, store.size() / 2), std::string(5000, '\0'), "[1,2]"};
    for (const std::string& text : broken) {
        writeText(data() + "UserDefault.json.bak", store);
        writeText(data() + "UserDefault.json", text);
        EXPECT_EQ(run("--frames 200"), 0) << output;
        EXPECT_TRUE(sanitizersQuiet()) << output;
        // The broken file may stay until the next change; the backup is never replaced by it.
        EXPECT_GE(goldIn(data() + "UserDefault.json.bak"), 777);
        const int gold = goldIn(data() + "UserDefault.json");
        if (gold >= 0) {
            EXPECT_GE(gold, 777);
        }
    }
}

}  // namespace
