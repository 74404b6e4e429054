// The gold dialog (the need, the callback once the gold suffices, the packs and the flash-sale
// offer above it) and the gold-shortage dialog.

#include "game/shop/GoldDialog.h"

#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "engine/ui/Text.h"
#include "game/framework/DialogClose.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/monetization/BillingManager.h"
#include "game/offers/FlashSaleDialog.h"
#include "game/services/EventReportManager.h"
#include "game/shop/GoldLackAddDialog.h"
#include "game/state/BattleStatusManager.h"
#include "support/menus/ScreenFixture.h"

namespace {

using testsupport::T0;

// Opens dialogs on the fixture's host and records what the need callback saw. The counter and the
// snapshots are shared by every gold dialog a test opens, so a count of 0 speaks for all of them.
class GoldDialogTest : public testsupport::ScreenFixture {
  protected:
    // A gold dialog with a need and, when asked, a callback that counts its runs.
    GoldDialog* openGold(int need, bool withCallback) {
        auto* gold = engine::createAutoreleased<GoldDialog>();
        if (gold == nullptr) return nullptr;
        gold->setNeedGold(need);
        if (withCallback) {
            // The lambda holds a plain pointer to the dialog that stores it, so it adds no
            // reference that would prolong the dialog's life.
            gold->setCallback([this, gold](engine::Ref* sender) {
                ++callbacks;
                EXPECT_EQ(sender, gold);
                // The new balance shows and the dialog is still open when the callback runs.
                goldTextAtCallback = text(gold, "Text_gold");
                // Taken inside the callback because the dialog closes right after it, when a check
                // in the test body would come too late.
                openAtCallback = dialogs::isOpen(gold);
            });
        }
        showOnHost(gold);
        runFrames(20);
        return gold;
    }
    // The name must belong to a Text node under the dialog's root, since the cast result is used
    // directly.
    std::string text(GoldDialog* d, const std::string& name) {
        return dynamic_cast<engine::ui::Text*>(findByName(d->getRoot(), name))->getString();
    }
    bool needShown(GoldDialog* d) { return findByName(d->getRoot(), "Text_need_more_gold")->isVisible(); }

    int callbacks = 0;
    std::string goldTextAtCallback;
    bool openAtCallback = false;
};

TEST_F(GoldDialogTest, ShowsWhatIsMissingAndFollowsTheGold) {
    state()->addGold(100, false);
    // 180 needed less 100 held leaves 80; after 30 more, 180 - 130 leaves 50, still short, so the
    // callback must not run.
    GoldDialog* gold = openGold(180, true);
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(needShown(gold));
    EXPECT_EQ(text(gold, "Text_need_more_gold"), "Need 80 more coins");
    EXPECT_EQ(text(gold, "Text_gold"), "100");
    state()->addGold(30, true);
    runFrames(1);
    EXPECT_EQ(text(gold, "Text_gold"), "130");
    EXPECT_EQ(text(gold, "Text_need_more_gold"), "Need 50 more coins");
    EXPECT_EQ(callbacks, 0);
}

TEST_F(GoldDialogTest, GoldEqualToTheNeedRunsTheCallbackOnceThenCloses) {
    state()->addGold(170, false);
    GoldDialog* gold = openGold(180, true);
    ASSERT_NE(gold, nullptr);
    // 170 + 10 meets the need of 180 exactly, so this pins the comparison as inclusive.
    state()->addGold(10, true);
    runFrames(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(goldTextAtCallback, "180");
    EXPECT_TRUE(openAtCallback);
    EXPECT_FALSE(needShown(gold));
    EXPECT_EQ(openDialogs(), 0u);
    // The balance is now 190, still enough for the need, yet the closed dialog must not run its
    // callback a second time.
    state()->addGold(10, true);
    runFrames(2);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(GoldDialogTest, WithoutACallbackReachingTheNeedOnlyHidesTheText) {
    GoldDialog* gold = openGold(20, false);
    ASSERT_NE(gold, nullptr);
    // 25 exceeds the need of 20, but with no callback to run the dialog stays open.
    state()->addGold(25, true);
    runFrames(1);
    EXPECT_FALSE(needShown(gold));
    EXPECT_EQ(openDialogs(), 1u);
}

TEST_F(GoldDialogTest, NoThanksAndAnOutsideTapCloseWithoutTheCallback) {
    GoldDialog* gold = openGold(50, true);
    ASSERT_NE(gold, nullptr);
    tapNode(findByName(gold->getRoot(), "Button_ok"));
    // One open dialog here means the gold dialog gave way to the shortage dialog rather than
    // staying beneath it.
    ASSERT_EQ(openDialogs(), 1u);
    EXPECT_NE(dynamic_cast<GoldLackAddDialog*>(hostView()->getTopDialog()), nullptr);
    hostView()->hideDialog(hostView()->getTopDialog());

    GoldDialog* again = openGold(50, true);
    ASSERT_NE(again, nullptr);
    tap(engine::Vec2(3.0f, 3.0f));
    EXPECT_EQ(openDialogs(), 0u);
    // 100 coins would meet the need of both closed dialogs, so a listener left behind by either
    // would raise the shared counter.
    state()->addGold(100, true);
    runFrames(2);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(GoldDialogTest, PacksReportTheirPriceAndAskTheStore) {
    // The costs are the prices with six decimals, the form std::to_string gives a floating-point
    // number, so 1.99 is expected as 1.990000.
    struct {
        const char* button;
        const char* product;
        const char* cost;
    } packs[] = {{"Button_gold_600", BillingManager::SKU_GOLD_600, "1.990000"},
                 {"Button_gold_1650", BillingManager::SKU_GOLD_1650, "4.990000"},
                 {"Button_gold_3600", BillingManager::SKU_GOLD_3600, "9.990000"},
                 {"Button_gold_7800", BillingManager::SKU_GOLD_7800, "19.990000"},
                 {"Button_gold_13500", BillingManager::SKU_GOLD_13500, "29.990000"}};
    GoldDialog* gold = openGold(10, false);
    ASSERT_NE(gold, nullptr);
    EXPECT_FALSE(findByName(gold->getRoot(), "Button_gold_ad")->isVisible());
    std::vector<std::string> products;
    for (const auto& p : packs) {
        tapNode(findByName(gold->getRoot(), p.button));
        products.push_back(p.product);
        const auto events = host.eventsNamed(EventReportManager::EVENT_CLICK_RECHARGE_BTN);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().params.at("id"), p.product);
        EXPECT_EQ(events.back().params.at("page"), "GoldDialog");
        EXPECT_EQ(events.back().params.at("cost"), p.cost);
        // Asking the store pays out nothing by itself, so the reported balance stays 0 through all
        // five taps.
        EXPECT_EQ(events.back().params.at("gold"), "0");
    }
    // Comparing the whole list proves one request per tap, in tap order.
    EXPECT_EQ(host.argsOf("purchase"), products);
    EXPECT_EQ(BillingManager::getInstance()->getPurchaseViewId(), "GoldDialog");
    EXPECT_EQ(openDialogs(), 1u);
}

TEST_F(GoldDialogTest, ARunningFlashSaleOpensItsOfferAbove) {
    struct {
        // Seconds from T0 to the sale's end. At 0 the sale is already over and only the gold
        // dialog opens; 1 is the smallest whole number that still counts as running.
        int remaining;
        size_t dialogs;
    } cases[] = {{0, 1}, {1, 2}, {600, 2}};
    for (const auto& c : cases) {
        // Dropping the manager makes the next use build a new one, which then meets the end time
        // written below.
        BattleStatusManager::destroyInstance();
        engine::UserDefault::getInstance().setIntegerForKey("FLASH_SALE_END_TIME",
                                                            static_cast<int>(T0 + c.remaining));
        GoldDialog* gold = openGold(10, false);
        ASSERT_NE(gold, nullptr);
        EXPECT_EQ(openDialogs(), c.dialogs) << c.remaining;
        if (c.dialogs == 2) {
            EXPECT_NE(dynamic_cast<FlashSaleDialog*>(hostView()->getTopDialog()), nullptr);
        }
        while (hostView()->getTopDialog() != nullptr) hostView()->hideDialog(hostView()->getTopDialog());
        runFrames(20);
    }
}

// ---- the gold-shortage dialog

TEST_F(GoldDialogTest, ShortageDialogAsksForTheGoldAdAndClosesOnAnyPayout) {
    auto* lack = showOnHost(engine::createAutoreleased<GoldLackAddDialog>());
    ASSERT_NE(lack, nullptr);
    runFrames(20);
    tapNode(findByName(lack->getRoot(), "Button_getgold"));
    const auto events = host.eventsNamed(EventReportManager::EVENT_CLICK_GOLD_LACK_BTN);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params.at("placeId"), "REWARD_AD_NOT_GOLD");
    EXPECT_EQ(host.argsOf("showRewardedVideoAd"), std::vector<std::string>{"REWARD_AD_NOT_GOLD"});
    // The tap only asks for the ad; the dialog waits for a payout before it closes.
    EXPECT_EQ(openDialogs(), 1u);
    // Any placement's payout closes it.
    AdPlayerManager::getInstance()->onRewardAdReward("REWARD_AD_GIFT_DOUBLE");
    EXPECT_EQ(openDialogs(), 0u);
}

TEST_F(GoldDialogTest, ShortageDialogCloseButton) {
    auto* lack = showOnHost(engine::createAutoreleased<GoldLackAddDialog>());
    ASSERT_NE(lack, nullptr);
    runFrames(20);
    // Cleared after the opening frames so that the single click counted below comes from the close
    // button.
    clearSounds();
    tapNode(findByName(lack->getRoot(), "Button_close"));
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(clicks(), 1u);
}

}  // namespace
