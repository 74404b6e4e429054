/*
 * Builds the page that follows a lost run and turns its buttons into exits: a revival or a new
 * battle is reported through resultCallback and pops the view, while the main button pops the
 * whole scene. init loads the layout, binds the buttons and hides the free and paid revival
 * buttons; onEnter then rereads the gold and reveals what fits the free revivals left today. With
 * none left, a chain of one-second steps counts down until a new day refills them.
 */
#include "game/battle_dialogs/RevivalView.h"

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDisplay.h"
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
#include "game/framework/ScreenArmature.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/PlayerKeys.h"

namespace ui = engine::ui;

namespace {
const char* const LAYOUT_FILE = "revival/battle_revival.csb";

std::string freeTimesText(int times) {
    return dialogsupport::format("Free x %d", times);
}
}  // namespace

RevivalView::~RevivalView() = default;

// Texts are looked up inside their own button because Text_gold_cost exists under both watchAdBtn
// and vipCostBtn. Each parent therefore has to be found before its texts.
void RevivalView::findWidgets(engine::Node* root) {
    content = ui::findChild(root, "Panel_content");
    playBtn = ui::findChild<ui::Button>(content, "Button_play");
    watchAdBtn = ui::findChild<ui::Button>(content, "Button_watch_ad");
    watchAdCostText = ui::findChild<ui::Text>(watchAdBtn, "Text_gold_cost");
    title1Text = ui::findChild<ui::Text>(watchAdBtn, "Text_title_1");
    title2Text = ui::findChild<ui::Text>(watchAdBtn, "Text_title_2");
    vipBtn = ui::findChild<ui::Button>(content, "Button_watch_ad_vip");
    freeText = ui::findChild<ui::Text>(vipBtn, "Text_free");
    vipCostBtn = ui::findChild<ui::Button>(content, "Button_watch_ad_vip_cost");
    vipCostText = ui::findChild<ui::Text>(vipCostBtn, "Text_gold_cost");
    goldAdBtn = ui::findChild<ui::Button>(content, "Button_gold_ad");
    shareBtn = ui::findChild<ui::Button>(content, "Button_share");
    mainBtn = ui::findChild<ui::Button>(content, "Button_main");
    shopBtn = ui::findChild<ui::Button>(content, "Button_shop");
    goldPanel = ui::findChild<ui::Widget>(content, "Panel_gold");
    goldText = ui::findChild<ui::Text>(content, "Text_gold");
    scoreText = ui::findChild<ui::Text>(content, "Text_score");
    bestScoreText = ui::findChild<ui::Text>(ui::findChild(content, "Panel_best_score"), "Text_best_score");
    giftTipsText = ui::findChild<ui::Text>(content, "Text_gift_tips");
    tipIcon = ui::findChild(content, "xiaobaoxiang_01_13");
    freeTimerText = ui::findChild<ui::Text>(content, "Text_vip_free_timer");
    timerHeadText = ui::findChild<ui::Text>(content, "Text_timer_head");
}

bool RevivalView::init() {
    if (!BaseLayout::init()) return false;
    BattleStatusManager* state = BattleStatusManager::getInstance();
    LanguageManager* lang = LanguageManager::getInstance();

    engine::Node* root = ui::LayoutReader::createNodeOrEmpty(LAYOUT_FILE);
    addChild(root);
    // Has to come before the bindings and labels below, which use the fields it fills.
    findWidgets(root);

    dialogsupport::bindClick(
        goldAdBtn, [this] { goldAdBtnCallback(); }, true);
    dialogsupport::bindClick(
        playBtn, [this] { rePlayBtnCallback(); }, true);
    dialogsupport::bindClick(
        watchAdBtn, [this] { adBtnCallback(); }, true);
    dialogsupport::bindClick(
        vipBtn, [this] { freeReviveBtnCallback(); }, true);
    dialogsupport::bindClick(
        vipCostBtn, [this] { costReviveBtnCallback(); }, true);
    dialogsupport::bindClick(
        shareBtn, [this] { shareBtnCallback(); }, true);
    dialogsupport::bindClick(
        goldPanel, [this] { goldPanelCallback(); }, false);

    shareBtn->setVisible(false);
    playBtn->setVisible(true);

    // Kept in a field for showTip, so it must be set before that call.
    rowIndex = state->getRowIndex();
    scoreText->setString(std::to_string(rowIndex));
    goldText->setString(std::to_string(state->getGold()));
    freeText->setString(freeTimesText(state->getFreeRevivalTimes()));

    dialogsupport::setBoldText(title1Text, lang->getText("REMOVE 5 LINES"));
    dialogsupport::setBoldText(title2Text, lang->getText("CONTINUE"));

    // One price, looked up by the value of getRevived, goes on both paid buttons so that they
    // agree.
    reviveCost = state->getReviveSetting(state->getRevived());
    watchAdCostText->setVisible(true);
    watchAdCostText->setString(std::to_string(reviveCost));
    vipCostText->setString(std::to_string(reviveCost));

    // The glow is a child of content, not of the button: it takes the button's present position
    // and would not follow a later move. If the armature is missing, the page simply goes without
    // it.
    if (engine::ArmatureDisplay* glow = screenanim::addLoopingArmature(
            content, "fuhuo_anniu_tx", engine::Vec2::ANCHOR_MIDDLE, watchAdBtn->getPosition())) {
        glow->setVisible(true);
    }
    const engine::Vec2 goldAdPos = goldAdBtn->getPosition();
    if (engine::ArmatureDisplay* glow =
            screenanim::addLoopingArmature(content, "hong_anniu_tx_01", engine::Vec2::ANCHOR_MIDDLE,
                                           engine::Vec2(goldAdPos.x, goldAdPos.y - 4.0f))) {
        glow->setScale(0.95f, 0.9f);
    }

    // This run's rows serve as the default, so a player with no saved best who reached row 12
    // reads BEST 12.
    const int best = engine::UserDefault::getInstance().getIntegerForKey(PlayerKeys::BEST_SCORE, rowIndex);
    bestScoreText->setString(lang->getText("BEST %d", best));

    auto* goldListener =
        engine::EventListenerCustom::create(BattleStatusManager::EVENT_GOLD_UPDATED,
                                            [this](engine::EventCustom* event) { listenGoldUpdated(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        goldListener, this);

    showTip();

    dialogsupport::bindClick(
        mainBtn, [this] { mainBtnCallback(); }, true);
    dialogsupport::bindClick(
        shopBtn, [this] { shopBtnCallback(); }, true);

    watchAdBtn->setVisible(true);
    shopBtn->setVisible(true);
    mainBtn->setVisible(true);
    // Both start hidden because refreshFreeRevivalButtons only reveals the one that fits and does
    // not hide the other.
    vipBtn->setVisible(false);
    vipCostBtn->setVisible(false);
    freeTimerText->setVisible(false);
    timerHeadText->setVisible(false);

    scheduleUpdate();
    // Requested here and not in onEnter, so entering the page again does not ask for it a second
    // time.
    AdPlayerManager::getInstance()->showInterstitialAd(AdPlayerManager::ID_INTERSTITIAL_AD_REVIVAL_PAGE);
    return true;
}

// The tip is chosen from the next gift and the next lottery level, then filled in from the row
// this run reached.
void RevivalView::showTip() {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    MilestoneTip::choose(state->getNextGiftConfig(), state->getNextLotteryLevel())
        .apply(giftTipsText, tipIcon, rowIndex, "%d MORE TO GET");
}

// Does the work that must be repeated on each entry: the day may have changed, or gold been bought
// in the shop, since the page was last on stage.
void RevivalView::onEnter() {
    BaseLayout::onEnter();
    showButtons();
    AdPlayerManager::getInstance()->showNativeAd(AdPlayerManager::ID_NATIVE_AD_REVIVAL_PAGE);
    BattleStatusManager::getInstance()->setMasterChance(false);
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
}

void RevivalView::onExit() {
    BaseLayout::onExit();
    AdPlayerManager::getInstance()->hideNativeAd();
}

// Gives AudioManager its call per frame while this page runs; the elapsed time is not passed on.
void RevivalView::update(float) {
    AudioManager::getInstance()->update();
}

void RevivalView::onDialogShowed(BaseDialog*) {
    AdPlayerManager::getInstance()->hideRevivalDialogNativeAd();
}

void RevivalView::onDialogHided(BaseDialog*) {}

// Returns true without doing anything, so the key does not close the page from here and the player
// has to choose a button.
bool RevivalView::onBackKeyReleased() {
    return true;
}

void RevivalView::showButtons() {
    refreshFreeRevivalButtons();
    mainBtn->setVisible(true);
    shopBtn->setVisible(true);
    playBtn->setVisible(true);
}

// Storing the day is what keeps this to one refill a day, since isNewDay compares with it;
// otherwise each entry would set the count back to DAILY_TIMES.
void RevivalView::refillFreeRevivals(int day) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    state->setFreeRevivalTimes(freerevival::DAILY_TIMES);
    freeText->setString(freeTimesText(state->getFreeRevivalTimes()));
    state->setLastFreeRevivalRefillDay(day);
}

void RevivalView::refreshFreeRevivalButtons() {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    const int day = freerevival::dayOfYear(engine::Clock::now());
    // The refill comes before the count is read, so a player who used up yesterday's revivals gets
    // the free button at once.
    if (freerevival::isNewDay(day, state->getLastFreeRevivalRefillDay())) refillFreeRevivals(day);

    const int left = state->getFreeRevivalTimes();
    if (left >= 1) {
        vipBtn->setVisible(true);
        freeText->setString(freeTimesText(left));
    } else {
        vipCostBtn->setVisible(true);
        freeTimerText->setVisible(true);
        timerHeadText->setVisible(true);
        // This reads the clock again. If the day turns between the two readings, the call refills
        // the count and hides the paid button that was just shown.
        refreshFreeRevivalTimer();
    }
}

// One step of the countdown. On the same day it shows the time left and schedules the next step
// through tickFreeRevivalTimer. On a new day it refills, swaps the paid buttons for the free one
// and schedules nothing, which ends the chain.
void RevivalView::refreshFreeRevivalTimer() {
    const int64_t now = engine::Clock::now();
    const int day = freerevival::dayOfYear(now);
    if (!freerevival::isNewDay(day, BattleStatusManager::getInstance()->getLastFreeRevivalRefillDay())) {
        timerHeadText->setVisible(true);
        freeTimerText->setVisible(true);
        freeTimerText->setString(freerevival::countdownText(now));
        // Drops a step still pending from an earlier call. onEnter can start the countdown again,
        // and two chains would then run side by side.
        freeTimerText->stopAllActions();
        freeTimerText->runAction(dialogsupport::after(1.0, [this] { tickFreeRevivalTimer(); }));
        return;
    }
    refillFreeRevivals(day);
    timerHeadText->setVisible(false);
    freeTimerText->setVisible(false);
    vipBtn->setVisible(true);
    watchAdBtn->setVisible(false);
    vipCostBtn->setVisible(false);
}

void RevivalView::tickFreeRevivalTimer() {
    refreshFreeRevivalTimer();
}

// Both paid buttons end up here. When canRevive says no, the page stays open under the dialog
// about missing gold and the opener is told nothing.
void RevivalView::revive() {
    if (BattleStatusManager::getInstance()->canRevive()) {
        revivalGame();
        return;
    }
    shoplinks::showGoldLackAddDialog(this);
}

// The opener is told first, while the view is still in place, and the view is popped last. The row
// is recorded as the last die level only on this path, not for a new battle.
void RevivalView::revivalGame() {
    notifyResult(resultCallback, this, CODE_REVIVE);
    BattleStatusManager* state = BattleStatusManager::getInstance();
    state->setLastDieLevel(state->getRowIndex());
    if (BaseScene* scene = getBaseScene()) scene->popView();
}

void RevivalView::listenGoldUpdated(engine::EventCustom* event) {
    dialogsupport::showGoldChange(this, goldText, event);
}

void RevivalView::adBtnCallback() {
    AudioManager::getInstance()->playClick();
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_CLICK_REVIVAL_BTN);
    revive();
}

void RevivalView::costReviveBtnCallback() {
    AudioManager::getInstance()->playClick();
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_CLICK_REVIVAL_BTN);
    revive();
}

// Goes straight to revivalGame, because the gold check in revive does not apply to a free revival.
// It also reports a different event from the paid buttons.
void RevivalView::freeReviveBtnCallback() {
    AudioManager::getInstance()->playClick();
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_CLICK_REVIVAL_VIP_BTN);
    revivalGame();
}

void RevivalView::rePlayBtnCallback() {
    AudioManager::getInstance()->playClick();
    notifyResult(resultCallback, this, CODE_NEW_BATTLE);
    if (BaseScene* scene = getBaseScene()) scene->popView();
}

// Popping the scene takes this page with it. resultCallback is not called, so the opener receives
// no code.
void RevivalView::mainBtnCallback() {
    AudioManager::getInstance()->playClick();
    engine::Director::getInstance()->popScene();
}

// The page stays beneath the shop scene, and onEnter rereads the gold on the way back.
void RevivalView::shopBtnCallback() {
    AudioManager::getInstance()->playClick();
    shoplinks::pushShopScene();
}

// Tapping the gold counter counts as tapping the shop button, click sound included.
void RevivalView::goldPanelCallback() {
    shopBtnCallback();
}

void RevivalView::goldAdBtnCallback() {
    AudioManager::getInstance()->playClick();
    AdPlayerManager::getInstance()->showGoldAd(AdPlayerManager::ID_REWORD_AD_REVIVAL_ADD_GOLD);
}

void RevivalView::shareBtnCallback() {
    AudioManager::getInstance()->playClick();
}
