#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

class LongRunTest : public PhysicsFixture {};

// A ball at 550 points/s in a closed board, bouncing for 10,000 steps of 0.02 s (over three
// minutes of flight), off the walls and, on the battle board, off the boxes of a board.
TEST_F(LongRunTest, ABallKeepsItsSpeedAndStaysInsideTheBoard) {
    struct Case {
        const char* name;
        float width, height, border;
        bool boxes;
        Vec2 start, direction;
    };
    const Case cases[] = {
        {"battle board with boxes", 750, 960, 3, true, Vec2(375, 40), Vec2(0.31f, 0.95f)},
        {"menu panel, walls only", 750, 1334, 8, false, Vec2(200, 300), Vec2(0.8f, 0.6f)},
        {"battle board, into a corner", 750, 960, 3, true, Vec2(60, 40), Vec2(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Node* board = Node::create();
        board->setPosition(0, 180);  // the board sits above a bottom strip, as in the battle
        scene->addChild(board);
        addEdge(board, c.width, c.height, c.border);
        std::vector<Rect> cells;
        if (c.boxes) {
            // Rows 107 apart from the top down, seven columns 104 apart, with some slots empty.
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 7; ++col) {
                    if ((row * 7 + col) % 3 == 1) continue;
                    Vec2 corner(17 + 104.0f * col, c.height - 107.0f * (row + 1));
                    addCell(board, corner);
                    cells.emplace_back(corner, Size(92, 95));
                }
        }
        int cellContacts = 0, wallContacts = 0;
        listen(CELL_GROUP, [&](PhysicsContact&) { return ++cellContacts > 0; });
        listen(EDGE_GROUP, [&](PhysicsContact&) { return ++wallContacts > 0; });
        Node* ball = addBall(board, c.start, c.direction.getNormalized() * SPEED);
        PhysicsBody* body = ball->getPhysicsBody();

        double worstSpeedError = 0.0;
        int escapes = 0, insideBox = 0;
        for (int i = 0; i < 10000; ++i) {
            world->step(STEP);
            Vec2 p = ball->getPosition();
            worstSpeedError =
                std::max(worstSpeedError, std::fabs(double(body->getVelocity().length()) - SPEED) / SPEED);
            // The ball may sink into a wall by at most one step, never past its own radius.
            if (p.x < 0 || p.x > c.width || p.y < 0 || p.y > c.height) ++escapes;
            for (const Rect& r : cells)
                if (r.containsPoint(p)) ++insideBox;
        }
        EXPECT_LT(worstSpeedError, 0.001);
        EXPECT_EQ(escapes, 0);
        EXPECT_EQ(insideBox, 0);
        EXPECT_GT(wallContacts, 100);
        if (c.boxes) {
            EXPECT_GT(cellContacts, 100);
        }
        TearDown();
    }
}
