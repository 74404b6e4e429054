// Building the player state: the keys of a first launch and of later ones, and the choices made
// on the way (saved battle or a new one, the current skin, the laser-sight end).

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/armature/ArmatureFactory.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/battle/ZafBox.h"
#include "game/state/PlayerKeys.h"
#include "support/state/PlayerStateFixture.h"

using namespace testsupport;

namespace {

// Checks what building the player state reads, writes and posts. Stored keys, the clock and
// resources are set up first; the first call to state() then builds the object, settles the battle
// and the skin, and saves the results. relaunch() discards it, so the next state() takes the same
// path with what the store and files now hold. Reads through kv() look at the store and reads
// through the state at memory, and several tests compare the two.
engine::UserDefault& kv() {
    return engine::UserDefault::getInstance();
}

class PlayerStateLaunch : public PlayerStateFixture {};

}  // namespace

TEST_F(PlayerStateLaunch, FirstLaunchWritesTimesAndStartsTheFirstBattle) {
    BattleStatusManager* s = state();
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::REGISTERED_TIME), T0);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::LAST_PLAY_TIME), T0);
    EXPECT_EQ(s->getRegTime(), T0);

    EXPECT_EQ(s->getGold(), 0);
    EXPECT_EQ(s->getPropsHammer(), 0);
    EXPECT_EQ(s->getPropsRollback(), 1);
    EXPECT_EQ(s->getPropsReflection(), 1);
    EXPECT_EQ(s->getStartLevel(), 20);
    EXPECT_EQ(s->getCurBallConfig()->getId(), "1");
    EXPECT_EQ(kv().getStringForKey(PlayerKeys::SELECTED_BALL_ID), "1");
    EXPECT_EQ(s->getBestScore(), 21);
    EXPECT_TRUE(s->getMasterChance());
    EXPECT_FALSE(s->getGotMasterStatus());
    EXPECT_EQ(s->getGoalScore(), 100);

    // A new battle: row 21 with 21 balls, one row on the board, the start x in the middle.
    EXPECT_EQ(s->getId(), 1);
    // The first row lies one above the start level of 20, and the ball count and best score begin
    // at the same 21.
    EXPECT_EQ(s->getRowIndex(), 21);
    EXPECT_EQ(s->getGainedBalls(), 21);
    EXPECT_FLOAT_EQ(s->getStartPosX(), 375.0f);
    EXPECT_FALSE(s->isDeath());
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::LAST_DIE_LEVEL), 21);
    // The defaults passed in this read and the next, -1 and true, differ from the expected values,
    // so a key that was not written makes the check fail.
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::DIETH_ROW, -1), 0);
    EXPECT_FALSE(kv().getBoolForKey(PlayerKeys::IS_MAX_SPEED, true));
    int filled = 0;
    for (int slot = 0; slot < 8; ++slot) {
        for (int c = 0; c < 7; ++c) filled += s->getBox(slot, c)->getType() != ZafBox::TYPE_EMPTY;
    }
    EXPECT_GE(filled, 1);
    for (int c = 0; c < 7; ++c) {
        // A row lives in slot row % 8, so row 21 is in slot 5. Its height follows the row number,
        // not the slot: 107 * (21 - 1) + 791 = 2931.
        if (s->getBox(21 % 8, c)->getType() != ZafBox::TYPE_EMPTY) {
            EXPECT_EQ(s->getBox(21 % 8, c)->getPositionY(), 107 * 20 + 791);
        }
    }

    // The new battle was saved; the free skins are owned, so no default grant is written.
    EXPECT_TRUE(fileExists("game.json"));
    EXPECT_FALSE(fileExists("ball_status.json"));
    EXPECT_TRUE(s->isBallBuyed("1"));
    EXPECT_TRUE(s->isBallBuyed("3"));
    EXPECT_EQ(host.eventsNamed("EVENT_START_NEW_GAME").size(), 1u);
    EXPECT_TRUE(host.eventsNamed("EVENT_RESTORE_GAME").empty());
}

TEST_F(PlayerStateLaunch, TheBoardTablesAreAskedForDenominatorFirst) {
    state();
    const std::vector<std::string> keys = host.argsOf("getLong");
    auto first = std::find(keys.begin(), keys.end(), "EMPTY_DENOMINATOR");
    // Guards the range built below: if the denominator was not asked for, first equals end, the
    // distance is 0 and the test stops before first + 6 leaves the vector.
    ASSERT_GE(keys.end() - first, 6);
    EXPECT_EQ(std::vector<std::string>(first, first + 6),
              (std::vector<std::string>{"EMPTY_DENOMINATOR", "EMPTY_MOLECULE_2", "EMPTY_MOLECULE_3",
                                        "EMPTY_MOLECULE_4", "EMPTY_MOLECULE_5", "EMPTY_MOLECULE_6"}));
}

TEST_F(PlayerStateLaunch, LaterLaunchKeepsRegistrationAndRestoresTheBattle) {
    state()->addGold(70, false);
    const int row = state()->getRowIndex();
    relaunch();
    engine::Clock::advance(5000);
    // The first launch reported EVENT_START_NEW_GAME, so the records are dropped here; otherwise
    // the last check would find that old event.
    host.clearRecords();

    BattleStatusManager* s = state();
    EXPECT_EQ(s->getRegTime(), T0);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::REGISTERED_TIME), T0);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::LAST_PLAY_TIME), T0 + 5000);
    EXPECT_EQ(s->getGold(), 70);
    EXPECT_EQ(s->getRowIndex(), row);
    EXPECT_EQ(s->getId(), 1);
    EXPECT_EQ(host.eventsNamed("EVENT_RESTORE_GAME").size(), 1u);
    EXPECT_TRUE(host.eventsNamed("EVENT_START_NEW_GAME").empty());
}

TEST_F(PlayerStateLaunch, StoredKeysAreReadBack) {
    // These writes come before the first state() call, since the values are read while the player
    // is built. Gold of -200 comes back as it is, without being raised to zero.
    auto& store = kv();
    store.setIntegerForKey(PlayerKeys::GOLD, -200);
    store.setIntegerForKey(PlayerKeys::BEST_SCORE, 333);
    store.setIntegerForKey(PlayerKeys::START_LEVEL, 40);
    store.setIntegerForKey(PlayerKeys::PROPS_HAMMER_COUNTER, 4);
    store.setIntegerForKey(PlayerKeys::PROPS_ROLLBACK_COUNTER, 5);
    store.setIntegerForKey(PlayerKeys::PROPS_REFLECTION_COUNTER, 6);
    store.setIntegerForKey(PlayerKeys::NOT_DOUBLE_COUNTER, 2);
    store.setIntegerForKey(PlayerKeys::LAST_LOTTERY_TIME, 77);
    store.setIntegerForKey(PlayerKeys::CUR_LOTTERY_INDEX, 3);
    store.setIntegerForKey(PlayerKeys::FLASH_SALE_END_TIME, 88);
    store.setIntegerForKey(PlayerKeys::FREE_REVIVAL_TIMES, 9);
    store.setIntegerForKey(PlayerKeys::LAST_REFRSH_VIP_DAY, 150);
    store.setIntegerForKey(PlayerKeys::GOAL_SCORE, 250);
    store.setIntegerForKey(PlayerKeys::LAST_GAIN_SCORE, 12);
    store.setIntegerForKey(PlayerKeys::DIETH_ROW, 55);
    store.setBoolForKey(PlayerKeys::HAD_MASTER_CHANGE, false);
    store.setBoolForKey(PlayerKeys::GOT_MASTER_TITLE, true);
    store.setIntegerForKey(PlayerKeys::PLAY_REWARD_LAST_TIME, -5);
    BattleStatusManager* s = state();
    EXPECT_EQ(s->getGold(), -200);
    EXPECT_EQ(s->getBestScore(), 333);
    EXPECT_EQ(s->getStartLevel(), 40);
    EXPECT_EQ(s->getRowIndex(), 41);  // the new battle starts above the stored start level
    EXPECT_EQ(s->getPropsHammer(), 4);
    EXPECT_EQ(s->getPropsRollback(), 5);
    EXPECT_EQ(s->getPropsReflection(), 6);
    EXPECT_EQ(s->getNotDoubleCounter(), 2);
    EXPECT_EQ(s->getLastLotteryTime(), 77);
    EXPECT_EQ(s->getCurLotteryIndex(), 3);
    EXPECT_EQ(s->getFalshSaleEndTime(), 88);
    EXPECT_EQ(s->getFreeRevivalTimes(), 9);
    EXPECT_EQ(s->getLastFreeRevivalRefillDay(), 150);
    EXPECT_EQ(s->getGoalScore(), 250);
    EXPECT_EQ(s->getLastGainScore(), 12);
    // The new battle (built before the key is read) set the revive row to 0 and stored it.
    EXPECT_EQ(s->getDiethRow(), 0);
    EXPECT_FALSE(s->getMasterChance());
    EXPECT_TRUE(s->getGotMasterStatus());
    EXPECT_EQ(s->getLastPlayRewardAdTime(), -5);  // 32-bit values come back sign-extended
}

TEST_F(PlayerStateLaunch, UnownedSelectedSkinFallsBackToTheDefault) {
    // Neither id is accepted as the current skin. The fallback also rewrites the key, so the store
    // and the player agree on skin 1.
    for (const char* stored : {"12", "nope"}) {
        kv().setStringForKey(PlayerKeys::SELECTED_BALL_ID, stored);
        BattleStatusManager* s = state();
        EXPECT_EQ(s->getCurBallConfig()->getId(), "1") << stored;
        EXPECT_EQ(kv().getStringForKey(PlayerKeys::SELECTED_BALL_ID), "1");
        relaunch();
    }
    // Skin 3 is owned from the first launch, so the selection is kept: ownership decides, not
    // being the default.
    kv().setStringForKey(PlayerKeys::SELECTED_BALL_ID, "3");
    EXPECT_EQ(state()->getCurBallConfig()->getId(), "3");
}

TEST_F(PlayerStateLaunch, LaserSightOfOlderInstallsEndsADayAfterTheLastPurchase) {
    kv().setIntegerForKey(PlayerKeys::LAST_BUY_REFLECTIONS_TIME, 1600000000);
    EXPECT_EQ(state()->getReflectionsExpiredTime(), 1600000000 + 86400);
    relaunch();
    // A stored end time is used as it is, with no day added. The relaunch comes first because the
    // value is read while building.
    kv().setIntegerForKey(PlayerKeys::REFLECTIONS_EXPIRED_TIME, 1700001234);
    EXPECT_EQ(state()->getReflectionsExpiredTime(), 1700001234);
}

TEST_F(PlayerStateLaunch, GoldHasNoFloorAndTellsItsChange) {
    listen(BattleStatusManager::EVENT_GOLD_UPDATED, Data::Int);
    BattleStatusManager* s = state();
    // The second argument decides whether the event carries the change: true sends 300 along,
    // false posts the event without data. A loss may exceed the balance: 300 - 500 = -200.
    s->addGold(300, true);
    EXPECT_TRUE(heard(BattleStatusManager::EVENT_GOLD_UPDATED).hadData);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).number, 300);
    s->addGold(-500, false);
    EXPECT_EQ(s->getGold(), -200);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::GOLD), -200);
    EXPECT_FALSE(heard(BattleStatusManager::EVENT_GOLD_UPDATED).hadData);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).count, 2);
}

TEST_F(PlayerStateLaunch, BestScorePostsOnlyWhenItRises) {
    BattleStatusManager* s = state();
    // The listener is added after building, because building a new player already posts this event
    // and would spoil the count of 0 below.
    listen(BattleStatusManager::EVENT_BEST_SCORE_UPDATED);
    s->updateBestScore();  // row equal to the best
    EXPECT_EQ(heard(BattleStatusManager::EVENT_BEST_SCORE_UPDATED).count, 0);
    s->checkDeathRowIndex();
    s->showNextRow();
    EXPECT_EQ(s->getBestScore(), 22);
    EXPECT_EQ(kv().getIntegerForKey(PlayerKeys::BEST_SCORE), 22);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_BEST_SCORE_UPDATED).count, 1);
}

TEST_F(PlayerStateLaunch, RestoreRequestedDuringConstructionGetsTheSameObject) {
    // A listener that asks for the player state while it is being built (the gold event of the
    // new battle is not posted, but the best-score event is) must not build a second one.
    BattleStatusManager* seen = nullptr;
    auto* l = engine::EventListenerCustom::create(
        BattleStatusManager::EVENT_BEST_SCORE_UPDATED,
        [&](engine::EventCustom*) { seen = BattleStatusManager::getInstance(); });
    // The listener must be registered before state(), because the event comes from inside the
    // construction; registered later, seen would stay null and the check would fail.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 3);
    BattleStatusManager* s = state();
    EXPECT_EQ(seen, s);
    // The callback holds a reference to the local variable seen, so the listener has to go before
    // the test returns; a later event would write to a dead variable.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
}

TEST_F(PlayerStateLaunch, PreloadsTheSkeletalAnimations) {
    // The factory is shared, so it is emptied first; data loaded earlier would otherwise add to
    // the counts of 3.
    engine::ArmatureFactory::destroyInstance();
    useResources("state_anim");  // holds three of the preloaded files; the others are missing
    // Building the player triggers the preload, so the resources must be chosen by then. Missing
    // files do not keep the three present ones from loading.
    state();
    auto* factory = engine::ArmatureFactory::getInstance();
    EXPECT_EQ(factory->getAllSkeletonData().size(), 3u);
    EXPECT_EQ(factory->getAllTextureAtlasData().size(), 3u);
    for (const char* name : {"chuizi_hezi_gx_01", "chuizi_hezi_gx_02", "chuizi_hezi_gx_03"}) {
        EXPECT_TRUE(factory->hasArmature(name)) << name;
    }
    engine::ArmatureFactory::destroyInstance();
}
