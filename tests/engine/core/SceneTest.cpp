/*
 * Checks that a scene whose init builds the physics world is initialised once and still gets the
 * window's size.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

using namespace engine;

class SceneTest : public testsupport::EngineFixture {};

TEST_F(SceneTest, ASubclassWhoseInitMakesThePhysicsWorldRunsItOnce) {
    struct PhysicsScene : Scene {
        int inits = 0;
        bool init() override {
            ++inits;
            // If initWithPhysics called the virtual init, it would land here again and the count
            // would pass 1.
            return initWithPhysics();
        }
    };
    auto* s = createAutoreleased<PhysicsScene>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->inits, 1);
    EXPECT_NE(s->getPhysicsWorld(), nullptr);
    EXPECT_EQ(s->getContentSize(), Director::getInstance()->getWinSize());
}
