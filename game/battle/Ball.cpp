/*
 * Builds a ball from a sprite and a circle body half the sprite's width in radius, and keeps its
 * steps in a singly linked first-in, first-out queue. New steps go in at the tail and
 * getFirstStep() takes them from the head, with headStep and tailStep either both null or both
 * set. Steps still queued at init(), reset() or destruction go back through Step::giveBack().
 */
#include "game/battle/Ball.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/battle/Step.h"
#include "game/framework/CollisionBits.h"
#include "game/state/BattleStatusManager.h"

Ball* Ball::create(const std::string& skinPath) {
    auto* ball = new Ball(skinPath);
    if (!ball->init()) {
        delete ball;
        return nullptr;
    }
    ball->autorelease();
    return ball;
}

Ball::~Ball() {
    deleteSteps();
}

bool Ball::init() {
    // The chosen icon is stored in skinPath here, so a later change of skin does not alter this
    // ball.
    if (skinPath.empty()) skinPath = BattleStatusManager::getInstance()->getCurBallConfig()->getIcon();
    deleteSteps();
    parentBall = nullptr;
    activity = false;
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);

    ballSprite = engine::Sprite::create(skinPath);
    ballSprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size size = ballSprite->getContentSize();
    ballSprite->setPosition(size.width / 2, size.height / 2);
    addChild(ballSprite);
    setContentSize(size);

    body = engine::PhysicsBody::createCircle(size.width / 2, engine::PhysicsMaterial(0.0f, 1.0f, 0.0f));
    body->setDynamic(true);
    body->setGravityEnable(false);
    // Balls meet cells and the edge, never each other.
    body->setCategoryBitmask(CollisionBits::BALL);
    body->setContactTestBitmask(CollisionBits::EDGE);
    body->setGroup(CollisionBits::BALL_GROUP);
    // The body stays off until enablePhysicsBody() gives it a velocity.
    body->setEnabled(false);
    setPhysicsBody(body);
    return true;
}

// Position, visibility, sprite scale and contact point are left as they were, so whoever reuses
// the ball sets those itself.
void Ball::reset() {
    deleteSteps();
    parentBall = nullptr;
    disablePhysicsBody();
    activity = false;
    hitedCounter = 0;
    setOpacity(255);
    setRotation(0);
}

void Ball::deleteSteps() {
    while (Step* step = getFirstStep()) Step::giveBack(step);
}

void Ball::addStep(Step* step) {
    step->setNextStep(nullptr);
    if (tailStep)
        tailStep->setNextStep(step);
    else
        headStep = step;
    tailStep = step;
}

Step* Ball::getFirstStep() {
    Step* step = headStep;
    if (!step) return nullptr;
    headStep = step->getNextStep();
    // Without this, the next addStep() would link onto a step that has already been handed over.
    if (!headStep) tailStep = nullptr;
    step->setNextStep(nullptr);
    return step;
}

size_t Ball::getStepCount() const {
    size_t n = 0;
    for (Step* s = headStep; s; s = s->getNextStep()) ++n;
    return n;
}

void Ball::enablePhysicsBody(const engine::Vec2& velocity) {
    // Keeps the launch velocity readable after bounces have changed the body's own.
    emitVelocity = velocity;
    body->setVelocity(velocity);
    body->setEnabled(true);
}

void Ball::disablePhysicsBody() {
    if (body) body->setEnabled(false);
}

bool Ball::isPhysicsBodyEnabled() const {
    return body && body->isEnabled();
}

void Ball::setBallSpriteScale(float scale) {
    ballSprite->setScale(scale);
}
