// The battle's top bar: score, best score and gold from the player state's events, the choice
// of the one milestone tip, the reward overlays that take every touch, the master award, and
// the pause button and gold panel that act only between turns.

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleTopView.h"
#include "game/battle/ZafBox.h"
#include "game/framework/BaseDialog.h"

namespace battletest {
namespace {

using Code = engine::EventTouch::Code;
// The box stands in column 0, away from the straight shots up the middle, and its 500 points
// outlast the single ball of these boards. While it stands the board is not cleared, so a turn
// brings one row and the tests can predict the counter.
const Cell kFarBox{16, 0, ZafBox::TYPE_BOX, 500};
const engine::Vec2 STRAIGHT_UP(375, 800);

class TopView : public BattleFixture {
  protected:
    void SetUp() override {
        host.strings["level_gift_config"] =
            R"([{"id":"1","level":"26","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"},)"
            R"({"id":"2","level":"40","gifttype":"1","giftnumber":"2","gold":"10","ad":"0","multiple":"3"},)"
            R"({"id":"3","level":"70","gifttype":"0","giftnumber":"0","gold":"50","ad":"0","multiple":"4"}])";
        host.strings["lottery_level_config"] = "[30,40,80]";
        BattleFixture::SetUp();
        top = probe().getTopView();
        ASSERT_NE(top, nullptr);
    }
    // A battle at `row` with the milestones counted from there.
    void battleAt(int row) {
        layBoard(row, {kFarBox}, 1);
        state()->updateFixedGiftIndex();
        state()->updateLotteryLevelIndex();
        top->updateGiftView();
    }
    void tapAt(const engine::Vec2& p) {
        touch(Code::Began, p);
        touch(Code::Ended, p);
    }
    BattleTopView* top = nullptr;
};

TEST_F(TopView, TheNearestMilestoneGivesTheOneTip) {
    ASSERT_NE(state()->getNextStartLevelConfig(), nullptr);
    // The triumph level comes from the configuration and not from the tables in SetUp. The last
    // case needs it between row 41 and the gift at 70, so another value stops the test here
    // instead of showing up as a wrong tip.
    ASSERT_EQ(state()->getNextStartLevelConfig()->getLevel(), 60) << "the triumph of the configuration";
    struct Case {
        int row;
        const char* panel;
        const char* text;
    } cases[] = {
        {25, "gift", "1 more to get"},             // gift 26 before lottery 30
        {27, "lottery", "3 more to get"},          // lottery 30 before gift 40
        {31, "lottery", "9 more to get"},          // lottery 40 ties gift 40 and wins
        {41, "triumph", "19 more to get triumph"}  // triumph 60 before gift 70 and lottery 80
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        battleAt(c.row);
        const std::string panel = c.panel;
        // All three panels are compared with the expected name, which also proves that the tip of
        // the previous case was hidden again.
        EXPECT_EQ(top->getPanelGift()->isVisible(), panel == "gift");
        EXPECT_EQ(top->getPanelLottery()->isVisible(), panel == "lottery");
        EXPECT_EQ(top->getPanelTriumph()->isVisible(), panel == "triumph");
        engine::ui::Text* text = panel == "gift"      ? top->getTextGiftTips()
                                 : panel == "lottery" ? top->getTextLotteryTips()
                                                      : top->getTextTriumphTips();
        // The number is the milestone's level less the row counter: 26 - 25 = 1, 30 - 27 = 3, 40 -
        // 31 = 9 and 60 - 41 = 19.
        EXPECT_EQ(text->getString(), c.text);
        EXPECT_FALSE(top->isAnimLayoutShowed());
    }
}

TEST_F(TopView, ReachingAGiftDimsTheBoardUntilTheGiftIsTaken) {
    battleAt(25);
    launchAt(STRAIGHT_UP);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(state()->getRowIndex(), 26);
    EXPECT_EQ(top->getTextScore()->getString(), "26");
    EXPECT_TRUE(top->getGiftAnimLayout()->isVisible());
    EXPECT_FALSE(top->getPanelGift()->isVisible());

    // The overlay takes every touch: no aim starts under it.
    touch(Code::Began, engine::Vec2(375, 700));
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    touch(Code::Ended, engine::Vec2(375, 700));
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_TRUE(probe().isDialogShown()) << "the tap opened the gift card";
    const size_t dialogs = view->getDialogs().size();
    tapAt(engine::Vec2(100, 1250));
    EXPECT_EQ(view->getDialogs().size(), dialogs) << "a second tap opens nothing";

    const int gold = state()->getGold();
    closeDialogs();
    runFrames(30);
    EXPECT_FALSE(top->isAnimLayoutShowed()) << "the card left: the gift is taken";
    EXPECT_EQ(state()->getGold(), gold + 30);
}

TEST_F(TopView, ReachingALotteryLevelOffersTheWheel) {
    battleAt(29);
    launchAt(STRAIGHT_UP);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(state()->getRowIndex(), 30);
    ASSERT_TRUE(top->getLotteryAnimLayout()->isVisible());
    // Shown again while up: rebuilt, still up.
    top->updateGiftView();
    EXPECT_TRUE(top->getLotteryAnimLayout()->isVisible());
    tapAt(engine::Vec2(375, 700));
    // No frame runs between the tap and these checks, so the overlay has to go, and the next wheel
    // has to move from 30 to 40, within the touch itself.
    EXPECT_FALSE(top->getLotteryAnimLayout()->isVisible()) << "hidden at once";
    EXPECT_EQ(state()->getNextLotteryLevel(), 40);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
}

// Milestones with the gift and wheel tables of the test's choosing.
class MilestoneTables : public BattleFixture {
  protected:
    void useTables(const char* gifts, const char* lotteries) {
        host.strings["level_gift_config"] = gifts;
        host.strings["lottery_level_config"] = lotteries;
    }
    void SetUp() override {
        BattleFixture::SetUp();
        top = probe().getTopView();
        ASSERT_NE(top, nullptr);
    }
    void battleAt(int row, std::vector<Cell> cells, int balls) {
        layBoard(row, cells, balls);
        state()->updateFixedGiftIndex();
        state()->updateLotteryLevelIndex();
        top->updateGiftView();
    }
    BattleTopView* top = nullptr;
};

// A gift and a wheel on the row of a triumph: the triumph wins the tie, and the two milestones
// it took must give way to the next ones instead of counting below zero.
class TiedMilestones : public MilestoneTables {
  protected:
    // Gift, wheel and triumph all fall on row 60. The second entries differ, 90 for the gift and
    // 70 for the wheel, so the test can tell which milestone comes next.
    void SetUp() override {
        useTables(
            R"([{"id":"1","level":"60","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"},)"
            R"({"id":"2","level":"90","gifttype":"0","giftnumber":"0","gold":"50","ad":"0","multiple":"3"}])",
            "[60,70]");
        MilestoneTables::SetUp();
    }
};

TEST_F(TiedMilestones, MilestonesATriumphTookGiveWayToTheNextOnes) {
    ASSERT_EQ(state()->getNextStartLevelConfig()->getLevel(), 60);
    battleAt(59, {kFarBox}, 1);
    launchAt(STRAIGHT_UP);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(state()->getRowIndex(), 60);
    EXPECT_FALSE(top->isAnimLayoutShowed()) << "the triumph won the tie";
    // Whatever dialog the triumph opened must be gone before the next launch, because an open
    // dialog freezes the flight and the turn would not end.
    closeDialogs();
    runFrames(30);

    launchAt(STRAIGHT_UP);
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(state()->getRowIndex(), 61);
    ASSERT_NE(state()->getNextGiftConfig(), nullptr);
    EXPECT_EQ(state()->getNextGiftConfig()->getLevel(), 90);
    // At row 61 the wheel is 70 - 61 = 9 rows away and the gift 90 - 61 = 29, so the wheel gives
    // the tip. An index left on 60 would count 60 - 61 = -1.
    EXPECT_EQ(state()->getNextLotteryLevel(), 70);
    EXPECT_TRUE(top->getPanelLottery()->isVisible());
    EXPECT_EQ(top->getTextLotteryTips()->getString(), "9 more to get");
}

// A battle restored beyond triumph rows it never met (start level 20, row 99: the triumphs of
// rows 60 and 90 passed) counts towards the next milestone ahead, never below zero.
class PassedTriumphs : public MilestoneTables {
  protected:
    void SetUp() override {
        useTables(
            R"([{"id":"1","level":"200","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"}])",
            "[300]");
        MilestoneTables::SetUp();
        state()->setStartLevel(20);
    }
};

TEST_F(PassedTriumphs, TheTipCountsTowardsTheNextMilestoneNotYetPassed) {
    struct Case {
        int row;
        bool triumph;
        const char* text;
    } cases[] = {
        {99, true, "41 more to get triumph"},  // triumph 140 is the next one ahead
        {141, false, "59 more to get"},        // every triumph passed: the gift of row 200
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        battleAt(c.row, {kFarBox}, 1);
        EXPECT_EQ(top->getPanelTriumph()->isVisible(), c.triumph);
        EXPECT_EQ(top->getPanelGift()->isVisible(), !c.triumph);
        EXPECT_EQ((c.triumph ? top->getTextTriumphTips() : top->getTextGiftTips())->getString(), c.text);
    }
}

// The rows a board clear above row 30 brings come in by themselves: a gift or wheel reached
// among them keeps its overlay up while the next rows arrive, and stays the next milestone
// until its overlay is tapped, so the tap grants that one and not a later one.
class MilestoneAmongTheExtraRows : public MilestoneTables {
  protected:
    // The last box stands three rows up: the volley clears the board at row 33, and rows 34,
    // 35 and 36 come in.
    void clearTheBoardAt33() {
        battleAt(33, {{30, 3, ZafBox::TYPE_BOX, 1}}, 3);
        launchAt(STRAIGHT_UP);
        ASSERT_TRUE(runUntilStatus(BattleView::STATUS_AWESOME, 300));
        for (int i = 0;
             i < 900 && (view->getStatus() != BattleView::STATUS_END || probe().isAwesomeThisTurn()); ++i)
            runFrames(1);
        ASSERT_EQ(state()->getRowIndex(), 36);
    }
    void tapTheOverlay() {
        touch(Code::Began, engine::Vec2(375, 700));
        touch(Code::Ended, engine::Vec2(375, 700));
    }
};

class GiftAmongTheExtraRows : public MilestoneAmongTheExtraRows {
  protected:
    void SetUp() override {
        // Level 35 is the middle one of the rows 34 to 36, so another row arrives after the gift
        // is reached. The gold amounts differ, 30 and 77, so the gain shows which gift was
        // granted, and the wheels at 80 and 90 stay out of the way.
        useTables(
            R"([{"id":"1","level":"35","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"},)"
            R"({"id":"2","level":"50","gifttype":"0","giftnumber":"0","gold":"77","ad":"0","multiple":"3"}])",
            "[80,90]");
        MilestoneTables::SetUp();
    }
};

TEST_F(GiftAmongTheExtraRows, TheTapGrantsTheGiftReachedAndTheNextOneStaysAhead) {
    ASSERT_NO_FATAL_FAILURE(clearTheBoardAt33());
    EXPECT_TRUE(top->getGiftAnimLayout()->isVisible()) << "the row-35 gift waits for its tap";
    ASSERT_NE(state()->getNextGiftConfig(), nullptr);
    EXPECT_EQ(state()->getNextGiftConfig()->getLevel(), 35);
    EXPECT_FALSE(top->getPanelGift()->isVisible()) << "the row counter is above its level: no tip";

    const int gold = state()->getGold();
    tapTheOverlay();
    ASSERT_TRUE(probe().isDialogShown()) << "the gift card";
    closeDialogs();
    runFrames(30);
    EXPECT_FALSE(top->isAnimLayoutShowed());
    EXPECT_EQ(state()->getGold(), gold + 30);
    ASSERT_NE(state()->getNextGiftConfig(), nullptr);
    EXPECT_EQ(state()->getNextGiftConfig()->getLevel(), 50) << "the row-50 gift is still to come";
    EXPECT_TRUE(top->getPanelGift()->isVisible());
    EXPECT_EQ(top->getTextGiftTips()->getString(), "14 more to get");
}

class WheelAmongTheExtraRows : public MilestoneAmongTheExtraRows {
  protected:
    void SetUp() override {
        // The wheel at 35 falls among the extra rows, while the one gift at 90 is too far off to
        // raise an overlay of its own.
        useTables(
            R"([{"id":"1","level":"90","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"}])",
            "[35,80]");
        MilestoneTables::SetUp();
    }
};

TEST_F(WheelAmongTheExtraRows, TheWheelStaysNextUntilItsOverlayIsTapped) {
    ASSERT_NO_FATAL_FAILURE(clearTheBoardAt33());
    EXPECT_TRUE(top->getLotteryAnimLayout()->isVisible());
    EXPECT_EQ(state()->getNextLotteryLevel(), 35);
    EXPECT_FALSE(top->getPanelLottery()->isVisible()) << "no tip counting below zero";
    tapTheOverlay();
    EXPECT_FALSE(top->getLotteryAnimLayout()->isVisible());
    EXPECT_EQ(state()->getNextLotteryLevel(), 80);
    EXPECT_TRUE(probe().isDialogShown()) << "the battle's wheel";
}

TEST_F(TopView, TheMasterLevelRaisesTheStartLevelOnce) {
    // Both flags are preconditions of the award: the chance is open and the status not yet gained.
    // The refresh at the end of battleAt() then grants it, with no turn played.
    state()->setMasterChance(true);
    state()->setGotMasterStatus(false);
    battleAt(state()->getMasterLevel());
    EXPECT_TRUE(state()->getGotMasterStatus());
    EXPECT_EQ(state()->getStartLevel(), state()->getStartLevelConfigList().back().getBalls());
    const size_t dialogs = view->getDialogs().size();
    EXPECT_GE(dialogs, 1u) << "the start-level notice";
    // The row is still the master level, so the status gained above is what keeps a second refresh
    // from giving the award again.
    top->updateGiftView();
    EXPECT_EQ(view->getDialogs().size(), dialogs) << "only once";
}

TEST_F(TopView, GoldAndBestScoreFollowTheirEvents) {
    state()->addGold(5, false);
    EXPECT_EQ(top->getTextGold()->getString(), std::to_string(state()->getGold())) << "no data: at once";
    // With true the amount travels with an animation that is not yet a child of the view when
    // addGold() returns. It appears within the next two frames, so a check straight after the call
    // has to find nothing.
    state()->addGold(7, true);
    EXPECT_EQ(view->getChildByTag(BaseLayout::TAG_GOLD_ANIM), nullptr) << "the animation is posted";
    runFrames(2);
    EXPECT_NE(view->getChildByTag(BaseLayout::TAG_GOLD_ANIM), nullptr);

    battleAt(90);
    // The best score follows the row counter, so the board laid at row 90 gives 90 without a turn
    // being played.
    state()->updateBestScore();
    EXPECT_EQ(top->getTextBestScore()->getString(), std::to_string(state()->getBestScore()));
    EXPECT_EQ(state()->getBestScore(), 90);
}

TEST_F(TopView, PauseAndShopActOnlyBetweenTurns) {
    battleAt(21);
    launchAt(engine::Vec2(740, 270));
    ASSERT_EQ(view->getStatus(), BattleView::STATUS_START);
    top->pausedBtnCallback(nullptr);
    top->goldPanelCallback(nullptr);
    EXPECT_FALSE(probe().isDialogShown());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), battleScene);
    probe().stopBallCallback(nullptr);
    ASSERT_TRUE(runUntilIdle());
    top->pausedBtnCallback(nullptr);
    EXPECT_TRUE(probe().isDialogShown()) << "the pause dialog";
}

}  // namespace
}  // namespace battletest
