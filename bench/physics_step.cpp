// One physics step of 0.02 s on a full battle board: an edge box around a 750 x 1070 board
// whose upper eight rows hold 56 static boxes (seven columns), and 1, 25 or 300 balls at
// 550 points/s that bounce between the floor, the walls and the boxes (balls share a negative
// group, so they pass through each other).

#include <cmath>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr float kBoardWidth = 750, kBoardHeight = 1070;

// Sets up the body it is given and returns the same pointer, so the result of a create call can go
// straight into setPhysicsBody. The collision mask stays as the create call left it.
PhysicsBody* staticBody(PhysicsBody* body, int category, int contactTest, int group) {
    body->setDynamic(false);
    body->setCategoryBitmask(category);
    body->setContactTestBitmask(contactTest);
    body->setGroup(group);
    return body;
}

void buildBoard(Node* board) {
    Node* edge = Node::create();
    edge->setContentSize(Size(kBoardWidth, kBoardHeight));
    // Adding 6 to both dimensions makes the edge box larger than the board by twice the border of
    // 3 passed last.
    edge->setPhysicsBody(staticBody(
        PhysicsBody::createEdgeBox(Size(kBoardWidth + 6, kBoardHeight + 6), PhysicsMaterial(1, 1, 0), 3), 2,
        1, -2));
    board->addChild(edge);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 7; ++col) {
            Node* cell = Node::create();
            cell->setContentSize(Size(92, 95));
            // Rows count down from the top: row 0 is at y 1070 - 107 + 6 = 969 and row 7 at 220.
            // Steps of 104 and 107 leave gaps of 12 between boxes of 92 by 95.
            cell->setPosition(17 + 104.0f * col, kBoardHeight - 107.0f * (row + 1) + 6);
            cell->setPhysicsBody(
                staticBody(PhysicsBody::createBox(Size(92, 95), PhysicsMaterial(1, 1, 0)), 3, 3, -3));
            board->addChild(cell);
        }
}

void addBalls(Node* board, int count) {
    // The fixed seed gives one build the same balls on every run.
    std::mt19937 random(7);
    // Angles of 0.2 to 2.94 radians, about 11 to 168 degrees, have a positive sine, so every ball
    // starts upwards and none almost level.
    std::uniform_real_distribution<float> x(40, kBoardWidth - 40), y(30, 180), angle(0.2f, 2.94f);
    for (int i = 0; i < count; ++i) {
        Node* ball = Node::create();
        ball->setContentSize(Size(40, 40));
        ball->setAnchorPoint(Vec2(0.5f, 0.5f));
        ball->setPosition(x(random), y(random));
        PhysicsBody* body = PhysicsBody::createCircle(20, PhysicsMaterial(0, 1, 0));
        body->setGravityEnable(false);
        body->setCategoryBitmask(1);
        body->setContactTestBitmask(2);
        body->setGroup(-1);
        float a = angle(random);
        body->setVelocity(Vec2(std::cos(a), std::sin(a)) * 550.0f);
        ball->setPhysicsBody(body);
        board->addChild(ball);
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    // The library may call this function several times with growing iteration counts, so each call
    // starts from a new Director and scene.
    Director::destroyInstance();
    Director* director = Director::getInstance();
    Scene* scene = Scene::createWithPhysics();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setAutoStep(false);
    Node* board = Node::create();
    board->setPosition(0, 180);
    scene->addChild(board);
    buildBoard(board);
    addBalls(board, balls);
    // 100 steps are 2 s, in which a ball at 550 points/s travels about 1,100 points, roughly the
    // board's height.
    for (int i = 0; i < 100; ++i) world->step(0.02f);  // spread the balls over the board

    for (auto _ : state) world->step(0.02f);
    state.SetLabel(std::to_string(balls) + " balls, 56 boxes");
    Director::destroyInstance();
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(25)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
