#pragma once
// A running scene with a physics world stepped by hand, and the three kinds of bodies the
// game builds: balls, cells (static boxes) and an edge box around a board.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

constexpr float STEP = 0.02f;
constexpr float BALL_RADIUS = 20.0f;
constexpr float SPEED = 550.0f;
constexpr int BALL_GROUP = -1, EDGE_GROUP = -2, CELL_GROUP = -3;

class PhysicsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::destroyInstance();
        scene = engine::Scene::createWithPhysics();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        world = scene->getPhysicsWorld();
        world->setAutoStep(false);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().drain();
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world->step(STEP);
    }

    // A ball node centred at `centre` (in the parent's space), flying with `velocity`.
    engine::Node* addBall(engine::Node* parent, const engine::Vec2& centre, const engine::Vec2& velocity,
                          const engine::PhysicsMaterial& material = engine::PhysicsMaterial(0, 1, 0)) {
        auto* node = engine::Node::create();
        node->setContentSize(engine::Size(2 * BALL_RADIUS, 2 * BALL_RADIUS));
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setPosition(centre);
        auto* body = engine::PhysicsBody::createCircle(BALL_RADIUS, material);
        body->setDynamic(true);
        body->setGravityEnable(false);
        body->setCategoryBitmask(1);
        body->setContactTestBitmask(2);
        body->setGroup(BALL_GROUP);
        body->setVelocity(velocity);
        node->setPhysicsBody(body);
        parent->addChild(node);
        return node;
    }

    // A 92 x 95 cell with its lower-left corner at `corner` in the parent's space.
    engine::Node* addCell(engine::Node* parent, const engine::Vec2& corner) {
        auto* node = engine::Node::create();
        node->setContentSize(engine::Size(92, 95));
        node->setPosition(corner);
        auto* body = engine::PhysicsBody::createBox(engine::Size(92, 95), engine::PhysicsMaterial(1, 1, 0));
        body->setDynamic(false);
        body->setGravityEnable(false);
        body->setCategoryBitmask(3);
        body->setContactTestBitmask(3);
        body->setGroup(CELL_GROUP);
        node->setPhysicsBody(body);
        parent->addChild(node);
        return node;
    }

    // Walls whose inner faces lie on the outline of a w x h board at the parent's origin.
    engine::Node* addEdge(engine::Node* parent, float w, float h, float border) {
        auto* node = engine::Node::create();
        node->setContentSize(engine::Size(w, h));
        auto* body = engine::PhysicsBody::createEdgeBox(engine::Size(w + 2 * border, h + 2 * border),
                                                        engine::PhysicsMaterial(1, 1, 0), border);
        body->setCategoryBitmask(2);
        body->setContactTestBitmask(1);
        body->setGroup(EDGE_GROUP);
        node->setPhysicsBody(body);
        parent->addChild(node);
        return node;
    }

    // A contact listener for `group` bound to a node of the scene.
    engine::EventListenerPhysicsContactWithGroup* listen(
        int group, std::function<bool(engine::PhysicsContact&)> onBegin) {
        auto* view = engine::Node::create();
        scene->addChild(view);
        auto* listener = engine::EventListenerPhysicsContactWithGroup::create(group);
        listener->onContactBegin = std::move(onBegin);
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, view);
        return listener;
    }

    bool inWorld(engine::Node* node) const {
        for (engine::PhysicsBody* body : world->getAllBodies())
            if (body == node->getPhysicsBody()) return true;
        return false;
    }

    engine::Scene* scene = nullptr;
    engine::PhysicsWorld* world = nullptr;
};

}  // namespace physics_test
