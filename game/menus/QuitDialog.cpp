/*
 * Asks whether to leave the game and either closes itself or ends the application. A native ad is
 * tied to the dialog's life: onShow brings it up and hide takes it down. The play-on button and
 * the back key both just close the dialog.
 */
#include "game/menus/QuitDialog.h"

#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/framework/DialogClose.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

void QuitDialog::initDialog(engine::Node* rootNode) {
    engine::Node* bg = ui::findChild(rootNode, "Image_bg");
    ui::findChild(bg, "Panel_top")->setVisible(false);
    ui::findChild<ui::Text>(bg, "Text_content")
        ->setString(LanguageManager::getInstance()->getText("Do you want to quit the game?"));
    auto* playOn = ui::findChild<ui::Button>(bg, "Button_play_on");
    auto* quit = ui::findChild<ui::Button>(bg, "Button_quit");
    playOn->setPressedHighlightEnabled(true);
    quit->setPressedHighlightEnabled(true);
    playOn->addClickEventListener([this](engine::Ref* sender) { playOnBtnCallback(sender); });
    quit->addClickEventListener([this](engine::Ref* sender) { quitBtnCallback(sender); });
}

void QuitDialog::onShow() {
    BaseDialog::onShow();
    AdPlayerManager::getInstance()->showDialogNativeAd(AdPlayerManager::ID_NATIVE_AD_QUIT_DIALOG);
}

// The ad is controlled apart from the dialog's own nodes, so it must be hidden explicitly or it
// could outlast the dialog.
void QuitDialog::hide() {
    AdPlayerManager::getInstance()->hideDialogNativeAd();
    BaseDialog::hide();
}

// Backing out means staying in the game, so a second press of the back key does not quit.
bool QuitDialog::onBackKeyReleased() {
    dialogs::close(this);
    return true;
}

void QuitDialog::playOnBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

void QuitDialog::quitBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    // The battle status is reported before the director ends, while the game is still running.
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_ENTER_BACKGROUND);
    engine::Director::getInstance()->end();
}
