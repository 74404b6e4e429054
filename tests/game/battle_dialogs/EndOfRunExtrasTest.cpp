// The two screens nothing opens yet: the hammer guide's mask and tap, and the result screen's
// laser-sight marker, red dot, result and back key.

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/render/ClippingNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/BattleResultView.h"
#include "game/battle_dialogs/HammerGuideDialog.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;
namespace ui = engine::ui;

TEST_F(DialogFixture, HammerGuideMasksAllButItsPlaceAndClosesOnATapThere) {
    int calls = 0;
    engine::Ref* sender = nullptr;
    auto* guide = show<HammerGuideDialog>([&](HammerGuideDialog* d) {
        d->setCallback([&](engine::Ref* s) {
            ++calls;
            sender = s;
        });
    });
    ASSERT_NE(guide, nullptr);
    // The mask is inverted, so its content is drawn everywhere except where the stencil lies. The
    // stencil has to share the button layout's position, or the hole would show one place while
    // the tap is taken at another.
    engine::ClippingNode* mask = guide->getMaskNode();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isInverted());
    EXPECT_FLOAT_EQ(mask->getAlphaThreshold(), 0.01f);
    EXPECT_EQ(mask->getLocalZOrder(), -1);
    EXPECT_EQ(mask->getStencil()->getPosition(), guide->getButtonLayout()->getPosition());
    EXPECT_EQ(guide->getBgLayout(), nullptr) << "no tap-to-close background";

    // A tap away from the button layout must leave the guide open. The sounds are cleared after
    // it, so the list checked below holds just what the accepted tap plays.
    tap(engine::Vec2(700.0f, 1200.0f));
    EXPECT_TRUE(isOnStack(guide));
    clearSounds();
    tapNode(guide->getButtonLayout());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, guide);
    EXPECT_EQ(sounds(), std::vector<std::string>{"music/giftClick.mp3"});
    EXPECT_FALSE(isOnStack(guide));
}

namespace {

class BattleResultViewTest : public DialogFixture {
  protected:
    BattleResultView* open(SenderCallback cb = {}) {
        EXPECT_TRUE(state()->parseBattleStatus(battleAtText(37, true, 5)));
        view = engine::createAutoreleased<BattleResultView>();
        view->setCallback(std::move(cb));
        hostView->pushView(view);
        runFrames(2);
        return view;
    }
    BattleResultView* view = nullptr;
};

}  // namespace

TEST_F(BattleResultViewTest, LaserSightMarkerShowsUntilTheSightExpires) {
    state()->addReflectionsTime(3);
    ASSERT_GT(state()->getReflectionsExpiredTime(), engine::Clock::now());
    open();
    EXPECT_TRUE(view->getReflectionMarker()->isVisible());
    const int64_t left = state()->getReflectionsExpiredTime() - engine::Clock::now();
    engine::Clock::advance(static_cast<double>(left));
    // Clock time and frames move separately here: advance() moves the clock, and the frames give
    // the view its updates. With 3 seconds left that is 3 * 60 + 2 = 182 frames.
    runFrames(static_cast<int>(left) * 60 + 2);
    EXPECT_FALSE(view->getReflectionMarker()->isVisible());
}

TEST_F(BattleResultViewTest, RedDotWaitsForTheRewardedAdGap) {
    host.longs["reward_ad_gap_time"] = 5;
    relaunch();
    ads()->init();
    state()->setLastPlayRewardAdTime(engine::Clock::now() - 2);
    open();
    EXPECT_FALSE(view->getRedBot()->isVisible());
    // 2 seconds had passed at opening, so this makes 4 of the 5-second gap and the dot stays
    // hidden. One more second makes 5, and reaching the gap exactly is enough.
    engine::Clock::advance(2.0);
    runFrames(2 * 60 + 5);
    EXPECT_FALSE(view->getRedBot()->isVisible());
    engine::Clock::advance(1.0);
    runFrames(60 + 5);
    EXPECT_TRUE(view->getRedBot()->isVisible());
}

TEST_F(BattleResultViewTest, ContinueGivesItsResultAndPopsWithoutASound) {
    int calls = 0;
    // The member view is read when the callback runs, so the lambda can be made before open()
    // assigns it. A call with another sender adds 0.
    open([&](engine::Ref* sender) { calls += sender == view; });
    clearSounds();
    // The panel is reached through the view's second child by position, so a child added ahead of
    // it would break this lookup.
    tapNode(ui::findChild(ui::findChild(view->getChildren()[1], "Panel_content"), "Button_resume"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sounds().empty());
    runFrames(2);
    EXPECT_EQ(base->getRunningView(), hostView);
}

TEST_F(BattleResultViewTest, BackKeyIsTaken) {
    open();
    backKey();
    runFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), base);
    EXPECT_EQ(base->getRunningView(), view);
}
