// Economy rules: gifts, board clears, props, laser sight, lottery milestones, the flash sale,
// the rating reward and login days.

#include <cstdint>

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/state/PlayerKeys.h"
#include "support/state/PlayerStateFixture.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;

namespace {

// Drives the player state through its reward and purchase rules and compares the result with the
// key store and the reported events. Host values, stored keys and the battle file are set up
// before state() builds the player, which reads them while building. Rows come from
// parseBattleStatus() with a generated battle, time from a clock moved by hand. In-game events are
// recorded by listen() and read through heard(), while reported events are read from host.
// relaunch() drops the player, so what is read afterwards has come back from storage.
engine::UserDefault& kv() {
    return engine::UserDefault::getInstance();
}

std::string battleAt(int row, bool dead = false, int id = 3) {
    return battleAtText(row, dead, id);
}

class Economy : public PlayerStateFixture {};

}  // namespace

// A live battle gets the first gift strictly above its row, a dead one also the gift on its own
// row. At row 25 that gives 30 alive and 25 dead, so dying on a gift row does not skip that gift.
TEST_F(Economy, GiftIndexWalksToTheRowCounter) {
    // Gifts at 25, 30, 40, then every 10 rows.
    BattleStatusManager* s = state();
    struct Case {
        int row;
        bool dead;
        int level;
    } cases[] = {{21, false, 25}, {25, false, 30}, {25, true, 25},
                 {26, true, 30},  {40, false, 50}, {9999, false, 10000}};
    for (const auto& c : cases) {
        ASSERT_TRUE(s->parseBattleStatus(battleAt(c.row, c.dead)));
        ASSERT_NE(s->getNextGiftConfig(), nullptr);
        EXPECT_EQ(s->getNextGiftConfig()->getLevel(), c.level) << c.row;
    }
    ASSERT_TRUE(s->parseBattleStatus(battleAt(10000, false)));
    EXPECT_EQ(s->getNextGiftConfig(), nullptr);
}

// A doubled gift pays its 30 gold times the multiple, and the bonus ad adds a flat 20 after
// multiplying: 30 * 2 + 20 = 80, not 100. Below three declines the multiple is 2; at three it is
// the gift's own, here 3, which pays 90.
TEST_F(Economy, GiftDoublingAndBonus) {
    struct Case {
        const char* name;
        int declined;
        bool doubled;
        bool bonus;
        int gold;
        const char* isDouble;
        // This is the multiple applied to the gold, except that a watched bonus ad puts 20 here,
        // even when the gift was doubled as well.
        const char* multiple;
        // Taking the doubled gift resets the counter to 0, while an undoubled one keeps it, as the
        // bonus-only case shows with 1 before and after.
        int counterAfter;
    } cases[] = {
        {"plain", 0, false, false, 30, "0", "1", 0},
        {"doubled after two declines", 2, true, false, 60, "1", "2", 0},
        {"doubled after three declines pays the gift's multiple", 3, true, false, 90, "1", "3", 0},
        {"bonus only", 1, false, true, 50, "0", "20", 1},
        {"doubled and bonus", 0, true, true, 80, "1", "20", 0},
    };
    for (const auto& c : cases) {
        kv().setIntegerForKey(PlayerKeys::NOT_DOUBLE_COUNTER, c.declined);
        writeFile("game.json", battleAt(24));  // next: the gift at 25, 30 gold, multiple 3
        BattleStatusManager* s = state();
        listen(BattleStatusManager::EVENT_GOLD_UPDATED, Data::Int);
        s->setIsMultiplyGift(c.doubled);
        s->setWatchedLevelGiftRewardAd(c.bonus);
        host.clearRecords();
        // Gold survives the relaunch at the end of the loop, so the gift is measured as a
        // difference.
        const int before = s->getGold();
        s->receiveGift();
        EXPECT_EQ(s->getGold() - before, c.gold) << c.name;
        EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).number, c.gold) << c.name;
        auto opened = host.eventsNamed("EVENT_OPEN_GIFT");
        ASSERT_EQ(opened.size(), 1u) << c.name;
        EXPECT_EQ(opened[0].params["isDouble"], c.isDouble) << c.name;
        EXPECT_EQ(opened[0].params["giftGold"], std::to_string(c.gold)) << c.name;
        EXPECT_EQ(opened[0].params["multiple"], c.multiple) << c.name;
        EXPECT_EQ(s->getNotDoubleCounter(), c.counterAfter) << c.name;
        EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::NOT_DOUBLE_COUNTER), c.counterAfter) << c.name;
        relaunch();
    }
}

TEST_F(Economy, DeclinedDoublingsCountInMemoryUntilTheNextGift) {
    BattleStatusManager* s = state();
    s->NotDoubleCounterAddOne();
    s->NotDoubleCounterAddOne();
    EXPECT_EQ(s->getNotDoubleCounter(), 2);
    // The store still reads 0 here: a decline changes memory alone, and receiveGift() below writes
    // the total of 3. An undoubled gift does not reset it.
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::NOT_DOUBLE_COUNTER), 0);
    EXPECT_EQ(s->getGiftGoldMultiple(), 2);
    s->NotDoubleCounterAddOne();
    EXPECT_EQ(s->getGiftGoldMultiple(), 3);  // the next gift (25) has multiple 3
    s->receiveGift();
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::NOT_DOUBLE_COUNTER), 3);
}

// Props belong to the gift the index points at, so the test moves the row to change what
// receiveProps() hands out. The player starts with one rollback and one reflection, hence 1 + 2 =
// 3 and 1 + 1 = 2 below.
TEST_F(Economy, GiftPropsAndTheirFlight) {
    listen(BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM, Data::Props);
    listen(BattleStatusManager::EVENT_PROPS_ROLLBACK_UPDATED);
    listen(BattleStatusManager::EVENT_PROPS_REFLECTION_UPDATED);
    BattleStatusManager* s = state();
    // Gift at 25 has no props.
    s->receiveProps();
    EXPECT_EQ(heard(BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM).count, 0);
    // Opened at row 25, the index moves on to the gift at 30: two rollbacks.
    ASSERT_TRUE(s->parseBattleStatus(battleAt(25)));
    s->receiveProps();
    EXPECT_EQ(s->getPropsRollback(), 3);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::PROPS_ROLLBACK_COUNTER), 3);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_PROPS_ROLLBACK_UPDATED).count, 1);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM).number, 1);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM).propsNumber, 2);
    ASSERT_TRUE(s->parseBattleStatus(battleAt(30)));  // gift at 40: one reflection
    s->receiveProps();
    EXPECT_EQ(s->getPropsReflection(), 2);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM).number, 2);
}

TEST_F(Economy, WithoutANextGiftNothingIsGiven) {
    BattleStatusManager* s = state();
    ASSERT_TRUE(s->parseBattleStatus(battleAt(20000)));
    ASSERT_EQ(s->getNextGiftConfig(), nullptr);
    for (int i = 0; i < 3; ++i) s->NotDoubleCounterAddOne();
    // Three declines would raise the multiple to that of the next gift, but with no gift to take
    // it from the answer stays 2.
    EXPECT_EQ(s->getGiftGoldMultiple(), 2);
    listen(BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM);
    s->receiveProps();
    EXPECT_EQ(heard(BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM).count, 0);
    host.clearRecords();
    s->receiveGift();
    EXPECT_EQ(s->getGold(), 0);
    EXPECT_TRUE(host.eventsNamed("EVENT_OPEN_GIFT").empty());
}

TEST_F(Economy, BoardClearBonuses) {
    BattleStatusManager* s = state();
    // The bonus is looked up by the number of clears so far, and ten of them pay. The eleventh and
    // twelfth pay 0 yet still count and still report EVENT_AWESOME, so the total is 54.
    const int want[] = {2, 2, 4, 5, 5, 5, 5, 8, 8, 10, 0, 0};
    int total = 0;
    for (int i = 0; i < 12; ++i) {
        host.clearRecords();
        EXPECT_EQ(s->allEliminate(), want[i]) << i;
        total += want[i];
        auto awesome = host.eventsNamed("EVENT_AWESOME");
        ASSERT_EQ(awesome.size(), 1u);
        EXPECT_EQ(awesome[0].params["awesome_gold"], std::to_string(want[i]));
    }
    EXPECT_EQ(s->getGold(), total);
    EXPECT_EQ(s->getAllEliminateCounter(), 12);
    EXPECT_EQ(s->getAwesomeScore(), s->getRowIndex());
    EXPECT_EQ(s->getAllEliminateSetting(-1), 0);
    EXPECT_EQ(s->getAllEliminateSetting(10), 0);
}

TEST_F(Economy, ReviveCostTable) {
    BattleStatusManager* s = state();
    // The price rises by 20 after every second revival and stays at 80 from index 6. A negative
    // index also gets the top price, unlike the board-clear lookup, which answers 0.
    const int want[] = {20, 20, 40, 40, 60, 60, 80, 80, 80};
    for (int n = 0; n < 9; ++n) EXPECT_EQ(s->getReviveSetting(n), want[n]) << n;
    EXPECT_EQ(s->getReviveSetting(-1), 80);
}

TEST_F(Economy, LaserSightTime) {
    listen(BattleStatusManager::EVENT_GUIDELINE_TIME_UPDATED);
    BattleStatusManager* s = state();
    // One purchase costs 400 gold. From 799 the first leaves 399, one short, so the second is
    // refused until a single coin is added.
    s->addGold(799, false);
    ASSERT_TRUE(s->buyReflections());
    EXPECT_EQ(s->getReflectionsExpiredTime(), T0 + 86400);
    engine::Clock::advance(3600);
    ASSERT_FALSE(s->buyReflections());  // 399 left
    s->addGold(1, false);
    host.clearRecords();
    ASSERT_TRUE(s->buyReflections());
    EXPECT_EQ(s->getGold(), 0);
    // Time bought while active adds to what is left.
    EXPECT_EQ(s->getReflectionsExpiredTime(), T0 + 2 * 86400);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::REFLECTIONS_EXPIRED_TIME), T0 + 2 * 86400);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_GUIDELINE_TIME_UPDATED).count, 2);
    auto bought = host.eventsNamed("EVENT_BUY_PROPS");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].params["id"], "guide_line_1");
    EXPECT_EQ(bought[0].params["cost"], "400");
    EXPECT_EQ(bought[0].params["gold"], "0");
    // After expiry time counts from now.
    engine::Clock::advance(5 * 86400);
    s->addReflectionsTime(100);
    // The clock stands at T0 + 435600, past the old end, so the 100 seconds are added to the
    // clock.
    EXPECT_EQ(s->getReflectionsExpiredTime(), T0 + 3600 + 5 * 86400 + 100);
}

// The milestone at 25 exists for battle 1 but not for battle 2, whose first one here is 30. A live
// battle gets the milestone above its row, while a dead one may get its own row: battle 2 at 30
// gives 40 alive and 30 dead. With none left the answer is -1.
TEST_F(Economy, LotteryMilestones) {
    struct Case {
        int id, row;
        bool dead;
        int next;
    } cases[] = {
        {1, 21, false, 25}, {1, 24, false, 25}, {1, 25, false, 30},    {2, 21, false, 30},
        {2, 30, true, 30},  {2, 30, false, 40}, {2, 800, false, 1000}, {2, 10000, false, -1},
    };
    BattleStatusManager* s = state();
    for (const auto& c : cases) {
        ASSERT_TRUE(s->parseBattleStatus(battleAt(c.row, c.dead, c.id)));
        EXPECT_EQ(s->getNextLotteryLevel(), c.next) << c.id << "/" << c.row;
    }
    EXPECT_EQ(s->getLotteryLevels().back(), 10000);
    s->setCurLotteryIndex(4);
    s->updateLastLotteryTime(T0 + 9);
    relaunch();
    EXPECT_EQ(state()->getCurLotteryIndex(), 4);
    EXPECT_EQ(state()->getLastLotteryTime(), T0 + 9);
}

TEST_F(Economy, FlashSaleStartsAtTheThresholdAfterTheGap) {
    host.longs = {{"flash_sale_max_ad", 2}, {"flash_sale_gap_time", 1000}, {"flash_sale_time", 3600}};
    listen(BattleStatusManager::EVENT_FLASH_SALE_START);
    listen(BattleStatusManager::EVENT_BUY_FLASH_SALE);
    BattleStatusManager* s = state();
    ads()->init();
    ads()->onRewardAdReward("REWARD_AD_GIFT_DOUBLE");  // count 1: below the threshold
    EXPECT_EQ(heard(BattleStatusManager::EVENT_FLASH_SALE_START).count, 0);
    ads()->onRewardAdReward("REWARD_AD_GIFT_DOUBLE");  // count 2
    EXPECT_EQ(heard(BattleStatusManager::EVENT_FLASH_SALE_START).count, 1);
    EXPECT_EQ(s->getFalshSaleEndTime(), T0 + 3600);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::FLASH_SALE_END_TIME), T0 + 3600);
    // From here on one ad a day is enough, so a new local day in between changes nothing.
    host.longs["flash_sale_max_ad"] = 1;
    // Within the sale and the gap after it, nothing new starts.
    engine::Clock::advance(3600 + 1000);
    ads()->onRewardAdReward("x");
    EXPECT_EQ(heard(BattleStatusManager::EVENT_FLASH_SALE_START).count, 1);
    // Buying ends the sale at once; the next needs the gap again.
    s->buyFlashSale7800();
    EXPECT_EQ(s->getFalshSaleEndTime(), T0 + 4600);
    EXPECT_EQ(s->getGold(), 7800);
    EXPECT_EQ(s->getPropsReflection(), 21);
    EXPECT_EQ(s->getPropsRollback(), 21);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_BUY_FLASH_SALE).count, 1);
    engine::Clock::advance(1000);
    ads()->onRewardAdReward("x");
    EXPECT_EQ(heard(BattleStatusManager::EVENT_FLASH_SALE_START).count, 1);
    engine::Clock::advance(1);
    ads()->onRewardAdReward("x");
    EXPECT_EQ(heard(BattleStatusManager::EVENT_FLASH_SALE_START).count, 2);
}

// The remote sale length and gap may be any 64-bit number: the end time saturates, and a sale
// that never ends never lets another start.
TEST_F(Economy, FlashSaleTimesAtTheEndOfTheRangeSaturate) {
    // T0 + INT64_MAX does not fit in 64 bits, and neither does the saturated end plus the
    // 1000-second gap. If that second sum wrapped to a negative time, the ad a day later would
    // start another sale.
    host.longs = {{"flash_sale_max_ad", 1}, {"flash_sale_gap_time", 1000}, {"flash_sale_time", INT64_MAX}};
    listen(BattleStatusManager::EVENT_FLASH_SALE_START);
    state();
    ads()->init();
    ads()->onRewardAdReward("x");
    EXPECT_EQ(heard(BattleStatusManager::EVENT_FLASH_SALE_START).count, 1);
    EXPECT_EQ(state()->getFalshSaleEndTime(), INT64_MAX);
    engine::Clock::advance(86400);
    ads()->onRewardAdReward("x");
    EXPECT_EQ(heard(BattleStatusManager::EVENT_FLASH_SALE_START).count, 1);
}

TEST_F(Economy, RatingOffer) {
    host.bools["rate_guide_enabled"] = true;
    host.longs["rate_guide_gap_time"] = 600;
    BattleStatusManager* s = state();
    EXPECT_FALSE(s->canShowRateGuide());  // within 12 hours of the first launch
    engine::Clock::advance(43200);
    EXPECT_FALSE(s->canShowRateGuide());  // strictly after
    engine::Clock::advance(1);
    EXPECT_TRUE(s->canShowRateGuide());
    s->showRateGuide();
    EXPECT_FALSE(s->canShowRateGuide());
    engine::Clock::advance(601);
    EXPECT_TRUE(s->canShowRateGuide());
    host.clearRecords();
    s->clickRate();
    EXPECT_EQ(s->getGold(), 20);
    // The offer was open just before the click, so this refusal comes from the click and not from
    // a running gap.
    EXPECT_FALSE(s->canShowRateGuide());
    EXPECT_TRUE(kv().getBoolForKey(PlayerKeys::HAS_CLICK_RATE));
    EXPECT_EQ(host.eventsNamed("EVENT_USE_CLICK_RATE_BTN").size(), 1u);
    relaunch();
    host.bools["rate_guide_enabled"] = false;
    engine::Clock::advance(100000);
    // With the click flag cleared and the waiting times long over, the remote switch is the one
    // remaining reason to refuse.
    kv().setBoolForKey(PlayerKeys::HAS_CLICK_RATE, false);
    EXPECT_FALSE(state()->canShowRateGuide());
}

// Times are offsets from the first launch, not from the previous one. The counter goes up at 86401
// and at 172807 seconds, and seven days in it still stands at 3. The report goes out on the launch
// that reaches 3 and is not repeated.
TEST_F(Economy, LoginDays) {
    struct Launch {
        int64_t at;  // seconds after the first launch
        int day;     // "LOGIN_DAY" afterwards
        bool reported;
    } launches[] = {
        {0, 1, false},
        {3600, 1, false},
        {86401, 2, false},
        {2 * 86401 + 5, 3, true},
        {2 * 86401 + 100, 3, false},
        {604800, 3, false},
    };
    for (const auto& l : launches) {
        engine::Clock::setManual(T0 + l.at);
        host.clearRecords();
        state()->checkLoginDay();
        EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::LOGIN_DAY), l.day) << l.at;
        auto reported = host.eventsNamed("EVENT_USE_LOGIN_DAY_3");
        EXPECT_EQ(reported.size(), l.reported ? 1u : 0u) << l.at;
        relaunch();
    }
}

TEST_F(Economy, PropCountersAreStoredAndAnnounced) {
    listen(BattleStatusManager::EVENT_PROPS_HAMMER_UPDATED);
    BattleStatusManager* s = state();
    s->updatePropsHammer(5);
    EXPECT_EQ(s->getPropsHammer(), 5);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::PROPS_HAMMER_COUNTER), 5);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_PROPS_HAMMER_UPDATED).count, 1);
    s->setFreeRevivalTimes(10);
    s->setLastFreeRevivalRefillDay(200);
    s->setLastPlayRewardAdTime(T0 + 5);
    relaunch();
    s = state();
    EXPECT_EQ(s->getPropsHammer(), 5);
    EXPECT_EQ(s->getFreeRevivalTimes(), 10);
    EXPECT_EQ(s->getLastFreeRevivalRefillDay(), 200);
    EXPECT_EQ(s->getLastPlayRewardAdTime(), T0 + 5);
}

TEST_F(Economy, RewardsReachTheDiskWithTheirGold) {
    // Only gold changes flush the store; what comes with a reward is written before its gold, so
    // a process killed right after keeps both (no second rating reward, no lost sale props).
    BattleStatusManager* s = state();
    s->clickRate();
    // The file is read without a relaunch in between, because an exit would write pending changes
    // and hide a value that was not flushed with the gold.
    std::string onDisk = readFile("UserDefault.json");
    EXPECT_NE(onDisk.find("\"HAS_CLICK_RATE\":true"), std::string::npos) << onDisk;
    s->buyFlashSale7800();
    onDisk = readFile("UserDefault.json");
    EXPECT_NE(onDisk.find("\"FLASH_SALE_END_TIME\":" + std::to_string(T0)), std::string::npos) << onDisk;
    EXPECT_NE(onDisk.find("\"PROPS_ROLLBACK_COUNTER\":21"), std::string::npos) << onDisk;
    EXPECT_NE(onDisk.find("\"GOLD\":7820"), std::string::npos) << onDisk;
}
