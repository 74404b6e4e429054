// The gift-doubling card: what it shows for each gift and ad mode, the timing of its buttons,
// the choices it records, and its one result when it leaves the screen.

#include "game/battle_dialogs/GiftDoubleDialog.h"

#include <climits>

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;
namespace ui = engine::ui;

namespace {

std::string giftAt(int level, int type, int number, int gold, const std::string& ad, int multiple = 3) {
    return R"({"id":"1","level":")" + std::to_string(level) + R"(","gifttype":")" + std::to_string(type) +
           R"(","giftnumber":")" + std::to_string(number) + R"(","gold":")" + std::to_string(gold) +
           R"(","ad":")" + ad + R"(","multiple":")" + std::to_string(multiple) + R"("})";
}

class GiftDoubleDialogTest : public DialogFixture {
  protected:
    // The one gift of the table (at row 30) next, as when the top bar opens the card.
    GiftDoubleDialog* open(const std::string& gift, bool levelAdLoaded = false, int declined = 0) {
        host.strings["level_gift_config"] = "[" + gift + "]";
        host.loadedRewardAds.clear();
        if (levelAdLoaded) host.loadedRewardAds.insert(AdPlayerManager::ID_REWARD_AD_GIFT_LEVEL);
        relaunch();
        EXPECT_TRUE(state()->parseBattleStatus(battleAtText(29, false, 5)));
        EXPECT_EQ(state()->getNextGiftConfig()->getLevel(), 30);
        for (int i = 0; i < declined; ++i) state()->NotDoubleCounterAddOne();
        calls = 0;
        dialog = show<GiftDoubleDialog>([this](GiftDoubleDialog* d) {
            d->setCallback([this](engine::Ref* sender, int code) {
                ++calls;
                lastCode = code;
                lastSender = sender;
            });
        });
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    engine::Node* widget(const char* name) const {
        return ui::findChild(ui::findChild(dialog->getRoot(), "Panel_bg"), name);
    }
    std::string text(const char* parent, const char* name) const {
        return ui::findChild<ui::Text>(parent ? widget(parent) : ui::findChild(dialog->getRoot(), "Panel_bg"),
                                       name)
            ->getString();
    }
    bool shown(const char* name) const { return widget(name)->isVisible(); }

    GiftDoubleDialog* dialog = nullptr;
    int calls = 0;
    int lastCode = -1;
    engine::Ref* lastSender = nullptr;
};

}  // namespace

TEST_F(GiftDoubleDialogTest, WhatTheCardShows) {
    struct Case {
        const char* name;
        int type;
        int number;
        int gold;
        const char* ad;
        bool adLoaded;
        const char* icon;
        const char* numberText;
        const char* bonusText;  // "Text_gold" of "Button_watchAdd"
        bool watchAd;
        bool doubleBtn;
        bool skip;
    } cases[] = {
        {"gold gift, bonus ad loaded", 0, 0, 50, "0", true, "Sprite_coin", "+50", "+70", true, false, false},
        {"gold gift, no ad loaded", 0, 0, 50, "0", false, "Sprite_coin", "+50", "+70", false, false, false},
        {"rollback gift", 1, 2, 10, "0", true, "Sprite_back", "+2", "+20", true, false, false},
        {"reflection gift", 2, 1, 10, "0", true, "Sprite_physic", "+1", "+20", true, false, false},
        {"doubling offer", 0, 0, 30, "1", true, "Sprite_coin", "+30", nullptr, false, true, true},
        // A remote table's gold at the top of the int range: the bonus stops there.
        {"gold gift at the top of the int range", 0, 0, INT_MAX, "0", true, "Sprite_coin", "+2147483647",
         "+2147483647", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(giftAt(30, c.type, c.number, c.gold, c.ad), c.adLoaded);
        for (const char* icon : {"Sprite_coin", "Sprite_back", "Sprite_physic"}) {
            EXPECT_EQ(shown(icon), std::string(icon) == c.icon) << icon;
        }
        EXPECT_EQ(text(nullptr, "Text_number"), c.numberText);
        if (c.bonusText) {
            EXPECT_EQ(text("Button_watchAdd", "Text_gold"), c.bonusText);
        }
        EXPECT_EQ(shown("Button_watchAdd"), c.watchAd);
        EXPECT_EQ(shown("Button_double"), c.doubleBtn);
        EXPECT_EQ(shown("Button_skip"), c.skip);
        EXPECT_EQ(dialog->getGlow() != nullptr ||
                      !engine::ArmatureFactory::getInstance()->hasArmature("hong_anniu_tx_01"),
                  c.watchAd || c.doubleBtn);
        EXPECT_EQ(text("Button_double", "Text_multiple"), "x 200%");
        hostView->hideDialog(dialog);
        runFrames(30);
    }
}

TEST_F(GiftDoubleDialogTest, ButtonTimingFromTheCardsEntry) {
    // Mode 0: "Button_get" after 0.1 s, fading in. The card opens at once in show(), 20 frames ago.
    host.strings["level_gift_config"] = "[" + giftAt(30, 0, 0, 50, "0") + "]";
    relaunch();
    ASSERT_TRUE(state()->parseBattleStatus(battleAtText(29, false, 5)));
    dialog = engine::createAutoreleased<GiftDoubleDialog>();
    hostView->showDialog(dialog);
    EXPECT_FALSE(shown("Button_get"));
    runFrames(5);
    EXPECT_FALSE(shown("Button_get"));
    runFrames(2);
    EXPECT_TRUE(shown("Button_get"));
    runFrames(20);
    EXPECT_EQ(widget("Button_get")->getOpacity(), 255);
    hostView->hideDialog(dialog);
    runFrames(30);

    // Mode 1: "Button_double" fades in at once; "Button_skip" is there at opacity 0 and fades in
    // after 1.5 s, but takes taps from the start.
    open(giftAt(30, 0, 0, 30, "1"));
    EXPECT_EQ(widget("Button_double")->getOpacity(), 255);
    EXPECT_TRUE(shown("Button_skip"));
    EXPECT_EQ(widget("Button_skip")->getOpacity(), 0);
    runFrames(90);
    EXPECT_EQ(widget("Button_skip")->getOpacity(), 255);
    hostView->hideDialog(dialog);
    runFrames(30);

    open(giftAt(30, 0, 0, 30, "1"));
    ASSERT_EQ(widget("Button_skip")->getOpacity(), 0);
    tapNode(widget("Button_skip"));
    EXPECT_FALSE(isOnStack(dialog));
    EXPECT_EQ(state()->getNotDoubleCounter(), 1);
}

TEST_F(GiftDoubleDialogTest, ChoicesAndTheResultOnLeaving) {
    struct Case {
        const char* name;
        const char* ad;
        const char* button;  // tapped; nullptr: none
        const char* payout;  // rewarded placement paid after the tap; nullptr: none
        int goldAfterGrant;  // what the opener's grant pays for the gift of 30
        int declinedAfter;
        const char* adRequested;  // the rewarded placement asked of the host
    } cases[] = {
        {"take the plain gift", "0", "Button_get", nullptr, 30, 0, nullptr},
        {"bonus ad pays 20 more", "0", "Button_watchAdd", "REWARD_AD_GIFT_LEVEL", 50, 0,
         "REWARD_AD_GIFT_LEVEL"},
        {"doubled", "1", "Button_double", "REWARD_AD_GIFT_DOUBLE", 60, 0, "REWARD_AD_GIFT_DOUBLE"},
        {"declined doubling still grants the gift", "1", "Button_skip", nullptr, 30, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(giftAt(30, 0, 0, 30, c.ad), true);
        state()->addGold(-state()->getGold(), false);
        dialog->setCallback([this](engine::Ref* sender, int code) {
            ++calls;
            lastCode = code;
            lastSender = sender;
            // The opener grants the gift on the card's result.
            state()->receiveProps();
            state()->receiveGift();
        });
        host.clearRecords();
        clearSounds();
        tapNode(widget(c.button));
        EXPECT_EQ(sounds().front(), CLICK);
        if (c.adRequested) {
            EXPECT_EQ(host.argsOf("showRewardedVideoAd"), std::vector<std::string>{c.adRequested});
            // An unrelated payout is ignored; the card waits for its own.
            ads()->onRewardAdReward(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE);
            EXPECT_TRUE(isOnStack(dialog));
            ads()->onRewardAdReward(c.payout);
        }
        EXPECT_FALSE(isOnStack(dialog));
        EXPECT_EQ(calls, 0) << "the result waits for the card to leave the screen";
        runFrames(30);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(lastCode, GiftDoubleDialog::CODE_CLOSE);
        EXPECT_EQ(lastSender, dialog);
        EXPECT_EQ(state()->getGold(), c.goldAfterGrant);
        EXPECT_EQ(state()->getNotDoubleCounter(), c.declinedAfter);
    }
}

TEST_F(GiftDoubleDialogTest, MultipleAfterThreeDeclinedDoublings) {
    open(giftAt(30, 0, 0, 30, "1", 4), false, 3);
    EXPECT_EQ(text("Button_double", "Text_multiple"), "x 400%");
}

TEST_F(GiftDoubleDialogTest, BackKeyAndOutsideTapsLeaveTheCardOpen) {
    open(giftAt(30, 0, 0, 30, "0"));
    backKey();
    tap(engine::Vec2(10.0f, 10.0f));
    runFrames(10);
    EXPECT_TRUE(isOnStack(dialog));
    EXPECT_EQ(calls, 0);
}

TEST_F(GiftDoubleDialogTest, AnUnknownAdModeStillLetsThePlainGiftBeTaken) {
    // A gift table whose "ad" is not a number reads as -1: neither mode. The card cannot be closed
    // by the back key or an outside tap, so "Button_get" is offered.
    open(giftAt(30, 0, 0, 30, "x"));
    runFrames(30);
    ASSERT_TRUE(shown("Button_get"));
    tapNode(widget("Button_get"));
    EXPECT_FALSE(isOnStack(dialog));
    runFrames(30);
    EXPECT_EQ(calls, 1);
}
