/*
 * Builds a modal dialog and runs its opening and closing. init loads the layout, lets the subclass
 * bind its widgets and adds the background. The owning layout then calls show, whose animation
 * ends in onShow, and later hide, whose animation ends with the dialog leaving its parent. A
 * background tap closes through the owning layout, which keeps that layout's dialog list in step.
 */
#include "game/framework/BaseDialog.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "game/framework/BaseLayout.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"

bool BaseDialog::init() {
    if (!BaseView::init()) return false;
    // Set before initDialog, so a subclass may turn it off there; a value set before init is lost.
    canceledOnTouchOutside = true;
    root = engine::ui::LayoutReader::createNode(getCsbRes());
    if (root == nullptr) return false;
    setContentSize(root->getContentSize());
    root->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // With a middle anchor, half the size lays root exactly over the dialog (a 720 by 1280 root
    // sits at 360, 640), and scaling works from its centre.
    root->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    addChild(root);
    initDialog(root);
    initBg();
    return true;
}

void BaseDialog::initBg() {
    bgLayout = engine::ui::Layout::create();
    bgLayout->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    bgLayout->setPosition(0.0f, 0.0f);
    bgLayout->setContentSize(getContentSize());
    bgLayout->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    bgLayout->setBackGroundColor(engine::Color3B(0, 0, 0));
    bgLayout->setBackGroundColorOpacity(BG_OPACITY);
    // Touch is on even for dialogs that a tap must not close; onBgClicked decides at each tap.
    bgLayout->setTouchEnabled(true);
    bgLayout->addClickEventListener([this](engine::Ref*) { onBgClicked(); });
    addChild(bgLayout, -1);
}

void BaseDialog::onBgClicked() {
    if (!canceledOnTouchOutside) return;
    AudioManager::getInstance()->playGiftClick();
    if (baseLayout != nullptr) baseLayout->hideDialog(this);
}

void BaseDialog::onEnter() {
    BaseView::onEnter();
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_ENTER_DIALOG,
                                                           {{"id", getViewName()}});
}

void BaseDialog::showDialog(BaseDialog* dialog) {
    if (baseLayout != nullptr) baseLayout->showDialog(dialog);
}

void BaseDialog::hideDialog(BaseDialog* dialog) {
    if (baseLayout != nullptr) baseLayout->hideDialog(dialog);
}

void BaseDialog::show() {
    root->setScale(0.0f);
    root->setOpacity(0);
    auto* open = engine::EaseQuinticActionOut::create(engine::Spawn::create(
        {engine::FadeIn::create(ANIMATION_SECONDS), engine::ScaleTo::create(ANIMATION_SECONDS, 1.0f)}));
    root->runAction(engine::Sequence::create({open, engine::CallFunc::create([this] { onShow(); })}));
}

void BaseDialog::hide() {
    auto* close = engine::EaseQuadraticActionIn::create(engine::Spawn::create(
        {engine::FadeOut::create(ANIMATION_SECONDS), engine::ScaleTo::create(ANIMATION_SECONDS, 0.0f)}));
    auto* sequence =
        engine::Sequence::create({close, engine::CallFunc::create([this] { removeFromParent(); })});
    // Stops an opening animation still under way, which would compete for scale and opacity; its
    // onShow then does not run. This has to come before runAction, or it would stop the closing
    // sequence too.
    root->stopAllActions();
    root->runAction(sequence);
    // Keeps a second tap during the closing animation from asking the layout to hide this dialog
    // again.
    if (bgLayout != nullptr) bgLayout->setTouchEnabled(false);
}
