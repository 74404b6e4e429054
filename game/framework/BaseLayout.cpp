/*
 * Keeps the list of dialogs open over a full-screen view and plays the gold effect. showDialog and
 * hideDialog keep that list and topDialog in step, so the back key reaches the dialog opened last,
 * while each dialog runs its own animations. Changes of view are handed to the running scene. The
 * gold effect passes from showGoldAnim to playGoldAnim on the main thread, then through the flying
 * coins to the label update.
 */
#include "game/framework/BaseLayout.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/framework/BaseDialog.h"
#include "game/framework/BaseScene.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"

namespace {
const char* const GOLD_ANIM_LAYOUT = "common/get_gold.csb";
const char* const GOLD_ANIM_NAME = "gold";
const char* const COINS_ARMATURE = "xinshoujiangli_feijinbi";
}  // namespace

bool BaseLayout::init() {
    if (!BaseView::init()) return false;
    dialogLayer = engine::Node::create();
    addChild(dialogLayer, Z_DIALOG_LAYER);
    return true;
}

void BaseLayout::onEnter() {
    BaseView::onEnter();
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_ENTER_VIEW,
                                                           {{"id", getViewName()}});
}

void BaseLayout::onExit() {
    removeChildByTag(TAG_GOLD_ANIM);
    BaseView::onExit();
}

BaseScene* BaseLayout::getBaseScene() const {
    // Null when the view is in no scene, or in one that is not a BaseScene.
    return dynamic_cast<BaseScene*>(getScene());
}

void BaseLayout::pushView(BaseLayout* layout) {
    // Uses the running scene rather than this view's own; if that is not a BaseScene, nothing
    // happens.
    if (auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene())) {
        scene->pushView(layout);
    }
}

void BaseLayout::popView() {
    if (auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene())) {
        scene->popView();
    }
}

bool BaseLayout::onBackKeyReleased() {
    return topDialog != nullptr && topDialog->onBackKeyReleased();
}

// The layout is set before show, so the dialog can already close itself through it. onDialogShowed
// runs while topDialog still names the previous dialog.
void BaseLayout::showDialog(BaseDialog* dialog) {
    if (dialog == nullptr) return;
    dialogLayer->addChild(dialog);
    dialog->setBaseLayout(this);
    dialogs.push_back(dialog);
    onDialogShowed(dialog);
    topDialog = dialog;
    dialog->show();
}

void BaseLayout::hideDialog(BaseDialog* dialog) {
    if (dialog == nullptr) return;
    auto found = std::find(dialogs.begin(), dialogs.end(), dialog);
    if (found != dialogs.end()) dialogs.erase(found);
    // With A and then B open, hiding B makes A the top again, while hiding A leaves B there. This
    // is settled before the closing animation starts, so the back key no longer goes to the
    // closing dialog.
    topDialog = dialogs.empty() ? nullptr : dialogs.back();
    dialog->hide();
    // Runs when the closing animation has been started, not when it has ended.
    onDialogHided(dialog);
}

bool BaseLayout::isShowingDialog() {
    return !dialogs.empty();
}

std::string BaseLayout::goldDeltaText(int delta) {
    // to_string writes the minus sign itself, so only the plus is added: 50 gives "+50", -20 gives
    // "-20" and 0 gives "+0".
    return (delta < 0 ? "" : "+") + std::to_string(delta);
}

void BaseLayout::showGoldAnim(int delta, engine::ui::Text* goldLabel) {
    // The references keep the view and the label alive until the queued function has run.
    engine::RefPtr<BaseLayout> self(this);
    engine::RefPtr<engine::ui::Text> label(goldLabel);
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [self, label, delta] { self->playGoldAnim(delta, label.get()); });
}

void BaseLayout::playGoldAnim(int delta, engine::ui::Text* goldLabel) {
    AudioManager::getInstance()->playGetGold();
    engine::Node* node = engine::ui::LayoutReader::createNode(GOLD_ANIM_LAYOUT);
    if (node == nullptr) return;
    node->setTag(TAG_GOLD_ANIM);
    addChild(node, Z_GOLD_ANIM);
    if (auto* text = node->getChildByName<engine::ui::Text*>("Text_gold"))
        text->setString(goldDeltaText(delta));

    engine::ui::ActionTimeline* timeline = engine::ui::LayoutReader::createTimeline(GOLD_ANIM_LAYOUT);
    node->runAction(timeline);
    // The timeline is attached now but played only by coinsLanded, so the effect stays up while
    // the coins fly and is removed when this animation ends.
    timeline->setAnimationEndCallback(GOLD_ANIM_NAME, [node] { node->removeFromParent(); });

    engine::RefPtr<engine::ui::Text> label(goldLabel);
    engine::RefPtr<engine::ui::ActionTimeline> keptTimeline(timeline);
    auto coinsLanded = [label, keptTimeline] {
        // Shows the total held at the moment of landing, not the old text plus delta, so the gold
        // should be granted before then. A null label is skipped.
        if (label) label->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
        keptTimeline->play(GOLD_ANIM_NAME, false);
    };
    engine::ArmatureDisplay* coins =
        engine::ArmatureFactory::getInstance()->buildArmatureDisplay(COINS_ARMATURE);
    if (coins == nullptr) {
        // Without the flying coins (their files not loaded) the gold still lands, at once.
        coinsLanded();
        return;
    }
    coins->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
    coins->setPosition(0.0f, node->getContentSize().height);
    node->addChild(coins, -1);
    // Added before play, so the end of the single pass cannot be missed.
    coins->addCompleteListener([coinsLanded](const std::string&) { coinsLanded(); });
    coins->getAnimation()->play(COINS_ARMATURE, 1);
}
