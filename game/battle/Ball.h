#pragma once
// One ball of the battle: the skin sprite, a circle body that is switched on only while the
// world moves the ball, and the list of steps it records (or was handed) for the ball that
// follows it. Balls are pooled by the battle view and reset between uses.

#include <string>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Types.h"

namespace engine {
class PhysicsBody;
class Sprite;
}  // namespace engine

class Step;

class Ball : public engine::Node {
  public:
    // An empty skin path means the icon of the skin the player has chosen.
    static Ball* create(const std::string& skinPath = "");
    explicit Ball(std::string skinPath = "") : skinPath(std::move(skinPath)) {}
    ~Ball() override;

    bool init() override;
    // Drops the steps and the parent, switches the body off, and looks like a fresh ball.
    void reset();

    // Appends at the tail; the ball owns the step from now on.
    void addStep(Step* step);
    // Unlinks and hands over the head (the caller owns it), or null.
    Step* getFirstStep();
    bool hasSteps() const { return headStep != nullptr; }
    size_t getStepCount() const;

    void setParentBall(Ball* ball) { parentBall = ball; }
    Ball* getParentBall() const { return parentBall; }
    void setIsActivity(bool active) { activity = active; }
    bool isActivity() const { return activity; }
    void setContactPoint(float x, float y) {
        contactPointX = x;
        contactPointY = y;
    }
    float getContactPointX() const { return contactPointX; }
    float getContactPointY() const { return contactPointY; }
    void hit() { ++hitedCounter; }
    int getHitedCounter() const { return hitedCounter; }
    const engine::Vec2& getEmitVelocity() const { return emitVelocity; }

    void enablePhysicsBody(const engine::Vec2& velocity);
    void disablePhysicsBody();
    bool isPhysicsBodyEnabled() const;
    engine::PhysicsBody* getBody() const { return body; }

    void setBallSpriteScale(float scale);
    engine::Sprite* getBallSprite() const { return ballSprite; }
    const std::string& getSkinPath() const { return skinPath; }

  private:
    void deleteSteps();

    Step* headStep = nullptr;
    Step* tailStep = nullptr;
    Ball* parentBall = nullptr;
    engine::PhysicsBody* body = nullptr;
    bool activity = false;
    float contactPointX = 0;
    float contactPointY = 0;
    int hitedCounter = 0;
    engine::Sprite* ballSprite = nullptr;
    engine::Vec2 emitVelocity;
    std::string skinPath;
};
