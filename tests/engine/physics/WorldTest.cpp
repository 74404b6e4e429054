#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/RefPtr.h"

using namespace engine;
using namespace physics_test;

class WorldTest : public PhysicsFixture {};

TEST_F(WorldTest, StaticBodyFollowsItsMovingParent) {
    Node* panel = Node::create();
    scene->addChild(panel);
    Node* cell = addCell(panel, Vec2(300, 500));
    steps(1);
    // A body's position is its centre: the 92 x 95 cell has its corner at (300, 500), so the
    // centre is 300 + 46 and 500 + 47.5.
    EXPECT_EQ(cell->getPhysicsBody()->getPosition(), Vec2(346, 547.5f));

    // The board scrolls down one row; a ball aimed at the new place bounces off the box there.
    panel->setPosition(0, -107);
    // The moved box spans y 393 to 488 and the ball flies at 440, below the old box at 500 to 595.
    // It can only bounce if the box really moved. Its front starts 30 points from the face, which
    // is about three steps.
    Node* ball = addBall(scene, Vec2(250, 440), Vec2(SPEED, 0));
    steps(1);
    EXPECT_EQ(cell->getPhysicsBody()->getPosition(), Vec2(346, 440.5f));
    steps(10);
    EXPECT_LT(ball->getPhysicsBody()->getVelocity().x, 0.0f);
}

TEST_F(WorldTest, DynamicBodyWritesBackInItsParentSpace) {
    Node* panel = Node::create();
    panel->setPosition(100, 200);
    panel->setScale(2.0f);
    scene->addChild(panel);
    Node* ball = addBall(panel, Vec2(50, 50), Vec2(SPEED, 0));  // world centre (200, 300)
    world->step(STEP);
    // The body works in world space, so the panel's scale does not change its speed: 200 + 11.
    EXPECT_EQ(ball->getPhysicsBody()->getPosition(), Vec2(200 + SPEED * STEP, 300));
    // 11 world points are 5.5 points of the doubled panel.
    EXPECT_NEAR(ball->getPositionX(), 50 + SPEED * STEP / 2, 1e-4f);
    EXPECT_FLOAT_EQ(ball->getPositionY(), 50);
}

TEST_F(WorldTest, BodiesStartWhereTheGamePutTheirNodes) {
    Node* ball = addBall(scene, Vec2(100, 100), Vec2(0, SPEED));
    world->step(STEP);
    // A follower placed at a recorded step: the body jumps there before the next step.
    ball->setPosition(400, 500);
    world->step(STEP);
    EXPECT_NEAR(ball->getPositionX(), 400, 1e-4f);
    EXPECT_NEAR(ball->getPositionY(), 500 + SPEED * STEP, 1e-4f);

    // A ball without a body is moved by the game, then given one mid-flight.
    PhysicsBody* body = ball->getPhysicsBody();
    // While disabled, the body must not write its own position over the one the game sets.
    body->setEnabled(false);
    for (int i = 0; i < 5; ++i) {
        ball->setPosition(10.0f * i, 20.0f * i);
        world->step(STEP);
        EXPECT_EQ(ball->getPosition(), Vec2(10.0f * i, 20.0f * i));
    }
    body->setVelocity(Vec2(-SPEED, 0));
    body->setEnabled(true);
    world->step(STEP);
    // The last position set in the loop was (40, 80), so the body has to start from there and not
    // from where it was disabled: 40 - 11 = 29.
    EXPECT_NEAR(ball->getPositionX(), 40 - SPEED * STEP, 1e-4f);
    EXPECT_NEAR(ball->getPositionY(), 80, 1e-4f);
}

TEST_F(WorldTest, BodiesTakePartWhileTheirNodeRunsAndTheyAreEnabled) {
    // The RefPtr keeps the node alive after removeFromParent drops the parent's reference.
    RefPtr<Node> ball = addBall(scene, Vec2(100, 100), Vec2(SPEED, 0));
    PhysicsBody* body = ball->getPhysicsBody();
    EXPECT_TRUE(inWorld(ball.get()));
    EXPECT_EQ(body->getWorld(), world);

    ball->removeFromParent();
    EXPECT_FALSE(inWorld(ball.get()));
    EXPECT_EQ(body->getWorld(), nullptr);
    Vec2 parked = ball->getPosition();
    steps(3);
    EXPECT_EQ(ball->getPosition(), parked);

    scene->addChild(ball.get());
    EXPECT_TRUE(inWorld(ball.get()));
    EXPECT_EQ(body->getVelocity(), Vec2(SPEED, 0));  // kept while away

    body->setEnabled(false);
    EXPECT_FALSE(inWorld(ball.get()));
    // A disabled body is out of the body list but still knows its world, unlike a body whose node
    // was removed, which has none.
    EXPECT_EQ(body->getWorld(), world);
    body->setEnabled(true);
    EXPECT_TRUE(inWorld(ball.get()));

    // A node that is not in the running scene has no world.
    RefPtr<Node> loose = Node::create();
    Node* child = addBall(loose.get(), Vec2(0, 0), Vec2(0, 0));
    EXPECT_EQ(child->getPhysicsBody()->getWorld(), nullptr);
    scene->addChild(loose.get());
    EXPECT_TRUE(inWorld(child));

    // Detaching the body from its running node takes it out.
    RefPtr<PhysicsBody> kept = child->getPhysicsBody();
    child->setPhysicsBody(nullptr);
    EXPECT_FALSE(kept->isInWorld());
    // Only the first ball is left, since the child's body was detached.
    EXPECT_EQ(world->getAllBodies().size(), 1u);
}

// The simulation takes bodies in the order they joined the world (the order of their contacts
// rests on it): a body switched off and on keeps its place, one whose node left and came back
// joins anew at the end.
TEST_F(WorldTest, BodiesKeepTheOrderInWhichTheyJoined) {
    Node* a = addBall(scene, Vec2(100, 100), Vec2(0, 0));
    Node* b = addBall(scene, Vec2(200, 100), Vec2(0, 0));
    Node* c = addBall(scene, Vec2(300, 100), Vec2(0, 0));
    auto order = [&] { return world->getAllBodies(); };
    b->getPhysicsBody()->setEnabled(false);
    EXPECT_EQ(order(), (std::vector<PhysicsBody*>{a->getPhysicsBody(), c->getPhysicsBody()}));
    b->getPhysicsBody()->setEnabled(true);
    EXPECT_EQ(order(),
              (std::vector<PhysicsBody*>{a->getPhysicsBody(), b->getPhysicsBody(), c->getPhysicsBody()}));
    RefPtr<Node> keep = a;
    a->removeFromParent();
    scene->addChild(a);
    EXPECT_EQ(order(),
              (std::vector<PhysicsBody*>{b->getPhysicsBody(), c->getPhysicsBody(), a->getPhysicsBody()}));
    steps(3);
    EXPECT_EQ(order(),
              (std::vector<PhysicsBody*>{b->getPhysicsBody(), c->getPhysicsBody(), a->getPhysicsBody()}));
}

TEST_F(WorldTest, ACoveredSceneTakesItsBodiesOutUntilItReturns) {
    Node* ball = addBall(scene, Vec2(100, 100), Vec2(SPEED, 0));
    Director* director = Director::getInstance();
    director->pushScene(Scene::createWithPhysics());
    // The scene change is checked after a pass of the main loop, both here and after the pop.
    director->mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(ball->getPhysicsBody()->isInWorld());
    director->popScene();
    director->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(inWorld(ball));
}

TEST_F(WorldTest, AutomaticSteppingFollowsTheFrameTime) {
    Node* ball = addBall(scene, Vec2(100, 100), Vec2(SPEED, 0));
    Director* director = Director::getInstance();
    world->setAutoStep(true);
    director->mainLoop(0.05f);
    // One frame of 0.05 s moves the ball 27.5 points. With automatic stepping off, the second
    // frame must leave it there.
    EXPECT_NEAR(ball->getPositionX(), 100 + SPEED * 0.05f, 1e-3f);
    world->setAutoStep(false);
    director->mainLoop(0.05f);
    EXPECT_NEAR(ball->getPositionX(), 100 + SPEED * 0.05f, 1e-3f);
}

TEST_F(WorldTest, ADensityZeroBallHasMassAndFalls) {
    EXPECT_EQ(world->getGravity(), Vec2(0, -98));
    Node* ball = addBall(scene, Vec2(100, 1000), Vec2::ZERO);
    PhysicsBody* body = ball->getPhysicsBody();
    // The fixture's default ball material has density 0. Mass and moment must still be positive,
    // or forces on the body would have no usable result.
    EXPECT_GT(body->getMass(), 0.0f);
    EXPECT_GT(body->getMoment(), 0.0f);

    body->setGravityEnable(true);
    steps(50);
    // 50 steps of 0.02 s make one second, so the speed equals gravity. The fall is about 49
    // points, and the bound of 45 leaves room for the way the steps add up.
    EXPECT_NEAR(body->getVelocity().y, -98.0f, 1e-3f);
    EXPECT_LT(ball->getPositionY(), 1000 - 45);

    // Gravity off: it floats where it is.
    body->setGravityEnable(false);
    // The fall speed is cleared so that a change in height could only come from gravity.
    body->setVelocity(Vec2::ZERO);
    float y = ball->getPositionY();
    steps(10);
    EXPECT_FLOAT_EQ(ball->getPositionY(), y);
}

TEST_F(WorldTest, ADynamicBodyCanTurnStaticAndBack) {
    Node* ball = addBall(scene, Vec2(100, 100), Vec2(SPEED, 0));
    PhysicsBody* body = ball->getPhysicsBody();
    body->setDynamic(false);
    steps(3);
    EXPECT_EQ(ball->getPosition(), Vec2(100, 100));
    body->setDynamic(true);
    // The velocity is set again, so the result does not depend on what the body kept while static.
    body->setVelocity(Vec2(SPEED, 0));
    world->step(STEP);
    EXPECT_NEAR(ball->getPositionX(), 100 + SPEED * STEP, 1e-4f);
}

TEST_F(WorldTest, ANodeBeyondTheIndexableRangeNeitherHangsNorMovesItsBody) {
    // Far enough out that the spatial hash's cell numbers would overflow.
    for (const Vec2& far : {Vec2(-1e30f, 300), Vec2(300, -1e30f), Vec2(-2e9f, -2e9f)}) {
        Node* ball = addBall(scene, Vec2(100, 100), Vec2(0, 0));
        world->step(STEP);
        ball->setPosition(far);
        // Disabling and enabling takes the body out of the world and puts it back while its node
        // is far away, so the insertion meets the huge coordinates as well as the steps.
        ball->getPhysicsBody()->setEnabled(false);
        ball->getPhysicsBody()->setEnabled(true);
        steps(2);
        EXPECT_EQ(ball->getPhysicsBody()->getPosition(), Vec2(100, 100)) << far.x << "," << far.y;
        // Takes this ball out so that the next position is tried without it.
        ball->removeFromParent();
    }
}
