/*
 * Shows the score, best score and gold above the board, and leads the player to the next
 * milestone: a gift, a lottery wheel or a triumph. updateGiftView is the centre: it reads the
 * shared battle state, picks the nearest milestone and shows either a countdown tip or, on the
 * milestone's own row, an overlay or a notice. Tapping an overlay leads to the reward, moves the
 * state on and runs updateGiftView again, so milestones on the same row follow one another. The
 * overlays are children of the battle view, so setBattleView has to come after init and before a
 * milestone can be shown.
 */
#include "game/battle/BattleTopView.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle/BattleDialogs.h"
#include "game/battle/BattleText.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewParts.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"

using battleview::state;

namespace {

// Rows from `row` up to `level`, counted in 64 bits: a broken save may hold any row index.
int rowsUntil(int level, int row) {
    // The level is widened before the subtraction, so the difference itself cannot overflow. Level
    // 10 with row -2147483648 gives 2147483658, which is clamped to 2147483647.
    const int64_t rows = int64_t{level} - row;
    return static_cast<int>(std::clamp<int64_t>(rows, INT32_MIN, INT32_MAX));
}

constexpr const char* CHEST_ICON = "xiaobaoxiang_dh";
constexpr const char* GIFT_ANIM = "baoxiang_jiangli_dh_02";
constexpr const char* LOTTERY_ANIM = "zhuanpan_jiangli_dh_01";
constexpr float GIFT_ANIM_RAISE = 80.0f;
constexpr double NEXT_STAGE_SECONDS = 0.001;
constexpr double GIFT_OPEN_SECONDS = 0.25;

// A null overlay counts as not showing, so this can be asked before setBattleView has built them.
bool isOverlayUp(const engine::ui::Layout* overlay) {
    return overlay && overlay->isVisible();
}

void playOrIgnore(engine::ArmatureDisplay* armature, const char* animation, int playTimes) {
    if (armature) armature->getAnimation()->play(animation, playTimes);
}

}  // namespace

BattleTopView::~BattleTopView() = default;

bool BattleTopView::init() {
    if (!BaseView::init()) return false;
    engine::Node* root = engine::ui::LayoutReader::createNodeOrEmpty(LAYOUT_FILE);
    addChild(root);
    using engine::ui::findChild;
    namespace ui = engine::ui;
    textScore = findChild<ui::Text>(root, "Text_score");
    textBestScore = findChild<ui::Text>(root, "Text_best_score");
    textBestTitle = findChild<ui::Text>(root, "Text_best_title");
    textGold = findChild<ui::Text>(root, "Text_gold");
    buttonPaused = findChild<ui::Button>(root, "Button_paused");
    panelGold = findChild<ui::Layout>(root, "Panel_gold");
    panelGift = findChild<ui::Layout>(root, "Panel_gift");
    textGiftTips = findChild<ui::Text>(panelGift, "Text_gift_tips");
    panelGiftIcon = findChild(panelGift, "Panel_gift_icon");
    panelLottery = findChild<ui::Layout>(root, "Panel_lottery");
    textLotteryTips = findChild<ui::Text>(panelLottery, "Text_lottery_tips");
    lotteryIcon = findChild(panelLottery, "minizhuanpan_8");
    panelTriumph = findChild<ui::Layout>(root, "Panel_triumph");
    textTriumphTips = findChild<ui::Text>(panelTriumph, "Text_triumph_tips");
    // onEnter removes whatever this points to, so it has to be null before the first entry.
    chestIconAnim = nullptr;

    buttonPaused->addClickEventListener([this](engine::Ref* sender) { pausedBtnCallback(sender); });
    panelGold->addClickEventListener([this](engine::Ref* sender) { goldPanelCallback(sender); });
    textBestTitle->setString(LanguageManager::getInstance()->getText("BEST"));

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(BattleStatusManager::EVENT_GOLD_UPDATED,
                                            [this](engine::EventCustom* e) { listenToGoldUpdated(e); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(BattleStatusManager::EVENT_BEST_SCORE_UPDATED,
                                            [this](engine::EventCustom* e) { listenToBestScoreUpdated(e); }),
        this);
    return true;
}

// Builds a hidden, dimmed layer the size of the visible screen. It hangs on the battle view rather
// than on this bar, so it can cover the board, and battleView must therefore be set already. Its
// click listener is attached later, when a reward is shown.
engine::ui::Layout* BattleTopView::makeOverlay() {
    auto* overlay = engine::ui::Layout::create();
    overlay->setContentSize(engine::Director::getInstance()->getVisibleSize());
    overlay->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    overlay->setPosition(engine::Vec2::ZERO);
    overlay->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    overlay->setBackGroundColor(engine::Color3B::BLACK);
    overlay->setBackGroundColorOpacity(OVERLAY_OPACITY);
    overlay->setVisible(false);
    overlay->setTouchEnabled(true);
    battleView->addChild(overlay);
    return overlay;
}

// Meant to be called once: another call would add two more overlays to the view and leave the
// former pair hanging there.
void BattleTopView::setBattleView(BattleView* view) {
    battleView = view;
    giftAnimLayout = makeOverlay();
    lotteryAnimLayout = makeOverlay();
}

void BattleTopView::onEnter() {
    BaseView::onEnter();
    // A view can be entered more than once, for example on the way back from a scene pushed over
    // the battle. The old chest is removed first so that they do not pile up.
    if (chestIconAnim) chestIconAnim->removeFromParent();
    chestIconAnim = engine::ArmatureFactory::getInstance()->buildArmatureDisplay(CHEST_ICON);
    if (chestIconAnim) {
        chestIconAnim->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
        chestIconAnim->setPosition(panelGiftIcon->getPosition());
        panelGift->addChild(chestIconAnim);
        chestIconAnim->getAnimation()->play(CHEST_ICON, 0);
    }
    updateGiftView();
    textGold->setString(formatInt("%d", state()->getGold()));
    updateBestScore();
    updateScore();
}

void BattleTopView::updateScore() {
    // The score is the row index itself; there is no separate counter.
    textScore->setString(formatInt("%d", state()->getRowIndex()));
}

void BattleTopView::updateBestScore() {
    textBestScore->setString(formatInt("%d", state()->getBestScore()));
}

void BattleTopView::listenToGoldUpdated(engine::EventCustom* event) {
    // The event may carry a pointer to the amount of change. If it does, the battle view gets the
    // amount and the label to animate, and the text is not written here. Without an amount, or
    // without a battle view, the label jumps straight to the current total.
    if (const int* change = static_cast<const int*>(event->getUserData()); change && battleView) {
        battleView->showGoldAnim(*change, textGold);
        return;
    }
    textGold->setString(formatInt("%d", state()->getGold()));
}

void BattleTopView::listenToBestScoreUpdated(engine::EventCustom*) {
    updateBestScore();
}

// ---- Pause and shop act only between turns

void BattleTopView::pausedBtnCallback(engine::Ref*) {
    if (!battleView || battleView->getStatus() != BattleView::STATUS_END) return;
    AudioManager::getInstance()->playClick();
    battleView->showPausedDialog();
}

void BattleTopView::goldPanelCallback(engine::Ref*) {
    if (!battleView || battleView->getStatus() != BattleView::STATUS_END) return;
    AudioManager::getInstance()->playClick();
    pushShopScene();
}

// ---- Milestone tips: the nearest goal wins; on equal levels the triumph goes before the
// lottery and the lottery before the gift.

bool BattleTopView::reachedMaster() const {
    // The third condition makes this true only until updateTriumphTips records the master status.
    // That is what stops updateTriumphTips and updateGiftView from calling each other without end.
    return state()->getRowIndex() == state()->getMasterLevel() && state()->getMasterChance() &&
           !state()->getGotMasterStatus();
}

// Levels of -1 stand for no candidate. Example with row 12, gift 15, wheel 20 and triumph 15: the
// gift is not below the triumph and the wheel is not either, so the triumph wins and its tip
// counts 15 - 12 = 3 rows.
void BattleTopView::updateGiftView() {
    // A gift or wheel whose row lost the tie to another milestone was never offered, and its
    // index only moves when it is taken: count towards the one after it instead of below zero.
    // One whose overlay is still up was offered and waits for its tap (the rows after a board
    // clear come in by themselves): it stays the next one, and the tap grants it.
    const int row = state()->getRowIndex();
    GiftConfig* gift = state()->getNextGiftConfig();
    if (gift && gift->getLevel() < row && !isOverlayUp(giftAnimLayout)) {
        state()->updateFixedGiftIndex();
        gift = state()->getNextGiftConfig();
    }
    const int g = gift ? gift->getLevel() : -1;
    int lottery = state()->getNextLotteryLevel();
    if (lottery > 0 && lottery < row && !isOverlayUp(lotteryAnimLayout)) {
        state()->updateLotteryLevelIndex();
        lottery = state()->getNextLotteryLevel();
    }
    // A triumph row passed without its notice (a restored battle beyond it) counts towards the
    // next one still ahead, never below zero.
    StartLevelConfig* triumph = state()->getNextStartLevelConfig();
    // The loop relies on updateNextStartLevelConfig moving forward or running out; the config must
    // be fetched again after each step, as the old pointer still names the passed row.
    while (triumph && triumph->getLevel() < row) {
        state()->updateNextStartLevelConfig();
        triumph = state()->getNextStartLevelConfig();
    }
    // A triumph that would not raise the start level is no goal. This also keeps a notice from
    // repeating: with a triumph worth 50 balls, the start level becomes 50 when it is reached, and
    // 50 > 50 fails on the next refresh of the same row.
    const int t = triumph && triumph->getBalls() > state()->getStartLevel() ? triumph->getLevel() : -1;

    // All tips go first, so a path that opens an overlay or finds no goal leaves no old countdown
    // behind.
    panelGift->setVisible(false);
    panelLottery->setVisible(false);
    panelTriumph->setVisible(false);

    // Reaching master is handled before the comparison, even if a gift or wheel is due on this
    // row. Those get their turn in the nested updateGiftView call made by updateTriumphTips.
    if (reachedMaster()) {
        updateTriumphTips(triumph);
        return;
    }
    if (g > 0 && (lottery < 0 || g < lottery) && (t < 0 || g < t)) {
        updateGiftTips(gift);
    } else if (lottery > 0 && (t < 0 || lottery < t)) {
        updateLotteryTips(lottery);
    } else if (t > 0) {
        updateTriumphTips(triumph);
    }
}

void BattleTopView::updateGiftTips(GiftConfig* gift) {
    const int row = state()->getRowIndex();
    if (gift->getLevel() == row) {
        showGiftAnim(gift);
        return;
    }
    // Only a gift whose overlay still waits for its tap should come here with its row passed; the
    // overlay is already up, so there is nothing to count.
    if (row > gift->getLevel()) return;
    textGiftTips->setString(
        LanguageManager::getInstance()->getText("%d more to get", rowsUntil(gift->getLevel(), row)));
    panelGift->setVisible(true);
}

void BattleTopView::updateLotteryTips(int level) {
    const int row = state()->getRowIndex();
    if (level == row) {
        showLotteryAnim();
        return;
    }
    // Passed while its overlay waits for the tap: as for a gift, no tip counting below zero.
    if (row > level) return;
    textLotteryTips->setString(
        LanguageManager::getInstance()->getText("%d more to get", rowsUntil(level, row)));
    panelLottery->setVisible(true);
}

void BattleTopView::updateTriumphTips(StartLevelConfig* triumph) {
    if (reachedMaster()) {
        state()->setNextStartLevelEndConfig();
        // Must be set before the nested updateGiftView below, or reachedMaster would still hold
        // and the two would recurse. The config is read after the switch to the end config, so the
        // new one is found.
        state()->setGotMasterStatus(true);
        StartLevelConfig* master = state()->getNextStartLevelConfig();
        openBallTipsDialog(battleView);
        // The start level is raised before the refresh, because updateGiftView compares the next
        // triumph's balls with it.
        if (master) state()->setStartLevel(master->getBalls());
        updateGiftView();
    }
    if (!triumph) return;
    const int row = state()->getRowIndex();
    if (row > triumph->getLevel()) return;
    if (triumph->getLevel() != row) {
        textTriumphTips->setString(LanguageManager::getInstance()->getText(
            "%d more to get triumph", rowsUntil(triumph->getLevel(), row)));
        panelTriumph->setVisible(true);
        return;
    }
    // After master, a triumph row opens no notice and leaves the start level alone. This also
    // covers the call that has just shown the master notice above and carries on with the old
    // triumph.
    if (state()->getGotMasterStatus()) return;
    openBallTipsDialog(battleView);
    state()->setStartLevel(triumph->getBalls());
}

// ---- Reward overlays

void BattleTopView::showGiftAnim(GiftConfig*) {
    // updateGiftView can come here again while the overlay is up, so the armature is rebuilt from
    // nothing. In that case it starts in its loop; the sound and the entry animation belong to the
    // first showing only.
    giftAnimLayout->removeAllChildren();
    engine::ArmatureDisplay* armature =
        engine::ArmatureFactory::getInstance()->buildArmatureDisplay(GIFT_ANIM);
    if (armature) {
        armature->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
        armature->setPosition(0, giftAnimLayout->getContentSize().height + GIFT_ANIM_RAISE);
        giftAnimLayout->addChild(armature);
    }
    if (giftAnimLayout->isVisible()) {
        playOrIgnore(armature, "xunhuan_01", 0);
    } else {
        AudioManager::getInstance()->playGift();
        giftAnimLayout->setVisible(true);
        playOrIgnore(armature, "danru_01", 1);
    }
    if (armature) {
        armature->addCompleteListener(
            [this, armature](const std::string& animation) { onGiftAnimComplete(armature, animation); });
    }
    // Attached on every showing because giftLayoutCallback swaps it for an empty one. It does not
    // depend on the armature, so the gift can be taken even if the animation is missing.
    giftAnimLayout->addClickEventListener([this](engine::Ref* sender) { giftLayoutCallback(sender); });
}

// Starts the next animation from an action on the armature, not from inside the complete listener
// that reported the last one. The name is copied into a string that the callback keeps until the
// delay ends.
void BattleTopView::delayStage(engine::ArmatureDisplay* armature, double seconds, const char* animation,
                               int playTimes) {
    std::string name = animation;
    armature->runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create([this, armature, name, playTimes] {
             playAnimStageCallback(armature, name, playTimes);
         })}));
}

void BattleTopView::onGiftAnimComplete(engine::ArmatureDisplay* armature, const std::string& animation) {
    if (animation == "danru_01")
        delayStage(armature, NEXT_STAGE_SECONDS, "xunhuan_01", 0);
    else if (animation == "xunhuan_01")
        delayStage(armature, GIFT_OPEN_SECONDS, "danru_02", 1);
    else if (animation == "danru_02")
        delayStage(armature, NEXT_STAGE_SECONDS, "xunhuan_02", 0);
}

void BattleTopView::playAnimStageCallback(engine::ArmatureDisplay* armature, const std::string& animation,
                                          int playTimes) {
    armature->getAnimation()->play(animation, playTimes);
}

void BattleTopView::giftLayoutCallback(engine::Ref*) {
    if (state()->isDeath()) return;
    AudioManager::getInstance()->playGiftClick();
    // The children are hidden but the overlay itself stays visible, so isAnimLayoutShowed still
    // answers true while the doubling card is open.
    for (engine::Node* child : giftAnimLayout->getChildren()) child->setVisible(false);
    // A second tap opens nothing.
    giftAnimLayout->addClickEventListener([](engine::Ref*) {});
    // If the card cannot be created, the callback runs before this call returns, so the overlay
    // may already be closed or showing another reward by then. Add no work on it after this line.
    openGiftDoubleDialog(battleView,
                         [this](engine::Ref* sender, int code) { giftDoubleCallback(sender, code); });
}

// The code is ignored: the gift is granted however the card was left.
void BattleTopView::giftDoubleCallback(engine::Ref*, int) {
    AudioManager::getInstance()->playGiftOpen();
    giftAnimLayout->removeAllChildren();
    // The overlay has to be down before updateGiftView runs, since an overlay that is up keeps its
    // milestone as the next one even after its row has passed.
    giftAnimLayout->setVisible(false);
    state()->receiveProps();
    state()->receiveGift();
    updateGiftView();
}

void BattleTopView::showLotteryAnim() {
    // Follows the same pattern as showGiftAnim, with a shorter chain: one entry animation, then
    // the loop.
    lotteryAnimLayout->removeAllChildren();
    engine::ArmatureDisplay* armature =
        engine::ArmatureFactory::getInstance()->buildArmatureDisplay(LOTTERY_ANIM);
    if (armature) {
        armature->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
        armature->setPosition(0, lotteryAnimLayout->getContentSize().height);
        lotteryAnimLayout->addChild(armature);
    }
    if (lotteryAnimLayout->isVisible()) {
        playOrIgnore(armature, "xunhuan", 0);
    } else {
        AudioManager::getInstance()->playLottery();
        lotteryAnimLayout->setVisible(true);
        playOrIgnore(armature, "danru", 1);
    }
    if (armature) {
        armature->addCompleteListener(
            [this, armature](const std::string& animation) { onLotteryAnimComplete(armature, animation); });
    }
    lotteryAnimLayout->addClickEventListener([this](engine::Ref* sender) { lotteryLayoutCallback(sender); });
}

void BattleTopView::onLotteryAnimComplete(engine::ArmatureDisplay* armature, const std::string& animation) {
    if (animation == "danru") delayStage(armature, NEXT_STAGE_SECONDS, "xunhuan", 0);
}

void BattleTopView::lotteryLayoutCallback(engine::Ref*) {
    // After the run has ended a tap does nothing, and the overlay stays as it is.
    if (state()->isDeath()) return;
    AudioManager::getInstance()->playClick();
    showBattleLotteryDialog();
    // The wheel counts as taken from the tap, without waiting for a result from its dialog. The
    // index must move before the refresh below; otherwise the same level would still equal the row
    // and the overlay would open again.
    state()->updateLotteryLevelIndex();
    lotteryAnimLayout->removeAllChildren();
    lotteryAnimLayout->setVisible(false);
    lotteryAnimLayout->addClickEventListener([](engine::Ref*) {});
    // Gives a gift that lost the tie its turn. With wheel and gift both at 20 on row 20, the wheel
    // goes first; once the next wheel is further off, the gift becomes the nearest goal and its
    // overlay opens, provided no triumph stands in the way.
    updateGiftView();
}

void BattleTopView::showBattleLotteryDialog() {
    openLotteryDialog(battleView, BattleLotteryType::BATTLE);
}

bool BattleTopView::isAnimLayoutShowed() const {
    return isOverlayUp(giftAnimLayout) || isOverlayUp(lotteryAnimLayout);
}

// Closes both overlays without granting anything or moving an index. Their old click listeners can
// stay, as the next showing replaces them.
void BattleTopView::reset() {
    for (engine::ui::Layout* overlay : {giftAnimLayout, lotteryAnimLayout}) {
        if (!overlay) continue;
        overlay->removeAllChildren();
        overlay->setVisible(false);
    }
    updateScore();
}
