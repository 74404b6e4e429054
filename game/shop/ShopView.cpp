/*
 * Builds the shop page and keeps its gold label and skin rows current. init looks up the widgets,
 * loads the skin list and then fills the list view with the header followed by rows of three
 * skins. Gold events update the label afterwards, and rows report back through onBallItemSelected
 * so that the row selected before can redraw itself.
 */
#include "game/shop/ShopView.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"
#include "game/shop/ShopHeader.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

bool ShopView::init() {
    if (!BaseLayout::init()) return false;
    engine::Node* root = ui::LayoutReader::createNodeOrEmpty(LAYOUT);
    addChild(root);
    contentPanel = ui::findChild(root, "Panel_content");
    topPanel = ui::findChild(contentPanel, "Panel_top");
    backBtn = ui::findChild<ui::Button>(topPanel, "Button_back");
    goldText = ui::findChild<ui::Text>(topPanel, "Text_gold");
    titleText = ui::findChild<ui::Text>(topPanel, "Text_title");
    listView = ui::findChild<ui::ListView>(contentPanel, "ListView_1");
    listView->setSwallowTouches(true);

    titleText->setString(LanguageManager::getInstance()->getText("SHOP"));
    backBtn->addClickEventListener([this](engine::Ref* sender) { backBtnCallback(sender); });

    auto* listener = engine::EventListenerCustom::create(
        BattleStatusManager::EVENT_GOLD_UPDATED,
        [this](engine::EventCustom* event) { listenToGoldUpdated(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    // Loaded before the list is built, because the row count comes from its size.
    ballConfigs = BattleStatusManager::getInstance()->getBallConfigList();
    initBallListView();
    return true;
}

void ShopView::onEnter() {
    BaseLayout::onEnter();
    // Read again on each entry, so the label is right even if the gold changed while the shop was
    // not on screen.
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
}

void ShopView::onExit() {
    // Skips the layout's exit on purpose: a gold-gain animation still running stays until its
    // own timeline removes it.
    BaseView::onExit();
}

void ShopView::backBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    engine::Director::getInstance()->popScene();
}

void ShopView::listenToGoldUpdated(engine::EventCustom* event) {
    // User data, when present, is read as a pointer to int, so whoever sends this event must
    // attach an int or nothing. With an amount, the label is handed to the animation instead of
    // being set here.
    if (event != nullptr && event->getUserData() != nullptr) {
        showGoldAnim(*static_cast<int*>(event->getUserData()), goldText);
    } else {
        goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
    }
}

void ShopView::initBallListView() {
    selectedItem = nullptr;
    header = engine::createAutoreleased<ShopHeader>();
    if (header != nullptr) {
        header->setListView(listView);
        listView->pushBackCustomItem(header);
    }
    // Rounds up so that a partly filled last row still appears: 7 skins give (7 + 2) / 3 = 3 rows,
    // 6 give 2, and an empty list gives none.
    const size_t rows = (ballConfigs.size() + 2) / 3;
    for (size_t row = 0; row < rows; ++row) {
        // Indexes past the end become null cells: with 7 skins, row 2 gets skin 6 and two nulls.
        auto skinAt = [this](size_t i) { return i < ballConfigs.size() ? ballConfigs[i] : nullptr; };
        auto* item = engine::createAutoreleased<BallItem>();
        if (item == nullptr) continue;
        // The list and the delegate are set before the data, so that a row reporting its selection
        // while it is being filled already has someone to tell.
        item->setListView(listView);
        item->setDelegate(this);
        item->updateBallData(skinAt(3 * row), skinAt(3 * row + 1), skinAt(3 * row + 2));
        listView->pushBackCustomItem(item);
    }
}

void ShopView::onBallItemSelected(BallItem* item) {
    BallItem* previous = selectedItem;
    // The new row is stored before the old one redraws, so a report made during that redraw sees
    // the current selection. A row that reports itself again is not redrawn, which keeps the two
    // calls from looping.
    selectedItem = item;
    if (previous != nullptr && previous != item) previous->updateView();
}
