// The gift, lottery, treasure and revival-drawing tables as the player state loads them.

#include <gtest/gtest.h>

#include "engine/platform/LogCapture.h"
#include "support/state/PlayerStateFixture.h"

using namespace testsupport;

namespace {

// Each test puts its texts into host.strings before its first call of state(), because the tables
// are read while the player state loads; a test that wants other texts afterwards has to relaunch.
class RemoteTables : public PlayerStateFixture {};

}  // namespace

TEST_F(RemoteTables, DefaultsOnlyForExactlyEmptyTexts) {
    BattleStatusManager* s = state();
    EXPECT_EQ(s->getLotteryLevels().front(), 10);
    EXPECT_EQ(s->getLotteryLevels()[8], 1000);
    EXPECT_EQ(s->getHitTreasureRewardMinGold(), 25);
    EXPECT_EQ(s->getHitTreasureRewardMaxGold(), 30);
    EXPECT_EQ(s->getRevivalGoldList(), (std::vector<int>{10, 20, 50, 75}));
    // The two revival lists belong together by position: 10 gold goes with 10, 20 with 45, 50 with
    // 40 and 75 with 5, and these probabilities add up to 100.
    EXPECT_EQ(s->getRevivalProbabilityLotteryList(), (std::vector<int>{10, 45, 40, 5}));
    EXPECT_TRUE(s->getLotteryConfigList().empty());            // no built-in wheel
    EXPECT_EQ(s->getGiftConfigList().front().getLevel(), 25);  // from config/giftSetting.json
}

TEST_F(RemoteTables, RemoteTextsReplaceTheDefaults) {
    // An array without elements is still a usable table, so it replaces the built-in levels and
    // leaves the list empty.
    host.strings["lottery_level_config"] = "[]";
    // A single element becomes the minimum, and the maximum stays 0.
    host.strings["hit_treasure_reward_gold_config"] = "[40]";
    host.strings["revival_treasure_gold_config"] = "[1,2,3,4,5]";
    // The string at position 1 takes that position out of both lists, so the gold 2 goes as well.
    // Gold 4 and 5 have no partner at positions 3 and 4, which leaves 1 with 7 and 3 with 9.
    host.strings["revival_treasure_probability_config"] = "[7,\"x\",9]";
    // The numbers arrive as JSON strings, here and in the wheel's table, and are read back as
    // integers.
    host.strings["level_gift_config"] =
        R"([{"id":"1","level":"70","gifttype":"2","giftnumber":"3","gold":"9","ad":"1","multiple":"4"}])";
    host.strings["vip_lottery_setting"] =
        R"([{"id":"1","key":"GOLD","count":"20","probability":"60"},{"id":"2","key":"PROPS_HAMMER","count":"1","probability":"40"}])";
    BattleStatusManager* s = state();
    EXPECT_TRUE(s->getLotteryLevels().empty());
    EXPECT_EQ(s->getNextLotteryLevel(), 25);  // the first battle's wheel below row 25 still comes
    EXPECT_EQ(s->getHitTreasureRewardMinGold(), 40);
    EXPECT_EQ(s->getHitTreasureRewardMaxGold(), 0);
    // Positions that both revival tables fill with integers.
    EXPECT_EQ(s->getRevivalGoldList(), (std::vector<int>{1, 3}));
    EXPECT_EQ(s->getRevivalProbabilityLotteryList(), (std::vector<int>{7, 9}));
    ASSERT_EQ(s->getGiftConfigList().size(), 1u);  // one entry: no tail
    EXPECT_EQ(s->getGiftConfigList()[0].getLevel(), 70);
    ASSERT_EQ(s->getLotteryConfigList().size(), 2u);
    EXPECT_EQ(s->getLotteryConfigList()[1]->getKey(), "PROPS_HAMMER");
    EXPECT_EQ(s->getLotteryConfigList()[0]->getProbability(), 60);
}

TEST_F(RemoteTables, BrokenTextsGiveEmptyTables) {
    // The revival probabilities keep their default text here, yet their list must come out empty
    // too, since it is of no use without the gold list.
    for (const char* key : {"lottery_level_config", "hit_treasure_reward_gold_config",
                            "revival_treasure_gold_config", "level_gift_config", "vip_lottery_setting"}) {
        host.strings[key] = "{\"not\":\"an array\"}";
    }
    BattleStatusManager* s = state();
    EXPECT_TRUE(s->getLotteryLevels().empty());
    EXPECT_EQ(s->getHitTreasureRewardMinGold(), 0);
    EXPECT_TRUE(s->getRevivalGoldList().empty());
    EXPECT_TRUE(s->getRevivalProbabilityLotteryList().empty());
    EXPECT_TRUE(s->getGiftConfigList().empty());
    EXPECT_EQ(s->getNextGiftConfig(), nullptr);
    EXPECT_TRUE(s->getLotteryConfigList().empty());
    // The chest's range is asked for again while its minimum is 0.
    host.strings["hit_treasure_reward_gold_config"] = "[5,6]";
    // Asking for the maximum is enough to start the new read, although the condition for it is on
    // the minimum.
    EXPECT_EQ(s->getHitTreasureRewardMaxGold(), 6);
    EXPECT_EQ(s->getHitTreasureRewardMinGold(), 5);
}

// The fallbacks of the player state's own reading of the tables say why, each once.
TEST_F(RemoteTables, EachFallbackOfTheTablesSaysWhy) {
    // With 0 as its only element the minimum stays 0, so each getter call below reads the text
    // again, and the message must still appear once.
    host.strings["hit_treasure_reward_gold_config"] = "[0]";
    host.strings["revival_treasure_gold_config"] = "[1,2,3,4,5]";
    host.strings["revival_treasure_probability_config"] = "[7,8,9]";
    host.strings["box_score_treashld"] = "[70]";
    // The capture has to exist before state(), which logs while it loads.
    engine::LogCapture logs;
    BattleStatusManager* s = state();
    for (int i = 0; i < 3; ++i) s->getHitTreasureRewardMinGold();  // read again while the minimum is 0
    EXPECT_EQ(logs.countContaining("hit_treasure_reward_gold_config: 1 elements, not two"), 1u);
    EXPECT_EQ(logs.countContaining("revival_treasure_gold_config has 5 elements and "
                                   "revival_treasure_probability_config 3; the elements past 3 are left out"),
              1u);
    EXPECT_EQ(logs.countContaining("box_score_treashld: 1 elements, not two"), 1u);
    EXPECT_EQ(s->getRevivalGoldList(), (std::vector<int>{1, 2, 3}));

    // The revival tables are loaded anew only in a new run. The gold text of five elements is
    // still set, so a usable gold list alone gives no boxes.
    relaunch();
    host.strings["revival_treasure_probability_config"] = "{}";
    logs.clear();
    EXPECT_TRUE(state()->getRevivalGoldList().empty());
    EXPECT_EQ(logs.countContaining("revival_treasure_probability_config: not a JSON array"), 1u);
    EXPECT_EQ(logs.countContaining("with one of them unusable it has no boxes"), 1u);
}
