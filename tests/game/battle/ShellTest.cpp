// The battle view's shell: the count texts under the board, the back key and the pause
// dialog, the in-battle interstitial's checkpoint, the flash-sale badge without a sale, and a
// skin changed while the view was covered.

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/battle/Ball.h"
#include "game/battle/ZafBox.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/EventReportManager.h"

namespace battletest {
namespace {

// A score of 500 is more than the few balls of these tests can use up, so the board does not count
// as cleared in the middle of a test.
const Cell kFarBox{16, 0, ZafBox::TYPE_BOX, 500};

// A full-screen view to cover the battle with.
class CoverView : public BaseLayout {
  public:
    std::string getViewName() const override { return "CoverView"; }
};

class Shell : public BattleFixture {
  protected:
    // Sends the press and then the release, as one tap of the key does, so it does not matter
    // which of the two the battle answers.
    void backKey() {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, true);
        dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, false);
    }
    // The copy is there for its writable data(): a const string gives only a pointer to const. The
    // buffer lives until this method returns, so a listener must not keep the pointer.
    void interstitialLoaded(const std::string& placement) {
        std::string copy = placement;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            AdPlayerManager::EVENT_INTERSTITIAL_AD_LOAD, copy.data());
    }
};

// The side changes between 680 and 681. At 681 the anchor is 1, so the text ends at the ball's x
// and runs to the left; at 680 the anchor is 0 and it starts there and runs to the right.
TEST_F(Shell, CountTextsStandLeftOfTheBallNearTheRightEdge) {
    struct Case {
        float x;
        float anchorX;
    } cases[] = {{681, 1.0f}, {680, 0.0f}, {40, 0.0f}, {710, 1.0f}};
    for (const Case& c : cases) {
        probe().setStartBallPositionX(c.x);
        probe().setEndBallPositionX(c.x);
        EXPECT_EQ(probe().getTextTotalBalls()->getAnchorPoint(), engine::Vec2(c.anchorX, 0.5f)) << c.x;
        EXPECT_EQ(probe().getTextRecycledBalls()->getAnchorPoint(), engine::Vec2(c.anchorX, 0.5f)) << c.x;
        EXPECT_FLOAT_EQ(probe().getBallStart()->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(probe().getTextTotalBalls()->getPositionX(), c.x);
    }
    // The remaining count is shown in the total text, and the recycled text has to stay hidden
    // meanwhile.
    probe().updateRemainingBallText(12);
    EXPECT_EQ(probe().getTextTotalBalls()->getString(), "x12");
    EXPECT_TRUE(probe().getTextTotalBalls()->isVisible());
    EXPECT_FALSE(probe().getTextRecycledBalls()->isVisible());
}

TEST_F(Shell, TheBackKeyPausesOnlyBetweenTurnsAndNeverLeaves) {
    layBoard(21, {kFarBox}, 5);
    launchAt(engine::Vec2(740, 270));
    backKey();
    EXPECT_FALSE(probe().isDialogShown()) << "nothing during a flight";
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), battleScene);
    // Ends the flight early. The turn must then run out completely, because the next key press is
    // meant to arrive between turns.
    probe().stopBallCallback(nullptr);
    ASSERT_TRUE(runUntilIdle());
    backKey();
    EXPECT_TRUE(probe().isDialogShown()) << "the pause dialog";
    // A second press with the dialog up must not leave the battle either; the 30 frames give a
    // scene change time to show.
    backKey();
    runFrames(30);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), battleScene);
    // A restart from the pause dialog starts a new battle.
    const int battleId = state()->getId();
    // The callback is called directly with the button's code: 1 restarts and reports one click,
    // while 0 below leaves the battle id as it is.
    probe().pausedDialogCallback(nullptr, 1);
    EXPECT_EQ(state()->getId(), battleId + 1);
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_CLICK_RESTART_BTN).size(), 1u);
    probe().pausedDialogCallback(nullptr, 0);
    EXPECT_EQ(state()->getId(), battleId + 1) << "other codes do nothing";
}

TEST_F(Shell, OnlyThePlayInterstitialArmsTheContactCheckpoint) {
    // The other placement goes first, while the flag is still down, to show that the placement id
    // is compared and not just the event.
    interstitialLoaded(AdPlayerManager::ID_INTERSTITIAL_AD_REVIVAL_PAGE);
    EXPECT_FALSE(probe().isInterstitialReady());
    interstitialLoaded(AdPlayerManager::ID_INTERSTITIAL_AD_MAIN_PAGE_PLAY);
    EXPECT_TRUE(probe().isInterstitialReady());
    // The next wall or box contact asks for it once.
    layBoard(21, {kFarBox}, 1);
    launchAt(engine::Vec2(740, 270));
    // The loop stops at the first contact or after 120 frames, so the check after it tells the two
    // endings apart.
    for (int i = 0; i < 120 && probe().isInterstitialReady(); ++i) runFrames(1);
    EXPECT_FALSE(probe().isInterstitialReady());
}

TEST_F(Shell, WithoutAFlashSaleNoBadgeShows) {
    probe().checkFlashSale();
    EXPECT_FALSE(probe().getImageFlashSale()->isVisible());
    EXPECT_FALSE(view->isScheduled("checkFlashSaleCallback"));
}

TEST_F(Shell, ASkinChosenWhileCoveredRebuildsTheBalls) {
    layBoard(21, {kFarBox}, 3);
    launchAt(engine::Vec2(375, 800));
    ASSERT_TRUE(runUntilIdle());
    // Without a used ball in the pool, the check for an empty pool further down would prove
    // nothing.
    ASSERT_FALSE(probe().getBallPool().empty());
    const engine::Vec2 home = probe().getHomeBallPos();
    battleScene->pushView(engine::createAutoreleased<CoverView>());
    // The cover takes effect with this frame; the skin must change while the battle view is not
    // running.
    runFrames(1);
    ASSERT_FALSE(view->isRunning());
    state()->selectBall("3");
    ASSERT_EQ(state()->getCurBallConfig()->getIcon(), "balls/ball_3.png");
    battleScene->popView();
    runFrames(1);
    ASSERT_TRUE(view->isRunning());
    EXPECT_TRUE(probe().getBallPool().empty()) << "balls of the old skin are gone";
    EXPECT_EQ(probe().getLineBalls().front()->getSkinPath(), "balls/ball_3.png");
    EXPECT_FLOAT_EQ(probe().getHomeBallPos().x, home.x);
    // The home position moves up by half of what the ball's height exceeds 40: a ball 50 high
    // would rest 5 higher. Its x stays.
    EXPECT_FLOAT_EQ(probe().getHomeBallPos().y, home.y + (probe().getBallSize().height - 40) / 2);
    launchAt(engine::Vec2(375, 800));
    ASSERT_FALSE(probe().getFlyingBalls().empty());
    EXPECT_EQ(probe().getFlyingBalls().front()->getSkinPath(), "balls/ball_3.png");
}

}  // namespace
}  // namespace battletest
