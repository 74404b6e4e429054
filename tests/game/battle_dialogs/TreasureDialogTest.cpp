// The treasure card: the chest's stages, the rewarded ad that opens it, the random reward and
// its range, closing without a reward, and the card staying open to the back key and outside taps.

#include "game/battle_dialogs/TreasureDialog.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;
namespace ui = engine::ui;

namespace {

// GoogleTest builds a new fixture object for each test, so `dialog` starts out null. open() has to
// run before widget() or shown(), because both go through dialog->getRoot().
class TreasureDialogTest : public DialogFixture {
  protected:
    // Battle status is parsed before the dialog is shown, and its level 33 comes back later as
    // "currentLevel" in the event reports. The checks are EXPECT because ASSERT works only in
    // functions that return void.
    TreasureDialog* open() {
        EXPECT_TRUE(state()->parseBattleStatus(battleAtText(33, false, 5)));
        dialog = show<TreasureDialog>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // The search goes to Panel_bg first and then below it, so a node elsewhere in the dialog is
    // not found by its name.
    engine::Node* widget(const char* name) const {
        return ui::findChild(ui::findChild(dialog->getRoot(), "Panel_bg"), name);
    }
    bool shown(const char* name) const { return widget(name)->isVisible(); }
    // Past the chest's intro: the idle loop with the titles and the close button.
    void untilIdle() { runFrames(180); }
    // addGold takes a change and not a total, so the difference is passed: with 50 held,
    // setGold(10) adds -40.
    void setGold(int gold) { state()->addGold(gold - state()->getGold(), false); }

    // Replaced by each open(); the tests that loop over cases point it at a new dialog on every
    // pass.
    TreasureDialog* dialog = nullptr;
};

}  // namespace

TEST_F(TreasureDialogTest, IntroThenIdle) {
    open();
    EXPECT_TRUE(shown("Button_open"));
    for (const char* hidden :
         {"Button_close", "Text_title", "Text_slogen", "Text_title_open", "Sprite_gold"}) {
        EXPECT_FALSE(shown(hidden)) << hidden;
    }
    untilIdle();
    for (const char* name : {"Button_close", "Text_title", "Text_slogen", "Text_title_open"}) {
        EXPECT_TRUE(shown(name)) << name;
    }
    // isVisible() stays true through a fade, so the opacity is checked too, to show the button has
    // fully appeared.
    EXPECT_EQ(widget("Button_close")->getOpacity(), 255);
    // A chest without an armature is tolerated here; OpenDuringTheIntroKeepsTheTitlesAway asserts
    // that there is one.
    if (engine::ArmatureDisplay* chest = dialog->getChestArmature()) {
        EXPECT_EQ(chest->getAnimation()->getLastAnimationName(), TreasureDialog::ANIM_IDLE);
    }
}

TEST_F(TreasureDialogTest, OpeningWithTheRewardedAd) {
    // The balance is set before listen(), so what the listener hears further down cannot come from
    // this setup.
    setGold(10);
    // The ad has to count as loaded before the tap; otherwise Button_open takes the toast path
    // tested in WithoutALoadedAdOnlyClosingIsLeft.
    host.loadedRewardAds.insert(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE);
    listen(BattleStatusManager::EVENT_GOLD_UPDATED, Data::Int);
    open();
    untilIdle();
    // Drops everything recorded while the card opened, so that sounds().front() and the ad
    // arguments below belong to the tap alone.
    host.clearRecords();
    clearSounds();
    tapNode(widget("Button_open"));
    EXPECT_EQ(sounds().front(), CLICK);
    EXPECT_EQ(host.argsOf("showRewardedVideoAd"), std::vector<std::string>{"REWORD_AD_OPEN_TREASURE"});
    EXPECT_FALSE(shown("Text_title"));
    EXPECT_TRUE(shown("Button_open"));  // a second try stays possible while the ad runs
    EXPECT_TRUE(shown("Button_close"));

    // Another placement's payout changes nothing.
    ads()->onRewardAdReward(AdPlayerManager::ID_REWARD_AD_GIFT_DOUBLE);
    // 30 frames are half a second, three times the 10 frames a matching payout needs to pay and
    // close, so a wrongly accepted one would show up here.
    runFrames(30);
    EXPECT_TRUE(isOnStack(dialog));
    EXPECT_EQ(state()->getGold(), 10);

    // No frame runs between this call and the next checks: both buttons disappear, the amount is
    // drawn and the report is sent within the call itself.
    ads()->onRewardAdReward(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE);
    EXPECT_FALSE(shown("Button_open"));
    EXPECT_FALSE(shown("Button_close"));
    // The amount is already fixed before it is paid, and the label, the report, the balance and
    // the gold event are all compared with this one value.
    const int reward = dialog->getRewardGold();
    EXPECT_GE(reward, 25);
    EXPECT_LE(reward, 30);
    const auto reports = host.eventsNamed("EVENT_FINISH_TREASURE_REWARD_AD");
    // ASSERT stops the test when the count is wrong, since reports[0] is indexed right after.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.at("currentLevel"), "33");
    EXPECT_EQ(reports[0].params.at("randomGold"), std::to_string(reward));

    runFrames(8);  // 0.13 s: the reward shows, not yet paid
    EXPECT_TRUE(shown("Sprite_gold"));
    EXPECT_EQ(ui::findChild<ui::Text>(widget("Sprite_gold"), "Text_goldnumber")->getString(),
              "+" + std::to_string(reward));
    EXPECT_EQ(state()->getGold(), 10);
    // Frames count from the payout: 8 / 60 = 0.133 s is still too early and (8 + 2) / 60 = 0.167 s
    // is late enough, so the payment has to fall between the two.
    runFrames(2);  // 0.16 s: paid with the gain animation, and the card closes
    EXPECT_EQ(state()->getGold(), 10 + reward);
    // The event carries the gain and not the new balance: a reward of 27 is heard as 27 while the
    // balance reads 37.
    EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).number, reward);
    EXPECT_FALSE(isOnStack(dialog));
}

TEST_F(TreasureDialogTest, WithoutALoadedAdOnlyClosingIsLeft) {
    setGold(10);
    listen(BaseScene::EVENT_SHOW_TOAST, Data::Text);
    open();
    untilIdle();
    tapNode(widget("Button_open"));
    EXPECT_EQ(heard(BaseScene::EVENT_SHOW_TOAST).text, "connencting failed.try later...");
    // The host is not asked to show anything, so the dialog finds out that no ad is loaded before
    // it makes that call.
    EXPECT_TRUE(host.argsOf("showRewardedVideoAd").empty());
    EXPECT_FALSE(shown("Button_open"));
    EXPECT_TRUE(shown("Button_close"));
    EXPECT_FALSE(shown("Text_title"));

    runFrames(1);  // the next tap comes in a later frame
    // The failed attempt left its own click and records behind; without clearing them, front()
    // would not prove that Button_close clicks.
    host.clearRecords();
    clearSounds();
    tapNode(widget("Button_close"));
    ASSERT_FALSE(sounds().empty());
    EXPECT_EQ(sounds().front(), CLICK);
    EXPECT_FALSE(isOnStack(dialog));
    const auto reports = host.eventsNamed("EVENT_CLOSE_TREASURE_REWARD_AD");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.at("currentLevel"), "33");
    EXPECT_EQ(reports[0].params.at("currentGoldNumber"), "10");
    // Half a second after closing, the balance is still 10, so no delayed payment follows.
    runFrames(30);
    EXPECT_EQ(state()->getGold(), 10);
}

// Open tapped while the chest still plays its intro: the intro's end no longer brings the
// titles or the close button back.
TEST_F(TreasureDialogTest, OpenDuringTheIntroKeepsTheTitlesAway) {
    // One row per outcome of the early tap; the two flags are the button states expected once
    // untilIdle() has run.
    struct Case {
        const char* name;
        bool adLoaded;
        bool closeShown;  // after the intro would have ended
        bool openShown;
    } cases[] = {
        {"ad pending: the buttons stay as they were", true, false, true},
        {"no ad: Button_close alone", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host's set of loaded ads outlives a pass of the loop, so the ad from the first case
        // would otherwise still be loaded in the second.
        host.loadedRewardAds.clear();
        if (c.adLoaded) host.loadedRewardAds.insert(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE);
        open();
        engine::ArmatureDisplay* chest = dialog->getChestArmature();
        ASSERT_NE(chest, nullptr);
        ASSERT_EQ(chest->getAnimation()->getLastAnimationName(), TreasureDialog::ANIM_INTRO);
        // The tap must land while the intro plays. If it had already ended, the case would only
        // repeat the idle path and prove nothing about the intro.
        ASSERT_TRUE(chest->getAnimation()->isPlaying()) << "still in the intro";
        tapNode(widget("Button_open"));
        untilIdle();
        for (const char* title : {"Text_title", "Text_slogen", "Text_title_open"}) {
            EXPECT_FALSE(shown(title)) << title;
        }
        EXPECT_EQ(shown("Button_close"), c.closeShown);
        EXPECT_EQ(shown("Button_open"), c.openShown);
        // With no ad the close button is the only way on, so it must be fully opaque even though
        // the intro's end did not bring it in.
        if (c.closeShown) {
            EXPECT_EQ(widget("Button_close")->getOpacity(), 255);
        }
        EXPECT_EQ(chest->getAnimation()->getLastAnimationName(), TreasureDialog::ANIM_INTRO)
            << "no idle loop";

        if (c.adLoaded) {
            // The payout still opens the chest.
            ads()->onRewardAdReward(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE);
            EXPECT_EQ(chest->getAnimation()->getLastAnimationName(), TreasureDialog::ANIM_OPEN);
            // The animation name alone would match even if nothing moved; after three frames the
            // play time must be above zero.
            runFrames(3);
            EXPECT_GT(chest->getAnimation()->getCurrentTime(), 0.0) << "\"danchu\" animates";
            // Longer than the 10 frames from payout to closing, so here the card leaves the stack
            // by itself; the other branch has to hide it.
            runFrames(30);
        } else {
            hostView->hideDialog(dialog);
            runFrames(30);
        }
        EXPECT_FALSE(isOnStack(dialog));
    }
}

TEST_F(TreasureDialogTest, BackKeyAndOutsideTapsLeaveTheCardOpen) {
    open();
    // Both inputs arrive right after showing, without untilIdle(), and the 10 frames give a
    // wrongly started close time to take effect.
    backKey();
    tap(engine::Vec2(10.0f, 10.0f));
    runFrames(10);
    EXPECT_TRUE(isOnStack(dialog));
}

TEST_F(TreasureDialogTest, RewardRange) {
    struct Case {
        const char* name;
        const char* remote;  // "" keeps the built-in range
        int lo;
        int hi;
    } cases[] = {
        {"built-in 25 to 30", "", 25, 30},
        {"equal ends always pay that amount", "[40,40]", 40, 40},
        {"reversed ends draw between them", "[50,45]", 45, 50},
        // Only a lower end: the upper end stays 0, and the draw runs between the two.
        {"one end", "[40]", 0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.remote) {
            host.strings["hit_treasure_reward_gold_config"] = c.remote;
        } else {
            host.strings.erase("hit_treasure_reward_gold_config");
        }
        // The string is in place before relaunch(), so every case starts from a fresh launch with
        // its own range.
        relaunch();
        open();
        bool sawLo = false;
        bool sawHi = false;
        // The bounds are checked on each draw, and both ends must also turn up. In the widest
        // case, 0 to 40, there are 41 values; with even draws 400 tries miss a given end about
        // once in 20,000 runs.
        for (int i = 0; i < 400; ++i) {
            const int gold = dialog->GetRandomGoldNumber();
            ASSERT_GE(gold, c.lo);
            ASSERT_LE(gold, c.hi);
            // Once set, the flag stays set. With equal ends such as 40 and 40, the first draw sets
            // both flags.
            sawLo = sawLo || gold == c.lo;
            sawHi = sawHi || gold == c.hi;
        }
        EXPECT_TRUE(sawLo);
        EXPECT_TRUE(sawHi);
        // Hides this case's card and lets its close animation finish before the next relaunch.
        hostView->hideDialog(dialog);
        runFrames(30);
    }
}
