/*
 * Runs actions on nodes in a live scene and checks their timing to the frame, at 60 frames a
 * second. Most tests start an action with runAction, step the engine with runFrames and then read
 * the node's state or its number of running actions. The easing test instead calls the curves
 * directly, and the last one hands null arguments to the action manager.
 */
#include "engine/actions/Actions.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

class ActionsTest : public EngineFixture {
  protected:
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Runs frames until the node has no actions; answers how many it took (capped).
    int framesUntilDone(Node* n, int cap = 10000) {
        // Frames count from 1 because the check follows the step: an action that ends in the first
        // step answers 1. The node is read after each frame, so the action must not remove it.
        for (int frame = 1; frame <= cap; ++frame) {
            runFrames(1);
            if (n->getNumberOfRunningActions() == 0) return frame;
        }
        // No case expects -1, so an action that never ends fails the comparison.
        return -1;
    }
};

TEST_F(ActionsTest, DurationsEndOnTheExpectedFrame) {
    struct Case {
        const char* what;
        // A function rather than a ready action, so each action is made just before it runs
        // instead of waiting while earlier cases use up frames.
        std::function<Action*()> make;
        int frames;
    };
    // A call takes no time of its own: after a 0.5 s delay it runs in the step that ends the
    // delay, hence 30 frames and not 31, though alone it still needs one step. Sequences add up
    // (15 + 15 = 30), a spawn lasts as long as its longest member, and repeats multiply (3 x 30 =
    // 90).
    const Case cases[] = {
        {"move 0.5 s", [] { return MoveBy::create(0.5, Vec2(0, -107)); }, 30},
        {"scale 0.24 s", [] { return ScaleTo::create(0.24, 1.0f); }, 15},  // 14.4 frames: ends on the 15th
        {"fade 1.5 s", [] { return FadeOut::create(1.5); }, 90},
        {"delay then call",
         [] {
             return Sequence::create({DelayTime::create(0.5), CallFunc::create([] {})});
         },
         30},
        {"call alone", [] { return CallFunc::create([] {}); }, 1},
        {"sequence of moves",
         [] {
             return Sequence::create({MoveBy::create(0.25, Vec2(1, 0)), MoveBy::create(0.25, Vec2(1, 0))});
         },
         30},
        {"spawn",
         [] {
             return Spawn::create({FadeIn::create(0.1), ScaleTo::create(1.0, 2.0f)});
         },
         60},
        {"repeat 3", [] { return Repeat::create(DelayTime::create(0.5), 3); }, 90},
        {"eased move", [] { return EaseCubicActionOut::create(MoveBy::create(0.5, Vec2(0, -107))); }, 30},
        {"eight seconds", [] { return DelayTime::create(8.0); }, 480},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        n->runAction(c.make());
        EXPECT_EQ(framesUntilDone(n), c.frames) << c.what;
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, MovesEndExactlyOnTheirTarget) {
    Node* n = addNode();
    n->setPosition(100, 500);
    // 500 - 107 = 393. The last step must land on the target itself, without error gathered over
    // the 30 steps.
    n->runAction(EaseCubicActionOut::create(MoveBy::create(0.5, Vec2(0, -107))));
    runFrames(30);
    EXPECT_FLOAT_EQ(n->getPositionY(), 393);
    // MoveTo takes an absolute target, so it does not matter where the first move ended. 0.3 s is
    // 18 frames.
    n->runAction(MoveTo::create(0.3, Vec2(375, 714)));
    runFrames(18);
    EXPECT_FLOAT_EQ(n->getPositionX(), 375);
    EXPECT_FLOAT_EQ(n->getPositionY(), 714);
}

TEST_F(ActionsTest, EasingCurvesHaveTheirShape) {
    struct Case {
        const char* name;
        std::function<ActionEase*(ActionInterval*)> make;
        double at;
        double expected;
    };
    const double half = 0.5;
    // Worked at one half: cubic out is 1 - 0.5^3 = 0.875, rate in 2 is 0.5^2 = 0.25, and rate out
    // 2 is 0.5^(1/2), about 0.707.
    const Case cases[] = {
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, half, std::sin(M_PI / 4)},
        {"quintic out", [](ActionInterval* a) { return EaseQuinticActionOut::create(a); }, half,
         1 - std::pow(0.5, 5)},
        {"quadratic in", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); }, half, 0.25},
        {"cubic out", [](ActionInterval* a) { return EaseCubicActionOut::create(a); }, half, 0.875},
        {"rate in 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, half, 0.25},
        {"rate out 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, half, std::sqrt(0.5)},
    };
    for (const auto& c : cases) {
        // The inner delay is there only because a curve needs an action to wrap; ease is called
        // directly and no frame runs.
        ActionEase* e = c.make(DelayTime::create(1));
        EXPECT_NEAR(e->ease(c.at), c.expected, 1e-9) << c.name;
        // Each curve must map 0 to 0 and 1 to 1, or an eased action would jump at its start or
        // miss its target.
        EXPECT_NEAR(e->ease(0), 0, 1e-9) << c.name;
        EXPECT_NEAR(e->ease(1), 1, 1e-9) << c.name;
    }
}

TEST_F(ActionsTest, FadesAndScalesStartFromTheCurrentValue) {
    Node* n = addNode();
    n->setOpacity(100);
    n->runAction(FadeIn::create(0.5));
    runFrames(15);
    // The fade covers the remaining 155 steps from 100 to 255, so halfway is 177.5. The tolerance
    // of 1 allows for opacity being a whole number.
    EXPECT_NEAR(n->getOpacity(), 100 + 155 / 2, 1);
    runFrames(15);
    EXPECT_EQ(n->getOpacity(), 255);
    n->setScale(0.5f);
    n->runAction(ScaleTo::create(0.24, 0.0f));
    runFrames(15);
    EXPECT_FLOAT_EQ(n->getScale(), 0.0f);
}

TEST_F(ActionsTest, StoppingCancelsPendingCalls) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Sequence::create({DelayTime::create(0.24), CallFunc::create([&] { ++calls; })}));
    // Five frames are about 0.08 s, so the delay is still running when it is stopped. The 30
    // frames after that go well past the 15th, on which the call would have come.
    runFrames(5);
    n->stopAllActions();
    runFrames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionsTest, RemoveSelfEndsASequenceAndIsHarmlessTwice) {
    Node* n = addNode();
    // Both sequences reach their end on the 15th frame, so the node is already being removed when
    // the second is due. Afterwards only the scene is asked, not the node.
    n->runAction(Sequence::create({ScaleTo::create(0.24, 0.0f), RemoveSelf::create()}));
    n->runAction(Sequence::create({ScaleTo::create(0.24, 0.0f), RemoveSelf::create()}));
    runFrames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, RepeatForeverKeepsItsRhythm) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(RotateBy::create(2.7, 360)));
    // 2.7 s x 60 = 162 frames. Half as many again must give half a turn, which shows that no time
    // is lost where one repeat passes into the next.
    runFrames(162);  // exactly one turn
    EXPECT_NEAR(std::fmod(n->getRotation(), 360.0f), 0.0f, 0.01f);
    runFrames(81);
    EXPECT_NEAR(std::fmod(n->getRotation(), 360.0f), 180.0f, 0.01f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ACallMayStartNewActionsOnItsNode) {
    Node* n = addNode();
    int second = 0;
    // Without this rule, a call that starts itself again could keep a single step from ending.
    n->runAction(CallFunc::create([&] { n->runAction(CallFunc::create([&] { ++second; })); }));
    runFrames(1);
    EXPECT_EQ(second, 0) << "an action started during a step first runs at the next step";
    runFrames(1);
    EXPECT_EQ(second, 1);
}

// An action without a target, or a target without an action, is a caller's mistake: debug builds
// stop at the assert, release builds add nothing.
TEST_F(ActionsTest, AddingANullActionOrTargetIsAssertedAndAddsNothing) {
    Node* n = addNode();
    // Held here because no manager takes this action over.
    RefPtr<Action> moveBy(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    ActionManager* manager = Director::getInstance()->getActionManager();
    // In debug builds the statement runs in a child process that must die with this message. In
    // release builds it runs in place, and there the count at the end proves that nothing was
    // added.
    EXPECT_DEBUG_DEATH(manager->addAction(nullptr, n, false), "null action or target");
    EXPECT_DEBUG_DEATH(manager->addAction(moveBy.get(), nullptr, false), "null action or target");
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}
