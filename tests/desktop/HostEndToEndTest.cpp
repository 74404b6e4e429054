// The headless binary with the simulated host: what the game tells the host ends up in the two
// logs of the data directory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "support/ScratchDir.h"

namespace {

class HeadlessHostTest : public testing::Test {
  protected:
    // Runs the binary over the scratch data directory with a script; answers its exit status.
    int run(const std::string& script, int frames) {
        std::ofstream(dir.file("script.txt")) << script;
        std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TIVOK_BINARY +
                              "' --headless --frames " + std::to_string(frames) + " --data-dir '" +
                              dir.path() + "data' --script '" + dir.file("script.txt") + "' > '" +
                              dir.file("out.txt") + "' 2>&1";
        return std::system(command.c_str());
    }
    // The analytics events of the run, checked to be one JSON object a line.
    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const std::string& line : testsupport::linesOf(dir.path() + "data/analytics.jsonl")) {
            rapidjson::Document doc;
            doc.Parse(line.c_str());
            EXPECT_TRUE(doc.IsObject() && doc.HasMember("event") && doc["event"].IsString() &&
                        doc.HasMember("params") && doc["params"].IsObject())
                << line;
            if (doc.IsObject() && doc.HasMember("event") && doc["event"].IsString()) {
                names.push_back(doc["event"].GetString());
            }
        }
        return names;
    }
    testsupport::ScratchDir dir;
};

TEST_F(HeadlessHostTest, LifecycleAndPurchaseReachTheAnalyticsLog) {
    ASSERT_EQ(run("5 background\n8 foreground\n10 purchase 0 "
                  "{\"orderId\":\"GPA.7\",\"productId\":\"com.quarvelo.gold_600\"}\n",
                  20),
              0);
    std::vector<std::string> names = events();
    auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    ASSERT_LT(at("EVENT_ENTER_BACKGROUND"), static_cast<long>(names.size()));
    EXPECT_LT(at("EVENT_ENTER_BACKGROUND"), at("EVENT_ENTER_FOREGROUND"));
    ASSERT_LT(at("EVENT_RECHARGE_FINISH"), static_cast<long>(names.size()));

    bool purchaseSeen = false;
    for (const std::string& line : testsupport::linesOf(dir.path() + "data/analytics.jsonl")) {
        if (line.find("EVENT_RECHARGE_FINISH") == std::string::npos) continue;
        purchaseSeen = true;
        EXPECT_NE(line.find("\"tranId\":\"GPA.7\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"addGold\":\"600\""), std::string::npos) << line;
    }
    EXPECT_TRUE(purchaseSeen);
}

TEST_F(HeadlessHostTest, EveryHostCallIsLoggedAndTheFirstHandsTheStoreTheBuiltInKey) {
    ASSERT_EQ(run("", 3), 0);
    std::vector<std::string> calls = testsupport::linesOf(dir.path() + "data/host.jsonl");
    ASSERT_FALSE(calls.empty());
    for (const std::string& line : calls) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        ASSERT_TRUE(doc.IsObject() && doc["class"].IsString() && doc["method"].IsString() &&
                    doc["args"].IsArray())
            << line;
    }
    EXPECT_EQ(calls[0],
              std::string(R"({"class":"com/zaf/ball/billing/BillingHelper","method":"setup","args":[")") +
                  TIVOK_STORE_PUBLIC_KEY + "\"]}");
    // The game's one log line, from its app-init entry.
    std::vector<std::string> out = testsupport::linesOf(dir.file("out.txt"));
    EXPECT_EQ(std::count(out.begin(), out.end(), "main: tivok_app_init"), 1) << "stderr:\n" << out.size();
}

// ---- what the host delivers besides ads and purchases

// A data directory past the first launch, so that later runs open on the menu.
class HostDeliveryTest : public HeadlessHostTest {
  protected:
    void SetUp() override { ASSERT_EQ(run("", 30), 0); }
    std::string data(const std::string& name) const { return dir.path() + "data/" + name; }
    // The lines the last run printed that contain the text.
    size_t printed(const std::string& text) {
        std::vector<std::string> out = testsupport::linesOf(dir.file("out.txt"));
        return static_cast<size_t>(std::count_if(out.begin(), out.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // Analytics lines of the runs so far that contain all the texts.
    size_t logged(std::initializer_list<std::string> texts) {
        size_t n = 0;
        for (const std::string& line : testsupport::linesOf(data("analytics.jsonl"))) {
            n += std::all_of(texts.begin(), texts.end(),
                             [&](const std::string& t) { return line.find(t) != std::string::npos; });
        }
        return n;
    }
};

TEST_F(HostDeliveryTest, TouchesAndBackKeysInTheBackgroundAreDroppedWithALineEach) {
    const size_t quitDialogs = logged({"EVENT_ENTER_DIALOG", "\"id\":\"QuitDialog\""});
    const size_t battles = logged({"EVENT_ENTER_VIEW", "\"id\":\"BattleView\""});
    // The back key would open the quit dialog and the tap would press Play.
    ASSERT_EQ(run("10 background\n12 back\n13 tap 375 620\n20 foreground\n", 40), 0);
    EXPECT_EQ(printed("in the background: dropped a back key"), 1u);
    EXPECT_EQ(printed("in the background: dropped a touch down at 375 620"), 1u);
    EXPECT_EQ(printed("in the background: dropped"), 2u);
    EXPECT_EQ(logged({"EVENT_ENTER_DIALOG", "\"id\":\"QuitDialog\""}), quitDialogs);
    EXPECT_EQ(logged({"EVENT_ENTER_VIEW", "\"id\":\"BattleView\""}), battles);
    // Back in the foreground the same key opens the quit dialog.
    ASSERT_EQ(run("10 background\n20 foreground\n30 back\n", 40), 0);
    EXPECT_EQ(printed("in the background: dropped"), 0u);
    EXPECT_EQ(logged({"EVENT_ENTER_DIALOG", "\"id\":\"QuitDialog\""}), quitDialogs + 1);
}

TEST_F(HostDeliveryTest, AnAdClickOnlyReArmsTheForegroundInterstitialAtTheNextReturn) {
    struct Case {
        const char* script;
        size_t asksForTheTimeAway;  // the foreground rule reads "background_ad_time" only when armed
    } cases[] = {
        {"10 background\n20 foreground\n", 1},
        {"5 adclick NATIVE_AD_MAIN\n10 background\n20 foreground\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::remove(data("host.jsonl").c_str());
        ASSERT_EQ(run(c.script, 30), 0);
        std::vector<std::string> calls = testsupport::linesOf(data("host.jsonl"));
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& line) {
                                    return line.find("\"getLong\",\"args\":[\"background_ad_time\"]") !=
                                           std::string::npos;
                                }),
                  static_cast<long>(c.asksForTheTimeAway));
    }
}

TEST_F(HostDeliveryTest, ARestoreWhileTheMenuShowsReloadsTheSavedBattle) {
    std::string save;
    {
        std::ifstream in(data("game.json"));
        std::getline(in, save);
    }
    const std::string at21 = "\"rowIndex\":21,";
    ASSERT_NE(save.find(at21), std::string::npos) << save;
    save.replace(save.find(at21), at21.size(), "\"rowIndex\":40,");
    std::ofstream(data("game.json"), std::ios::trunc) << save;
    std::remove(data("analytics.jsonl").c_str());

    ASSERT_EQ(run("10 restore\n", 30), 0);
    EXPECT_EQ(printed("restore: the saved battle was reloaded"), 1u);
    EXPECT_EQ(logged({"EVENT_RESTORE_GAME", "\"score\":\"40\""}), 2u) << "at launch and at the request";
}

TEST_F(HostDeliveryTest, ARestoreOfABrokenSaveAnswersFalseAndKeepsTheBattle) {
    std::ofstream(data("game.json"), std::ios::trunc) << R"({"ballX":375,"totalBalls":21,"boxRowArray":[]})";
    std::remove(data("game.json.bak").c_str());
    // A directory in the way of the writer's temporary file: the new battle of the launch
    // cannot replace the broken save, which the request then finds.
    std::filesystem::create_directories(data("game.json.tmp/in-the-way"));
    std::remove(data("analytics.jsonl").c_str());

    ASSERT_EQ(run("10 restore\n30 tap 375 620\n", 60), 0);
    EXPECT_EQ(printed("restore: the saved battle could not be reloaded"), 1u);
    EXPECT_EQ(printed("game.json: \"rowIndex\": missing"), 2u) << "at launch and at the request";
    EXPECT_EQ(logged({"EVENT_RESTORE_GAME"}), 0u);
    // The new battle of the launch goes on: Play enters it at row 21.
    EXPECT_EQ(logged({"EVENT_ENTER_VIEW", "\"id\":\"BattleView\"", "\"score\":\"21\""}), 1u);
}

}  // namespace
