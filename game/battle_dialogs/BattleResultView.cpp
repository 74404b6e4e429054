/*
 * Builds an end-of-run screen from its layout and keeps its gold text, laser-sight marker and red
 * dot up to date. init binds the buttons, fills in the scores and starts the marker's timer;
 * onEnter refreshes the gold and the dot and shows the native ad, which onExit hides. Both timed
 * displays work alike: they compare the stored time with the clock, then schedule one delayed
 * action for the moment the state changes. Gold events arrive through a listener tied to this
 * view.
 */
#include "game/battle_dialogs/BattleResultView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/battle_dialogs/EndOfRun.h"
#include "game/battle_dialogs/ShopLinks.h"
#include "game/framework/BaseScene.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/PlayerKeys.h"

namespace ui = engine::ui;

using dialogsupport::after;

BattleResultView::~BattleResultView() = default;

// Returns false before touching the layout if the base class fails to initialise. The later steps
// rely on the widgets looked up at the start, so the lookups have to stay ahead of the bindings
// and refreshes.
bool BattleResultView::init() {
    if (!BaseLayout::init()) return false;
    BattleStatusManager* state = BattleStatusManager::getInstance();
    LanguageManager* lang = LanguageManager::getInstance();

    engine::Node* root = ui::LayoutReader::createNodeOrEmpty("revival/battle_result.csb");
    addChild(root);
    engine::Node* content = ui::findChild(root, "Panel_content");
    auto* resumeBtn = ui::findChild<ui::Button>(content, "Button_resume");
    reflectionMarker = ui::findChild(resumeBtn, "fangshexian_biaoshi");
    auto* mainBtn = ui::findChild<ui::Button>(content, "Button_main");
    auto* shopBtn = ui::findChild<ui::Button>(content, "Button_shop");
    auto* shareBtn = ui::findChild<ui::Button>(content, "Button_share");
    auto* goldPanel = ui::findChild<ui::Widget>(content, "Panel_gold");
    goldText = ui::findChild<ui::Text>(content, "Text_gold");
    redBot = ui::findChild(content, "Sprite_redbot");

    dialogsupport::bindClick(
        resumeBtn, [this] { playBtnCallback(); }, true);
    dialogsupport::bindClick(
        mainBtn, [this] { mainBtnCallback(); }, true);
    dialogsupport::bindClick(
        shopBtn, [this] { shopBtnCallback(); }, true);
    dialogsupport::bindClick(
        goldPanel, [this] { goldPanelCallback(); }, false);
    dialogsupport::bindClick(
        shareBtn, [this] { shareBtnCallback(); }, false);
    shareBtn->setVisible(false);

    const int row = state->getRowIndex();
    dialogsupport::setBoldText(ui::findChild<ui::Text>(resumeBtn, "Text_title"), lang->getText("CONTINUE"));
    ui::findChild<ui::Text>(content, "Text_score")->setString(std::to_string(row));
    // With no best score saved, the current row is the default, so a first run shows its own
    // result as the best.
    const int best = engine::UserDefault::getInstance().getIntegerForKey(PlayerKeys::BEST_SCORE, row);
    ui::findChild<ui::Text>(ui::findChild(content, "Panel_best_score"), "Text_best_score")
        ->setString(lang->getText("BEST %d", best));
    goldText->setString(std::to_string(state->getGold()));

    auto* goldListener =
        engine::EventListenerCustom::create(BattleStatusManager::EVENT_GOLD_UPDATED,
                                            [this](engine::EventCustom* event) { listenGoldUpdated(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        goldListener, this);

    refreshReflectionSprite();
    // The next gift and the next lottery level compete for a single tip; the winner sets both the
    // text and the small icon, or both are hidden when neither exists.
    MilestoneTip::choose(state->getNextGiftConfig(), state->getNextLotteryLevel())
        .apply(ui::findChild<ui::Text>(content, "Text_gift_tips"),
               ui::findChild(content, "xiaobaoxiang_01_13"), row, "%d more to get");
    return true;
}

// The gold and the red dot are read again on entry because they may have changed while the view
// was off stage, for example after a visit to the shop.
void BattleResultView::onEnter() {
    BaseLayout::onEnter();
    AdPlayerManager::getInstance()->showNativeAd(AdPlayerManager::ID_NATIVE_AD_PROCESS_PAGE);
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
    refreshRedBot();
}

void BattleResultView::onExit() {
    BaseLayout::onExit();
    AdPlayerManager::getInstance()->hideNativeAd();
}

bool BattleResultView::onBackKeyReleased() {
    return true;
}

// Shows the marker while the expiry time lies ahead and schedules its hiding for that moment: at
// 1000 with an expiry of 1090 it stays for 90 seconds. At the expiry second itself it is already
// hidden. Old actions are stopped first, so a repeated call cannot leave an earlier timer that
// hides the marker too soon.
void BattleResultView::refreshReflectionSprite() {
    const int64_t now = engine::Clock::now();
    const int64_t expires = BattleStatusManager::getInstance()->getReflectionsExpiredTime();
    reflectionMarker->stopAllActions();
    if (now < expires) {
        reflectionMarker->setVisible(true);
        reflectionMarker->runAction(
            after(static_cast<double>(expires - now), [this] { hideReflectionSprite(); }));
        return;
    }
    reflectionMarker->setVisible(false);
}

void BattleResultView::hideReflectionSprite() {
    reflectionMarker->stopAllActions();
    reflectionMarker->setVisible(false);
}

// Hides the dot until the gap since the last rewarded ad has passed, then checks again. With the
// last ad at 1000, a gap of 300 and the time 1100, the dot is hidden and the timer runs for 1000 +
// 300 - 1100 = 200 seconds.
void BattleResultView::refreshRedBot() {
    const int64_t now = engine::Clock::now();
    const int64_t last = BattleStatusManager::getInstance()->getLastPlayRewardAdTime();
    const int64_t gap = AdPlayerManager::getInstance()->getRewardAdGap();
    if (now - last < gap) {
        redBot->setVisible(false);
        // Keeps a single timer pending however often the view is entered. It stops all actions
        // running on the view itself, so any other action started on this node would end here too.
        stopAllActions();
        runAction(after(static_cast<double>(last + gap - now), [this] { onRedBotTimer(); }));
        return;
    }
    redBot->setVisible(true);
}

// Goes back through the full check instead of just showing the dot, so if another ad was watched
// in the meantime a new wait begins.
void BattleResultView::onRedBotTimer() {
    refreshRedBot();
}

void BattleResultView::listenGoldUpdated(engine::EventCustom* event) {
    dialogsupport::showGoldChange(this, goldText, event);
}

// The callback is told first, while this view is still on the scene's stack; popping comes after
// it and is skipped when there is no scene.
void BattleResultView::playBtnCallback() {
    notifyResult(resultCallback, this);
    if (BaseScene* scene = getBaseScene()) scene->popView();
}

void BattleResultView::mainBtnCallback() {
    AudioManager::getInstance()->playClick();
    engine::Director::getInstance()->popScene();
}

void BattleResultView::shopBtnCallback() {
    AudioManager::getInstance()->playClick();
    shoplinks::pushShopScene();
}

void BattleResultView::goldPanelCallback() {
    shopBtnCallback();
}

void BattleResultView::shareBtnCallback() {
    AudioManager::getInstance()->playClick();
}
