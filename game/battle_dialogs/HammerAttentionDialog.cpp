/*
 * Asks for a yes or no and passes on only the yes. initDialog sets the translated texts and binds
 * both buttons; the callback runs from useItBtnCallback alone, so each other way out leaves the
 * hammer unused. The native ad is tied to the card's visibility: onShow requests it and hide
 * removes it.
 */
#include "game/battle_dialogs/HammerAttentionDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/framework/DialogClose.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"

namespace ui = engine::ui;

HammerAttentionDialog::~HammerAttentionDialog() = default;

void HammerAttentionDialog::onEnter() {
    BaseDialog::onEnter();
}

void HammerAttentionDialog::onExit() {
    BaseDialog::onExit();
}

void HammerAttentionDialog::initDialog(engine::Node* rootNode) {
    LanguageManager* lang = LanguageManager::getInstance();
    engine::Node* bg = ui::findChild(rootNode, "Image_bg");
    auto* noBtn = ui::findChild<ui::Button>(bg, "Button_no");
    auto* useItBtn = ui::findChild<ui::Button>(bg, "Button_use_it");
    // The card's title and both button labels share the name "Text_title", so each lookup starts
    // at its own parent to reach the right one.
    auto* title = ui::findChild<ui::Text>(ui::findChild(bg, "Panel_top"), "Text_title");
    auto* content = ui::findChild<ui::Text>(bg, "Text_content");

    dialogsupport::setBoldText(title, lang->getText("ATTENTION"));
    content->setString(lang->getText("It is not the best time to use Hammer, are you sure to do this?"));
    dialogsupport::setBoldText(ui::findChild<ui::Text>(noBtn, "Text_title"), lang->getText("NO"));
    dialogsupport::setBoldText(ui::findChild<ui::Text>(useItBtn, "Text_title"), lang->getText("USE IT"));

    dialogsupport::bindClick(
        noBtn, [this] { noBtnCallback(); }, true);
    dialogsupport::bindClick(
        useItBtn, [this] { useItBtnCallback(); }, true);
}

void HammerAttentionDialog::onShow() {
    BaseDialog::onShow();
    AdPlayerManager::getInstance()->showDialogNativeAd(AdPlayerManager::ID_NATIVE_AD_QUIT_DIALOG);
}

void HammerAttentionDialog::hide() {
    AdPlayerManager::getInstance()->hideDialogNativeAd();
    BaseDialog::hide();
}

void HammerAttentionDialog::noBtnCallback() {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

// The callback runs while the card is still open and receives it as sender. It must not destroy
// the card, which is used again for the close.
void HammerAttentionDialog::useItBtnCallback() {
    // The hammer strike sounds for itself.
    notifyResult(callback, this);
    dialogs::close(this);
}

bool HammerAttentionDialog::onBackKeyReleased() {
    hideDialog(this);
    return true;
}
