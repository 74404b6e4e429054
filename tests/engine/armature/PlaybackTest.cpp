// Playing armature animations: play counts, completion events, time scale, replacing a running
// animation, listeners that remove the armature or chain the next stage, and pausing with the node.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArmatureTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/LogCapture.h"

namespace armaturetest {
namespace {

using engine::ArmatureDisplay;
using engine::RefPtr;

// Steps armature animations frame by frame and checks when their completion events arrive. SetUp
// loads the test data, builds one armature and registers a listener that appends animation names
// to `completions`; a test then starts a play, advances it with runFrames and compares the pose
// and the list. The scene runs 60 steps a second and the animations 30 frames a second, so "move"
// lasts 60 steps, "loop" 30 and "short" 12. The bone rests at x = 10 and "move" shifts it by up to
// 100.
class PlaybackTest : public ArmatureTest {
  protected:
    void SetUp() override {
        ArmatureTest::SetUp();
        loadTestData();
        dot = buildDot();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use `dot`
        // without checking it.
        ASSERT_NE(dot, nullptr);
        // Registered ahead of the listeners a test adds, and listeners run in order of
        // registration, so `completions` is already updated when those run.
        dot->addCompleteListener([this](const std::string& name) { completions.push_back(name); });
    }
    // Not an owning pointer: a test that takes the armature out of the scene must hold a RefPtr to
    // it first.
    ArmatureDisplay* dot = nullptr;
    std::vector<std::string> completions;
};

TEST_F(PlaybackTest, PlayOnceCompletesOnceWithItsNameAtTheEndOfItsDuration) {
    ASSERT_TRUE(dot->getAnimation()->play("move", 1));
    runFrames(59);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(dot->getAnimation()->isPlaying());
    runFrames(1);
    EXPECT_EQ(completions, std::vector<std::string>{"move"});
    EXPECT_TRUE(dot->getAnimation()->isCompleted());
    EXPECT_FALSE(dot->getAnimation()->isPlaying());
    EXPECT_NEAR(dot->getBonePose("dot").x, 110.0f, 1e-3);  // holds the last frame
    runFrames(120);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(PlaybackTest, PlayCountsDecideWhenTheAnimationCompletes) {
    struct Case {
        const char* animation;
        int playTimes;
        int framesToComplete;  // -1: never
    };
    // Several passes still raise a single event, after the last one: "loop" three times takes 3 x
    // 30 = 90 steps.
    const Case cases[] = {
        {"move", 1, 60}, {"move", 2, 120}, {"move", -1, 60},  // the file's default: once
        {"loop", 0, -1}, {"loop", -1, -1}, {"move", 0, -1},   // 0 loops whatever the file says
        {"loop", 3, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " x" + std::to_string(c.playTimes));
        // A name left from the previous case would end the loop below at zero frames.
        completions.clear();
        dot->getAnimation()->play(c.animation, c.playTimes);
        int frames = 0;
        // The cap ends the endless cases; the longest finite one needs 120 frames.
        while (completions.empty() && frames < 600) {
            runFrames(1);
            ++frames;
        }
        if (c.framesToComplete < 0) {
            EXPECT_TRUE(completions.empty());
            EXPECT_TRUE(dot->getAnimation()->isPlaying());
        } else {
            EXPECT_EQ(frames, c.framesToComplete);
            EXPECT_EQ(completions, std::vector<std::string>{c.animation});
        }
    }
}

TEST_F(PlaybackTest, TimeScaleChangesTheSpeedAndStaysForLaterPlays) {
    struct Case {
        float scale;
        int framesToComplete;
    };
    // Expected steps are 60 / scale, so 1.5 gives 40. The scale is set before play(), which must
    // not reset it.
    for (const Case& c : {Case{1.0f, 60}, Case{1.5f, 40}, Case{2.0f, 30}, Case{0.5f, 120}}) {
        SCOPED_TRACE(c.scale);
        completions.clear();
        dot->getAnimation()->setTimeScale(c.scale);
        dot->getAnimation()->play("move", 1);
        int frames = 0;
        while (completions.empty() && frames < 600) {
            runFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToComplete);
    }
    // A negative scale is clamped to 0, so time stands still instead of running backwards.
    dot->getAnimation()->setTimeScale(-3.0f);
    EXPECT_EQ(dot->getAnimation()->getTimeScale(), 0.0f);
}

TEST_F(PlaybackTest, StartingAnotherAnimationReplacesTheRunningOne) {
    dot->getAnimation()->play("move", 1);
    runFrames(30);
    // Halfway through "move": 10 + 100 x 30 / 60 = 60.
    EXPECT_NEAR(dot->getBonePose("dot").x, 60.0f, 0.5f);
    dot->getAnimation()->play("short", 1);
    EXPECT_NEAR(dot->getBonePose("dot").x, 10.0f, 1e-3);  // "short" has no track: setup pose at once
    EXPECT_EQ(dot->getAnimation()->getLastAnimationName(), "short");
    runFrames(12);
    EXPECT_EQ(completions, std::vector<std::string>{"short"});
    // "move" had 30 steps left when it was replaced, so a completion still pending would show up
    // within these 60.
    runFrames(60);
    EXPECT_EQ(completions, std::vector<std::string>{"short"});  // "move" never completes
}

TEST_F(PlaybackTest, PlayingTheSameAnimationAgainStartsItOver) {
    dot->getAnimation()->play("move", 1);
    runFrames(45);
    dot->getAnimation()->play("move", 1);
    // By now 45 + 59 = 104 steps have passed since the first play, well over 60, so the empty list
    // shows that its progress and completion were dropped.
    runFrames(59);
    EXPECT_TRUE(completions.empty());
    runFrames(1);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(PlaybackTest, AListenerMayRemoveTheArmatureItHears) {
    engine::ArmatureDisplay* other = factory()->buildArmatureDisplay("dot");
    scene->addChild(other);
    int heard = 0;
    // Captures a plain pointer, since a RefPtr here would hold a reference and the removal would
    // not release the last one.
    other->addCompleteListener([&heard, other](const std::string&) {
        ++heard;
        other->removeFromParent();  // the scene held the last reference
    });
    other->addCompleteListener([&heard](const std::string&) { ++heard; });
    other->getAnimation()->play("short", 1);
    runFrames(12);
    EXPECT_EQ(heard, 2);  // later listeners of the same event still hear it
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // `other` must not be touched after its removal; these steps check that the scene runs on
    // without it.
    runFrames(5);
}

TEST_F(PlaybackTest, AListenerMayPlayTheNextStageAtOnceOrAfterADelayActionOnTheArmature) {
    // The staged chest: intro once, then the loop 0.001 s later through an action on the armature.
    dot->addCompleteListener([this](const std::string& name) {
        if (name == "short") dot->getAnimation()->play("move", 1);
        if (name == "move")
            dot->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.001),
                 engine::CallFunc::create([this] { dot->getAnimation()->play("loop", 0); })}));
    });
    dot->getAnimation()->play("short", 1);
    // "short" takes 12 steps and "move" 60; two more cover the action, whose delay is shorter than
    // one step of 1/60 s.
    runFrames(12 + 60 + 2);
    EXPECT_EQ(completions, (std::vector<std::string>{"short", "move"}));
    EXPECT_EQ(dot->getAnimation()->getLastAnimationName(), "loop");
    EXPECT_TRUE(dot->getAnimation()->isPlaying());
}

TEST_F(PlaybackTest, ListenersRemovedDuringTheEventAreSkippedAndRemovedOnesStaySilent) {
    int second = 0;
    int secondId = 0;
    // Captures by reference because the id is assigned on the next line; a copy would hold 0.
    dot->addCompleteListener([&](const std::string&) { dot->removeCompleteListener(secondId); });
    secondId = dot->addCompleteListener([&](const std::string&) { ++second; });
    dot->getAnimation()->play("short", 1);
    runFrames(12);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(completions.size(), 1u);
    // This drops the fixture's listener too, so `completions` stays at one entry though "short"
    // runs through again.
    dot->removeAllCompleteListeners();
    dot->getAnimation()->play("short", 1);
    runFrames(12);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(PlaybackTest, TheAnimationPausesWhileTheNodeIsOffTheRunningScene) {
    // Keeps the armature alive between leaving the scene and being added back.
    RefPtr<ArmatureDisplay> kept(dot);
    dot->getAnimation()->play("move", 1);
    runFrames(30);
    // Passing false leaves the play pending, so it resumes: 30 + 30 = 60 steps, with the 100 in
    // between not counted.
    dot->removeFromParentAndCleanup(false);
    runFrames(100);
    EXPECT_TRUE(completions.empty());
    scene->addChild(dot);
    runFrames(30);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(PlaybackTest, ABuiltArmatureWaitsForItsEntryAndShowsItsFirstFrameAtOnce) {
    RefPtr<ArmatureDisplay> fresh(factory()->buildArmatureDisplay("dot"));
    int done = 0;
    fresh->addCompleteListener([&](const std::string&) { ++done; });
    fresh->getAnimation()->play("steps", 1);
    // Read before a step has run and without a parent, so play() itself must apply the first
    // frame.
    EXPECT_EQ(fresh->getSlotDisplayIndex("dot"), 0);
    EXPECT_NEAR(fresh->getBonePose("dot").scaleX, 2.0f, 1e-6);
    // "steps" lasts 40 steps, so a clock running outside the scene would have completed it here.
    runFrames(60);
    EXPECT_EQ(done, 0);
    scene->addChild(fresh.get());
    runFrames(40);
    EXPECT_EQ(done, 1);
}

TEST_F(PlaybackTest, CleanUpCancelsThePendingCompletionAndActionsButALaterPlayRuns) {
    int pending = 0;
    dot->getAnimation()->play("move", 1);
    runFrames(15);
    dot->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5), engine::CallFunc::create([&] { ++pending; })}));
    // The armature stays in the scene, so its animation keeps moving; what goes is the waiting
    // action and the completion event.
    dot->cleanup();
    runFrames(120);
    EXPECT_EQ(pending, 0) << "the scheduled start never runs";
    EXPECT_TRUE(completions.empty()) << "the running play's completion is cancelled";
    EXPECT_NEAR(dot->getBonePose("dot").x, 110.0f, 1e-3) << "it still plays to its last frame";

    dot->getAnimation()->play("short", 1);
    runFrames(60);
    EXPECT_EQ(completions, std::vector<std::string>{"short"});
}

TEST_F(PlaybackTest, StopHoldsThePoseAndNeverCompletes) {
    dot->getAnimation()->play("move", 1);
    runFrames(15);
    dot->getAnimation()->stop();
    // About 35 here (10 + 100 x 15 / 60); the later comparison is exact because a held pose must
    // not drift at all.
    float x = dot->getBonePose("dot").x;
    runFrames(120);
    EXPECT_EQ(dot->getBonePose("dot").x, x);
    EXPECT_TRUE(completions.empty());
}

TEST_F(PlaybackTest, AnUnknownAnimationLogsAndLeavesTheRunningOneAlone) {
    dot->getAnimation()->play("move", 1);
    runFrames(10);
    engine::LogCapture logs;
    EXPECT_FALSE(dot->getAnimation()->play("no_such_animation", 1));
    EXPECT_EQ(logs.countContaining("no_such_animation"), 1u);
    EXPECT_EQ(dot->getAnimation()->getLastAnimationName(), "move");
    // 10 + 50 = 60 steps, so "move" ends on time only if the failed call neither restarted nor
    // stopped it.
    runFrames(50);
    EXPECT_EQ(completions, std::vector<std::string>{"move"});
}

}  // namespace
}  // namespace armaturetest
