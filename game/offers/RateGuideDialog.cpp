/*
 * Wires the rating prompt's two buttons and ties the reward to the host's answer. The rate button
 * goes through a fixed sequence of open check, store page, reward and close, and stopping at
 * either of the first two pays nothing.
 */
#include "game/offers/RateGuideDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/bridge/HostActivity.h"
#include "game/framework/DialogClose.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

void RateGuideDialog::initDialog(engine::Node* rootNode) {
    LanguageManager* texts = LanguageManager::getInstance();
    engine::Node* content = ui::findChild(rootNode, "Panel_content");
    auto* rate = ui::findChild<ui::Button>(content, "Button_rate");
    auto* closeBtn = ui::findChild<ui::Button>(content, "Button_close");
    rate->setPressedHighlightEnabled(true);
    closeBtn->setPressedHighlightEnabled(true);
    ui::findChild<ui::Text>(content, "Text_tips_1")->setString(texts->getText("Enjoying the game?"));
    ui::findChild<ui::Text>(content, "Text_tips_2")->setString(texts->getText("Please rate us!"));
    const std::string picture = texts->getImgPath("pingfenanniu.png");
    // One localised picture serves all three button states, so the pressed highlight enabled above
    // is what shows a tap.
    rate->loadTextures(picture, picture, picture);
    setCanceledOnTouchOutside(false);
    closeBtn->addClickEventListener([this](engine::Ref* sender) { closeBtnCallback(sender); });
    rate->addClickEventListener([this](engine::Ref* sender) { rateBtnCallback(sender); });
}

void RateGuideDialog::closeBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

void RateGuideDialog::rateBtnCallback(engine::Ref*) {
    // A second tap during the close animation must not pay the reward again.
    if (!dialogs::isOpen(this)) return;
    AudioManager::getInstance()->playClick();
    // On failure the dialog stays open without a reward, so the player can tap again.
    if (!HostActivity::gotoGooglePlayAppDetail()) return;
    // Paid before closing, and the closing then makes the isOpen check turn away further taps.
    BattleStatusManager::getInstance()->clickRate();
    dialogs::close(this);
}
