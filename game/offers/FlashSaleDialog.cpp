/*
 * Shows the time left in the sale and starts the purchase of its pack. A repeating one-second
 * timer recomputes the remainder from the clock each time, so a late tick can't make the countdown
 * drift. The buy button only hands the product to BillingManager; the dialog closes when the
 * purchase event arrives from the player state, or when the player declines.
 */
#include "game/offers/FlashSaleDialog.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/framework/DialogClose.h"
#include "game/framework/ScreenArmature.h"
#include "game/monetization/BillingManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

int32_t FlashSaleDialog::remainingSeconds() {
    // Both times are narrowed to 32 bits before subtracting, and the difference is taken in 64
    // bits and narrowed again.
    const auto end = static_cast<int32_t>(BattleStatusManager::getInstance()->getFalshSaleEndTime());
    const auto now = static_cast<int32_t>(engine::Clock::now());
    // Wraps as a 32-bit difference would, without the overflow.
    return static_cast<int32_t>(static_cast<int64_t>(end) - now);
}

std::string FlashSaleDialog::countdownText(int32_t seconds) {
    char text[32];
    // 3661 seconds give "01:01:01" and 360000 give "100:00:00", as %02d sets a minimum width and
    // not a maximum. The caller here passes only values of 1 or more.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

void FlashSaleDialog::initDialog(engine::Node* rootNode) {
    LanguageManager* texts = LanguageManager::getInstance();
    engine::Node* content = ui::findChild(rootNode, "Panel_content");
    auto* getNow = ui::findChild<ui::Button>(content, "Button_get_now");
    auto* title = ui::findChild<ui::Text>(getNow, "Text_title");
    auto* costText = ui::findChild<ui::Text>(getNow, "Text_cost");
    auto* noThanks = ui::findChild<ui::Text>(content, "Text_ok");
    countdownFrame = ui::findChild(content, "daojishikuang_01_13");
    countdownLabel = ui::findChild<ui::Text>(countdownFrame, "Text_countdown");

    costText->setBold(true);
    title->setBold(true);
    title->setString(texts->getText("GET NOW"));
    noThanks->setString(texts->getText("No,thanks"));

    screenanim::addLoopingArmature(getNow, "lan_anniu_tx_01", screenanim::centreOf(getNow));

    getNow->setPressedHighlightEnabled(true);
    getNow->addClickEventListener([this](engine::Ref* sender) { getNowBtnCallback(sender); });
    noThanks->addClickEventListener([this](engine::Ref* sender) { noThanksBtnCallback(sender); });

    // Fills the label at once instead of leaving the layout's text up for the first second. If no
    // time is left, the timer started next is removed by its first tick.
    updateFlashSale();
    schedule([this](float dt) { checkFlashSaleCallback(dt); }, 1.0f, engine::Node::REPEAT_FOREVER, 0.0f,
             TIMER_KEY);

    auto* listener = engine::EventListenerCustom::create(
        BattleStatusManager::EVENT_BUY_FLASH_SALE,
        [this](engine::EventCustom* event) { listenToBuyFlashSale(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void FlashSaleDialog::getNowBtnCallback(engine::Ref*) {
    // The dialog stays open while the store's flow runs. VIEW_ID ends up as the viewId of the
    // recharge report.
    BillingManager::getInstance()->purchase(BillingManager::SKU_FLASH_SALE_7800, VIEW_ID);
}

void FlashSaleDialog::noThanksBtnCallback(engine::Ref*) {
    dialogs::close(this);
}

void FlashSaleDialog::listenToBuyFlashSale(engine::EventCustom*) {
    dialogs::close(this);
}

void FlashSaleDialog::checkFlashSaleCallback(float) {
    updateFlashSale();
}

void FlashSaleDialog::updateFlashSale() {
    const int32_t remaining = remainingSeconds();
    if (remaining < 1) {
        // Only the countdown disappears at the end of the sale; the dialog stays open until it is
        // closed by a button or the purchase event.
        countdownFrame->setVisible(false);
        unschedule(TIMER_KEY);
        return;
    }
    countdownFrame->setVisible(true);
    countdownLabel->setString(countdownText(remaining));
}
