/*
 * Drives the toast of the fixture's base scene in two ways: by calling showToast, and through the
 * EVENT_SHOW_TOAST event that reaches whichever scene is running. The tests then read the toast's
 * node, text and background to check its size, visibility and opacity. Time passes only through
 * runFrames, so the order of showing, running frames and checking is part of each test.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"

namespace {

using testsupport::TestLayout;

class ToastTest : public testsupport::FrameworkFixture {};

struct ToastCase {
    const char* name;
    std::string text;
};

// GoogleTest finds this by argument lookup and prints a failing case by its name.
void PrintTo(const ToastCase& c, std::ostream* os) {
    *os << c.name;
}

class ToastSizeTest : public ToastTest, public testing::WithParamInterface<ToastCase> {};

TEST_P(ToastSizeTest, BackgroundIsTheTextPlusPaddingAndAtLeastTheMinimum) {
    base->showToast(GetParam().text);
    engine::Size text = base->getToastText()->getContentSize();
    engine::Size bg = base->getToastBg()->getContentSize();
    // The minimum wins for a text narrower than 258 or lower than 32: a width of 200 gives 320, so
    // 378 is expected.
    EXPECT_FLOAT_EQ(bg.width, std::max(text.width + 120.0f, 378.0f));
    EXPECT_FLOAT_EQ(bg.height, std::max(text.height + 92.0f, 124.0f));
    EXPECT_EQ(base->getToastText()->getString(), GetParam().text);
}

// The names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ToastSizeTest,
    testing::Values(ToastCase{"empty", ""}, ToastCase{"short", "ok"}, ToastCase{"long", std::string(80, 'W')},
                    ToastCase{"twoLines", "need more gold...\nconnencting failed.try later..."}),
    [](const testing::TestParamInfo<ToastCase>& info) { return info.param.name; });

TEST_F(ToastTest, EmptyTextStillShowsTheMinimumBackground) {
    base->showToast("");
    EXPECT_EQ(base->getToastBg()->getContentSize(), engine::Size(378.0f, 124.0f));
    EXPECT_TRUE(base->getToastNode()->isVisible());
}

TEST_F(ToastTest, FadesOutInOneAndAHalfSecondsAndANewToastStartsAfresh) {
    base->showToast("first");
    runFrames(60);
    EXPECT_TRUE(base->getToastNode()->isVisible());
    EXPECT_LT(base->getToastNode()->getOpacity(), 255);
    base->showToast("second");
    EXPECT_EQ(base->getToastNode()->getOpacity(), 255);
    // By now 140 frames have passed since the first toast; at 60 a second its 90 are over, so only
    // a restarted fade is still visible.
    runFrames(80);
    EXPECT_TRUE(base->getToastNode()->isVisible()) << "the second toast has its own 1.5 s";
    runFrames(20);
    EXPECT_FALSE(base->getToastNode()->isVisible());
    EXPECT_EQ(base->getToastText()->getString(), "second");
}

TEST_F(ToastTest, ViewsAskTheRunningSceneThroughTheToastEvent) {
    TestLayout* view = TestLayout::make("A");
    base->pushView(view);
    runFrames(1);
    std::string text = "need more gold...";
    view->showToast(text);
    EXPECT_EQ(base->getToastText()->getString(), "need more gold...");
    EXPECT_TRUE(base->getToastNode()->isVisible());
}

TEST_F(ToastTest, ToastEventWithoutTextShowsAnEmptyToast) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(BaseScene::EVENT_SHOW_TOAST,
                                                                               nullptr);
    EXPECT_TRUE(base->getToastNode()->isVisible());
    EXPECT_EQ(base->getToastText()->getString(), "");
}

TEST_F(ToastTest, OnlyTheRunningSceneShowsIt) {
    auto* covering = engine::createAutoreleased<BaseScene>();
    // The base scene stays on the stack below, so its own toast can still be checked for staying
    // hidden.
    engine::Director::getInstance()->pushScene(covering);
    runFrames(1);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(BaseScene::EVENT_SHOW_TOAST,
                                                                               const_cast<char*>("hello"));
    EXPECT_TRUE(covering->getToastNode()->isVisible());
    EXPECT_FALSE(base->getToastNode()->isVisible());
}

}  // namespace
