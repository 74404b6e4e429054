// Ball skins and the start-level milestones.

#include <climits>

#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "game/state/PlayerKeys.h"
#include "support/state/PlayerStateFixture.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;

namespace {

class Skins : public PlayerStateFixture {};

}  // namespace

TEST_F(Skins, TableOrderDuplicatesAndFreeSkins) {
    BattleStatusManager* s = state();
    const auto& list = s->getBallConfigList();
    // Both rows with id "7" stay in the list, the second at index 4; only the lookup by id drops
    // the later one.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[4]->getName(), "Ocean again");
    EXPECT_EQ(s->getBallConfigFromMap("7")->getName(), "Ocean");  // the first of an id wins
    EXPECT_EQ(s->getBallConfigFromMap("nope"), nullptr);
    EXPECT_TRUE(s->isBallBuyed("1"));
    // Skin "3" is owned without a purchase but not selected, so owning and selecting are separate
    // states.
    EXPECT_TRUE(s->isBallBuyed("3"));
    EXPECT_FALSE(s->isBallBuyed("7"));
    EXPECT_TRUE(s->isBallSelected("1"));
    EXPECT_FALSE(s->isBallSelected("3"));
}

TEST_F(Skins, BuyingWithExactlyThePrice) {
    BattleStatusManager* s = state();
    // One coin short of the price of 500: the refused purchase must leave both the gold and the
    // ownership as they were.
    s->addGold(499, false);
    EXPECT_FALSE(s->buyBall("7"));
    EXPECT_EQ(s->getGold(), 499);
    EXPECT_FALSE(s->isBallBuyed("7"));
    s->addGold(1, false);
    // Drops what the host recorded so far, so that the single event expected below can only come
    // from this purchase.
    host.clearRecords();
    ASSERT_TRUE(s->buyBall("7"));
    EXPECT_EQ(s->getGold(), 0);
    EXPECT_TRUE(s->isBallSelected("7"));
    EXPECT_TRUE(s->isBallBuyed("7"));
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey(PlayerKeys::SELECTED_BALL_ID), "7");
    auto bought = host.eventsNamed("EVENT_BUY_BALL_SKIN");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].params["id"], "7");
    EXPECT_EQ(bought[0].params["cost"], "500");
    EXPECT_EQ(bought[0].params["gold"], "0");
    EXPECT_FALSE(s->buyBall("unknown"));
}

// A broken skin table's prices at the ends of the int range: the payment saturates.
TEST_F(Skins, PricesAtTheEndsOfTheIntRangeSaturateTheGold) {
    useResources("state_extreme_price");
    relaunch();
    BattleStatusManager* s = state();
    ASSERT_EQ(s->getGold(), 0);
    // The gold rises from 0, so this price is at the negative end: 0 - (-2147483648) is
    // 2147483648, one more than an int holds, and the result stops at INT_MAX.
    ASSERT_TRUE(s->buyBall("9"));
    EXPECT_EQ(s->getGold(), INT_MAX);
    // Depends on the purchase before it, which left exactly INT_MAX to pay with: INT_MAX - INT_MAX
    // = 0.
    ASSERT_TRUE(s->buyBall("8"));
    EXPECT_EQ(s->getGold(), 0);
}

TEST_F(Skins, GrantedSkinIsFreeAndReported) {
    BattleStatusManager* s = state();
    s->addGold(33, false);
    s->getNewBallSkin("12");
    EXPECT_TRUE(s->isBallBuyed("12"));
    EXPECT_TRUE(s->isBallSelected("12"));
    EXPECT_EQ(s->getGold(), 33);
    // The ids are saved in string order, not numeric order, which puts "12" before "3".
    EXPECT_EQ(readFile("ball_status.json"), R"(["1","12","3"])");
    auto got = host.eventsNamed("EVENT_REVIVAL_LOTTERY_GOT_BALL_SKIN");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].params["cost"], "0");
    EXPECT_EQ(got[0].params["gold"], "33");
}

TEST_F(Skins, RandomSkinNotOwned) {
    BattleStatusManager* s = state();
    // Not owned, in table order: 7, 12, 7 (the duplicate is listed too).
    std::vector<std::pair<int, int>> ranges;
    // The draw always answers its upper bound. With three candidates the range is 0 to 2, both
    // ends included, so index 2 picks the second row with id "7", named "Ocean again".
    s->setRandomDraw([&](int lo, int hi) {
        ranges.emplace_back(lo, hi);
        return hi;
    });
    EXPECT_EQ(s->getRandomNoHaveBallConfig()->getName(), "Ocean again");
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], std::make_pair(0, 2));
    // Owning id "7" removes both of its rows from the candidates; with "12" granted too, nothing
    // is left to draw and the result is null.
    s->getNewBallSkin("7");
    s->getNewBallSkin("12");
    EXPECT_EQ(s->getRandomNoHaveBallConfig(), nullptr);
}

TEST_F(Skins, SelectingAnIdOutsideTheTableKeepsABall) {
    BattleStatusManager* s = state();
    // An unknown id must not leave the player without a ball; the current one is still "1".
    s->selectBall("nope");
    ASSERT_NE(s->getCurBallConfig(), nullptr);
    EXPECT_EQ(s->getCurBallConfig()->getId(), "1");
}

TEST_F(Skins, MilestoneWalkAdvancesOneEntryPerCall) {
    // Milestones (30, 20), (60, 40), (90, 60), (140, 80); start level 20.
    struct Case {
        const char* name;
        int startLevel;
        int row;
        // The first number is the index right after construction; each later one follows one more
        // update call. At start level 20 and row 100, construction skips (30, 20) because its 20
        // balls are not above 20, then rows 60 and 90 are passed one per call, and the index rests
        // at 3 because 140 is still ahead. At start level 90 no milestone has more balls, so the
        // index ends at 4, one past the last entry.
        std::vector<int> indexAfterEachCall;
    } cases[] = {
        {"balls below the start level are skipped", 20, 21, {1, 1, 1}},
        {"passed milestones go by one per turn", 20, 100, {1, 2, 3, 3}},
        {"past the list", 90, 150, {1, 2, 3, 4, 4}},
    };
    for (const auto& c : cases) {
        // The start level and the saved battle must be in place before state() builds the manager,
        // since construction already makes the first step from them.
        engine::UserDefault::getInstance().setIntegerForKey(PlayerKeys::START_LEVEL, c.startLevel);
        writeFile("game.json", battleAtText(c.row));
        BattleStatusManager* s = state();
        // Construction has already advanced once from 0.
        std::vector<int> seen{s->getNextStartLevelIndex()};
        for (size_t i = 1; i < c.indexAfterEachCall.size(); ++i) {
            s->updateNextStartLevelConfig();
            seen.push_back(s->getNextStartLevelIndex());
        }
        EXPECT_EQ(seen, c.indexAfterEachCall) << c.name;
        // Ends this manager's life so that the next case constructs its own from the values it
        // writes.
        relaunch();
    }
}

TEST_F(Skins, MasterMilestoneAndStartLevel) {
    BattleStatusManager* s = state();
    EXPECT_EQ(s->getMasterLevel(), 140);
    // Jumps straight to the last milestone, (140, 80), without walking the entries between.
    s->setNextStartLevelEndConfig();
    ASSERT_NE(s->getNextStartLevelConfig(), nullptr);
    EXPECT_EQ(s->getNextStartLevelConfig()->getBalls(), 80);
    EXPECT_EQ(s->getNextStartLevelConfig()->getFirstAnim(), "a80");
    s->setGotMasterStatus(true);
    s->setMasterChance(false);
    s->setStartLevel(80);
    // The values read after this point must come from storage, as the manager that set them is
    // gone.
    relaunch();
    s = state();
    EXPECT_TRUE(s->getGotMasterStatus());
    EXPECT_FALSE(s->getMasterChance());
    EXPECT_EQ(s->getStartLevel(), 80);
}

TEST_F(Skins, EmptyMilestoneListHasNoNextMilestone) {
    useResources("state_empty");
    BattleStatusManager* s = state();
    EXPECT_EQ(s->getNextStartLevelConfig(), nullptr);
    s->setNextStartLevelEndConfig();
    // The last index of an empty list is 0 - 1 = -1. It is kept as it is, so the config getter has
    // to answer null for it, and a further update from -1 must not reach into the list either.
    EXPECT_EQ(s->getNextStartLevelIndex(), -1);
    EXPECT_EQ(s->getNextStartLevelConfig(), nullptr);
    s->updateNextStartLevelConfig();
    EXPECT_EQ(s->getNextStartLevelConfig(), nullptr);
}
