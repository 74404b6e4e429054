/*
 * Checks on which frames keyed timers, per-frame updates and posted functions run, and what
 * happens when callbacks change the schedule while it is being worked through. Nodes must be in
 * the running scene for their timers to advance, so the tests add them to the fixture's scene
 * first. Time moves only through runFrames, at 60 frames a second, which makes the expected frame
 * numbers exact.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

class SchedulerTest : public EngineFixture {
  protected:
    // The frames (1-based, counted from the one after scheduling) on which a timer fires.
    std::vector<int> firingFrames(float interval, unsigned repeat, float delay, int frames) {
        Node* node = Node::create();
        scene->addChild(node);
        std::vector<int> fired;
        int frame = 0;
        // The callback reads frame by reference, so it records the loop's value at the moment it
        // fires.
        node->schedule([&](float) { fired.push_back(frame); }, interval, repeat, delay, "timer");
        for (frame = 1; frame <= frames; ++frame) runFrames(1);
        // The callback refers to locals of this function, so the node and its timer have to go
        // before they do.
        node->removeFromParent();
        return fired;
    }
};

TEST_F(SchedulerTest, KeyedTimersFireOnTheFramesTheirNumbersSay) {
    struct Case {
        float interval;
        // Counts the calls after the first: 2 gives three calls in all and 0 gives one.
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    };
    const unsigned forever = Node::REPEAT_FOREVER;
    // Expected frames are seconds times 60, so a delay of 0.25 s fires on frame 15. A delay takes
    // the place of the first interval instead of adding to it, which is why the first two rows
    // agree: 1 s of delay still means frame 60, not 120.
    const Case cases[] = {
        {1.0f, forever, 0.0f, 130, {60, 120}},  // first call one interval later
        {1.0f, forever, 1.0f, 130, {60, 120}},  // delay 1 s, then every second
        {0.5f, 2, 0.0f, 200, {30, 60, 90}},     // three calls in all
        {0.0f, 0, 0.0f, 5, {1}},                // once, at the next frame
        {0.0f, 0, 0.25f, 30, {15}},             // once, after a delay
        {0.0f, forever, 0.0f, 3, {1, 2, 3}},    // every frame
    };
    for (const auto& c : cases)
        EXPECT_EQ(firingFrames(c.interval, c.repeat, c.delay, c.frames), c.expected)
            << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesItAndUnscheduleStopsIt) {
    Node* node = Node::create();
    scene->addChild(node);
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; }, 0.0f, "k");
    node->schedule([&](float) { ++b; }, 0.0f, "k");
    runFrames(3);
    // The first callback never runs because the second took over its key before any frame passed.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
    node->unschedule("k");
    runFrames(3);
    EXPECT_EQ(b, 3);
    EXPECT_FALSE(node->isScheduled("k"));
}

TEST_F(SchedulerTest, ATimerAddedDuringATickFirstRunsInTheNextTick) {
    Node* node = Node::create();
    scene->addChild(node);
    int inner = 0;
    // The inner timer has no delay, so it would already fire in the first frame if the running
    // tick picked up new timers.
    node->scheduleOnce([&](float) { node->scheduleOnce([&](float) { ++inner; }, 0.0f, "next"); }, 0.0f,
                       "first");
    runFrames(1);
    EXPECT_EQ(inner, 0);
    runFrames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, ATimerMayUnscheduleItselfOrRemoveItsNode) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // The timer repeats without limit, so a single call after three frames is due to the
    // unschedule made from inside its own callback.
    node->schedule(
        [&](float) {
            ++calls;
            node->unschedule("self");
        },
        0.0f, "self");
    Node* doomed = Node::create();
    scene->addChild(doomed);
    // The pointer is captured by value, and nothing is touched after the removal, which may free
    // the node along with this timer.
    doomed->schedule([doomed](float) { doomed->removeFromParent(); }, 0.0f, "remove");
    runFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, PostedWorkRunsAtTheNextTick) {
    Scheduler* s = Director::getInstance()->getScheduler();
    std::vector<std::string> log;
    Node* node = Node::create();
    scene->addChild(node);
    node->scheduleOnce(
        [&](float) {
            s->performFunctionInMainThread([&] { log.push_back("posted in tick"); });
            log.push_back("timer");
        },
        0.0f, "t");
    s->performFunctionInMainThread([&] { log.push_back("posted before"); });
    runFrames(1);
    // Posted work runs after the timers of a tick, yet a function posted by one of those timers is
    // still held back until the next tick.
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "posted before"}));
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "posted before", "posted in tick"}));
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameAfterTheActions) {
    struct Updating : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    RefPtr<Updating> n(new Updating());
    n->release();         // the RefPtr holds the only reference
    n->scheduleUpdate();  // not running yet: waits
    runFrames(2);
    EXPECT_EQ(n->updates, 0);
    scene->addChild(n.get());
    runFrames(2);
    // Entry starts the waiting update, and the two frames spent outside the scene are not caught
    // up.
    EXPECT_EQ(n->updates, 2);
    n->unscheduleUpdate();
    runFrames(2);
    EXPECT_EQ(n->updates, 2);
}
