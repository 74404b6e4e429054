// The battle's tip cards: the top-speed offer, the first-battle gift, the hammer warning, the
// laser-sight tip and the top-speed notice; their back key and outside taps.

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/FirstBattleDialog.h"
#include "game/battle_dialogs/GuideLineDialog.h"
#include "game/battle_dialogs/HammerAttentionDialog.h"
#include "game/battle_dialogs/MaxSpeedUpDialog.h"
#include "game/battle_dialogs/SpeedUpTipsDialog.h"
#include "game/shop/GoldDialog.h"

using namespace testsupport;
namespace ui = engine::ui;

namespace {

// Every test here opens its card with the shared fixture's show, acts on it, then lets frames run
// where an effect waits for the close animation.
class TipDialogsTest : public DialogFixture {
  protected:
    // Adds the signed difference, so it works from whatever balance is there: going from 75 to 19
    // adds -56. Loop cases depend on this, as each one sets its own start.
    void setGold(int gold) { state()->addGold(gold - state()->getGold(), false); }
    // A tap on the dim background, away from the card.
    void tapOutside() { tap(engine::Vec2(20.0f, 20.0f)); }
};

}  // namespace

TEST_F(TipDialogsTest, TopSpeedOfferPaysTwentyOrOpensTheGoldDialog) {
    struct Case {
        const char* name;
        int gold;
        bool bought;
    } cases[] = {
        {"exactly the price", 20, true},
        {"more than the price", 75, true},
        {"one short", 19, false},
        {"none", 0, false},
    };
    // The cases share one host and one balance, so each pass sets the gold and clears the records
    // first. Without the clearing, the second purchase would count two EVENT_BUY_MAX_SPEED events
    // instead of one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setGold(c.gold);
        host.clearRecords();
        int calls = 0;
        int code = -1;
        // The callback holds references to this pass's locals, which is one more reason to take
        // the dialogs down before the pass ends.
        auto* offer = show<SpeedUpTipsDialog>([&](SpeedUpTipsDialog* d) {
            d->setCallback([&](engine::Ref*, int result) {
                ++calls;
                code = result;
            });
        });
        ASSERT_NE(offer, nullptr);
        clearSounds();
        tapNode(ui::findChild(ui::findChild(offer->getRoot(), "Panel_content"), "Button_ad"));
        // front() on an empty vector is undefined, so a silent tap has to stop the test here.
        ASSERT_FALSE(sounds().empty());
        EXPECT_EQ(sounds().front(), CLICK);
        // The price is 20 and the limit is inclusive: 20 leaves 0 and 75 leaves 55, while 19 is
        // refused and stays 19.
        if (c.bought) {
            EXPECT_EQ(state()->getGold(), c.gold - 20);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(code, SpeedUpTipsDialog::CODE_MAX_SPEED);
            EXPECT_EQ(host.eventsNamed("EVENT_BUY_MAX_SPEED").size(), 1u);
            EXPECT_FALSE(isOnStack(offer));
        } else {
            EXPECT_EQ(state()->getGold(), c.gold);
            EXPECT_EQ(calls, 0);
            EXPECT_TRUE(host.eventsNamed("EVENT_BUY_MAX_SPEED").empty());
            // The refused offer stays on the stack below the gold dialog, and its callback has not
            // run.
            EXPECT_EQ(stackNames(), (std::vector<std::string>{"SpeedUpTipsDialog", "GoldDialog"}));
            auto* gold = dynamic_cast<GoldDialog*>(hostView->getTopDialog());
            ASSERT_NE(gold, nullptr);
            // The gold dialog is told the full price, not the shortfall: with 19 gold it still
            // gets 20, not 1.
            EXPECT_EQ(gold->getNeedGold(), 20);
        }
        while (!hostView->getDialogs().empty()) hostView->hideDialog(hostView->getDialogs().back());
        // Gives the hidden dialogs time to finish closing before the next case opens a new offer.
        runFrames(30);
    }
}

TEST_F(TipDialogsTest, TopSpeedOfferTextsAndNoThanks) {
    auto* offer = show<SpeedUpTipsDialog>();
    engine::Node* content = ui::findChild(offer->getRoot(), "Panel_content");
    auto* noThanks = ui::findChild<ui::Text>(content, "Button_ok");
    EXPECT_EQ(noThanks->getString(), "No,Thanks!");
    EXPECT_TRUE(noThanks->isBold());
    engine::Node* panel = ui::findChild(content, "Panel_tips_2");
    // The count is asserted before the index below, which would run past the end of an empty
    // panel.
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    auto* rich = dynamic_cast<ui::RichText*>(panel->getChildren()[0]);
    ASSERT_NE(rich, nullptr);
    ASSERT_EQ(rich->getElements().size(), 1u);
    EXPECT_EQ(rich->getElements()[0].text, "You will unlock the highest speed in LV 100");
    EXPECT_EQ(rich->getElements()[0].fontSize, 33.0f);

    setGold(50);
    // The balance of 50 would cover the price, so an unchanged 50 shows that declining charges
    // nothing.
    tapNode(noThanks);
    EXPECT_FALSE(isOnStack(offer));
    EXPECT_EQ(state()->getGold(), 50);
}

TEST_F(TipDialogsTest, FirstBattleGiftIsGivenWhenTheCardLeaves) {
    // Starting from 7 keeps the numbers apart: the gift is 20 and the final balance 27, so neither
    // can be mistaken for the other.
    setGold(7);
    host.clearRecords();
    // A precondition: the gift belongs to the first battle, and the flag must still be set before
    // the card is shown. It reads false once the gift has been paid.
    ASSERT_TRUE(FirstBattleDialog::isFirstBattle());
    // Listening starts before the card opens, so the update sent at payout is caught.
    listen(BattleStatusManager::EVENT_GOLD_UPDATED, Data::Int);
    auto* card = show<FirstBattleDialog>();
    EXPECT_EQ(ui::findChild<ui::Text>(ui::findChild(card->getRoot(), "Image_bg"), "Text_gold")->getString(),
              "X20");
    // Showing the card pays nothing yet.
    EXPECT_EQ(state()->getGold(), 7);

    tapOutside();
    EXPECT_FALSE(isOnStack(card));
    EXPECT_EQ(state()->getGold(), 7);  // not before the close animation has ended
    runFrames(30);
    EXPECT_EQ(state()->getGold(), 27);
    // The event carries the amount gained, 20, and not the new balance of 27.
    EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).number, 20);  // animated
    EXPECT_FALSE(FirstBattleDialog::isFirstBattle());
    const auto reports = host.eventsNamed("EVENT_GET_FIRST_BATTLE_GOLD");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.at("addGold"), "20");
}

// Three ways out of the warning, of which one runs the callback. Each must take the card off the
// stack and hide its native ad exactly once.
TEST_F(TipDialogsTest, HammerWarning) {
    struct Case {
        const char* name;
        const char* button;  // nullptr: the back key
        int strikes;
        bool click;
    } cases[] = {
        {"use it strikes", "Button_use_it", 1, false},
        {"no only closes", "Button_no", 0, true},
        {"back key only closes", nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int strikes = 0;
        engine::Ref* sender = nullptr;
        auto* warning = show<HammerAttentionDialog>([&](HammerAttentionDialog* d) {
            d->setCallback([&](engine::Ref* s) {
                ++strikes;
                sender = s;
            });
        });
        // The warning shares the quit dialog's native ad placement.
        EXPECT_EQ(ads()->getDialogNativePlacement(), AdPlayerManager::ID_NATIVE_AD_QUIT_DIALOG);
        clearSounds();
        // Cleared after the card has opened, so the counts below cover what the tap or back key
        // caused.
        host.clearRecords();
        if (c.button) {
            tapNode(ui::findChild(ui::findChild(warning->getRoot(), "Image_bg"), c.button));
        } else {
            backKey();
        }
        EXPECT_EQ(strikes, c.strikes);
        if (c.strikes) {
            // The callback receives the dialog itself as sender, not the tapped button.
            EXPECT_EQ(sender, warning);
        }
        // The whole list is compared, so "USE IT" and the back key must stay silent and "no" must
        // click exactly once.
        EXPECT_EQ(sounds(), c.click ? std::vector<std::string>{CLICK} : std::vector<std::string>{});
        // Checked before further frames run: the card leaves the stack at once, ahead of its close
        // animation.
        EXPECT_FALSE(isOnStack(warning));
        EXPECT_EQ(host.argsOf("hideDialogNativeAd").size(), 1u);
        runFrames(30);
    }
    // Without a callback "USE IT" only closes.
    auto* bare = show<HammerAttentionDialog>();
    // Called directly instead of through a tap; the missing callback must be tolerated.
    bare->useItBtnCallback();
    EXPECT_FALSE(isOnStack(bare));
}

TEST_F(TipDialogsTest, BackKeyAndOutsideTaps) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas convert to because they capture nothing.
        // Their casts are needed so that each one returns exactly BaseDialog*.
        BaseDialog* (*make)();
        bool closesOnBackKey;
    } cases[] = {
        {"laser-sight tip",
         [] { return static_cast<BaseDialog*>(engine::createAutoreleased<GuideLineDialog>()); }, false},
        {"top-speed offer",
         [] { return static_cast<BaseDialog*>(engine::createAutoreleased<SpeedUpTipsDialog>()); }, false},
        {"top-speed notice",
         [] { return static_cast<BaseDialog*>(engine::createAutoreleased<MaxSpeedUpDialog>()); }, false},
        {"first-battle gift",
         [] { return static_cast<BaseDialog*>(engine::createAutoreleased<FirstBattleDialog>()); }, false},
        {"hammer warning",
         [] { return static_cast<BaseDialog*>(engine::createAutoreleased<HammerAttentionDialog>()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseDialog* dialog = c.make();
        ASSERT_NE(dialog, nullptr);
        hostView->showDialog(dialog);
        runFrames(OPEN_FRAMES);
        backKey();
        EXPECT_EQ(isOnStack(dialog), !c.closesOnBackKey);
        // Only the cards that ignored the back key get the outside tap. The hammer warning has
        // already left the stack, so its reaction to such a tap is not covered here.
        if (isOnStack(dialog)) {
            clearSounds();
            tapOutside();
            EXPECT_FALSE(isOnStack(dialog));
            EXPECT_EQ(sounds(), std::vector<std::string>{"music/giftClick.mp3"});
        }
        runFrames(30);
    }
}

TEST_F(TipDialogsTest, LaserSightTipRunsItsCallbackWhenItLeaves) {
    int calls = 0;
    auto* tip = show<GuideLineDialog>([&](GuideLineDialog* d) { d->setCallback([&] { ++calls; }); });
    EXPECT_EQ(
        ui::findChild<ui::Text>(ui::findChild(tip->getRoot(), "Panel_content"), "Text_tips")->getString(),
        "Think the laser sight is helpful? You can purchase it in the store.");
    // The tap starts the close, but the callback waits for the animation: 0 calls right after the
    // tap, exactly 1 after 30 frames.
    tapOutside();
    EXPECT_EQ(calls, 0);
    runFrames(30);
    EXPECT_EQ(calls, 1);
}
