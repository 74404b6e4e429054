/*
 * Welcomes a new player with a gift of gold, and pays it out when the dialog leaves the stage.
 * initDialog just displays the amount; onExit clears the first-battle flag, credits the gold and
 * reports it.
 */
#include "game/battle_dialogs/FirstBattleDialog.h"

#include "engine/platform/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/services/EventReportManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

// The default of true makes a player with no saved value count as new; onExit stores false.
bool FirstBattleDialog::isFirstBattle() {
    return engine::UserDefault::getInstance().getBoolForKey(KEY_IS_FIRST_BATTLE, true);
}

FirstBattleDialog::~FirstBattleDialog() = default;

void FirstBattleDialog::onEnter() {
    BaseDialog::onEnter();
}

void FirstBattleDialog::initDialog(engine::Node* rootNode) {
    LanguageManager* lang = LanguageManager::getInstance();
    engine::Node* bg = ui::findChild(rootNode, "Image_bg");
    dialogsupport::setBoldText(ui::findChild<ui::Text>(bg, "Text_title"), lang->getText("WELCOME"));
    ui::findChild<ui::Text>(bg, "Text_content")->setString(lang->getText("Here is your starting gift"));
    dialogsupport::setBoldText(ui::findChild<ui::Text>(bg, "Text_gold"),
                               dialogsupport::format("X%d", GIFT_GOLD));
}

// The gift is credited here, so it does not depend on which way the dialog was closed. The report
// follows addGold, so it is sent after the gold has been credited.
void FirstBattleDialog::onExit() {
    BaseDialog::onExit();
    engine::UserDefault::getInstance().setBoolForKey(KEY_IS_FIRST_BATTLE, false);
    BattleStatusManager* state = BattleStatusManager::getInstance();
    state->addGold(GIFT_GOLD, true);
    state->reportBattleStatus(EventReportManager::EVENT_GET_FIRST_BATTLE_GOLD,
                              {{"addGold", std::to_string(GIFT_GOLD)}});
}
