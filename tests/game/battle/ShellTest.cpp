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

const Cell kFarBox{16, 0, ZafBox::TYPE_BOX, 500};

// A full-screen view to cover the battle with.
class CoverView : public BaseLayout {
  public:
    std::string getViewName() const override { return "CoverView"; }
};

class Shell : public BattleFixture {
  protected:
    // A full stroke, press then release, so the key works whichever of the two the view listens
    // to.
    void backKey() {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, true);
        dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, false);
    }
    void interstitialLoaded(const std::string& placement) {
        // The event takes its data through a non-const pointer, so the constant name is copied
        // into a string that can give one. The copy lives until the dispatch returns.
        std::string copy = placement;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            AdPlayerManager::EVENT_INTERSTITIAL_AD_LOAD, copy.data());
    }
};

TEST_F(Shell, CountTextsStandLeftOfTheBallNearTheRightEdge) {
    // The side changes between 680 and 681. Anchor x 1 puts the text's right end at the ball, so
    // it runs to the left; anchor x 0 puts its left end there.
    struct Case {
        float x;
        float anchorX;
    } cases[] = {{681, 1.0f}, {680, 0.0f}, {40, 0.0f}, {710, 1.0f}};
    for (const Case& c : cases) {
        view->setStartBallPositionX(c.x);
        view->setEndBallPositionX(c.x);
        EXPECT_EQ(view->getTextTotalBalls()->getAnchorPoint(), engine::Vec2(c.anchorX, 0.5f)) << c.x;
        EXPECT_EQ(view->getTextRecycledBalls()->getAnchorPoint(), engine::Vec2(c.anchorX, 0.5f)) << c.x;
        EXPECT_FLOAT_EQ(view->getBallStart()->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(view->getTextTotalBalls()->getPositionX(), c.x);
    }
    // The number gets an x in front, and the total's text shows while the recycled one is hidden.
    view->updateRemainingBallText(12);
    EXPECT_EQ(view->getTextTotalBalls()->getString(), "x12");
    EXPECT_TRUE(view->getTextTotalBalls()->isVisible());
    EXPECT_FALSE(view->getTextRecycledBalls()->isVisible());
}

TEST_F(Shell, TheBackKeyPausesOnlyBetweenTurnsAndNeverLeaves) {
    layBoard(21, {kFarBox}, 5);
    launchAt(engine::Vec2(740, 270));
    backKey();
    EXPECT_FALSE(view->isDialogShown()) << "nothing during a flight";
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), battleScene);
    // The flight is stopped and the turn ended first, since the key opens the pause dialog only in
    // an idle battle.
    view->stopBallCallback(nullptr);
    ASSERT_TRUE(runUntilIdle());
    backKey();
    EXPECT_TRUE(view->isDialogShown()) << "the pause dialog";
    backKey();
    runFrames(30);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), battleScene);
    // A restart from the pause dialog starts a new battle.
    const int battleId = state()->getId();
    // Code 1 is the restart, and it raises the battle id by exactly one.
    view->pausedDialogCallback(nullptr, 1);
    EXPECT_EQ(state()->getId(), battleId + 1);
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_CLICK_RESTART_BTN).size(), 1u);
    view->pausedDialogCallback(nullptr, 0);
    EXPECT_EQ(state()->getId(), battleId + 1) << "other codes do nothing";
}

TEST_F(Shell, OnlyThePlayInterstitialArmsTheContactCheckpoint) {
    // The other placement goes first, while the flag is still off; once the play one has set it, a
    // wrong arming could not be seen.
    interstitialLoaded(AdPlayerManager::ID_INTERSTITIAL_AD_REVIVAL_PAGE);
    EXPECT_FALSE(view->isInterstitialReady());
    interstitialLoaded(AdPlayerManager::ID_INTERSTITIAL_AD_MAIN_PAGE_PLAY);
    EXPECT_TRUE(view->isInterstitialReady());
    // The next wall or box contact asks for it once.
    layBoard(21, {kFarBox}, 1);
    launchAt(engine::Vec2(740, 270));
    // The shot at the right wall has 120 frames to make contact. The flag must drop within them,
    // and the loop ends as soon as it does.
    for (int i = 0; i < 120 && view->isInterstitialReady(); ++i) runFrames(1);
    EXPECT_FALSE(view->isInterstitialReady());
}

TEST_F(Shell, WithoutAFlashSaleNoBadgeShows) {
    view->checkFlashSale();
    EXPECT_FALSE(view->getImageFlashSale()->isVisible());
    EXPECT_FALSE(view->isScheduled("checkFlashSaleCallback"));
}

TEST_F(Shell, ASkinChosenWhileCoveredRebuildsTheBalls) {
    layBoard(21, {kFarBox}, 3);
    // One finished turn puts balls of the old skin into the pool. Without them the later check for
    // an empty pool would prove nothing.
    launchAt(engine::Vec2(375, 800));
    ASSERT_TRUE(runUntilIdle());
    ASSERT_FALSE(view->getBallPool().empty());
    const engine::Vec2 home = view->getHomeBallPos();
    battleScene->pushView(engine::createAutoreleased<CoverView>());
    runFrames(1);
    ASSERT_FALSE(view->isRunning());
    state()->selectBall("3");
    ASSERT_EQ(state()->getCurBallConfig()->getIcon(), "balls/ball_3.png");
    battleScene->popView();
    runFrames(1);
    ASSERT_TRUE(view->isRunning());
    EXPECT_TRUE(view->getBallPool().empty()) << "balls of the old skin are gone";
    EXPECT_EQ(view->getLineBalls().front()->getSkinPath(), "balls/ball_3.png");
    EXPECT_FLOAT_EQ(view->getHomeBallPos().x, home.x);
    // The ball's centre moves up by half of its height beyond 40, which keeps its lower edge at
    // home.y - 20. A ball 50 high would stand 5 higher.
    EXPECT_FLOAT_EQ(view->getHomeBallPos().y, home.y + (view->getBallSize().height - 40) / 2);
    launchAt(engine::Vec2(375, 800));
    ASSERT_FALSE(view->getFlyingBalls().empty());
    EXPECT_EQ(view->getFlyingBalls().front()->getSkinPath(), "balls/ball_3.png");
}

}  // namespace
}  // namespace battletest
