/*
 * Wires up the free-coins offer: its texts, a close button, and a button that reports the tap and
 * starts a rewarded ad. The button handler does not wait for the ad; the outcome comes back as the
 * rewarded event that initDialog subscribes to, and that event closes the dialog.
 */
#include "game/shop/GoldLackAddDialog.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/framework/BaseLayout.h"
#include "game/framework/DialogClose.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

void GoldLackAddDialog::initDialog(engine::Node* rootNode) {
    LanguageManager* texts = LanguageManager::getInstance();
    engine::Node* bg = ui::findChild(ui::findChild(rootNode, "Panel_bg"), "Image_bg");
    engine::Node* title = ui::findChild(bg, "Image_title");
    ui::findChild<ui::Text>(title, "Text_title")->setString(texts->getText("FREE COINS"));
    ui::findChild<ui::Text>(bg, "Text_message")->setString(texts->getText("+20"));
    // The close button is looked up under the title node, not under the background, so moving it
    // in the layout means changing this lookup.
    ui::findChild<ui::Button>(title, "Button_close")->addClickEventListener([this](engine::Ref* sender) {
        closeBtnCallback(sender);
    });
    auto* getGold = ui::findChild<ui::Button>(bg, "Button_getgold");
    getGold->setPressedHighlightEnabled(true);
    getGold->addClickEventListener([this](engine::Ref* sender) { getGoldBtnCallback(sender); });

    auto* listener = engine::EventListenerCustom::create(
        AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED,
        [this](engine::EventCustom* event) { listenToWatchAdFinish(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void GoldLackAddDialog::closeBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

// The dialog stays open while the ad is requested. If no reward event follows, it remains on
// screen and the button can be tapped again.
void GoldLackAddDialog::getGoldBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    // The report and the ad request use the same placement id, so a tap can be matched to the ad
    // it asked for.
    BattleStatusManager::getInstance()->reportBattleStatus(
        EventReportManager::EVENT_CLICK_GOLD_LACK_BTN,
        {{"placeId", AdPlayerManager::ID_REWARD_AD_NOT_MORE_GOLD}});
    AdPlayerManager::getInstance()->showGoldAd(AdPlayerManager::ID_REWARD_AD_NOT_MORE_GOLD);
}

// This handler adds no gold and does not look at the event's content; it just closes the dialog.
void GoldLackAddDialog::listenToWatchAdFinish(engine::EventCustom*) {
    dialogs::close(this);
}
