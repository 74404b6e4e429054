// The whole binary over a user's broken saves: each run ends cleanly and keeps what can be kept.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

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

// A remote value nested 100,000 deep (200 KB, well under the configuration's cap) goes to the game
// as its text without a recursion per level.
TEST_F(BadInputTest, ARemoteValueNestedDeepStillRuns) {
    const int depth = 100000;
    writeText(dir.file("host.json"), "{\"remote_config\":{\"lottery_level_config\":" +
                                         std::string(depth, '[') + std::string(depth, ']') + "}}");
    EXPECT_EQ(run("--frames 120 --host-config '" + dir.file("host.json") + "'"), 0) << output;
    EXPECT_TRUE(sanitizersQuiet()) << output;
}

// Remote free-spin intervals at the ends of the 64-bit range, with a free spin stored, at launch.
TEST_F(BadInputTest, ALotteryIntervalAtTheEndsOfTheRangeStillLaunches) {
    ASSERT_EQ(run("--frames 120"), 0) << output;
    std::string store = readText(data() + "UserDefault.json");
    ASSERT_EQ(store.back(), '}');
    store.insert(store.size() - 1, ",\"LAST_LOTTERY_TIME\":1767225000");
    for (const char* interval : {"9223372036854775807", "-9223372036854775808"}) {
        writeText(data() + "UserDefault.json", store);
        writeText(dir.file("host.json"),
                  std::string("{\"remote_config\":{\"lottery_time\":") + interval + "}}");
        EXPECT_EQ(run("--frames 120 --host-config '" + dir.file("host.json") + "'"), 0) << interval << "\n"
                                                                                        << output;
        EXPECT_TRUE(sanitizersQuiet()) << interval << "\n" << output;
    }
}

// Translations that pad their numbers to a billion characters are skipped: the run ends in its
// usual time and memory, with the English texts.
TEST_F(BadInputTest, TranslationsWithHugeFieldWidthsAreSkipped) {
    namespace fs = std::filesystem;
    const fs::path shipped(TIVOK_RES_DIR);
    const fs::path res = dir.file("world/res");
    fs::create_directories(res / "lang");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "lang")
            fs::create_directory_symlink(entry.path(), res / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "lang"))
        if (entry.path().filename() != "en_text.json")
            fs::create_symlink(entry.path(), res / "lang" / entry.path().filename());
    const std::string english = readText((shipped / "lang/en_text.json").string());
    writeText((res / "lang/en_text.json").string(),
              std::regex_replace(english, std::regex("(\"content\": \"[^\"]*)%d"), "$1%1000000000d"));
    ASSERT_NE(readText((res / "lang/en_text.json").string()).find("%1000000000d"), std::string::npos);
    EXPECT_EQ(run("--frames 300 --lang en --res '" + res.string() + "'"), 0) << output;
    EXPECT_TRUE(sanitizersQuiet()) << output;
}

// Two purchases with 600 KB order ids once outgrew the store, and the second one's gold was gone
// after a relaunch: they are refused, and the ordinary purchase after them keeps its gold.
TEST_F(BadInputTest, PurchasesWithHugeOrderIdsGrantNothingAndLoseNothing) {
    ASSERT_EQ(run("--frames 60"), 0) << output;
    const int before = goldIn(data() + "UserDefault.json");
    ASSERT_GE(before, 0);
    std::string script;
    for (char c : {'a', 'b'})
        script += "10 purchase 0 {\"orderId\":\"" + std::string(600000, c) +
                  "\",\"productId\":\"com.quarvelo.gold_600\"}\n";
    script += "20 purchase 0 {\"orderId\":\"GPA.1\",\"productId\":\"com.quarvelo.gold_600\"}\n";
    writeText(dir.file("buy.txt"), script);
    EXPECT_EQ(run("--frames 60 --script '" + dir.file("buy.txt") + "'"), 0) << output.substr(0, 2000);
    EXPECT_TRUE(sanitizersQuiet()) << output.substr(0, 2000);
    EXPECT_NE(output.find("refused"), std::string::npos) << output.substr(0, 2000);
    ASSERT_EQ(run("--frames 60"), 0) << output;
    EXPECT_EQ(goldIn(data() + "UserDefault.json"), before + 600);
    EXPECT_LT(readText(data() + "UserDefault.json").size(), 64u * 1024u);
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
