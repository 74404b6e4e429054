/*
 * Runs the gold purchase dialog from opening to close. initDialog finds the text nodes, wires the
 * buttons and subscribes to gold changes; the opener may then supply a need and a callback.
 * Purchases go out through BillingManager, and their effect comes back only as a gold update
 * event, which refreshes the balance and leads to updateNeedGold. That method decides between
 * showing the shortfall and finishing: running the callback, then closing.
 */
#include "game/shop/GoldDialog.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/framework/BaseLayout.h"
#include "game/framework/DialogClose.h"
#include "game/monetization/BillingManager.h"
#include "game/offers/FlashSaleDialog.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"
#include "game/shop/GoldLackAddDialog.h"
#include "game/shop/ShopReports.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

namespace {

// One row per pack button. The price here is used for the click report alone; the purchase itself
// is made by product id.
struct GoldPack {
    const char* button;
    const char* productId;
    float price;
    const char* tagImage;  // localised, or null
};

constexpr GoldPack GOLD_PACKS[] = {
    {"Button_gold_600", BillingManager::SKU_GOLD_600, 1.99f, nullptr},
    {"Button_gold_1650", BillingManager::SKU_GOLD_1650, 4.99f, nullptr},
    {"Button_gold_3600", BillingManager::SKU_GOLD_3600, 9.99f, nullptr},
    {"Button_gold_7800", BillingManager::SKU_GOLD_7800, 19.99f, "mostpopular.png"},
    {"Button_gold_13500", BillingManager::SKU_GOLD_13500, 29.99f, "bestvalue.png"},
};

}  // namespace

void GoldDialog::initDialog(engine::Node* rootNode) {
    // A need of 0 counts as met, so no shortfall shows until the opener sets one. With a callback
    // set and no need, the next gold update would run it and close the dialog.
    needGold = 0;
    LanguageManager* texts = LanguageManager::getInstance();
    engine::Node* panel = ui::findChild(rootNode, "Panel_dialog");
    auto* noThanks = ui::findChild<ui::Text>(panel, "Button_ok");
    noThanks->addClickEventListener([this](engine::Ref* sender) { noThanksBtnCallback(sender); });

    needMoreGoldText = ui::findChild<ui::Text>(panel, "Text_need_more_gold");
    needMoreGoldText->setVisible(false);
    engine::Node* goldFrame = ui::findChild(ui::findChild(rootNode, "Panel_top"), "jinbi_dikuang_12");
    goldText = ui::findChild<ui::Text>(goldFrame, "Text_gold");
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));

    auto* adButton = ui::findChild<ui::Button>(panel, "Button_gold_ad");
    adButton->setVisible(false);
    ui::findChild<ui::Text>(adButton, "Text_watch_ad")->setString(texts->getText("WATCH AD"));

    for (const GoldPack& pack : GOLD_PACKS) {
        auto* button = ui::findChild<ui::Button>(panel, pack.button);
        const std::string productId = pack.productId;
        const float price = pack.price;
        // The id and price are captured by value because the handler runs long after this loop's
        // locals are gone.
        button->addClickEventListener(
            [this, productId, price](engine::Ref*) { goldPackBtnCallback(productId, price); });
    }

    auto* listener =
        engine::EventListenerCustom::create(BattleStatusManager::EVENT_GOLD_UPDATED,
                                            [this](engine::EventCustom* event) { listenGoldUpdated(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    for (const GoldPack& pack : GOLD_PACKS) {
        if (pack.tagImage == nullptr) continue;
        auto* tag = ui::findChild<ui::ImageView>(ui::findChild(panel, pack.button), "Image_tag");
        tag->loadTexture(texts->getImgPath(pack.tagImage));
    }
    noThanks->setString(texts->getText("No,Thanks!"));
}

void GoldDialog::show() {
    BaseDialog::show();
    // The base dialog is shown first, so the sale opened afterwards lands above it. At least one
    // whole second must remain, and without a layout there is nowhere to open the offer.
    if (FlashSaleDialog::remainingSeconds() < 1 || baseLayout == nullptr) return;
    if (auto* sale = engine::createAutoreleased<FlashSaleDialog>()) baseLayout->showDialog(sale);
}

// Call this after initDialog, which sets needMoreGoldText and resets the need to 0. If the player
// already has enough gold and a callback is set, the callback runs and the dialog closes within
// this call.
void GoldDialog::setNeedGold(int gold) {
    needGold = gold;
    updateNeedGold();
}

void GoldDialog::updateNeedGold() {
    // With a need of 100 and 65 gold, need is 35 and the label asks for 35 more coins; at exactly
    // 100 gold it is 0 and the method goes on to finish. The subtraction is done in 64 bits so it
    // cannot wrap in int.
    const int64_t need = int64_t{needGold} - BattleStatusManager::getInstance()->getGold();
    if (need > 0) {
        needMoreGoldText->setString(
            LanguageManager::getInstance()->getText("Need %d more coins", static_cast<int>(need)));
        needMoreGoldText->setVisible(true);
        return;
    }
    needMoreGoldText->setVisible(false);
    // A dialog already closing (no-thanks, an outside tap) never runs the callback.
    if (!callback || !dialogs::isOpen(this)) return;
    // Taken out before the call: whatever the callback sets off, it runs only this once.
    SenderCallback run = std::move(callback);
    // Moving from a callback does not promise to leave it empty, and both the check above and
    // hasCallback depend on it being empty.
    callback = nullptr;
    run(this);
    dialogs::close(this);
}

void GoldDialog::listenGoldUpdated(engine::EventCustom*) {
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
    // The balance label changes at once, but the need is checked through an action on this dialog,
    // not directly in the event handler, since that check may run the opener's callback and close
    // the dialog.
    runAction(engine::CallFunc::create([this] { updateNeedGold(); }));
}

// No purchase result is handled here. The dialog stays open and moves on when the gold update
// event arrives.
void GoldDialog::goldPackBtnCallback(const std::string& productId, float price) {
    AudioManager::getInstance()->playClick();
    reportClickRechargeBtn(productId, price);
    BillingManager::getInstance()->purchase(productId, VIEW_ID);
}

void GoldDialog::reportClickRechargeBtn(const std::string& productId, float price) {
    shopreport::reportClickRecharge(VIEW_ID, productId, price);
}

void GoldDialog::noThanksBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    // Without a layout to hold the replacement, this dialog stays open. Otherwise it closes even
    // if the replacement could not be created, and the opener's callback is not run on this path.
    if (baseLayout == nullptr) return;
    if (auto* lack = engine::createAutoreleased<GoldLackAddDialog>()) baseLayout->showDialog(lack);
    dialogs::close(this);
}
