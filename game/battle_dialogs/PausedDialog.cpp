/*
 * Binds the pause menu's buttons once in initDialog and then reacts to them: a click closes the
 * menu, leaves the scene or, for sound, swaps which of two buttons is visible. The sound state is
 * not kept here but read from AudioManager on each click. The native ad follows the dialog, put up
 * in onShow and taken down in hide, or in mainBtnCallback when the whole scene goes.
 */
#include "game/battle_dialogs/PausedDialog.h"

#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/battle_dialogs/ShopLinks.h"
#include "game/framework/DialogClose.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"

namespace ui = engine::ui;

PausedDialog::~PausedDialog() = default;

void PausedDialog::onEnter() {
    BaseDialog::onEnter();
}

void PausedDialog::onExit() {
    BaseDialog::onExit();
}

void PausedDialog::initDialog(engine::Node* rootNode) {
    engine::Node* bg = ui::findChild(rootNode, "Image_bg");
    auto* continueBtn = ui::findChild<ui::Button>(bg, "Button_continue");
    auto* restartBtn = ui::findChild<ui::Button>(bg, "Button_resart");
    auto* mainBtn = ui::findChild<ui::Button>(bg, "Button_main");
    // Kept in fields, unlike the other buttons, because showMusicState swaps these two long after
    // setup has ended.
    musicBtn = ui::findChild<ui::Button>(bg, "Button_music");
    musicDisableBtn = ui::findChild<ui::Button>(bg, "Button_music_disable");
    auto* shopBtn = ui::findChild<ui::Button>(bg, "Button_shop");
    auto* title = ui::findChild<ui::Text>(continueBtn, "Text_title");

    title->setBold(true);
    restartBtn->setVisible(false);
    title->setString(LanguageManager::getInstance()->getText("CONTINUE"));

    dialogsupport::bindClick(
        shopBtn, [this] { shopBtnCallback(); }, true);
    engine::Node* redBot = ui::findChild(bg, "Sprite_redbot");
    dialogsupport::bindClick(
        continueBtn, [this] { continueBtnCallback(); }, true);
    redBot->setVisible(false);
    // Both sound buttons share one handler, which asks AudioManager for the current state, so it
    // need not know which of them was tapped.
    dialogsupport::bindClick(
        musicBtn, [this] { musicBtnCallback(); }, true);
    dialogsupport::bindClick(
        musicDisableBtn, [this] { musicBtnCallback(); }, true);
    dialogsupport::bindClick(
        restartBtn, [this] { restartBtnCallback(); }, true);
    dialogsupport::bindClick(
        mainBtn, [this] { mainBtnCallback(); }, true);

    // Has to follow the lookup of both sound buttons, since showMusicState uses them both.
    showMusicState(AudioManager::getInstance()->isAudioEnabled());
}

void PausedDialog::showMusicState(bool enabled) {
    musicBtn->setVisible(enabled);
    musicDisableBtn->setVisible(!enabled);
}

void PausedDialog::continueBtnCallback() {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

void PausedDialog::mainBtnCallback() {
    AudioManager::getInstance()->playClick();
    // This path does not call hide, where the ad is otherwise taken down, so that is done here
    // before the scene goes.
    AdPlayerManager::getInstance()->hideDialogNativeAd();
    // The battle scene leaves with its view and this dialog still on it.
    engine::Director::getInstance()->popScene();
}

void PausedDialog::shopBtnCallback() {
    AudioManager::getInstance()->playClick();
    shoplinks::pushShopScene();
    dialogs::close(this);
}

void PausedDialog::restartBtnCallback() {
    AudioManager::getInstance()->playClick();
    // The opener gets the code before the dialog starts to close.
    notifyResult(callback, this, CODE_RESTART);
    dialogs::close(this);
}

void PausedDialog::musicBtnCallback() {
    AudioManager* audio = AudioManager::getInstance();
    if (!audio->isAudioEnabled()) {
        audio->setAudioEnabled(true);
        showMusicState(true);
        // Played after switching on, so the player hears that sound is back.
        audio->playClick();
    } else {
        // Switching off plays no click, so the sound stops at once with the tap.
        audio->setAudioEnabled(false);
        showMusicState(false);
    }
}

void PausedDialog::onShow() {
    BaseDialog::onShow();
    AdPlayerManager::getInstance()->showDialogNativeAd(AdPlayerManager::ID_NATIVE_AD_PAUSE_DIALOG);
}

void PausedDialog::hide() {
    AdPlayerManager::getInstance()->hideDialogNativeAd();
    BaseDialog::hide();
}

bool PausedDialog::onBackKeyReleased() {
    hideDialog(this);
    return true;
}
