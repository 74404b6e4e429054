/*
 * Puts the translated laser sight tip into the layout and tells the opener when the card leaves.
 */
#include "game/battle_dialogs/GuideLineDialog.h"

#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/services/LanguageManager.h"

namespace ui = engine::ui;

GuideLineDialog::~GuideLineDialog() = default;

void GuideLineDialog::initDialog(engine::Node* rootNode) {
    engine::Node* content = ui::findChild(rootNode, "Panel_content");
    ui::findChild<ui::Text>(content, "Text_tips")
        ->setString(LanguageManager::getInstance()->getText(
            "Think the laser sight is helpful? You can purchase it in the store."));
}

void GuideLineDialog::onExit() {
    // Sent from the exit, so the callback does not depend on what closed the card.
    notifyResult(callback);
    BaseDialog::onExit();
}
