/*
 * Checks which pairs of bodies collide and which are reported, first on bare filters and then with
 * real bodies in a stepped world. The table test calls the two pair functions directly. The world
 * test sends a ball into another body and reads the outcome from the sign of its velocity and a
 * count of listener calls. Its loop rebuilds the scene for each case, so no body or listener
 * carries over to the next.
 */
#include "engine/physics/PairRules.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// The values are category, contact test mask, collision mask and group. Categories, contact masks
// and groups match what addBall, addCell and addEdge set on their bodies, so the two must change
// together.
const PairFilter kBall{1, 2, -1, -1};
const PairFilter kCell{3, 3, -1, -3};
const PairFilter kEdge{2, 1, -1, -2};

}  // namespace

TEST(PairRules, CollisionAndReportFollowMasksAndGroups) {
    struct Case {
        const char* name;
        PairFilter a, b;
        bool collides, reported;
    };
    // Masks must agree in both directions: for {1, 0, 2, 0} and {2, 0, 0, 0}, 2 & 2 passes but 0 &
    // 1 is 0, so the pair does not collide. An equal non-zero group overrides the collision masks:
    // negative keeps the pair apart, positive makes it collide.
    const Case cases[] = {
        {"ball-cell", kBall, kCell, true, true},
        {"ball-edge", kBall, kEdge, true, true},
        {"ball-ball: equal negative groups", kBall, kBall, false, false},
        {"cell-edge (both static, so never tested)", kCell, kEdge, true, true},
        {"equal positive groups collide whatever the masks", {1, 1, 0, 4}, {1, 1, 0, 4}, true, true},
        {"different groups: collision masks decide", {1, 0, 2, -1}, {2, 0, 1, -2}, true, false},
        {"collision mask one way only", {1, 0, 2, 0}, {2, 0, 0, 0}, false, false},
        {"contact test one way only", {1, 2, -1, 0}, {2, 0, -1, 0}, true, false},
        {"reported but not colliding", {1, 2, 0, 0}, {2, 1, 0, 0}, false, true},
        {"group 0 is no group", {1, 1, -1, 0}, {1, 1, -1, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders are tried because the answer must not depend on which body comes first.
        EXPECT_EQ(pairCollides(c.a, c.b), c.collides);
        EXPECT_EQ(pairCollides(c.b, c.a), c.collides);
        EXPECT_EQ(pairIsReported(c.a, c.b), c.reported);
        EXPECT_EQ(pairIsReported(c.b, c.a), c.reported);
    }
}

class PairRulesInWorld : public PhysicsFixture {};

// A ball flies right into another body: does it bounce back, and who hears the contact?
TEST_F(PairRulesInWorld, BallMeetsCellEdgeAndBall) {
    enum class Other { Cell, Edge, BallSameNegativeGroup, BallSamePositiveGroupMasksApart };
    struct Case {
        const char* name;
        Other other;
        int listenerGroup;  // 0: no listener
        // What the listener returns; it has no effect when there is no listener or its group is
        // not in the pair.
        bool answer;
        bool bounces;
        int heard;
    };
    const Case cases[] = {
        {"cell, nobody listens: unhandled contacts collide", Other::Cell, 0, true, true, 0},
        {"cell, its group's listener says yes", Other::Cell, CELL_GROUP, true, true, 1},
        {"cell, its group's listener says no: passes through", Other::Cell, CELL_GROUP, false, false, 1},
        {"cell, the edge's listener does not hear it", Other::Cell, EDGE_GROUP, false, true, 0},
        {"cell, the ball's group also hears it", Other::Cell, BALL_GROUP, true, true, 1},
        {"edge, its listener says yes", Other::Edge, EDGE_GROUP, true, true, 1},
        {"edge, its listener says no: passes through", Other::Edge, EDGE_GROUP, false, false, 1},
        {"ball and ball never meet", Other::BallSameNegativeGroup, BALL_GROUP, true, false, 0},
        {"equal positive groups collide", Other::BallSamePositiveGroupMasksApart, 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp once, but each case needs its own director, scene and
        // world.
        SetUp();
        const float y = 300.0f;
        float target = 300.0f;  // where the other body's face (or centre) is
        switch (c.other) {
            case Other::Cell:
                addCell(scene, Vec2(target, y - 40));
                break;
            case Other::Edge:
                target = 750.0f;
                addEdge(scene, 750, 1334, 3);
                break;
            case Other::BallSameNegativeGroup:
                addBall(scene, Vec2(target + 100, y), Vec2(-SPEED, 0));
                break;
            case Other::BallSamePositiveGroupMasksApart: {
                Node* other = addBall(scene, Vec2(target + 100, y), Vec2(-SPEED, 0));
                // With collision mask 0 on both balls, only the shared positive group can make
                // them collide.
                other->getPhysicsBody()->setGroup(5);
                other->getPhysicsBody()->setCollisionBitmask(0);
                break;
            }
        }
        Node* ball = addBall(scene, Vec2(target - 100, y), Vec2(SPEED, 0));
        if (c.other == Other::BallSamePositiveGroupMasksApart) {
            ball->getPhysicsBody()->setGroup(5);
            ball->getPhysicsBody()->setCollisionBitmask(0);
        }
        int heard = 0;
        if (c.listenerGroup != 0)
            listen(c.listenerGroup, [&](PhysicsContact&) {
                ++heard;
                return c.answer;
            });
        // 25 steps of 0.02 s carry a free ball 275 points. It starts 100 short of the target, so
        // it ends 175 beyond it if nothing stops it.
        steps(25);
        Vec2 v = ball->getPhysicsBody()->getVelocity();
        EXPECT_EQ(v.x < 0, c.bounces) << "velocity " << v.x;
        EXPECT_EQ(heard, c.heard);
        // A velocity that is not negative could also mean a ball that stopped at the face, so the
        // position must show that it went through.
        if (!c.bounces) {
            EXPECT_GT(ball->getPositionX(), target + 100);
        }
        TearDown();
    }
}
