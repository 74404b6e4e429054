// The flash-sale offer (countdown, purchase, closing every open offer) and the rating offer
// (reward only when the store page opened, and only once).

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Text.h"
#include "game/monetization/BillingManager.h"
#include "game/monetization/Purchase.h"
#include "game/offers/FlashSaleDialog.h"
#include "game/offers/RateGuideDialog.h"
#include "game/services/EventReportManager.h"
#include "game/shop/GoldDialog.h"
#include "game/state/BattleStatusManager.h"
#include "support/menus/ScreenFixture.h"

namespace {

using testsupport::T0;

// Each test stores the sale's end before it opens the dialog, because the dialog decides on
// opening whether to show its countdown frame. The end is counted from T0, so saleEndsIn(600)
// leaves ten minutes to run.
class FlashSaleTest : public testsupport::ScreenFixture {
  protected:
    void saleEndsIn(int seconds) {
        engine::UserDefault::getInstance().setIntegerForKey("FLASH_SALE_END_TIME",
                                                            static_cast<int>(T0 + seconds));
    }
    FlashSaleDialog* openSale() { return showOnHost(engine::createAutoreleased<FlashSaleDialog>()); }
    std::string countdown(FlashSaleDialog* d) {
        return dynamic_cast<engine::ui::Text*>(findByName(d->getRoot(), "Text_countdown"))->getString();
    }
    bool frameShown(FlashSaleDialog* d) {
        return findByName(d->getRoot(), "daojishikuang_01_13")->isVisible();
    }
    // Hands BillingManager a successful store result directly, so no button has to be tapped
    // first. Both arguments are pasted into the JSON unescaped and must not contain quotes or
    // backslashes.
    void completePurchase(const std::string& product, const std::string& order) {
        Purchase purchase;
        purchase.setJsonStr(R"({"orderId": ")" + order + R"(", "productId": ")" + product + R"("})");
        BillingManager::getInstance()->onPurchaseResult(BillingManager::CODE_OK, "", purchase);
    }
};

// Hours are not wrapped into days: 360000 / 3600 gives 100, which takes three digits. 3661 is 3600
// + 60 + 1, so every field carries one.
TEST(FlashSaleCountdown, FormatsHoursMinutesSeconds) {
    struct {
        int seconds;
        const char* text;
    } cases[] = {
        {1, "00:00:01"}, {59, "00:00:59"}, {3661, "01:01:01"}, {86399, "23:59:59"}, {360000, "100:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(FlashSaleDialog::countdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(FlashSaleTest, ShowsTheCountdownAtOnceAndTicksEverySecond) {
    saleEndsIn(3661);
    FlashSaleDialog* sale = openSale();
    ASSERT_NE(sale, nullptr);
    EXPECT_TRUE(frameShown(sale));
    EXPECT_EQ(countdown(sale), "01:01:01");
    // The clock is moved by hand, and the frames then give the dialog's timer the chance to read
    // it: 3661 - 1 = 3660 seconds, shown as 01:01:00.
    engine::Clock::advance(1);
    runFrames(61);
    EXPECT_EQ(countdown(sale), "01:01:00");
}

TEST_F(FlashSaleTest, ASaleAlreadyOverHidesTheFrameFromTheStart) {
    // An end equal to the current time already counts as over, the boundary between a hidden and a
    // visible frame.
    saleEndsIn(0);
    FlashSaleDialog* over = openSale();
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(frameShown(over));
    // Runs as many frames as the ticking test does, so a timer started by mistake would have had
    // time to bring the frame back.
    runFrames(61);
    EXPECT_FALSE(frameShown(over));
    EXPECT_FALSE(over->isScheduled(FlashSaleDialog::TIMER_KEY));
}

TEST_F(FlashSaleTest, ASaleEndingWhileOpenHidesTheFrameAndKeepsTheDialog) {
    saleEndsIn(1);
    FlashSaleDialog* ending = openSale();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(countdown(ending), "00:00:01");
    engine::Clock::advance(1);
    runFrames(61);
    EXPECT_FALSE(frameShown(ending));
    // Reaching zero also stops the timer, while the offer itself stays open with its buy button.
    EXPECT_FALSE(ending->isScheduled(FlashSaleDialog::TIMER_KEY));
    EXPECT_EQ(openDialogs(), 1u);
    EXPECT_TRUE(findByName(ending->getRoot(), "Button_get_now")->isVisible());
}

TEST_F(FlashSaleTest, GetNowBuysThePackSilently) {
    saleEndsIn(600);
    FlashSaleDialog* sale = openSale();
    ASSERT_NE(sale, nullptr);
    runFrames(20);
    // Drops whatever was played while opening, so the zero below counts the tap alone.
    clearSounds();
    tapNode(findByName(sale->getRoot(), "Button_get_now"));
    // Comparing the whole list also proves that one tap asks the store just once.
    EXPECT_EQ(host.argsOf("purchase"), std::vector<std::string>{BillingManager::SKU_FLASH_SALE_7800});
    EXPECT_EQ(BillingManager::getInstance()->getPurchaseViewId(), "FlashSaleDialog");
    EXPECT_EQ(sounds->plays().size(), 0u);
    // The same kind of tap in the gold dialog does report this event; here it must not.
    EXPECT_TRUE(host.eventsNamed(EventReportManager::EVENT_CLICK_RECHARGE_BTN).empty());
    // Asking the store does not close the offer; that waits for the purchase result.
    EXPECT_EQ(openDialogs(), 1u);
}

TEST_F(FlashSaleTest, NoThanksClosesSilently) {
    saleEndsIn(600);
    FlashSaleDialog* sale = openSale();
    ASSERT_NE(sale, nullptr);
    runFrames(20);
    clearSounds();
    tapNode(findByName(sale->getRoot(), "Text_ok"));
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(sounds->plays().size(), 0u);
}

TEST_F(FlashSaleTest, ACompletedPurchaseClosesEveryOpenFlashSaleDialog) {
    saleEndsIn(600);
    const int gold = state()->getGold();
    ASSERT_NE(openSale(), nullptr);
    // A gold dialog during the sale brings its own offer above it.
    ASSERT_NE(showOnHost(engine::createAutoreleased<GoldDialog>()), nullptr);
    ASSERT_NE(openSale(), nullptr);
    // Four dialogs: the first offer, the gold dialog, the offer it brings and the last one. The
    // purchase must remove three of them, including the one beneath the gold dialog.
    ASSERT_EQ(openDialogs(), 4u);
    completePurchase(BillingManager::SKU_FLASH_SALE_7800, "order-1");
    EXPECT_EQ(state()->getGold(), gold + 7800);
    ASSERT_EQ(openDialogs(), 1u);
    EXPECT_NE(dynamic_cast<GoldDialog*>(hostView()->getTopDialog()), nullptr);
}

// ---- rating

class RateGuideTest : public testsupport::ScreenFixture {
  protected:
    RateGuideDialog* openRate() {
        auto* rate = showOnHost(engine::createAutoreleased<RateGuideDialog>());
        runFrames(20);
        return rate;
    }
};

TEST_F(RateGuideTest, PaysTheRewardOnceWhenTheStorePageOpened) {
    RateGuideDialog* rate = openRate();
    ASSERT_NE(rate, nullptr);
    const int gold = state()->getGold();
    engine::Node* button = findByName(rate->getRoot(), "Button_rate");

    // The first tap stands for a store page that fails to open: the attempt is counted, but
    // nothing is paid and the dialog stays, so the player can try again.
    storePageOpens = false;
    tapNode(button);
    EXPECT_EQ(storePageCalls, 1);
    EXPECT_EQ(state()->getGold(), gold);
    EXPECT_EQ(openDialogs(), 1u);

    storePageOpens = true;
    tapNode(button);
    EXPECT_EQ(state()->getGold(), gold + 20);
    EXPECT_EQ(openDialogs(), 0u);
    // Two taps have been made by now, yet only one event may exist.
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_CLICK_RATE_BTN).size(), 1u);
    // Another tap while the card closes pays nothing more.
    tapNode(button);
    EXPECT_EQ(state()->getGold(), gold + 20);
    // The count stays at two, so the third tap did not even reach the store page.
    EXPECT_EQ(storePageCalls, 2);
}

TEST_F(RateGuideTest, OnlyItsCloseButtonClosesIt) {
    RateGuideDialog* rate = openRate();
    ASSERT_NE(rate, nullptr);
    tap(engine::Vec2(3.0f, 3.0f));
    // The back key is reported as handled although the dialog stays open, just as it does after
    // the tap near the screen's corner.
    EXPECT_TRUE(rate->onBackKeyReleased());
    EXPECT_EQ(openDialogs(), 1u);
    clearSounds();
    tapNode(findByName(rate->getRoot(), "Button_close"));
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(storePageCalls, 0);
}

}  // namespace
