/*
 * Feeds configuration texts to HostConfig::parse and files to HostConfig::load, then checks the
 * resulting struct or what a RemoteConfigHost built on it answers. A text that is not one whole
 * JSON object yields no configuration and a reason, while a member of the wrong type only falls
 * back to its own default and leaves a log line. Remote values may be of any JSON type; the
 * getters turn them into text, a boolean or an integer when asked. The last test reads the shipped
 * file, so editing its keys or tables can fail here too.
 */
#include "desktop/host/HostConfig.h"

#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "desktop/host/RemoteConfigHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"

namespace {

using desktop::HostConfig;
using desktop::RemoteConfigHost;

// One remote value and the answer expected from each of the three getters: a value has a reading
// as text, as a boolean and as an integer, whatever type it was written in.
struct RemoteCase {
    const char* name;
    const char* json;  // the value as written in the configuration
    std::string text;
    bool boolean;
    int64_t integer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RemoteCase; without it a failure would print the struct as raw bytes.
void PrintTo(const RemoteCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoteValueTest : public testing::TestWithParam<RemoteCase> {};

TEST_P(RemoteValueTest, EachGetterAnswersItsReading) {
    const RemoteCase& c = GetParam();
    // The value is spliced in unquoted, so a case chooses the JSON type itself: 80 would be a
    // number, "80" with its own quotes is a string.
    auto config = HostConfig::parse(std::string("{\"remote_config\":{\"k\":") + c.json + "}}", nullptr);
    ASSERT_TRUE(config.has_value());
    RemoteConfigHost remote(*config);
    EXPECT_EQ(remote.getString("k"), c.text);
    EXPECT_EQ(remote.getBoolean("k"), c.boolean);
    EXPECT_EQ(remote.getLong("k"), c.integer);
}

// A getter that cannot read the value answers false or 0 and never a partial reading: "80 rows"
// gives 0, not 80, and 1.5 gives 0, not 1. The value -5000000000 does not fit in 32 bits, so it
// shows that the integer path is 64 bits wide. Arrays come back without the spaces they were
// written with.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteValueTest,
    testing::Values(RemoteCase{"integer", "14400", "14400", false, 14400},
                    RemoteCase{"bigInteger", "-5000000000", "-5000000000", false, -5000000000},
                    RemoteCase{"integerText", "\"80\"", "80", false, 80},
                    RemoteCase{"notAWholeInteger", "\"80 rows\"", "80 rows", false, 0},
                    RemoteCase{"fraction", "1.5", "1.5", false, 0},
                    RemoteCase{"boolean", "true", "true", true, 0},
                    RemoteCase{"booleanText", "\"true\"", "true", true, 0},
                    RemoteCase{"tableAsArray", "[10, 15, {\"id\": \"1\"}]", "[10,15,{\"id\":\"1\"}]", false,
                               0},
                    RemoteCase{"tableAsText", "\"[10,15]\"", "[10,15]", false, 0},
                    RemoteCase{"null", "null", "", false, 0}, RemoteCase{"emptyText", "\"\"", "", false, 0}),
    [](const testing::TestParamInfo<RemoteCase>& info) { return info.param.name; });

TEST(HostConfig, UnknownKeyAnswersWhatAnUnreachableServiceWould) {
    RemoteConfigHost remote(HostConfig{});
    EXPECT_EQ(remote.getString("lottery_time"), "");
    EXPECT_FALSE(remote.getBoolean("rate_guide_enabled"));
    EXPECT_EQ(remote.getLong("lottery_time"), 0);
}

TEST(HostConfig, BrokenConfigurationGivesTheDefaultsAndAReason) {
    for (const char* text : {"", "[]", "{", "{\"remote_config\": {\"a\": 1}} trailing", "\"text\""}) {
        // Declared inside the loop so that each text has to supply its own reason; a shared string
        // would still hold the previous one.
        std::string error;
        EXPECT_FALSE(HostConfig::parse(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // Unlike parse, load hands back a usable configuration even on failure, so the error text is
    // the only sign that these are the defaults.
    HostConfig missing = HostConfig::load("/nonexistent/host_config.json", &error);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(missing.remote.empty());
    EXPECT_TRUE(missing.ads.rewardedLoaded);
}

TEST(HostConfig, MembersOfTheWrongTypeKeepTheirDefaults) {
    // Has to exist before parse runs, because the log lines are counted below.
    engine::LogCapture logs;
    auto config = HostConfig::parse(
        R"({"remote_config": [1], "ads": {"rewarded_loaded": "no", "reward_delay_seconds": -3, "reward_pays": false},
            "store": {"purchase_result_code": "7", "store_page_opens": false}})",
        nullptr);
    ASSERT_TRUE(config.has_value());
    EXPECT_TRUE(config->remote.empty());
    EXPECT_TRUE(config->ads.rewardedLoaded);
    // The -3 in the text is a number but a negative delay, so it is refused like a wrong type and
    // 0.5 stays.
    EXPECT_DOUBLE_EQ(config->ads.rewardDelaySeconds, 0.5);
    // A bad neighbour does not spoil a good member: reward_pays sits beside two refused ones and
    // is still taken.
    EXPECT_FALSE(config->ads.rewardPays);
    EXPECT_EQ(config->store.purchaseResultCode, 0);
    EXPECT_FALSE(config->store.storePageOpens);
    // One line for each member that kept its default.
    EXPECT_EQ(logs.count(), 4u);
    for (const char* name :
         {"remote_config", "rewarded_loaded", "reward_delay_seconds", "purchase_result_code"})
        EXPECT_EQ(logs.countContaining(std::string("\"") + name + "\" is not"), 1u) << name;
    // Starts the count afresh for the second text, where whole sections rather than single members
    // have the wrong type.
    logs.clear();
    config = HostConfig::parse(R"({"ads": 5, "store": "x"})", nullptr);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(logs.countContaining("\"ads\" is not an object"), 1u);
    EXPECT_EQ(logs.countContaining("\"store\" is not an object"), 1u);
}

TEST(HostConfig, InvalidUtf8IsRefusedWithItsReason) {
    std::string error;
    // The byte E9 opens a three-byte sequence in UTF-8, but the closing quote follows it instead
    // of a continuation byte.
    EXPECT_FALSE(HostConfig::parse("{\"remote_config\":{\"k\":\"caf\xe9\"}}", &error).has_value());
    EXPECT_EQ(error, "the host configuration is not valid UTF-8");
}

TEST(HostConfig, DeepNestingIsRefusedWithoutOverflow) {
    // The brackets are never closed, so refusal is the right answer; a parser that recursed once
    // per bracket could run out of stack before giving it.
    std::string deep = "{\"remote_config\":{\"k\":" + std::string(200000, '[');
    EXPECT_FALSE(HostConfig::parse(deep, nullptr).has_value());
}

// A remote value goes back to the game as its compact text however deep it nests: the file sets
// the depth, so writing it must not take stack per level.
TEST(HostConfig, DeeplyNestedRemoteValuesComeBackAsTheirText) {
    // Here the nesting is closed and therefore valid, so parsing has to succeed and the value has
    // to survive the way back.
    const int depth = 100000;
    std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string objects;
    for (int i = 0; i < depth; ++i) objects += "{\"a\":";
    // The innermost array holds one of each scalar kind, negative and fractional numbers included.
    // Everything is written without spaces, so the answer can be compared with the input byte for
    // byte.
    objects += "[1,-2,3.5,true,null,\"x\"]" + std::string(depth, '}');
    for (const std::string& value : {arrays, objects}) {
        auto config = HostConfig::parse("{\"remote_config\":{\"k\":" + value + "}}", nullptr);
        ASSERT_TRUE(config.has_value());
        RemoteConfigHost remote(*config);
        EXPECT_EQ(remote.getString("k"), value);
    }
}

// The shipped configuration answers every remote key the game reads, with values of the shape
// the game's readers expect.
TEST(HostConfig, ShippedConfigurationAnswersEveryRemoteKey) {
    std::string error;
    HostConfig config = HostConfig::load(TIVOK_SOURCE_DIR "/desktop/host/host_config.json", &error);
    // Since load falls back to defaults when it fails, this stops the test before a missing file
    // shows up as a long list of missing keys.
    ASSERT_TRUE(error.empty()) << error;
    RemoteConfigHost remote(config);

    for (const char* key :
         {"EMPTY_DENOMINATOR", "EMPTY_MOLECULE_2", "EMPTY_MOLECULE_3", "EMPTY_MOLECULE_4", "EMPTY_MOLECULE_5",
          "EMPTY_MOLECULE_6", "rate_guide_gap_time", "flash_sale_gap_time", "flash_sale_max_ad",
          "flash_sale_time", "reward_ad_gap_time", "background_ad_time", "lottery_time"}) {
        // An absent key and a value that is no whole integer both read as 0, so one comparison
        // catches either.
        EXPECT_GT(remote.getLong(key), 0) << key;
    }
    EXPECT_TRUE(remote.getBoolean("rate_guide_enabled"));
    for (const char* key : {"new_bie_end_level", "new_bie_cancel_level", "masterbest_level"}) {
        EXPECT_GT(remote.getLong(key), 0) << key;
    }
    for (const char* key :
         {"DOUBLE_MOLECULE_SETTING", "CYCLE_DOUBLE_MOLECULE_SETTING", "REVIVAL_DOUBLE_MOLECULE_SETTING",
          "box_score_treashld", "lottery_level_config", "vip_lottery_setting",
          "hit_treasure_reward_gold_config", "revival_treasure_gold_config",
          "revival_treasure_probability_config", "android_ad_setting"}) {
        // Tables travel as text: the getter writes the array out and it is parsed again here.
        // IsArray is asked before Empty because RapidJSON asserts when Empty is called on anything
        // but an array.
        rapidjson::Document doc;
        doc.Parse(remote.getString(key).c_str());
        EXPECT_TRUE(!doc.HasParseError() && doc.IsArray() && !doc.Empty()) << key;
    }
    // The level gifts are left to the game's own file.
    EXPECT_EQ(remote.getString("level_gift_config"), "");

    // Nine prizes, one per wheel sector, whose weights cover the draw of 1..100.
    rapidjson::Document prizes;
    prizes.Parse(remote.getString("vip_lottery_setting").c_str());
    ASSERT_TRUE(prizes.IsArray());
    EXPECT_EQ(prizes.Size(), 9u);
    int weights = 0;
    // The weights are stored as strings, so each goes through stoi; a weight written as a bare
    // number would trip RapidJSON's assertion in GetString.
    for (const auto& prize : prizes.GetArray()) weights += std::stoi(prize["probability"].GetString());
    EXPECT_EQ(weights, 100);

    // The store public key is built into the game, not a remote value.
    EXPECT_EQ(remote.getString("store_public_key"), "");
}

}  // namespace
