// The volley on the real physics world: emission timing, steps per frame at each speed, the
// replay of the leader's path with its hits and the hand-over when a recorded box has broken,
// the landing that fixes the next start, the recall, and the freeze while a dialog is open.

#include <climits>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/battle/Ball.h"
#include "game/battle/Step.h"
#include "game/battle/Treasure.h"
#include "game/battle/ZafBox.h"
#include "game/framework/BaseDialog.h"
#include "game/services/EventReportManager.h"

namespace battletest {
namespace {

// A shallow shot that climbs slowly between the side walls: a long flight with no landing.
const engine::Vec2 SHALLOW(740, 270);
// Straight up the middle column.
const engine::Vec2 STRAIGHT_UP(375, 800);
// Keeps the board from being cleared by the box a test breaks.
const Cell kFarBox{16, 0, ZafBox::TYPE_BOX, 500};

class Volley : public BattleFixture {};

TEST_F(Volley, OneBallEveryFivePassesAfterTheFirstSix) {
    layBoard(21, {kFarBox}, 30);
    launchAt(SHALLOW);
    ASSERT_EQ(view->getStatus(), BattleView::STATUS_START);
    EXPECT_EQ(probe().getEmittedBalls(), 1);
    // Below the 62nd frame one frame is one pass.
    struct Case {
        int frame, emitted;
    } cases[] = {{1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {15, 3}, {16, 4}, {60, 12}};
    int frame = 0;
    for (const Case& c : cases) {
        runFrames(c.frame - frame);
        frame = c.frame;
        EXPECT_EQ(probe().getEmittedBalls(), c.emitted) << "frame " << c.frame;
        EXPECT_EQ(probe().getFlyingBalls().size(), static_cast<size_t>(c.emitted));
    }
    EXPECT_TRUE(probe().getBallStart()->isVisible());
}

// A broken save's ball count far below zero: the first ball still flies, and no other follows.
TEST_F(Volley, ABallCountAtTheBottomOfTheIntRangeLaunchesOneBall) {
    layBoard(21, {kFarBox}, INT_MIN);
    launchAt(SHALLOW);
    ASSERT_EQ(view->getStatus(), BattleView::STATUS_START);
    runFrames(30);
    EXPECT_EQ(probe().getEmittedBalls(), 1);
    EXPECT_EQ(probe().getFlyingBalls().size(), 1u);
}

TEST_F(Volley, StepsPerFrameFollowTheSpeedLevel) {
    layBoard(21, {kFarBox}, 1);
    launchAt(SHALLOW);
    Ball* ball = leader();
    ASSERT_NE(ball, nullptr);
    // A volley of one ball hides the waiting ball in the first pass.
    runFrames(1);
    EXPECT_FALSE(probe().getBallStart()->isVisible());
    EXPECT_EQ(ball->getStepCount(), 2u);
    for (int frame = 2; frame <= 61; ++frame) {
        size_t before = ball->getStepCount();
        runFrames(1);
        ASSERT_EQ(ball->getStepCount() - before, 2u) << "frame " << frame;
    }
    EXPECT_EQ(probe().getSpeedLevel(), 1);
    EXPECT_FALSE(probe().getPanelSpeedUp()->isVisible());

    struct Case {
        const char* what;
        bool topSpeed;
        int level;
        size_t steps;
    } cases[] = {{"62nd frame speeds up by itself", false, 2, 4}, {"top speed", true, 3, 6}};
    for (const Case& c : cases) {
        if (c.topSpeed) {
            EXPECT_TRUE(view->maxSpeedUp());
        }
        size_t before = ball->getStepCount();
        runFrames(1);
        EXPECT_EQ(probe().getSpeedLevel(), c.level) << c.what;
        EXPECT_EQ(ball->getStepCount() - before, c.steps) << c.what;
        EXPECT_TRUE(probe().getPanelSpeedUp()->isVisible()) << c.what;
    }
    EXPECT_FALSE(view->maxSpeedUp()) << "already at the top speed";
}

TEST_F(Volley, TopSpeedRunsThreeEmissionChecksAFrame) {
    layBoard(21, {kFarBox}, 30);
    launchAt(SHALLOW);
    ASSERT_TRUE(view->maxSpeedUp());
    runFrames(10);  // 30 passes: the first follower at pass 6, then one every 5
    EXPECT_EQ(probe().getEmittedBalls(), 6);
    EXPECT_EQ(probe().getFlightFrames(), 0) << "frames are counted only at the normal speed";
}

TEST_F(Volley, FollowersReplayTheLeadersHitsAndTakeOverWhenTheBoxHasBroken) {
    struct Case {
        int number, balls, scoreLeft;
        size_t handOvers;
    } cases[] = {
        {5, 3, 2, 0},  // every ball hits the standing box once
        {2, 3, 0, 1},  // the second ball breaks it, the third flies on from the recorded point
        {1, 3, 0, 1},  // the leader breaks it; only the next ball meets the broken box
        // Balls come home and are pooled while later ones are still being emitted: a pooled
        // ball whose path is still being replayed is not reused, so every ball hits.
        {1000, 30, 970, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        layBoard(21, {{18, 3, ZafBox::TYPE_BOX, c.number}, kFarBox}, c.balls);
        ZafBox* box = cellAt(18, 3);
        launchAt(STRAIGHT_UP);
        Ball* first = leader();
        std::set<Ball*> handedOver;
        engine::Vec2 handOverVelocity;
        // Where each ball of the volley stopped following its path.
        std::map<Ball*, float> stoppedAt;
        for (int i = 0; i < 1200 && view->getStatus() == BattleView::STATUS_START; ++i) {
            std::set<Ball*> active;
            for (auto& ball : probe().getFlyingBalls()) {
                if (ball->isActivity()) active.insert(ball.get());
            }
            runFrames(1);
            for (auto& ball : probe().getFlyingBalls()) {
                if (ball.get() != first && ball->isPhysicsBodyEnabled() &&
                    handedOver.insert(ball.get()).second) {
                    handOverVelocity = ball->getEmitVelocity();
                }
                if (active.count(ball.get()) && !ball->isActivity())
                    stoppedAt[ball.get()] = ball->getPositionY();
            }
        }
        // Every ball follows the path down to the floor before it walks home.
        for (const auto& [ball, y] : stoppedAt) {
            EXPECT_LE(y, probe().getBottomSize().height + 2 * probe().getBallSize().height)
                << "a ball stopped mid-air";
        }
        EXPECT_NE(view->getStatus(), BattleView::STATUS_START) << "the turn ended";
        EXPECT_EQ(box->getScore(), c.scoreLeft);
        EXPECT_EQ(handedOver.size(), c.handOvers);
        if (c.handOvers) {
            // The velocity the leader had as it met the box: straight up at launch speed.
            EXPECT_NEAR(handOverVelocity.x, 0.0f, 1e-3f);
            EXPECT_NEAR(handOverVelocity.y, 550.0f, 1e-2f);
        }
        ASSERT_TRUE(runUntilIdle());
        EXPECT_TRUE(probe().getFlyingBalls().empty());
    }
}

TEST_F(Volley, AFollowerBreakingAChestDropsItsGiftWithoutTheLeadersReport) {
    layBoard(21, {{18, 3, ZafBox::TYPE_TREASURE, 2}, kFarBox}, 2);
    state()->setMapHadTreasureStatus(true);
    launchAt(STRAIGHT_UP);
    for (int i = 0; i < 600 && probe().getTreasureGifts().empty(); ++i) runFrames(1);
    ASSERT_EQ(probe().getTreasureGifts().size(), 1u);
    EXPECT_EQ(cellAt(18, 3)->getType(), ZafBox::TYPE_EMPTY);
    EXPECT_TRUE(state()->mapHadTreasure()) << "only the leader's last hit clears the flag";
    EXPECT_TRUE(host.eventsNamed(EventReportManager::EVENT_HIT_FALL_TREASURE_BOX).empty());
    // At the turn end the chest flies to the middle and gives way to the treasure dialog.
    ASSERT_TRUE(runUntilIdle());
    runFrames(30);
    EXPECT_TRUE(probe().getTreasureGifts().empty());
}

TEST_F(Volley, TheLeaderBreakingAChestClearsTheFlagAndReports) {
    layBoard(21, {{18, 3, ZafBox::TYPE_TREASURE, 1}, kFarBox}, 3);
    state()->setMapHadTreasureStatus(true);
    launchAt(STRAIGHT_UP);
    for (int i = 0; i < 600 && probe().getTreasureGifts().empty(); ++i) runFrames(1);
    ASSERT_EQ(probe().getTreasureGifts().size(), 1u);
    EXPECT_FALSE(state()->mapHadTreasure());
    auto reports = host.eventsNamed(EventReportManager::EVENT_HIT_FALL_TREASURE_BOX);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params["currentLevel"], "21");
    EXPECT_EQ(reports[0].params["isDeath"], "0");
    // The chest falls at 2160 points a second and rests on the ball line.
    runFrames(15);
    ASSERT_EQ(probe().getTreasureGifts().size(), 1u);
    Treasure* chest = probe().getTreasureGifts()[0].get();
    EXPECT_FLOAT_EQ(chest->getPositionY(), probe().getHomeBallPos().y - probe().getBallSize().height / 2 +
                                               chest->getContentSize().height / 2);
}

TEST_F(Volley, TheFirstLandingFixesTheNextStartAWholeBallFromTheSides) {
    struct Case {
        float x, start;
    } cases[] = {{745, 710}, {10, 40}, {300, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        layBoard(21, {kFarBox}, 2);
        launchAt(STRAIGHT_UP);
        runFrames(7);
        ASSERT_EQ(probe().getFlyingBalls().size(), 2u);
        Ball* ball = leader();
        ASSERT_TRUE(probe().isFirstLanding());
        // Low enough that its next contact, with the floor or a side wall, is a landing.
        ball->setPosition(c.x, 255);
        ball->getBody()->setVelocity(engine::Vec2(0, -BattleView::LAUNCH_SPEED));
        for (int i = 0; i < 10 && probe().isFirstLanding(); ++i) runFrames(1);
        ASSERT_FALSE(probe().isFirstLanding());
        EXPECT_FLOAT_EQ(state()->getStartPosX(), c.start);
        EXPECT_TRUE(probe().getBallEnd()->isVisible());
        EXPECT_FLOAT_EQ(probe().getBallEnd()->getPositionX(), c.start);
        EXPECT_FALSE(ball->isActivity());
        EXPECT_FALSE(ball->isPhysicsBodyEnabled());
        EXPECT_FLOAT_EQ(ball->getPositionY(), probe().getHomeBallPos().y);

        // A later landing only stops its ball.
        Ball* second = probe().getFlyingBalls().back().get();
        second->setPosition(600, 255);
        probe().addBallBody(second, engine::Vec2(0, -BattleView::LAUNCH_SPEED));
        runFrames(3);
        EXPECT_FALSE(second->isActivity());
        EXPECT_FLOAT_EQ(state()->getStartPosX(), c.start);
        ASSERT_TRUE(runUntilIdle());
        // The returning balls walk to the new start and the next turn starts there.
        EXPECT_FLOAT_EQ(probe().getBallStart()->getPositionX(), c.start);
    }
}

TEST_F(Volley, TheRecallBringsEveryBallHomeToTheHomePoint) {
    layBoard(21, {kFarBox}, 10, 200);
    launchAt(SHALLOW);
    runFrames(20);
    ASSERT_TRUE(probe().getButtonStopBall()->isEnabled());
    probe().stopBallCallback(nullptr);
    EXPECT_FALSE(probe().getButtonStopBall()->isEnabled());
    EXPECT_EQ(probe().getEmittedBalls(), probe().getTotalBalls());
    for (auto& ball : probe().getFlyingBalls()) {
        EXPECT_FALSE(ball->isActivity());
        EXPECT_FALSE(ball->isPhysicsBodyEnabled());
    }
    EXPECT_FLOAT_EQ(state()->getStartPosX(), probe().getHomeBallPos().x);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(state()->getRowIndex(), 22);
    EXPECT_FLOAT_EQ(probe().getBallStart()->getPositionX(), probe().getHomeBallPos().x);
}

// A dialog that needs nothing but a layout that exists.
class StillDialog : public BaseDialog {
  public:
    std::string getViewName() const override { return "StillDialog"; }
    std::string getCsbRes() const override { return "battle/paused_dialog.csb"; }
    void initDialog(engine::Node*) override {}
};

TEST_F(Volley, AnOpenDialogFreezesTheFlightAndTheChestTimer) {
    layBoard(21, {kFarBox}, 30);
    launchAt(SHALLOW);
    runFrames(10);
    auto* dialog = engine::createAutoreleased<StillDialog>();
    ASSERT_NE(dialog, nullptr);
    view->showDialog(dialog);
    ASSERT_TRUE(probe().isDialogShown());
    const engine::Vec2 at = leader()->getPosition();
    const int emitted = probe().getEmittedBalls();
    const float timer = state()->getSpawnTreasureTimer();
    runFrames(30);
    EXPECT_EQ(leader()->getPosition(), at);
    EXPECT_EQ(probe().getEmittedBalls(), emitted);
    EXPECT_FLOAT_EQ(state()->getSpawnTreasureTimer(), timer);
    view->hideDialog(dialog);
    EXPECT_FALSE(probe().isDialogShown());
    runFrames(1);
    EXPECT_NE(leader()->getPosition(), at);
    EXPECT_GT(state()->getSpawnTreasureTimer(), timer);
}

}  // namespace
}  // namespace battletest
