// Aiming: when a touch may aim, the launch velocity, the dotted aim line with its one mirrored
// continuation, the live simulation of the shot when the reflection prop is armed, and the
// laser sight's countdown.

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/Ball.h"
#include "game/battle/BattleTopView.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewParts.h"
#include "game/services/LanguageManager.h"

using battleview::state;

namespace {

constexpr float LINE_BALL_SCALE = 0.6f;
// When the line meets a wall after more than LATE_CROSSING dots, the mirrored part fades over this
// many dots instead of over all that remain.
constexpr int MIRRORED_DOTS_LATE = 5;
constexpr int LATE_CROSSING = 19;
constexpr uint8_t MIN_SIMULATED_OPACITY = 52;
constexpr int64_t DAY_SECONDS = 86400;

}  // namespace

// Only heights are compared, both bounds exclusive; the x of the touch plays no part.
bool BattleView::checkAngle(const engine::Vec2& p) const {
    return p.y > homeBallPos.y + AIM_MIN_ABOVE_HOME && p.y < AIM_MAX_Y;
}

bool BattleView::touchBegan(engine::Touch* touch, engine::Event*) {
    const bool overlay = topView && topView->isAnimLayoutShowed();
    if (status == STATUS_END && !dialogShown && !overlay) {
        const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
        if (checkAngle(p)) showLine(p);
    }
    // True even when no line was shown: touchMoved() also accepts STATUS_END, so the same touch
    // can start the line later by moving into the aiming range.
    return true;
}

void BattleView::touchMoved(engine::Touch* touch, engine::Event*) {
    if ((status != STATUS_SHOW_LINE && status != STATUS_END) || dialogShown) return;
    const bool overlay = topView && topView->isAnimLayoutShowed();
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (checkAngle(p) && !overlay)
        showLine(p);
    else
        hideLine();
}

void BattleView::touchEnded(engine::Touch* touch, engine::Event*) {
    if (status != STATUS_SHOW_LINE || dialogShown) return;
    const bool overlay = topView && topView->isAnimLayoutShowed();
    // The last position before the release decides, and launchVelocity is still the one from the
    // latest showLine().
    if (checkAngle(convertToNodeSpace(touch->getPreviousLocation())) && !overlay) startEmitBalls();
    hideLine();
}

void BattleView::touchCancelled(engine::Touch*, engine::Event*) {
    // Ends the aim without a shot, and unlike touchEnded() does so even while a dialog is shown.
    if (status != STATUS_SHOW_LINE) return;
    status = STATUS_END;
    hideLine();
}

void BattleView::showLine(const engine::Vec2& touchPoint) {
    status = STATUS_SHOW_LINE;
    aimStart.x = state()->getStartPosX();
    // calculatePos() gives a point on the line from the start through the touch; subtracting the
    // start turns it into a velocity vector.
    launchVelocity = BattleStatusManager::calculatePos(touchPoint, aimStart, LAUNCH_SPEED) - aimStart;
    banyuanxian->setVisible(true);
    banyuanxian->setPositionX(aimStart.x);
    // With the prop armed no fixed dots are placed. The balls of updateLineBall() draw the path
    // instead, and speedLevel sets how many physics steps each update runs.
    if (reflectionPropArmed) {
        speedLevel = SIMULATION_SPEED_LEVEL;
        lineSimulation = true;
        return;
    }
    firstHitMarker->setVisible(false);
    secondHitMarker->setVisible(false);
    lineSimulation = false;
    placeLineDots(touchPoint);
}

// The line runs up to the first wall or the ceiling; with the reflection shown it goes on
// once from there, mirrored and fading, until every dot is used.
void BattleView::placeLineDots(const engine::Vec2& touchPoint) {
    const float r = ballSize.width / 2;
    auto show = [this](int index, const engine::Vec2& at, uint8_t opacity) {
        Ball* dot = lineBalls[static_cast<size_t>(index)].get();
        dot->setPosition(at);
        dot->setVisible(true);
        dot->setOpacity(opacity);
    };
    auto hideFrom = [this](int index) {
        for (int k = index; k < LINE_BALLS; ++k) lineBalls[static_cast<size_t>(k)]->setVisible(false);
    };
    for (int i = 0; i < LINE_BALLS; ++i) {
        // Dot i lies i + 1 spacings from the start, so the first dot does not sit on the start
        // itself.
        const engine::Vec2 p = BattleStatusManager::calculatePos(
            touchPoint, aimStart, LINE_DOT_SPACING * static_cast<float>(i + 1));
        engine::Vec2 crossing;
        engine::Vec2 mirror;
        bool sideWall = false;
        // The first dot that would pass a wall or the ceiling is pulled back onto the crossing
        // point, and the straight part ends there.
        if (!checkIntersection(p, aimStart, crossing, mirror, r, sideWall)) {
            show(i, p, 255);
            continue;
        }
        show(i, crossing, 255);
        if (!state()->isShowReflectionLine() && !reflectionsTimeActive) {
            hideFrom(i + 1);
            return;
        }
        // m counts the dots used so far, the crossing one included, and n sets the length of the
        // fade. A crossing at i = 19 gives m = 20 and n = 5, so the mirrored dots get opacities
        // 255, 212, 170, 127 and 85. The loop also stops at LINE_BALLS, whatever n says.
        const int m = i + 1;
        const int n = m <= LATE_CROSSING ? LINE_BALLS - m : MIRRORED_DOTS_LATE;
        int next = m;
        for (int j = 0; j < n && m + j < LINE_BALLS; ++j) {
            const engine::Vec2 at = BattleStatusManager::calculatePos(
                mirror, crossing, LINE_DOT_SPACING * static_cast<float>(j + 1), sideWall);
            show(m + j, at, static_cast<uint8_t>((n + 1 - j) * 255 / (n + 1)));
            next = m + j + 1;
        }
        // A short mirrored part leaves dots over that may still be visible from the previous touch
        // position. next starts at m, so this also holds when no mirrored dot was placed.
        hideFrom(next);
        return;
    }
}

bool BattleView::checkIntersection(const engine::Vec2& p, const engine::Vec2& s, engine::Vec2& crossing,
                                   engine::Vec2& mirror, float r, bool& sideWall) const {
    // The bounds are moved in by the radius r, so a crossing is where the ball's centre is when
    // its rim touches. The side walls are tested before the ceiling, so a point beyond both counts
    // as a side wall hit.
    const float ceiling = boardSize.height + bottomSize.height - r;
    float wallX = 0;
    if (p.x <= r) {
        wallX = r;
    } else if (p.x >= boardSize.width - r) {
        wallX = boardSize.width - r;
    } else if (p.y >= ceiling) {
        sideWall = false;
        const float x = p.y != s.y ? s.x + (ceiling - s.y) * (p.x - s.x) / (p.y - s.y) : p.x;
        crossing = engine::Vec2(x, ceiling);
        mirror = engine::Vec2(2 * crossing.x - p.x, p.y);
        return true;
    } else {
        return false;
    }
    sideWall = true;
    // A start at x = r aimed straight up has p.x equal to s.x; the fallback to p.y avoids a
    // division by zero. The ceiling branch guards equal heights in the same way.
    const float y = p.x != s.x ? s.y + (wallX - s.x) * (p.y - s.y) / (p.x - s.x) : p.y;
    crossing = engine::Vec2(wallX, y);
    // The mirror point lies on the line of the reflected path, extended behind the wall. With r =
    // 20, s = (100, 100) and p = (10, 190), the crossing is (20, 180) and the mirror (10, 170).
    mirror = engine::Vec2(p.x, 2 * crossing.y - p.y);
    // Near a corner the line can reach the wall's x above the ceiling, so the crossing dot is
    // lowered to it.
    if (crossing.y > ceiling) crossing.y = ceiling;
    return true;
}

void BattleView::hideLine() {
    // Any other status is kept, so a status set by startEmitBalls() just before this call in
    // touchEnded() survives.
    if (status == STATUS_SHOW_LINE) status = STATUS_END;
    banyuanxian->setVisible(false);
    for (auto& ball : lineBalls) {
        ball->setVisible(false);
        // Also switches off bodies that updateLineBall() launched, so no aiming ball flies on
        // after the line is gone.
        ball->reset();
    }
    lineBallIndex = 0;
    firstHitMarker->setVisible(false);
    secondHitMarker->setVisible(false);
}

// Old dots and markers leave the panel first, so a repeated call replaces them. The new ones take
// the skin chosen at the time of the call.
void BattleView::initLineBall() {
    for (auto& ball : lineBalls) ball->removeFromParent();
    lineBalls.clear();
    if (firstHitMarker) firstHitMarker->removeFromParent();
    if (secondHitMarker) secondHitMarker->removeFromParent();
    for (int i = 0; i < LINE_BALLS; ++i) {
        Ball* ball = Ball::create();
        ball->setBallSpriteScale(LINE_BALL_SCALE);
        ball->setVisible(false);
        panelBall->addChild(ball, Z_LINE_BALLS);
        lineBalls.emplace_back(ball);
    }
    auto marker = [this] {
        Ball* ball = Ball::create();
        ball->setVisible(false);
        panelBall->addChild(ball, Z_LINE_BALLS);
        return ball;
    };
    firstHitMarker = marker();
    secondHitMarker = marker();
}

// Treats lineBalls as a ring: each call launches the ball at lineBallIndex, advances the physics
// and fades the others by age. After LINE_BALLS calls the oldest ball is launched again.
void BattleView::updateLineBall() {
    firstHitMarker->setVisible(false);
    secondHitMarker->setVisible(false);
    const int k = lineBallIndex;
    Ball* launched = lineBalls[static_cast<size_t>(k)].get();
    launched->reset();
    launched->setVisible(true);
    launched->setOpacity(255);
    launched->setPosition(aimStart);
    launched->enablePhysicsBody(launchVelocity);
    for (int i = 0; i < speedLevel && physicsWorld; ++i) physicsWorld->step(STEP_SECONDS);
    for (int age = 1; age < LINE_BALLS; ++age) {
        // Adding LINE_BALLS keeps the index from going negative: with k = 0 and age = 1 it is the
        // last ball.
        Ball* ball = lineBalls[static_cast<size_t>((k - age + LINE_BALLS) % LINE_BALLS)].get();
        // The contact handlers only hide a finished ball; its body is switched off here, after the
        // physics steps.
        if (!ball->isVisible()) {
            ball->reset();
            continue;
        }
        const float opacity = static_cast<float>(LINE_BALLS - age) * 255.0f / LINE_BALLS;
        ball->setOpacity(opacity < MIN_SIMULATED_OPACITY ? MIN_SIMULATED_OPACITY
                                                         : static_cast<uint8_t>(opacity));
    }
    lineBallIndex = (k + 1) % LINE_BALLS;
}

// Expects hit() to have been called already, so the first contact arrives as 1. All simulated
// balls share the two markers, and a ball vanishes at its second contact.
void BattleView::checkLineBallHit(Ball* ball) {
    switch (ball->getHitedCounter()) {
        case 1:
            firstHitMarker->setPosition(ball->getPosition());
            firstHitMarker->setVisible(true);
            break;
        case 2:
            secondHitMarker->setPosition(ball->getPosition());
            secondHitMarker->setVisible(true);
            ball->setVisible(false);
            break;
        default:
            ball->setVisible(false);
            break;
    }
}

void BattleView::refreshReflectionsLayout() {
    const int64_t t = state()->getReflectionsExpiredTime() - engine::Clock::now();
    // At less than one second left the panel is hidden and no further tick is scheduled.
    if (t < 1) {
        reflectionsTimeActive = false;
        panelReflections->setVisible(false);
        return;
    }
    panelReflections->setVisible(true);
    reflectionsTimeActive = true;
    // From a full day upwards, days are rounded up: 86400 seconds show 1 day and 86401 show 2.
    // Below that, 3661 seconds show as 01:01:01.
    if (t > DAY_SECONDS - 1) {
        textReflections->setString(LanguageManager::getInstance()->getText(
            "%d days", static_cast<int>((t + DAY_SECONDS - 1) / DAY_SECONDS)));
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(t / 3600),
                      static_cast<int>((t / 60) % 60), static_cast<int>(t % 60));
        textReflections->setString(text);
    }
    // Drops the pending tick first, so a refresh from the update event does not leave two timers
    // running.
    panelReflections->stopAllActions();
    panelReflections->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0), engine::CallFunc::create([this] { reflectionsTimerCallback(); })}));
}

void BattleView::reflectionsTimerCallback() {
    refreshReflectionsLayout();
}

void BattleView::listenToGuideLineTimeUpdated(engine::EventCustom*) {
    refreshReflectionsLayout();
}
