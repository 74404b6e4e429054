/*
 * Checks when a node's actions and timers advance as it enters, leaves and re-enters the running
 * scene, and when the director carries out scene changes. The tests attach nodes to the fixture's
 * scene and step time with runFrames, where 60 frames make one second. Counters and logs captured
 * by reference record what ran. A pushed or popped scene needs one more frame before its effect
 * can be checked.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, ActionsAndTimersOnANodeNotYetRunningWaitForItsEntry) {
    RefPtr<Node> node(Node::create());
    int calls = 0;
    int timerCalls = 0;
    node->runAction(CallFunc::create([&] { ++calls; }));
    node->scheduleOnce([&](float) { ++timerCalls; }, 0.0f, "once");
    runFrames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(timerCalls, 0);
    scene->addChild(node.get());
    runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timerCalls, 1);
}

TEST_F(LifecycleTest, ExitPausesAndEntryResumes) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0, Vec2(60, 0)));
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // Removal drops the parent's reference, so this one keeps the node alive while it is detached.
    // It is given back only after the node is added again, when the scene holds it once more.
    node->retain();
    // Passing false keeps the action and the timer, merely paused. Half of the one-second move is
    // done at x = 30, and after re-entry it goes on from there to 60 instead of starting over.
    node->removeFromParentAndCleanup(false);
    int ticksBefore = ticks;
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(ticks, ticksBefore);
    scene->addChild(node);
    node->release();
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_GT(ticks, ticksBefore);
}

TEST_F(LifecycleTest, RemovalWithCleanupStopsActionsAndTimersForGood) {
    RefPtr<Node> node(Node::create());
    Node* child = Node::create();
    node->addChild(child);
    scene->addChild(node.get());
    int calls = 0;
    // The work sits on the child while its parent is removed, so the cleanup has to reach down the
    // subtree. The delay lasts 6 frames and the timer's interval 3, so the 30 frames below would
    // show either one if it had survived.
    child->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++calls; })}));
    child->schedule([&](float) { ++calls; }, 0.05f, "t");
    node->removeFromParent();
    scene->addChild(node.get());
    runFrames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
}

TEST_F(LifecycleTest, ACoveredSceneExitsAndEntersAgainWhenUncovered) {
    struct Tracking : Node {
        std::vector<std::string>* log;
        void onEnter() override {
            Node::onEnter();
            log->push_back("enter");
        }
        void onExit() override {
            Node::onExit();
            log->push_back("exit");
        }
    };
    static std::vector<std::string> log;
    // Static storage keeps its entries when the test is repeated in one process, so each run has
    // to start by emptying it.
    log.clear();
    auto* tracker = new Tracking();
    tracker->log = &log;
    tracker->autorelease();
    scene->addChild(tracker);
    EXPECT_EQ(log, std::vector<std::string>{"enter"});

    Director::getInstance()->pushScene(Scene::create());
    EXPECT_EQ(log.size(), 1u) << "a push takes effect in the frame, not in the call";
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
    Director::getInstance()->popScene();
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "enter"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    tracker->removeFromParent();  // the log dies with this test
    log.clear();
}

TEST_F(LifecycleTest, PoppingTheLastSceneEndsTheDirector) {
    Director* d = Director::getInstance();
    d->popScene();
    // The pop is only a request until the next frame, just like a push, so the director still
    // counts as running here.
    EXPECT_FALSE(d->isEnded());
    runFrames(1);
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->getRunningScene(), nullptr);
}

TEST_F(LifecycleTest, AStoppedLoopRunsNoFrames) {
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    Director::getInstance()->stopAnimation();
    runFrames(10);
    EXPECT_EQ(ticks, 0);
    Director::getInstance()->startAnimation();
    runFrames(10);
    // Exactly 10, not 20: frames asked for while the loop was stopped are lost, not made up after
    // the restart.
    EXPECT_EQ(ticks, 10);
}
