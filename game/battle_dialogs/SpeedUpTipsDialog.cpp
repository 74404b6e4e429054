/*
 * Builds the top-speed offer and handles its two buttons. Setup fills the texts from the language
 * manager and adds the unlock hint and a looping effect by the ad button. Accepting checks the
 * gold, then pays, reports, notifies the opener and closes, in that order; declining just closes,
 * so the opener's callback hears of a purchase and of nothing else.
 */
#include "game/battle_dialogs/SpeedUpTipsDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/battle_dialogs/ShopLinks.h"
#include "game/framework/DialogClose.h"
#include "game/framework/ScreenArmature.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

SpeedUpTipsDialog::~SpeedUpTipsDialog() = default;

void SpeedUpTipsDialog::initDialog(engine::Node* rootNode) {
    LanguageManager* lang = LanguageManager::getInstance();
    engine::Node* content = ui::findChild(rootNode, "Panel_content");
    engine::Node* tipsPanel = ui::findChild(content, "Panel_tips_2");
    auto* tips = ui::findChild<ui::Text>(content, "Text_tips_1");
    engine::Node* top = ui::findChild(content, "Panel_top");
    auto* title = ui::findChild<ui::Text>(top, "Text_title");
    auto* adBtn = ui::findChild<ui::Button>(content, "Button_ad");
    // Two widgets share the name Text_title. Searching under the top panel for one and under the
    // button for the other keeps them apart.
    auto* adTitle = ui::findChild<ui::Text>(adBtn, "Text_title");
    auto* okBtn = ui::findChild<ui::Text>(content, "Button_ok");

    dialogsupport::setBoldText(title, lang->getText("TIPS"));
    tips->setString(lang->getText("The higher speed will save your time, now you can only use"));
    dialogsupport::setBoldText(adTitle, lang->getText("GET NOW"));
    dialogsupport::setBoldText(okBtn, lang->getText("No,Thanks!"));

    auto* unlockText = ui::RichText::create();
    // With content adaptation off, the rich text keeps the size set next, so a long translation
    // wraps within the panel's width instead of running on in one line.
    unlockText->ignoreContentAdaptWithSize(false);
    unlockText->setContentSize(tipsPanel->getContentSize());
    ui::RichElementText element;
    element.tag = 1;
    element.color = engine::Color3B(194, 180, 233);
    element.opacity = 255;
    // UNLOCK_LEVEL fills the %d, so the English wording ends in "LV 100". A translation has to
    // keep that placeholder.
    element.text = lang->getText("You will unlock the highest speed in LV %d", UNLOCK_LEVEL);
    element.fontFile = "lang/tivok_01.ttf";
    element.fontSize = 33.0f;
    unlockText->pushBackElement(element);
    unlockText->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    unlockText->setPosition(0.0f, 0.0f);
    tipsPanel->addChild(unlockText);

    adBtn->addClickEventListener([this](engine::Ref*) { getNowBtnCallback(); });
    okBtn->addClickEventListener([this](engine::Ref*) { okBtnCallback(); });

    // The position is in the coordinates of the button's parent, so the effect lines up with the
    // button as long as the button sits directly under content.
    screenanim::addLoopingArmature(content, "hong_anniu_tx_01", engine::Vec2::ANCHOR_MIDDLE,
                                   adBtn->getPosition());
}

void SpeedUpTipsDialog::getNowBtnCallback() {
    AudioManager::getInstance()->playClick();
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // Exactly 20 gold is enough and leaves 0; with 19 the gold dialog opens instead.
    if (state->getGold() < PRICE) {
        // Nothing is paid; the offer stays under the gold dialog and is tapped again afterwards.
        shoplinks::showGoldDialog(this, PRICE);
        return;
    }
    state->addGold(-PRICE, false);
    state->reportBattleStatus(EventReportManager::EVENT_BUY_MAX_SPEED);
    notifyResult(callback, this, CODE_MAX_SPEED);
    dialogs::close(this);
}

void SpeedUpTipsDialog::okBtnCallback() {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}
