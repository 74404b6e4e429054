// The frame loop and the volley. The world is stepped here by hand, 0.02 s at a time, two steps
// per pass and one to three passes per frame, so a volley replays the same on any device. Only
// the first ball is moved by the world; it records its path, and each later ball replays the
// path of the ball launched before it, one step per physics step.

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/Ball.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewParts.h"
#include "game/battle/Step.h"
#include "game/battle/ZafBox.h"
#include "game/services/AudioManager.h"
#include "game/state/StateUtil.h"

using battleview::state;

namespace {

constexpr const char* HIT_PARTICLE = "battle/res/xueqiu_baoza_01.plist";
// The flight speeds up by itself from the 62nd frame on.
constexpr int AUTO_SPEED_UP_AFTER_FRAMES = 60;
// A step is shorter than a frame: at two steps per pass, a walking ball covers 40 units a frame on
// one pass and 120 on three.
constexpr float WALK_HOME_PER_STEP = 20.0f;
constexpr float NEW_BALL_FALL_PER_STEP = 12.0f;
constexpr float NEW_BALL_SLIDE_PER_FRAME = 30.0f;
constexpr int NEW_BALL_WAIT_FRAMES = 15;

// Exact equality on x works because updateRecycledBallPos limits its sideways move to the distance
// left, so a ball ends on startX instead of swinging around it.
bool isHome(const engine::Node* ball, float startX, float homeY) {
    return ball->getPositionX() == startX && ball->getPositionY() <= homeY;
}

}  // namespace

void BattleView::update(float dt) {
    // The lookup repeats each frame until the scene yields a world. Automatic stepping goes off at
    // once; otherwise the world would also advance by itself, outside flightPass.
    if (!physicsWorld) {
        if (engine::Scene* scene = getScene()) physicsWorld = scene->getPhysicsWorld();
        if (physicsWorld) physicsWorld->setAutoStep(false);
    }
    checkRunningSnowAnim();
    forEachCell([](ZafBox* box) { box->update(); });
    // A dialog freezes the volley, the treasure timer and the aim line, while the halos and hit
    // particles above still run to their end.
    if (dialogShown) return;
    if (!state()->mapHadTreasure()) state()->addSpawnTreasureTimerDelTime(dt);

    switch (status) {
        case STATUS_START:
            if (speedLevel <= 1 && flightFrames++ > AUTO_SPEED_UP_AFTER_FRAMES) autoSpeedUp();
            for (int pass = 0; pass < speedLevel; ++pass) {
                if (!flightPass()) break;
            }
            AudioManager::getInstance()->update();
            break;
        case STATUS_ROLLBACK_2:
            rollbackBall();
            break;
        case STATUS_RECYCL_NEW_BALL:
            recyclNewBall();
            break;
        case STATUS_SHOW_LINE:
            if (lineSimulation) updateLineBall();
            break;
        default:
            break;
    }
}

bool BattleView::flightPass() {
    if (emittedBalls < totalBalls) {
        // The gap between balls is counted in passes, not frames, so it is the same at each speed
        // level. The counter restarts at 1 on an emission: PASSES_PER_EMISSION - 1 passes raise it
        // and the next one emits.
        if (emitCounter <= PASSES_PER_EMISSION - 1) {
            ++emitCounter;
        } else {
            // The argument is read before emitBall replaces lastEmittedBall, so the new ball
            // follows the one launched just before it.
            emitBall(lastEmittedBall);
            emitCounter = 1;
        }
    }
    if (emittedBalls >= totalBalls) {
        ballStart->setVisible(false);
        textTotalBalls->setVisible(false);
    }
    for (int i = 0; i < STEPS_PER_PASS; ++i) {
        if (!physicsWorld) return false;
        physicsWorld->step(STEP_SECONDS);
        // A contact may have cleared the board: the volley stands still from here.
        if (status != STATUS_START) return false;
        if (walkBalls()) {
            endWalkedTurn();
            return false;
        }
        if (status != STATUS_START) return false;
    }
    return true;
}

// Moves the flying balls on by one physics step and returns true once the list is empty and the
// volley still runs. The list is in launch order, so a ball has added its own step before its
// follower reads one in the same walk.
bool BattleView::walkBalls() {
    const float startX = state()->getStartPosX();
    const float homeY = homeBallPos.y;
    std::vector<engine::RefPtr<Ball>> kept;
    kept.reserve(flyingBalls.size());
    // Indexed: a replayed hit may add chests and pickups, but never balls.
    for (size_t i = 0; i < flyingBalls.size(); ++i) {
        Ball* ball = flyingBalls[i].get();
        if (!ball->isActivity()) {
            if (isHome(ball, startX, homeY)) {
                poolBall(ball);
                continue;
            }
            updateRecycledBallPos(ball, WALK_HOME_PER_STEP);
        } else if (ball->isPhysicsBodyEnabled()) {
            Step* step = Step::take();
            step->setX(ball->getPositionX());
            step->setY(ball->getPositionY());
            ball->addStep(step);
        } else if (Ball* parent = ball->getParentBall()) {
            // An empty path leaves nothing to follow, so the ball turns inactive here and starts
            // its walk home on the next step.
            if (Step* step = parent->getFirstStep())
                replayStep(ball, step);
            else
                ball->setIsActivity(false);
        }
        kept.push_back(flyingBalls[i]);
    }
    flyingBalls.swap(kept);

    for (auto& sprite : newBallsFalling) {
        if (sprite->getPositionY() > homeY) {
            sprite->setPositionY(std::max(homeY, sprite->getPositionY() - NEW_BALL_FALL_PER_STEP));
        }
    }
    return status == STATUS_START && flyingBalls.empty();
}

void BattleView::replayStep(Ball* ball, Step* step) {
    ZafBox* box = step->getHitedBox();
    ball->setPosition(step->getX(), step->getY());
    if (box && box->getScore() < 1) {
        // The recorded box broke meanwhile: fly on from here as the new leader.
        step->setHitedBox(nullptr);
        // With a body the ball takes the recording branch of walkBalls from the next step on, so
        // the balls behind it replay its new path.
        addBallBody(ball, step->getVelocity());
    } else if (box) {
        ball->setContactPoint(step->getContactPointX(), step->getContactPointY());
        if (box->getType() == ZafBox::TYPE_BOX) {
            hitBox(ball, box);
        } else if (box->getType() == ZafBox::TYPE_TREASURE) {
            // At score 1 this hit breaks the chest, so the gift is spawned first, while the cell
            // still holds it.
            if (box->getScore() == 1) spawnTreasureGift(box);
            hitTreasure(ball, box);
        }
    }
    // The same Step object moves on to this ball's path for the next follower. It has a single
    // next link, so it can stand in one path at a time.
    ball->addStep(step);
}

// Collected balls still have to slide home, so with any of them the turn closes later, in
// recyclNewBall, with the same two calls in the same order.
void BattleView::endWalkedTurn() {
    if (!newBallsFalling.empty()) {
        recycleWait = 0;
        updateRecycledBallText(totalBalls);
        status = STATUS_RECYCL_NEW_BALL;
        return;
    }
    state()->checkDeathRowIndex();
    stop();
}

// The path is left in place, since a follower may still be reading it; getBall resets the ball
// when it is reused. The pool takes its reference before walkBalls drops the one in flyingBalls.
void BattleView::poolBall(Ball* ball) {
    ball->setVisible(false);
    ballPool.emplace_back(ball);
}

// A pooled ball may still hold the path that a ball of the volley is replaying, or be the one
// the next emitted ball will follow; reusing it then would wipe that path.
bool BattleView::isBallNeeded(const Ball* ball) const {
    if (ball == lastEmittedBall) return true;
    if (!ball->hasSteps()) return false;
    return std::any_of(flyingBalls.begin(), flyingBalls.end(), [ball](const engine::RefPtr<Ball>& other) {
        return other->isActivity() && other->getParentBall() == ball;
    });
}

void BattleView::startEmitBalls() {
    if (lineSimulation) {
        for (int k = 0; k < LINE_BALLS; ++k) {
            Ball* ring = lineBalls[static_cast<size_t>((lineBallIndex + k) % LINE_BALLS)].get();
            if (ring->isVisible()) {
                launchVelocity = ring->getEmitVelocity();
                break;
            }
        }
    }
    reflectionPropArmed = false;
    AudioManager::getInstance()->playEmitBall();

    // The counters must be set before the first emitBall, which raises emittedBalls and shows the
    // remaining count from totalBalls.
    emittedBalls = 0;
    speedLevel = 1;
    totalBalls = state()->getGainedBalls();
    firstLanding = true;
    status = STATUS_START;

    Ball* first = emitBall(nullptr);
    addBallBody(first, launchVelocity);

    hideWarning();
    buttonStopBall->setEnabled(true);
    checkMaxSpeedBtnStatus();
    updateReflectionLayout();
    updateHammerLayout();
    updateRollbackLayout();
}

Ball* BattleView::emitBall(Ball* parent) {
    ++emittedBalls;
    // getBall runs while lastEmittedBall still names the previous ball, so isBallNeeded keeps the
    // parent from being handed out as its own follower.
    Ball* ball = getBall();
    ball->setPosition(aimStart);
    ball->setIsActivity(true);
    ball->setParentBall(parent);
    flyingBalls.emplace_back(ball);
    lastEmittedBall = ball;
    updateRemainingBallText(stateutil::clampToInt(int64_t{totalBalls} - emittedBalls));
    return ball;
}

Ball* BattleView::getBall() {
    Ball* ball = nullptr;
    for (auto it = ballPool.begin(); it != ballPool.end(); ++it) {
        // The first pooled ball that no follower needs is taken. If each one is still needed, a
        // new ball is made, so the pool grows with the volley.
        if (isBallNeeded(it->get())) continue;
        ball = it->get();
        ballPool.erase(it);  // still held by the ball layer
        ball->setVisible(true);
        break;
    }
    if (!ball) {
        ball = Ball::create();
        panelBall->addChild(ball);
    }
    ball->reset();
    return ball;
}

Ball* BattleView::getNewBallFromCache() {
    Ball* ball = nullptr;
    if (!newBallCache.empty()) {
        ball = newBallCache.back().get();
        newBallCache.pop_back();
        ball->setVisible(true);
    } else {
        ball = Ball::create();
        panelBall->addChild(ball);
    }
    ball->reset();
    return ball;
}

void BattleView::initNewBall() {
    for (auto& ball : newBallCache) ball->removeFromParent();
    newBallCache.clear();
    for (int i = 0; i < NEW_BALL_CACHE_SIZE; ++i) {
        Ball* ball = Ball::create();
        ball->setVisible(false);
        panelBall->addChild(ball);
        newBallCache.emplace_back(ball);
    }
}

void BattleView::addBallBody(Ball* ball, const engine::Vec2& velocity) {
    ball->enablePhysicsBody(velocity);
}

void BattleView::updateRecycledBallPos(engine::Node* ball, float distance) {
    const engine::Vec2 home(state()->getStartPosX(), homeBallPos.y);
    const engine::Vec2 from = ball->getPosition();
    engine::Vec2 to = BattleStatusManager::calculatePos(home, from, distance, false);
    // Once the computed point reaches the home line, the height is pinned and only x moves. With
    // home x 300, distance 20 and a ball at 345, x goes 325, 305, 300: the clamp cuts the last
    // move to 5.
    if (to.y <= homeBallPos.y) {
        to.y = homeBallPos.y;
        to.x = from.x + std::clamp(home.x - from.x, -distance, distance);
    }
    ball->setPosition(to);
}

void BattleView::recyclNewBall() {
    // Runs once per frame. endWalkedTurn sets the count to 0, so frames 1 to 15 only wait and the
    // 16th starts the slide.
    if (++recycleWait <= NEW_BALL_WAIT_FRAMES) return;
    const float startX = state()->getStartPosX();
    std::vector<engine::RefPtr<Ball>> kept;
    for (auto& sprite : newBallsFalling) {
        if (isHome(sprite.get(), startX, homeBallPos.y)) {
            sprite->setVisible(false);
            newBallCache.push_back(sprite);
            continue;
        }
        updateRecycledBallPos(sprite.get(), NEW_BALL_SLIDE_PER_FRAME);
        kept.push_back(sprite);
    }
    newBallsFalling.swap(kept);
    if (!newBallsFalling.empty()) return;
    state()->checkDeathRowIndex();
    stop();
}

void BattleView::hideAllNewBalls() {
    for (auto& sprite : newBallsFalling) {
        sprite->setVisible(false);
        newBallCache.push_back(sprite);
    }
    newBallsFalling.clear();
}

void BattleView::stopBallCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    stopAllBall();
}

// The flight's controls go; the next turn starts from the home point; nothing more is emitted.
void BattleView::endFlightAtHome() {
    panelSpeedUp->setVisible(false);
    checkMaxSpeedBtnStatus();
    updateReflectionLayout();
    updateHammerLayout();
    updateRollbackLayout();
    buttonStopBall->setEnabled(false);
    state()->setStartPosX(homeBallPos.x);
    setStartBallPositionX(homeBallPos.x);
    setEndBallPositionX(homeBallPos.x);
    // flightPass emits only while emittedBalls is below totalBalls, so this ends the emission
    // without touching the status.
    emittedBalls = totalBalls;
}

// The status stays as it is, so walkBalls takes the balls, now inactive and without bodies, home
// step by step, and the turn ends as after a normal landing.
void BattleView::stopAllBall() {
    endFlightAtHome();
    for (auto& ball : flyingBalls) {
        ball->disablePhysicsBody();
        ball->setIsActivity(false);
    }
}

void BattleView::stopAllBallImmediately() {
    hideAllNewBalls();
    ballStart->setVisible(true);
    ballEnd->setVisible(false);
    endFlightAtHome();
    updateRemainingBallText(state()->getGainedBalls());
    for (auto& ball : flyingBalls) ball->setVisible(false);
}

void BattleView::playSnowAnim(float x, float y) {
    engine::RefPtr<engine::ParticleSystem> particle;
    if (!hitParticlePool.empty()) {
        particle = hitParticlePool.back();
        hitParticlePool.pop_back();
    } else {
        particle = engine::ParticleSystem::create(HIT_PARTICLE);
        // A finished system leaves its parent by itself, while the references in the lists keep it
        // alive for reuse; hence the parent test before addChild below.
        particle->setAutoRemoveOnFinish(true);
    }
    hitParticlesRunning.push_back(particle);
    particle->resetSystem();
    particle->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    particle->setPosition(x, y);
    if (!particle->getParent()) addChild(particle.get());
}

void BattleView::checkRunningSnowAnim() {
    auto finished =
        std::stable_partition(hitParticlesRunning.begin(), hitParticlesRunning.end(),
                              [](const engine::RefPtr<engine::ParticleSystem>& p) { return p->isRunning(); });
    for (auto it = finished; it != hitParticlesRunning.end(); ++it) hitParticlePool.push_back(*it);
    hitParticlesRunning.erase(finished, hitParticlesRunning.end());
}
