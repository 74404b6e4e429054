/*
 * Checks how a dialog enters and leaves a layout: the stack changes at once, while the node tree
 * and onShow follow the animations. The fixture puts one layout on a running scene and swaps the
 * audio backend for a recorder, so that taps can be judged by the click they play. Tests show a
 * dialog, advance frames and then compare the stack with the dialog layer. At 60 frames per
 * second, the usual 20 frames are 0.33 s, enough for an open or a close animation to end.
 */
#include <memory>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/Layout.h"
#include "game/framework/DialogClose.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"

namespace {

using testsupport::TestDialog;
using testsupport::TestLayout;

// A layout on screen, sound on and recorded.
class DialogTest : public testsupport::FrameworkFixture {
  protected:
    // The base fixture goes first because it provides `base`. The recorder is installed before
    // AudioManager starts up, so whatever is played from then on reaches it.
    void SetUp() override {
        FrameworkFixture::SetUp();
        previousAudio = engine::AudioEngine::getInstance()->setBackend(sounds);
        AudioManager::getInstance()->init();
        AudioManager::getInstance()->setAudioEnabled(true);
        view = TestLayout::make("A");
        // make() hands back an autoreleased layout, so it is pushed before a frame runs; the scene
        // then keeps it alive for the raw `view` pointer.
        base->pushView(view);
        runFrames(1);
    }
    // Undoes SetUp() in reverse: the earlier backend returns before the base fixture is torn down.
    void TearDown() override {
        engine::AudioEngine::getInstance()->setBackend(previousAudio);
        FrameworkFixture::TearDown();
    }
    size_t giftClicks() const {
        size_t n = 0;
        // Each comparison adds 0 or 1, giving the number of matching plays since the recorder was
        // last cleared.
        for (const auto& p : sounds->plays()) n += p.path == "music/giftClick.mp3";
        return n;
    }
    // A point on the dimming background, outside the dialog's content panel.
    const engine::Vec2 outside{50.0f, 50.0f};
    const engine::Vec2 inside{375.0f, 667.0f};

    TestLayout* view = nullptr;
    std::shared_ptr<engine::RecordingAudioBackend> sounds = std::make_shared<engine::RecordingAudioBackend>();
    std::shared_ptr<engine::AudioBackend> previousAudio;
};

TEST_F(DialogTest, ShowingJoinsTheStackAtOnceAndReportsTheEntry) {
    TestDialog* d = TestDialog::make("PausedDialog");
    ASSERT_NE(d, nullptr);
    view->showDialog(d);
    EXPECT_TRUE(view->isShowingDialog());
    EXPECT_EQ(view->getTopDialog(), d);
    EXPECT_EQ(d->getBaseLayout(), view);
    EXPECT_EQ(d->getParent(), view->getDialogLayer());
    EXPECT_EQ(reportedIds(EventReportManager::EVENT_ENTER_DIALOG),
              (std::vector<std::string>{"PausedDialog"}));
    // Still zero, because no frame has run: joining the stack does not wait for the animation, but
    // onShow does.
    EXPECT_EQ(d->shown, 0);
    runFrames(20);
    EXPECT_EQ(d->shown, 1) << "onShow after the 0.24 s open animation";
    EXPECT_FLOAT_EQ(d->getRoot()->getScale(), 1.0f);
}

TEST_F(DialogTest, StackOrderAndTopDialog) {
    TestDialog* lower = TestDialog::make("Lower");
    TestDialog* upper = TestDialog::make("Upper");
    view->showDialog(lower);
    lower->showDialog(upper);  // opened from a dialog: a sibling above it on the same layout
    EXPECT_EQ(upper->getParent(), view->getDialogLayer());
    EXPECT_EQ(view->getDialogs(), (std::vector<BaseDialog*>{lower, upper}));
    EXPECT_EQ(view->getTopDialog(), upper);

    // Removal goes by dialog and not by position, so taking out the lower one leaves {upper}.
    view->hideDialog(lower);  // hidden from under the upper one: the upper stays on top
    EXPECT_EQ(view->getTopDialog(), upper);
    EXPECT_EQ(view->getDialogs(), (std::vector<BaseDialog*>{upper}));

    // The dialog is asked to hide itself, and the layout's stack still ends up empty.
    upper->hideDialog(upper);
    EXPECT_EQ(view->getTopDialog(), nullptr);
    EXPECT_FALSE(view->isShowingDialog());
}

TEST_F(DialogTest, ClosingUpperMakesLowerTheTopAgain) {
    TestDialog* lower = TestDialog::make("Lower");
    TestDialog* upper = TestDialog::make("Upper");
    view->showDialog(lower);
    view->showDialog(upper);
    view->hideDialog(upper);
    EXPECT_EQ(view->getTopDialog(), lower);
}

TEST_F(DialogTest, NotShowingDuringTheCloseAnimationWhileStillOnScreen) {
    TestDialog* d = TestDialog::make();
    view->showDialog(d);
    runFrames(20);
    // Leaving the layer could drop the last reference, and the parent and scale are read after
    // that, so the test holds its own until release().
    d->retain();
    view->hideDialog(d);
    EXPECT_FALSE(view->isShowingDialog());
    EXPECT_EQ(d->getParent(), view->getDialogLayer()) << "visible during its close animation";
    runFrames(20);
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_FLOAT_EQ(d->getRoot()->getScale(), 0.0f);
    d->release();
}

TEST_F(DialogTest, ClosedDuringItsOpenAnimationNeverCallsOnShow) {
    TestDialog* d = TestDialog::make();
    d->retain();
    view->showDialog(d);
    // Five frames are 0.083 s of the 0.24 s animation, so the scale must lie strictly between 0
    // and 1.
    runFrames(5);
    float midway = d->getRoot()->getScale();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    view->hideDialog(d);
    // Half a second outlasts both the rest of the opening and the closing, so a late onShow would
    // have been counted by now.
    runFrames(30);
    EXPECT_EQ(d->shown, 0);
    EXPECT_EQ(d->getParent(), nullptr);
    d->release();
}

TEST_F(DialogTest, HidingTwiceRemovesOnce) {
    TestDialog* d = TestDialog::make();
    view->showDialog(d);
    view->hideDialog(d);
    runFrames(5);
    // Comes five frames into the close animation. The checks afterwards use only the layout, since
    // `d` may already be destroyed.
    view->hideDialog(d);
    runFrames(30);
    EXPECT_TRUE(view->getDialogLayer()->getChildren().empty());
    EXPECT_FALSE(view->isShowingDialog());
}

// `closes` is the expected result: the tap must be outside and the dialog cancelable, both at
// once.
struct OutsideCase {
    const char* name;
    bool canceledOnTouchOutside;
    bool tapOutside;
    bool closes;
};

void PrintTo(const OutsideCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogOutsideTest : public DialogTest, public testing::WithParamInterface<OutsideCase> {};

TEST_P(DialogOutsideTest, TapOnTheDimmedBackground) {
    const OutsideCase& c = GetParam();
    TestDialog* d = TestDialog::make();
    d->setCanceledOnTouchOutside(c.canceledOnTouchOutside);
    view->showDialog(d);
    runFrames(20);
    // Forgets sounds from the opening, so the count below covers this tap alone.
    sounds->clear();
    tap(c.tapOutside ? outside : inside);
    // Checked without running a frame, since a closing dialog leaves the stack immediately.
    EXPECT_EQ(view->isShowingDialog(), !c.closes);
    EXPECT_EQ(giftClicks(), c.closes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, DialogOutsideTest,
                         testing::Values(OutsideCase{"cancelableOutside", true, true, true},
                                         OutsideCase{"notCancelableOutside", false, true, false},
                                         OutsideCase{"cancelableInsideContent", true, false, false}),
                         [](const testing::TestParamInfo<OutsideCase>& info) { return info.param.name; });

TEST_F(DialogTest, BackgroundTakesNoTapOnceClosing) {
    TestDialog* d = TestDialog::make();
    view->showDialog(d);
    runFrames(20);
    view->hideDialog(d);
    // Touch is switched off by hideDialog itself and not at the end of the animation, so a second
    // tap cannot click again.
    EXPECT_FALSE(d->getBgLayout()->isTouchEnabled());
    sounds->clear();
    tap(outside);
    EXPECT_EQ(giftClicks(), 0u);
}

TEST_F(DialogTest, BackKeyStaysWithTheTopDialog) {
    TestDialog* d = TestDialog::make();
    view->showDialog(d);
    size_t scenes = engine::Director::getInstance()->getSceneCount();
    backKey();
    // One frame lets a delayed reaction to the key happen before the stack and the scene count are
    // compared.
    runFrames(1);
    EXPECT_TRUE(view->isShowingDialog());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), scenes);
}

// Changes only the layout path, so a failing init comes from the absent file and not from other
// dialog code.
class MissingLayoutDialog : public TestDialog {
  public:
    std::string getCsbRes() const override { return "test/absent.csb"; }
};

TEST_F(DialogTest, DialogWhoseLayoutIsMissingFailsItsInit) {
    // When init fails, the caller gets null and not a half-built dialog.
    EXPECT_EQ(engine::createAutoreleased<MissingLayoutDialog>(), nullptr);
}

}  // namespace

// A close button tapped again while its dialog plays the close animation leaves the dialog to
// finish it: the layout hides it once.
TEST_F(DialogTest, ClosingADialogTwiceHidesItOnce) {
    TestDialog* d = TestDialog::make();
    view->showDialog(d);
    runFrames(20);
    // Without an open dialog the first close would prove nothing, so the test stops here.
    ASSERT_TRUE(dialogs::isOpen(d));
    dialogs::close(d);
    EXPECT_FALSE(dialogs::isOpen(d));
    // Counted by TestLayout::onDialogHided, which has already run when close() returns.
    EXPECT_EQ(view->dialogsHidden, 1);
    // No frame has passed, so the close animation is still ahead and `d` is still alive for this
    // second call.
    dialogs::close(d);
    EXPECT_EQ(view->dialogsHidden, 1);
    runFrames(20);
}
