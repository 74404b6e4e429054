// The headless binary with the simulated host: what the game tells the host ends up in the two
// logs of the data directory.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

}  // namespace
