/*
 * Flies a ball at a cell or wall by stepping the world by hand, and checks what a contact callback
 * sees, which changes it may make and which calls are refused. Callbacks run inside `world->step`,
 * so the tests that listen record into locals captured by reference and check most results once
 * the step has returned. Tests with a table of cases call SetUp and TearDown around each case,
 * which gives it a fresh Director, scene and world.
 */
#include <optional>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/RefPtr.h"
#include "engine/physics/PhysicsShape.h"

using namespace engine;
using namespace physics_test;

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, BeginShowsBallFirstWorldPointAndVelocityBeforeTheBounce) {
    // The cell sits in a panel away from the origin, so its face is at world x = 200.
    Node* panel = Node::create();
    panel->setPosition(50, 30);
    scene->addChild(panel);
    Node* cell = addCell(panel, Vec2(150, 70));  // world x 200..292, y 100..195
    Node* ball = addBall(scene, Vec2(120, 150), Vec2(SPEED, 0));

    struct Seen {
        PhysicsBody* first;
        PhysicsBody* second;
        Vec2 velocity;
        Vec2 point;
        Vec2 normal;
        int count;
    };
    std::optional<Seen> seen;
    listen(CELL_GROUP, [&](PhysicsContact& contact) {
        const PhysicsContactData* data = contact.getContactData();
        // The velocity has to be copied here: the bounce follows within the same step, so a read
        // after `step` returns would already give about -SPEED.
        seen = Seen{contact.getShapeA()->getBody(),
                    contact.getShapeB()->getBody(),
                    contact.getShapeA()->getBody()->getVelocity(),
                    data->points[0],
                    data->normal,
                    data->count};
        return true;
    });
    // The ball's surface starts at x = 140, 60 short of the face, and moves 550 * 0.02 = 11 a
    // step, so about six steps bring contact. Stopping at the first one lets the last check see
    // the velocity straight after the bounce.
    for (int i = 0; i < 20 && !seen; ++i) world->step(STEP);

    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->first, ball->getPhysicsBody());
    EXPECT_EQ(seen->second, cell->getPhysicsBody());
    EXPECT_EQ(seen->first->getNode(), ball);
    EXPECT_FLOAT_EQ(seen->velocity.x, SPEED);
    EXPECT_FLOAT_EQ(seen->velocity.y, 0.0f);
    EXPECT_GE(seen->count, 1);
    // Six moves of 11 take the surface from 140 to 206, 6 past the face, which is the tolerance
    // used here.
    EXPECT_NEAR(seen->point.x, 200.0f, 6.0f);  // between the ball's surface and the cell's face
    EXPECT_NEAR(seen->point.y, 150.0f, 0.5f);
    // The normal points from the first shape towards the second, here from ball to cell along +x.
    EXPECT_NEAR(seen->normal.x, 1.0f, 1e-3f);
    // The bounce itself happened in that same step.
    EXPECT_NEAR(ball->getPhysicsBody()->getVelocity().x, -SPEED, 0.5f);
}

TEST_F(ContactTest, ChangesMadeInsideTheCallbackWaitForTheEndOfTheStep) {
    enum class Change { DisableBall, DisableCell, RemoveBallNode, RemoveCellNode, EnableOtherBall };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"the ball lands: its body is disabled and its node placed", Change::DisableBall},
        {"the box breaks: its body is disabled", Change::DisableCell},
        {"the ball's node is removed", Change::RemoveBallNode},
        {"the cell's node is removed", Change::RemoveCellNode},
        {"a waiting ball is given a body", Change::EnableOtherBall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Can be repeated within one test because it destroys the previous Director before it
        // builds a new one.
        SetUp();
        // Counted references keep the nodes alive once the callback has taken them out of the
        // scene; `ballBody` is a plain pointer that depends on its node still holding the body.
        RefPtr<Node> cell = addCell(scene, Vec2(200, 100));
        RefPtr<Node> ball = addBall(scene, Vec2(120, 150), Vec2(SPEED, 0));
        RefPtr<Node> waiting = addBall(scene, Vec2(50, 600), Vec2(0, SPEED));
        // Disabled before the first step, so only EnableOtherBall can bring this body into the
        // world.
        waiting->getPhysicsBody()->setEnabled(false);
        PhysicsBody* ballBody = ball->getPhysicsBody();
        int heard = 0;
        listen(CELL_GROUP, [&](PhysicsContact& contact) {
            ++heard;
            switch (c.change) {
                case Change::DisableBall:
                    ballBody->setEnabled(false);
                    // The flag reads back at once, although the body still takes part in the
                    // collision being answered.
                    EXPECT_FALSE(ballBody->isEnabled());
                    ball->setPosition(120, 40);
                    break;
                case Change::DisableCell:
                    cell->getPhysicsBody()->setEnabled(false);
                    break;
                case Change::RemoveBallNode:
                    ball->removeFromParent();
                    break;
                case Change::RemoveCellNode:
                    cell->removeFromParent();
                    break;
                case Change::EnableOtherBall:
                    waiting->getPhysicsBody()->setEnabled(true);
                    break;
            }
            EXPECT_TRUE(world->isStepping());
            return true;
        });
        int step = 0;
        while (heard == 0 && step++ < 20) world->step(STEP);
        ASSERT_EQ(heard, 1);

        // The contact being answered still collided.
        EXPECT_LT(ballBody->getVelocity().x, 0.0f);
        bool ballStays = c.change != Change::DisableBall && c.change != Change::RemoveBallNode;
        bool cellStays = c.change != Change::DisableCell && c.change != Change::RemoveCellNode;
        // Read after the step has returned, when the change made in the callback must have taken
        // effect: a disabled body and a removed node both count as out of the world.
        EXPECT_EQ(inWorld(ball.get()), ballStays);
        EXPECT_EQ(inWorld(cell.get()), cellStays);
        EXPECT_EQ(inWorld(waiting.get()), c.change == Change::EnableOtherBall);
        if (c.change == Change::DisableBall) {
            EXPECT_EQ(ball->getPosition(), Vec2(120, 40));  // not written over
        }

        if (c.change == Change::EnableOtherBall) {
            // Taken after the contact step, so only the 11 points of the next step are measured.
            Vec2 before = waiting->getPosition();
            world->step(STEP);
            EXPECT_NEAR(waiting->getPositionY() - before.y, SPEED * STEP, 1e-3f);
        }
        if (!cellStays) {
            // A second ball flies through where the cell stood.
            Node* next = addBall(scene, Vec2(120, 150), Vec2(SPEED, 0));
            // Twenty steps carry the ball 220 points, from 120 to 340, so even its trailing edge
            // at 320 is past the cell's right face at 292. The first ball is flying left along the
            // same y, so the two must also pass without bouncing off each other.
            steps(20);
            EXPECT_GT(next->getPhysicsBody()->getVelocity().x, 0.0f);
            EXPECT_EQ(heard, 1);
        }
        TearDown();
    }
}

TEST_F(ContactTest, OnlyLosslessBodiesKeepTheirSpeed) {
    struct Case {
        const char* name;
        PhysicsMaterial material;
        bool gravity;
        float expectedSpeed;
    };
    const Case cases[] = {
        {"elastic and frictionless", PhysicsMaterial(0, 1, 0), false, SPEED},
        {"half elastic loses half", PhysicsMaterial(0, 0.5f, 0), false, SPEED * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        world->setGravity(Vec2::ZERO);
        addEdge(scene, 750, 1334, 3);
        // The ball's surface is 30 points from the wall at x = 750, so it hits in about three of
        // the ten steps and meets no other wall afterwards.
        Node* ball = addBall(scene, Vec2(700, 600), Vec2(SPEED, 0), c.material);
        steps(10);
        Vec2 v = ball->getPhysicsBody()->getVelocity();
        EXPECT_LT(v.x, 0.0f);
        // The hit is head-on, so restitution acts on the whole velocity: the wall's is 1 and the
        // ball's 0.5, which turns 550 into 275.
        EXPECT_NEAR(v.length(), c.expectedSpeed, 0.5f);
        TearDown();
    }
}

// Misuse from inside a contact callback: debug builds stop at the assert; release builds ignore a
// step asked for inside the step, and keep a body out of another running world while the world
// it leaves is still stepping.
TEST_F(ContactTest, MisuseInsideAStepIsAssertedAndLeftOut) {
    struct Case {
        const char* what;
        bool stepAgain;  // else: move the ball into another world's running scene
        // Pattern looked for in the error output of the process that dies at the assert.
        const char* says;
    };
    const Case cases[] = {
        {"a step inside the step", true, "inside a step"},
        {"a body joining another world", false, "another world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        RefPtr<Scene> other(Scene::createWithPhysics());
        other->onEnter();  // runs alongside, so a node added to it joins its world at once
        RefPtr<Node> cell = addCell(scene, Vec2(200, 100));
        RefPtr<Node> ball = addBall(scene, Vec2(120, 150), Vec2(SPEED, 0));
        int heard = 0;
        listen(CELL_GROUP, [&](PhysicsContact&) {
            // Limits the misuse to the first contact, so a later callback cannot start it again.
            if (++heard > 1) return true;
            if (c.stepAgain) {
                world->step(STEP);
            } else {
                // `ball` holds a reference, so the node survives between leaving one parent and
                // joining the other.
                ball->removeFromParent();
                other->addChild(ball.get());
            }
            return true;
        });
        auto untilHeard = [&] {
            for (int i = 0; heard == 0 && i < 20; ++i) world->step(STEP);
        };
        // With asserts on, the lambda runs in a child process, so `heard` and both worlds stay
        // untouched here and the checks below hold trivially. In release builds it runs in this
        // process, and those checks then test the outcome.
        EXPECT_DEBUG_DEATH(untilHeard(), c.says);
        EXPECT_FALSE(world->isStepping());
        EXPECT_TRUE(other->getPhysicsWorld()->getAllBodies().empty());
        // `other` was entered by hand and not through the Director, so it must be left by hand
        // too.
        other->onExit();
        TearDown();
    }
}
