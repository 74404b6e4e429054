/*
 * Shows up to three ball skins as one row of the shop list and handles taps on them.
 * updateBallData stores the skins and updateView draws each cell as selected, owned or for sale,
 * reading the state from BattleStatusManager. A tap goes to ballCellCallback, which selects or
 * buys through that same manager, tells the delegate and redraws the row. The cells are found in
 * init, which must succeed before any data is set.
 */
#include "game/shop/BallItem.h"

#include "engine/render/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/framework/BaseScene.h"
#include "game/services/AudioManager.h"
#include "game/state/BallConfig.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

namespace {

// Both arrays share the cell index, so the second cell plays "cost2"; keep them in the same order.
const char* const CELL_NAMES[BallItem::CELLS] = {"Panel_1", "Panel_2", "Panel_3"};
const char* const CELL_TIMELINES[BallItem::CELLS] = {"cost1", "cost2", "cost3"};

// A price below 1 means the skin can be used without being bought.
bool isOwnedOrFree(const BallConfig* skin) {
    return BattleStatusManager::getInstance()->isBallBuyed(skin->getId()) || skin->getPrice() < 1;
}

}  // namespace

bool BallItem::init() {
    if (!Layout::init()) return false;
    engine::Node* root = ui::LayoutReader::createNodeOrEmpty(LAYOUT);
    addChild(root);
    for (int i = 0; i < CELLS; ++i) {
        auto* cell = ui::findChild<ui::Layout>(root, CELL_NAMES[i]);
        // Lets a touch travel on past the cell, so that the list can still be dragged from it.
        cell->setSwallowTouches(false);
        cells[i] = cell;
    }
    setContentSize(root->getContentSize());
    return true;
}

void BallItem::updateBallData(BallConfig* first, BallConfig* second, BallConfig* third) {
    configs = {first, second, third};
    updateView();
}

void BallItem::updateView() {
    for (int i = 0; i < CELLS; ++i) {
        // A row may have fewer than three skins; a null entry leaves its cell untouched.
        if (configs[i] != nullptr) updateBallView(CELL_TIMELINES[i], cells[i], configs[i]);
    }
}

void BallItem::updateBallView(const std::string& timelineName, engine::Node* cell, BallConfig* skin) {
    auto* frame = ui::findChild<ui::ImageView>(cell, "Image_bg");
    engine::Node* selectedMark = ui::findChild(frame, "Image_selected");
    auto* ball = ui::findChild<engine::Sprite>(frame, "sprite_ball");
    engine::Node* pricePanel = ui::findChild(frame, "Panel_price");
    auto* priceText = ui::findChild<ui::Text>(pricePanel, "Text_price");
    // The cost label and coin stay invisible at rest; the label gets its text only when a purchase
    // succeeds.
    ui::findChild<ui::Text>(cell, "Text_cost")->setOpacity(0);
    ui::findChild(cell, "Image_gold")->setOpacity(0);

    // Tested before ownership, because a selected skin is normally owned too and would otherwise
    // be drawn without its mark.
    if (BattleStatusManager::getInstance()->isBallSelected(skin->getId())) {
        // The delegate is told on each redraw as well as after a tap, so it must accept repeats.
        // Redrawing this same row from inside the call would recurse.
        if (delegate != nullptr) delegate->onBallItemSelected(this);
        pricePanel->setVisible(false);
        frame->loadTexture(FRAME_SELECTED);
        selectedMark->setVisible(true);
    } else if (isOwnedOrFree(skin)) {
        pricePanel->setVisible(false);
        frame->loadTexture(FRAME_OWNED);
        selectedMark->setVisible(false);
    } else {
        pricePanel->setVisible(true);
        priceText->setString(std::to_string(skin->getPrice()));
        frame->loadTexture(FRAME_FOR_SALE);
        selectedMark->setVisible(false);
    }
    ball->setTexture(skin->getIcon());

    if (auto* touchable = dynamic_cast<ui::Widget*>(cell)) {
        // The name is copied into the lambda, but skin and cell are plain pointers and must
        // outlive the listener.
        touchable->addClickEventListener(
            [this, skin, timelineName, cell](engine::Ref*) { ballCellCallback(skin, timelineName, cell); });
    }
}

// A tap during scrolling is ignored without a sound, while a tap on the selected skin clicks and
// changes nothing. A refused purchase shows a toast and returns before the delegate or the redraw.
void BallItem::ballCellCallback(BallConfig* skin, const std::string& timelineName, engine::Node* cell) {
    if (listView != nullptr && listView->isScrolling()) return;
    AudioManager::getInstance()->playClick();
    BattleStatusManager* state = BattleStatusManager::getInstance();
    if (state->isBallSelected(skin->getId())) return;
    if (isOwnedOrFree(skin)) {
        state->selectBall(skin->getId());
    } else if (!state->buyBall(skin->getId())) {
        if (auto* scene = dynamic_cast<BaseScene*>(getScene())) scene->showToast(TOAST_NEED_MORE_GOLD);
        return;
    } else {
        playCostAnimation(timelineName);
        // A price of 500 shows as "-500".
        ui::findChild<ui::Text>(cell, "Text_cost")->setString("-" + std::to_string(skin->getPrice()));
    }
    if (delegate != nullptr) delegate->onBallItemSelected(this);
    updateView();
}

void BallItem::playCostAnimation(const std::string& timelineName) {
    // The map entry is taken by reference so that the new timeline replaces the old one. On first
    // use the entry is null and there is nothing to stop; later, the held reference keeps the old
    // timeline valid for stopAction, and a quick second purchase in the same cell restarts the
    // animation.
    engine::RefPtr<ui::ActionTimeline>& timeline = costTimelines[timelineName];
    if (timeline) stopAction(timeline.get());
    timeline = ui::LayoutReader::createTimeline(LAYOUT);
    runAction(timeline.get());
    timeline->play(timelineName, false);
}
