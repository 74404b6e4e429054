// Aiming: the launch band, the dotted line with its one mirrored continuation, the live
// simulation of the reflection prop, and the laser sight's countdown.

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/Ball.h"
#include "game/battle/BattleTopView.h"
#include "game/battle/ZafBox.h"

namespace battletest {
namespace {

using Code = engine::EventTouch::Code;
const Cell kFarBox{16, 0, ZafBox::TYPE_BOX, 500};

class Aim : public BattleFixture {
  protected:
    std::vector<Ball*> visibleDots() const {
        std::vector<Ball*> dots;
        for (auto& ball : probe().getLineBalls()) {
            if (ball->isVisible()) dots.push_back(ball.get());
        }
        return dots;
    }
    // The laser sight runs for exactly this long from now (the view hears of it by its event).
    void setLaserSight(int seconds) {
        const int64_t now = engine::Clock::now();
        // addReflectionsTime takes a difference, not a new end, so the time still left is
        // subtracted. With a still clock, going from 3661 to 86399 seconds adds 82738, and going
        // from 86405 down to 3 adds -86402.
        const int64_t left = state()->getReflectionsExpiredTime() - now;
        state()->addReflectionsTime(static_cast<int>(left > 0 ? seconds - left : seconds));
    }
    // The height of a ball's centre when it touches the top: the board stands on the bottom strip,
    // so both heights count, less half a ball.
    float ceiling() const {
        return probe().getBoardSize().height + probe().getBottomSize().height -
               probe().getBallSize().width / 2;
    }
};

// The band is open at both ends: 28 points above the home position and the height 1215 are
// outside, 28.5 above home and 1214.9 are inside.
TEST_F(Aim, OnlyATouchInsideTheBandAims) {
    layBoard(21, {kFarBox});
    const float home = probe().getHomeBallPos().y;
    struct Case {
        float y;
        bool aims;
    } cases[] = {{home + 28, false}, {home + 28.5f, true}, {700, true},
                 {1214.9f, true},    {1215, false},        {home, false}};
    for (const Case& c : cases) {
        touch(Code::Began, engine::Vec2(375, c.y));
        EXPECT_EQ(view->getStatus() == BattleView::STATUS_SHOW_LINE, c.aims) << c.y;
        // Ends the aim so that the next case starts from STATUS_END. After a touch that did not
        // aim, the cancel must change nothing.
        touch(Code::Cancelled, engine::Vec2(375, c.y));
        EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    }
}

TEST_F(Aim, ADragOutOfTheBandEndsTheAimAndLaunchesNothing) {
    layBoard(21, {kFarBox});
    touch(Code::Began, engine::Vec2(300, 100));
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    touch(Code::Moved, engine::Vec2(300, 600));
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_SHOW_LINE) << "a drag into the band starts aiming";
    EXPECT_TRUE(probe().getAimMarker()->isVisible());
    // 1250 lies above the band's upper end at 1215. The move itself drops the aim, so the release
    // that follows finds nothing to launch.
    touch(Code::Moved, engine::Vec2(300, 1250));
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_FALSE(probe().getAimMarker()->isVisible());
    touch(Code::Ended, engine::Vec2(300, 1250));
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_TRUE(probe().getFlyingBalls().empty());

    // A release in the band launches at 550 points a second toward the touch.
    touch(Code::Began, engine::Vec2(375, 600));
    // The touch is straight above the start at x 375, so the direction is (0, 1) and the whole
    // speed goes into y.
    touch(Code::Ended, engine::Vec2(375, 600));
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_START);
    EXPECT_FLOAT_EQ(probe().getLaunchVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(probe().getLaunchVelocity().y, 550.0f);
}

// Dots stand 58 points apart, the first one 58 from the aim start. The dot that would pass the
// wall or ceiling is put on it instead: toward the ceiling dots 0 to 13 reach 812 points and dot
// 14 lies on it, toward the right wall dots 0 to 6 reach 406 and dot 7 lies on it.
TEST_F(Aim, TheLineStopsAtTheFirstWallOrContinuesOnceMirrored) {
    struct Case {
        const char* what;
        engine::Vec2 touchAt;
        // 14 against row 21 is seven rows back, one past the six for which the mirrored part
        // shows, so these cases end at the crossing unless the laser sight is on.
        int reflectionFrom;  // 0: this row (the reflection shows)
        bool laserSight;
        int crossing;  // index of the dot on the wall or ceiling
        bool mirrored;
    } cases[] = {
        {"ceiling, first turns of the battle", {375, 800}, 0, false, 14, true},
        {"ceiling, seven rows after the start", {375, 800}, 14, false, 14, false},
        {"right wall", {740, 500}, 0, false, 7, true},
        {"right wall, seven rows on", {740, 500}, 14, false, 7, false},
        {"ceiling, laser sight", {375, 800}, 14, true, 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layBoard(21, {kFarBox}, 1, 375, c.reflectionFrom);
        // Nothing in this loop takes the sight away again, so its case has to stay last. The
        // assertion below would catch a sight left over from an earlier case.
        if (c.laserSight) setLaserSight(3600);
        ASSERT_EQ(probe().isReflectionsTimeActive(), c.laserSight);
        touch(Code::Began, c.touchAt);
        ASSERT_EQ(view->getStatus(), BattleView::STATUS_SHOW_LINE);
        const auto& dots = probe().getLineBalls();
        const engine::Vec2 start = probe().getAimStart();
        const engine::Vec2 dir = (c.touchAt - start).getNormalized();
        for (int i = 0; i < c.crossing; ++i) {
            const engine::Vec2 want = start + dir * (58.0f * static_cast<float>(i + 1));
            EXPECT_NEAR(dots[i]->getPositionX(), want.x, 0.01f) << i;
            EXPECT_NEAR(dots[i]->getPositionY(), want.y, 0.01f) << i;
        }
        const engine::Vec2 at = dots[c.crossing]->getPosition();
        const float r = probe().getBallSize().width / 2;
        const bool sideWall = c.touchAt.x != 375;
        if (sideWall) {
            EXPECT_FLOAT_EQ(at.x, probe().getBoardSize().width - r);
        } else {
            EXPECT_FLOAT_EQ(at.y, ceiling());
        }
        EXPECT_EQ(dots[c.crossing]->getOpacity(), 255);
        if (!c.mirrored) {
            EXPECT_EQ(visibleDots().size(), static_cast<size_t>(c.crossing + 1));
        } else {
            EXPECT_EQ(visibleDots().size(), 25u) << "every remaining dot is used";
            // The mirrored dots are measured from the crossing dot, not from the aim start. After
            // crossing 14 there are 25 - 15 = 10 of them, after crossing 7 there are 17.
            const int m = c.crossing + 1;
            const int n = 25 - m;
            // Mirrored: x turns back off a side wall, y turns back off the ceiling.
            const engine::Vec2 back = sideWall ? engine::Vec2(-dir.x, dir.y) : engine::Vec2(dir.x, -dir.y);
            for (int j = 0; j < n; ++j) {
                const engine::Vec2 want = at + back * (58.0f * static_cast<float>(j + 1));
                EXPECT_NEAR(dots[m + j]->getPositionX(), want.x, 0.05f) << m + j;
                EXPECT_NEAR(dots[m + j]->getPositionY(), want.y, 0.05f) << m + j;
                // The fade is linear and stops short of zero: with n = 10 the first mirrored dot
                // has 11 * 255 / 11 = 255, the last 2 * 255 / 11 = 46 in whole numbers.
                EXPECT_EQ(dots[m + j]->getOpacity(), (n + 1 - j) * 255 / (n + 1)) << m + j;
            }
        }
        touch(Code::Cancelled, c.touchAt);
        EXPECT_TRUE(visibleDots().empty());
    }
}

TEST_F(Aim, TheReflectionPropSimulatesTheShotWithoutDamage) {
    // The box in column 3 stands in the way of a shot straight up from x 375, so the simulated
    // balls have to meet it.
    layBoard(21, {{18, 3, ZafBox::TYPE_BOX, 5}, kFarBox}, 1);
    state()->updatePropsReflection(1);
    probe().reflectionLayoutCallback(nullptr);
    ASSERT_TRUE(probe().isReflectionPropArmed());
    EXPECT_EQ(state()->getPropsReflection(), 0) << "spent at once";
    probe().reflectionLayoutCallback(nullptr);
    EXPECT_EQ(state()->getPropsReflection(), 0) << "a second tap while armed spends nothing";
    // With none left the tap offers the lottery wheel instead; close it to aim.
    ASSERT_TRUE(view->isShowingDialog());
    view->hideDialog(view->getTopDialog());
    ASSERT_FALSE(view->isShowingDialog());

    touch(Code::Began, engine::Vec2(375, 800));
    ASSERT_TRUE(probe().isLineSimulation());
    EXPECT_EQ(probe().getSpeedLevel(), 6) << "six steps a frame while simulating";
    bool marked = false;
    for (int i = 0; i < 20; ++i) {
        runFrames(1);
        marked = marked || probe().getFirstHitMarker()->isVisible();
    }
    EXPECT_TRUE(marked) << "the first contact is marked";
    EXPECT_NEAR(probe().getFirstHitMarker()->getPositionX(), 375, 0.01f);
    EXPECT_EQ(cellAt(18, 3)->getScore(), 5) << "simulated balls do no damage";
    EXPECT_GE(visibleDots().size(), 5u);
    EXPECT_FALSE(visibleDots().empty());

    // A cancelled aim keeps the prop; the next aim simulates again.
    touch(Code::Cancelled, engine::Vec2(375, 800));
    EXPECT_TRUE(probe().isReflectionPropArmed());
    touch(Code::Began, engine::Vec2(375, 800));
    // Lets the simulation get going, so that the release has raised speed and visible dots to
    // clear away before the real launch.
    runFrames(3);
    touch(Code::Ended, engine::Vec2(375, 800));
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_START);
    EXPECT_FALSE(probe().isReflectionPropArmed()) << "the launch disarms it";
    EXPECT_EQ(probe().getSpeedLevel(), 1);
    EXPECT_NEAR(probe().getLaunchVelocity().y, 550.0f, 0.01f);
    EXPECT_TRUE(visibleDots().empty());
}

TEST_F(Aim, ARewardOverlayStopsAiming) {
    layBoard(21, {kFarBox});
    probe().getTopView()->showLotteryAnim();
    ASSERT_TRUE(probe().getTopView()->isAnimLayoutShowed());
    // touchBegan is called directly because the fixture's touch() drops the view's answer, so the
    // finger has to be placed by hand.
    finger = engine::Touch(0, engine::Vec2(375, 700));
    EXPECT_TRUE(probe().touchBegan(&finger, nullptr)) << "the view always claims the touch";
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
}

// 3661 seconds are 1 hour, 1 minute and 1 second. Past a full day the text changes to days and
// counts the day just begun, so 86405 gives 2. No frame runs before these checks: the view must
// refresh the text as the time is added.
TEST_F(Aim, TheLaserSightCountsDown) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{3661, "01:01:01"}, {86399, "23:59:59"}, {86400 + 5, "2 days"}};
    for (const Case& c : cases) {
        setLaserSight(c.seconds);
        ASSERT_TRUE(probe().getPanelReflections()->isVisible()) << c.text;
        EXPECT_EQ(probe().getTextReflections()->getString(), c.text);
    }
    // Every second the text follows the clock; at the end the panel goes.
    setLaserSight(3);
    // The clock decides how much time is left, the frames bring the view to its next refresh, so
    // the test has to move both. 61 frames are just over one second at 60 a second.
    engine::Clock::advance(1.0);
    runFrames(61);
    EXPECT_EQ(probe().getTextReflections()->getString(), "00:00:02");
    engine::Clock::advance(3.0);
    runFrames(61);
    EXPECT_FALSE(probe().getPanelReflections()->isVisible());
    EXPECT_FALSE(probe().isReflectionsTimeActive());
}

}  // namespace
}  // namespace battletest
