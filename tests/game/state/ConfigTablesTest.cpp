/*
 * Checks how configuration texts become tables and numbers, and what is logged when a value cannot
 * be used. Texts go through the JSON helpers into one parser per table; a malformed element is
 * dropped, while a member text without a number falls back to a default. The tail functions then
 * lengthen a parsed table up to level 10000. The last two tests run the parsers inside a
 * LogCapture and compare the exact messages, so changing the wording of a message means changing
 * it here too.
 */
#include "game/state/ConfigTables.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/LogCapture.h"
#include "game/state/JsonText.h"

using namespace configtables;

TEST(JsonTextScanInt, ReadsLikePercentD) {
    // Leading blanks and a sign are accepted and reading stops at the first other character, so
    // "1.9" gives 1. A text with no digits gives no value, which lets callers choose their own
    // default. Numbers beyond the int range are held at its ends.
    struct Case {
        const char* text;
        std::optional<int> want;
    } cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" \t\n9", 9},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483648},
        {"1.9", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(jsontext::scanInt(c.text), c.want) << c.text;
}

TEST(JsonTextParse, RefusesOversizedAndTrailingText) {
    rapidjson::Document doc;
    EXPECT_TRUE(jsontext::parse("[1,2]", doc));
    // The whole text must be one JSON value; a valid beginning is not enough.
    EXPECT_FALSE(jsontext::parse("[1,2] x", doc));
    EXPECT_FALSE(jsontext::parse(std::string(jsontext::MAX_TEXT_BYTES + 1, ' '), doc));
    // Deep nesting parses without recursion.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    EXPECT_TRUE(jsontext::parse(deep, doc));
}

TEST(BallConfigs, ReadsStringMembersAndSkipsBadElements) {
    auto skins = parseBallConfigs(R"([
        {"id":"1","name":"White","icon":"balls/ball_1.png","price":"0","particle":"p1"},
        {"id":"2","name":"Red","icon":"balls/ball_2.png","price":"500","particle":""},
        {"id":"3","name":"NoPrice","icon":"i","price":"free","particle":""},
        {"id":"4","name":"Missing","icon":"i","price":"5"},
        {"id":5,"name":"Number id","icon":"i","price":"5","particle":""},
        "not an object", 7, null
    ])");
    // The first three elements are kept. The fourth lacks a particle, the fifth has a number as
    // its id, and the last three are not objects. An empty particle is fine, as the member only
    // has to be a string.
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_EQ(skins[0].getId(), "1");
    EXPECT_EQ(skins[0].getParticle(), "p1");
    EXPECT_EQ(skins[1].getPrice(), 500);
    EXPECT_EQ(skins[1].getIcon(), "balls/ball_2.png");
    EXPECT_EQ(skins[2].getPrice(), 0);  // no number in the text: free
}

TEST(BallConfigs, NonArrayTextsGiveNothing) {
    // The quoted case is valid JSON, but a string that merely contains array text. The last one is
    // a proper array with nothing in it.
    for (const char* text : {"", "{}", "nonsense", "\"[]\"", "[", "[]"}) {
        EXPECT_TRUE(parseBallConfigs(text).empty()) << text;
    }
}

TEST(StartLevelConfigs, ReadsNumberTexts) {
    auto levels = parseStartLevelConfigs(R"([
        {"id":"1","level":"30","balls":"25","firstAnim":"a1","notFirstAnim":"b1"},
        {"id":"x","level":"60 rows","balls":"","firstAnim":"a2","notFirstAnim":"b2"},
        {"id":"3","level":"90","balls":"40","firstAnim":"a3"}
    ])");
    // The third element has no notFirstAnim and is dropped whole, although its other members are
    // good.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].getLevel(), 30);
    EXPECT_EQ(levels[0].getBalls(), 25);
    EXPECT_EQ(levels[0].getFirstAnim(), "a1");
    // A text without a number gives 0 and keeps the element, while "60 rows" still gives its
    // leading 60.
    EXPECT_EQ(levels[1].getId(), 0);
    EXPECT_EQ(levels[1].getLevel(), 60);
    EXPECT_EQ(levels[1].getBalls(), 0);
    EXPECT_EQ(levels[1].getNotFirstAnim(), "b2");
}

TEST(GiftConfigs, AdDefaultsToMinusOneOthersToZero) {
    auto gifts = parseGiftConfigs(R"([
        {"id":"1","level":"25","gifttype":"1","giftnumber":"2","gold":"30","ad":"0","multiple":"3"},
        {"id":"2","level":"50","gifttype":"?","giftnumber":"","gold":"x","ad":"","multiple":"m"},
        {"id":"3","level":"75","gifttype":"0","giftnumber":"0","gold":"5","ad":"1"}
    ])");
    // The third gift lacks the multiple member and is dropped; the second stays, since its members
    // are all strings and only their contents fall back.
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[0].getGiftType(), 1);
    EXPECT_EQ(gifts[0].getGiftNumber(), 2);
    EXPECT_EQ(gifts[0].getGold(), 30);
    EXPECT_EQ(gifts[0].getAdds(), 0);
    EXPECT_EQ(gifts[0].getMultiple(), 3);
    EXPECT_EQ(gifts[1].getGiftType(), 0);
    EXPECT_EQ(gifts[1].getGold(), 0);
    // The ad member falls back to -1, so that an unreadable text stays distinct from an explicit
    // "0", as in the first gift.
    EXPECT_EQ(gifts[1].getAdds(), -1);
    EXPECT_EQ(gifts[1].getMultiple(), 0);
}

TEST(GiftConfigs, TailExtendsWithLastStep) {
    auto gifts = parseGiftConfigs(R"([
        {"id":"1","level":"90","gifttype":"0","giftnumber":"0","gold":"10","ad":"0","multiple":"2"},
        {"id":"2","level":"95","gifttype":"0","giftnumber":"0","gold":"10","ad":"0","multiple":"2"},
        {"id":"3","level":"100","gifttype":"2","giftnumber":"1","gold":"40","ad":"1","multiple":"3"}
    ])");
    // The step is the difference of the last two levels, 100 - 95 = 5. Parsing does not lengthen
    // the table, so this call is needed.
    extendGiftTail(gifts);
    ASSERT_GT(gifts.size(), 3u);
    EXPECT_EQ(gifts[3].getLevel(), 105);
    EXPECT_EQ(gifts[3].getId(), 4);
    EXPECT_EQ(gifts.back().getLevel(), 10000);
    // Ids go on from the last one, one per added level: (10000 - 100) / 5 = 1980 new gifts, so the
    // last id is 1983.
    EXPECT_EQ(gifts.back().getId(), 3 + (10000 - 100) / 5);
    // Only level and id change in the tail; the other values are copies of the last configured
    // gift.
    for (size_t i = 3; i < gifts.size(); ++i) {
        EXPECT_EQ(gifts[i].getGiftType(), 2);
        EXPECT_EQ(gifts[i].getGiftNumber(), 1);
        EXPECT_EQ(gifts[i].getGold(), 40);
        EXPECT_EQ(gifts[i].getAdds(), 1);
        EXPECT_EQ(gifts[i].getMultiple(), 3);
    }
}

TEST(LevelTails, ExtendOnlyRisingTailsAtOrBelowTheLimit) {
    // Entries are added while the last level is below 10000, each one step higher. For 600 and 800
    // the step is 200, so (10000 - 800) / 200 = 46 are added. A table with one entry has no step,
    // and a step of zero or less would never reach the limit, so these tables stay unchanged.
    struct Case {
        std::vector<int> levels;
        size_t wantSize;
        int wantLast;
    } cases[] = {
        {{10, 15, 30, 40, 50, 250, 600, 800}, 8 + 46, 10000},  // 1000, 1200, ..., 10000
        {{50}, 1, 50},                                         // one entry
        {{100, 10000}, 2, 10000},                              // already above the limit
        {{100, 100}, 2, 100},                                  // step 0
        {{200, 100}, 2, 100},                                  // falling
        {{9998, 9999}, 3, 10000},
        {{-2147483647 - 1, 2147483647}, 2, 2147483647},  // huge step, last above the limit
        {{-2147483647 - 1, 9999}, 3, 2147483647},        // overflowing step saturates
    };
    for (auto& c : cases) {
        extendLevelTail(c.levels);
        EXPECT_EQ(c.levels.size(), c.wantSize);
        EXPECT_EQ(c.levels.back(), c.wantLast);
    }
}

TEST(LevelTails, AbsurdTablesStayBounded) {
    // The step is 1, so reaching 10000 would take about two billion entries. The cap on added
    // entries stops the loop long before that.
    std::vector<int> levels{-2000000001, -2000000000};
    extendLevelTail(levels);
    EXPECT_EQ(levels.size(), 2 + MAX_TAIL_ENTRIES);
}

TEST(IntArrays, SkipNonIntegers) {
    engine::LogCapture quiet;
    // Only 1, 4 and -6 are integers that fit an int: "2" is a string, 3.5 has a fraction, true is
    // a boolean and 5000000000 is too large.
    EXPECT_EQ(parseIntArray("k", "[1,\"2\",3.5,4,true,5000000000,-6]"), (std::vector<int>{1, 4, -6}));
    // An empty array is a valid result with no elements, while an object or an empty text gives no
    // result at all. Callers can tell the two apart.
    EXPECT_EQ(parseIntArray("k", "[]"), std::vector<int>{});
    EXPECT_FALSE(parseIntArray("k", "{}"));
    EXPECT_FALSE(parseIntArray("k", ""));
    EXPECT_EQ(parseIntValue("k", "80"), 80);
    EXPECT_FALSE(parseIntValue("k", "\"80\""));
    EXPECT_FALSE(parseIntValue("k", "80.5"));
}

TEST(LotteryConfigs, ReadsPrizes) {
    auto prizes = parseLotteryConfigs(R"([
        {"id":"1","key":"GOLD","count":"50","probability":"30"},
        {"id":"2","key":"PROPS_ROLLBACK","count":"lots","probability":"x"},
        {"id":"3","key":"PROPS_HAMMER","count":"1"}
    ])");
    // The third prize has no probability and is dropped, while "lots" and "x" only turn into 0.
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_EQ(prizes[0].getKey(), LotteryConfig::KEY_GOLD);
    EXPECT_EQ(prizes[0].getCount(), 50);
    EXPECT_EQ(prizes[0].getProbability(), 30);
    EXPECT_EQ(prizes[1].getCount(), 0);
    EXPECT_EQ(prizes[1].getProbability(), 0);
}

namespace {

// The messages of the log lines that a parse writes, in their order.
std::vector<std::string> messagesLoggedBy(const std::function<void()>& parse) {
    // The capture has to exist before parse runs, and the messages are copied out because it ends
    // with this function.
    engine::LogCapture logs;
    parse();
    std::vector<std::string> said;
    for (const auto& line : logs.lines()) said.push_back(line.message);
    return said;
}

}  // namespace

// Every value of a table that falls back says so, naming the table, the element and the member.
TEST(ConfigTableLines, EachFallbackSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> parse;
        // The expected messages must be listed in sorted order, because the logged ones are sorted
        // before the comparison: "balls" comes before "level".
        std::vector<std::string> says;
    } cases[] = {
        {"a wrong-typed member",
         [] { parseBallConfigs(R"([{"id":5,"name":"n","icon":"i","price":"5","particle":""}])"); },
         {"ball table, element 0: \"id\" is missing or not a string; skipped"}},
        {"not an object",
         [] { parseGiftConfigs(R"([7])"); },
         {"gift table, element 0: not an object; skipped"}},
        {"huge numbers",
         [] {
             parseStartLevelConfigs(
                 R"([{"id":"1","level":"99999999999","balls":"-99999999999","firstAnim":"a","notFirstAnim":"b"}])");
         },
         {"start level table, element 0: \"balls\" is out of the int range; taken as -2147483648",
          "start level table, element 0: \"level\" is out of the int range; taken as 2147483647"}},
        {"no number",
         [] { parseLotteryConfigs(R"([{"id":"1","key":"k","count":"x","probability":"5"}])"); },
         {"lottery table, element 0: \"count\" holds no number; taken as 0"}},
        {"not an array", [] { parseGiftConfigs("{}"); }, {"gift table: not a JSON array; left empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> said = messagesLoggedBy(c.parse);
        std::sort(said.begin(), said.end());  // the members of one element are read in any order
        EXPECT_EQ(said, c.says);
    }
    // A second capture covers the silent cases. An empty text means that no table was supplied and
    // logs nothing, unlike "{}", which is reported.
    engine::LogCapture logs;
    parseGiftConfigs(
        R"([{"id":"1","level":"25","gifttype":"1","giftnumber":"2","gold":"30","ad":"0","multiple":"3"}])");
    parseBallConfigs("");
    EXPECT_EQ(logs.count(), 0u) << "a good table, or none at all, says nothing";
}

// Every remote number that falls back says so, naming the key, the element and the reason.
TEST(RemoteNumberLines, EachFallbackSaysWhy) {
    // Elements are reported in array order, so these messages are compared without sorting. Each
    // one shows the offending value: a fraction with six decimals, a large whole number in full, a
    // string in quotes.
    struct Case {
        const char* what;
        std::function<void()> parse;
        std::vector<std::string> says;
    } cases[] = {
        {"elements that are not 32-bit integers",
         [] { parseIntArray("lottery_level_config", R"([1,"2",3.5,true,5000000000,null,[1],{}])"); },
         {"lottery_level_config, element 1 (the string \"2\"): not a 32-bit integer; skipped",
          "lottery_level_config, element 2 (the number 3.500000): not a 32-bit integer; skipped",
          "lottery_level_config, element 3 (true): not a 32-bit integer; skipped",
          "lottery_level_config, element 4 (the number 5000000000): not a 32-bit integer; skipped",
          "lottery_level_config, element 5 (null): not a 32-bit integer; skipped",
          "lottery_level_config, element 6 (an array): not a 32-bit integer; skipped",
          "lottery_level_config, element 7 (an object): not a 32-bit integer; skipped"}},
        {"a position left empty",
         [] { parseIntElements("revival_treasure_gold_config", R"([10,"x"])"); },
         {"revival_treasure_gold_config, element 1 (the string \"x\"): not a 32-bit integer; skipped"}},
        {"not an array",
         [] { parseIntElements("box_score_treashld", R"({"a":1})"); },
         {"box_score_treashld: not a JSON array (an object); not used"}},
        {"not JSON",
         [] { parseIntArray("DOUBLE_MOLECULE_SETTING", "[1,"); },
         {"DOUBLE_MOLECULE_SETTING: not a JSON array (not JSON); not used"}},
        {"a value that is not an integer",
         [] { parseIntValue("masterbest_level", R"("140")"); },
         {"masterbest_level (the string \"140\"): not a 32-bit JSON integer; not used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(messagesLoggedBy(c.parse), c.says);
    }
    engine::LogCapture logs;
    parseIntArray("lottery_level_config", "[10,15,-3]");
    // An empty text is treated as not supplied, here and for the single value below, so neither
    // adds a line.
    parseIntElements("revival_treasure_gold_config", "");
    parseIntValue("masterbest_level", "140");
    parseIntValue("masterbest_level", "");
    EXPECT_EQ(logs.count(), 0u) << "good values, or none supplied, say nothing";
}
