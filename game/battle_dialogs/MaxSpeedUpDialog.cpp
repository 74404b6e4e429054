/*
 * Fills the top speed notice with its translated, bold title and message. There is no other logic
 * here: opening, closing and the layout file are handled through BaseDialog, so a new text needs
 * only its widget name and language key.
 */
#include "game/battle_dialogs/MaxSpeedUpDialog.h"

#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/services/LanguageManager.h"

namespace ui = engine::ui;

MaxSpeedUpDialog::~MaxSpeedUpDialog() = default;

void MaxSpeedUpDialog::initDialog(engine::Node* rootNode) {
    LanguageManager* lang = LanguageManager::getInstance();
    engine::Node* content = ui::findChild(rootNode, "Panel_content");
    auto* tips = ui::findChild<ui::Text>(content, "Text_tips");
    auto* title = ui::findChild<ui::Text>(ui::findChild(content, "Panel_top"), "Text_title");
    dialogsupport::setBoldText(title, lang->getText("CONGRATULATIONS"));
    dialogsupport::setBoldText(tips, lang->getText("you unlock the highest Speed!"));
}
