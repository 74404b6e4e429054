/*
 * Checks the scene's stack of views and who handles the back key. Pushing and popping change the
 * stack, but the view on screen is swapped at the next frame, so the tests run one frame before
 * looking at the result. The swap attaches the new top view, reports its entry and lets a popped
 * view go. The back key goes to the running view first and pops the scene if the view does not
 * take it.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/core/Director.h"
#include "game/services/EventReportManager.h"

namespace {

using testsupport::TestLayout;

class ViewStackTest : public testsupport::FrameworkFixture {};

TEST_F(ViewStackTest, PushTakesEffectAtTheNextFrame) {
    TestLayout* a = TestLayout::make("A");
    base->pushView(a);
    EXPECT_EQ(base->getRunningView(), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    runFrames(1);
    EXPECT_EQ(base->getRunningView(), a);
    EXPECT_EQ(a->getParent(), base);
    // The report is sent when the view comes on screen, not when it is pushed.
    EXPECT_EQ(reportedIds(EventReportManager::EVENT_ENTER_VIEW), (std::vector<std::string>{"A"}));
}

TEST_F(ViewStackTest, TwoPushesInOneFrameAttachOnlyTheSecond) {
    bool aAlive = false;
    TestLayout* a = TestLayout::make("A", &aAlive);
    TestLayout* b = TestLayout::make("B");
    base->pushView(a);
    base->pushView(b);
    runFrames(1);
    EXPECT_EQ(base->getRunningView(), b);
    // Only the view on top at the time of the swap is attached; A waits in the stack without a
    // parent.
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_TRUE(aAlive) << "the first stays on the stack, under the second";

    base->popView();
    EXPECT_EQ(base->getRunningView(), b) << "a pop changes nothing within the call";
    runFrames(1);
    EXPECT_EQ(base->getRunningView(), a);
    // B comes first although A was pushed first: A was not on screen until B had been popped.
    EXPECT_EQ(reportedIds(EventReportManager::EVENT_ENTER_VIEW), (std::vector<std::string>{"B", "A"}));
}

TEST_F(ViewStackTest, PoppedViewStaysOnScreenUntilTheSwapWhichDestroysIt) {
    base->pushView(TestLayout::make("A"));
    runFrames(1);
    bool bAlive = false;
    TestLayout* b = TestLayout::make("B", &bAlive);
    base->pushView(b);
    runFrames(1);
    base->popView();
    EXPECT_TRUE(bAlive);
    // Reading b is still valid here because the swap has not run; after the next frame the pointer
    // dangles, so only the flag is checked.
    EXPECT_EQ(b->getParent(), base);
    runFrames(1);
    EXPECT_FALSE(bAlive);
}

TEST_F(ViewStackTest, UncoveredViewReportsItsEntryAgain) {
    TestLayout* a = TestLayout::make("A");
    base->pushView(a);
    runFrames(1);
    base->pushView(TestLayout::make("B"));
    runFrames(1);
    base->popView();
    runFrames(1);
    EXPECT_EQ(base->getRunningView(), a);
    // The second "A" comes from uncovering the view: an entry is counted each time it returns to
    // the screen, not once in its life.
    EXPECT_EQ(reportedIds(EventReportManager::EVENT_ENTER_VIEW), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(ViewStackTest, TheLastViewIsNeverPopped) {
    TestLayout* a = TestLayout::make("A");
    base->pushView(a);
    runFrames(1);
    // With one view left the pop is ignored, so the scene is not left empty.
    base->popView();
    runFrames(1);
    EXPECT_EQ(base->getRunningView(), a);
    EXPECT_EQ(base->getViewCount(), 1u);
}

TEST_F(ViewStackTest, LayoutsForwardToTheRunningScene) {
    TestLayout* a = TestLayout::make("A");
    base->pushView(a);
    runFrames(1);
    TestLayout* b = TestLayout::make("B");
    // Called on the layout, not the scene: it passes the push on to the running scene, as b does
    // with the pop below.
    a->pushView(b);
    runFrames(1);
    EXPECT_EQ(base->getRunningView(), b);
    EXPECT_EQ(b->getBaseScene(), base);
    b->popView();
    runFrames(1);
    EXPECT_EQ(base->getRunningView(), a);
}

// One row of the back key table: whether a view is running, whether it takes the key, and whether
// the scene survives.
struct BackKeyCase {
    const char* name;
    bool pushView;
    bool viewTakesKey;
    bool sceneStays;
};

void PrintTo(const BackKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKeyTest : public testsupport::FrameworkFixture, public testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, RunningViewDecidesOrTheScenePops) {
    const BackKeyCase& c = GetParam();
    if (c.pushView) {
        TestLayout* view = TestLayout::make("A");
        view->takesBackKey = c.viewTakesKey;
        base->pushView(view);
        // Without this frame the view would not be running yet and the key would pass it by.
        runFrames(1);
    }
    size_t before = engine::Director::getInstance()->getSceneCount();
    backKey();
    // The scene count is compared after a frame, which lets the director carry out a requested
    // pop.
    runFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), c.sceneStays ? before : before - 1);
}

// The scene stays only in the first row. The last pushes no view, so the key must fall through to
// the scene without a running view to ask.
INSTANTIATE_TEST_SUITE_P(Table, BackKeyTest,
                         testing::Values(BackKeyCase{"viewTakesIt", true, true, true},
                                         BackKeyCase{"viewLetsItPass", true, false, false},
                                         BackKeyCase{"noRunningViewYet", false, false, false}),
                         [](const testing::TestParamInfo<BackKeyCase>& info) { return info.param.name; });

// A plain TEST_F on a parameterised fixture: GetParam() must not be called here, as there is no
// parameter.
TEST_F(BackKeyTest, OtherKeysAreIgnored) {
    base->pushView(TestLayout::make("A"));
    runFrames(1);
    size_t before = engine::Director::getInstance()->getSceneCount();
    // Sends only the release, the part of a key stroke that the back key acts on.
    engine::Director::getInstance()->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::Enter,
                                                                       false);
    runFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), before);
}

TEST_F(BackKeyTest, PoppingTheLastSceneEndsTheEngine) {
    // Starts from a new director with an empty scene stack, so the scene run below is the only
    // one. The fixture's base must not be used after this.
    engine::Director::destroyInstance();
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::createAutoreleased<BaseScene>());
    runFrames(1);
    backKey();
    runFrames(1);
    // Popping the only scene leaves nothing to run, so the director ends instead of carrying on
    // with no scene.
    EXPECT_TRUE(director->isEnded());
}

}  // namespace
