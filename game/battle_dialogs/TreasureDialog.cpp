/*
 * Runs the treasure chest card from its intro to the payout. Setup reads the gold range, hides the
 * texts and the close button and plays the intro; when that ends, the idle loop starts and the
 * texts and close button appear. Opening asks for the rewarded ad, and the reward comes back as a
 * dispatcher event, not as a return value. That event draws the amount once into rewardGold, which
 * the delayed reveal and grant steps then share.
 */
#include "game/battle_dialogs/TreasureDialog.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/framework/DialogClose.h"
#include "game/framework/ScreenArmature.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

namespace {
constexpr float TITLE_FADE_SECONDS = 0.25f;
// The reveal and grant delays start together, so the amount begins to fade in at 0.12 s and is
// paid at 0.15 s, when the dialog also starts to close. Keep the grant delay the longer one, or
// closing begins before the number appears.
constexpr float REVEAL_DELAY_SECONDS = 0.12f;
constexpr float REVEAL_FADE_SECONDS = 0.12f;
constexpr float GRANT_DELAY_SECONDS = 0.15f;
constexpr float IDLE_LOOP_DELAY_SECONDS = 0.001f;
}  // namespace

TreasureDialog::~TreasureDialog() = default;

void TreasureDialog::onEnter() {
    BaseDialog::onEnter();
}

void TreasureDialog::onExit() {
    BaseDialog::onExit();
}

void TreasureDialog::onShow() {
    BaseDialog::onShow();
}

void TreasureDialog::hide() {
    BaseDialog::hide();
}

void TreasureDialog::initDialog(engine::Node* rootNode) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // The range is read once here, so a later change in the battle state does not alter the draw
    // of a dialog already open.
    minGold = state->getHitTreasureRewardMinGold();
    maxGold = state->getHitTreasureRewardMaxGold();

    panelBg = ui::findChild(rootNode, "Panel_bg");
    openBtn = ui::findChild<ui::Button>(panelBg, "Button_open");
    closeBtn = ui::findChild<ui::Button>(panelBg, "Button_close");
    titleText = ui::findChild<ui::Text>(panelBg, "Text_title");
    titleOpenText = ui::findChild<ui::Text>(panelBg, "Text_title_open");
    slogenText = ui::findChild<ui::Text>(panelBg, "Text_slogen");
    goldSprite = ui::findChild(panelBg, "Sprite_gold");
    goldNumberText = ui::findChild<ui::Text>(goldSprite, "Text_goldnumber");
    hideTitles();
    // The close button stays hidden through the intro. It comes back with the idle loop, or at
    // once when no ad is loaded.
    closeBtn->setVisible(false);
    goldSprite->setVisible(false);
    goldNumberText->setVisible(false);

    dialogsupport::bindClick(
        closeBtn, [this] { closeBtnCallback(); }, true);

    chestArmature = screenanim::addArmature(panelBg, ARMATURE, engine::Vec2::ANCHOR_TOP_LEFT,
                                            engine::Vec2(0.0f, panelBg->getContentSize().height));
    if (chestArmature != nullptr) {
        // A play count of 1 runs the animation once, which gives the completion event that starts
        // the idle loop; the loop itself uses 0, which repeats without end.
        chestArmature->getAnimation()->play(ANIM_INTRO, 1);
        chestArmature->addCompleteListener([this](const std::string& name) { onBoxIntroComplete(name); });
    } else {
        // Without the chest's animation there is no intro to wait for.
        startBoxIdleLoop();
    }

    dialogsupport::bindClick(
        openBtn, [this] { openBtnCallback(); }, true);

    // The listener is tied to this node in the scene graph, so it goes away with the dialog and
    // its captured pointer does not outlive it.
    auto* adListener = engine::EventListenerCustom::create(
        AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED,
        [this](engine::EventCustom* event) { listenToWatchAdFinish(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(adListener,
                                                                                                  this);

    // A tap on the dimmed background must not dismiss the card: leaving goes through the close
    // button, which reports it, or through the payout.
    setCanceledOnTouchOutside(false);
}

void TreasureDialog::hideTitles() {
    titleText->setVisible(false);
    slogenText->setVisible(false);
    titleOpenText->setVisible(false);
}

int32_t TreasureDialog::GetRandomGoldNumber() const {
    // A remote range may come with its ends reversed (or with only a lower end): draw between
    // the two ends whichever way round they are.
    const auto [lo, hi] = std::minmax(minGold, maxGold);
    return engine::Random::uniformInt(lo, hi);
}

void TreasureDialog::onBoxIntroComplete(const std::string& animationName) {
    // The listener stays on the chest for its later animations too. Without this check the end of
    // the opening animation would start the idle loop again and bring back the titles and close
    // button.
    if (animationName != ANIM_INTRO) return;
    // The short delay moves the start of the next animation out of the completion callback of the
    // one that has just ended.
    chestArmature->runAction(dialogsupport::after(IDLE_LOOP_DELAY_SECONDS, [this] { startBoxIdleLoop(); }));
}

// Also called directly from setup when the chest could not be created, hence the null check; the
// texts and the close button must appear either way.
void TreasureDialog::startBoxIdleLoop() {
    if (chestArmature != nullptr) chestArmature->getAnimation()->play(ANIM_IDLE, 0);
    dialogsupport::showFadingIn(titleText, TITLE_FADE_SECONDS);
    dialogsupport::showFadingIn(slogenText, TITLE_FADE_SECONDS);
    titleOpenText->setVisible(true);
    dialogsupport::showFadingIn(closeBtn, TITLE_FADE_SECONDS);
}

void TreasureDialog::openBtnCallback() {
    AudioManager::getInstance()->playClick();
    // Stops the actions on the chest, where the delayed idle start is queued; if still pending, it
    // would show the titles again after they are hidden below.
    if (chestArmature != nullptr) chestArmature->cleanup();
    hideTitles();
    AdPlayerManager* ads = AdPlayerManager::getInstance();
    if (ads->isRewardAdLoaded(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE)) {
        // Nothing is paid at this point. The gold depends on the rewarded event for this
        // placement, handled in listenToWatchAdFinish.
        ads->showHitTreasureAd(AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE);
        return;
    }
    showToast(TOAST_NO_AD);
    hideTitles();
    // Without a loaded ad the chest cannot be opened from this card any more: the open button goes
    // and closing is what remains.
    closeBtn->setVisible(true);
    openBtn->setVisible(false);
}

void TreasureDialog::listenToWatchAdFinish(engine::EventCustom* event) {
    const char* placement = static_cast<const char*>(event->getUserData());
    // The event carries the placement id as a C string and serves other rewarded ads as well, so a
    // different id is ignored. The null test must come first, since a std::string cannot be built
    // from a null pointer.
    if (placement == nullptr || std::string(placement) != AdPlayerManager::ID_REWORD_AD_OPEN_TREASURE) return;
    if (chestArmature != nullptr) chestArmature->getAnimation()->play(ANIM_OPEN, 1);
    hideTitles();
    closeBtn->setVisible(false);
    openBtn->setVisible(false);
    // Drawn before the report and both delayed steps, so the amount reported, shown and paid is
    // the same. Drawing again in any of them could make them differ.
    rewardGold = GetRandomGoldNumber();
    runAction(dialogsupport::after(REVEAL_DELAY_SECONDS, [this] { revealRewardGold(); }));
    BattleStatusManager* state = BattleStatusManager::getInstance();
    state->reportBattleStatus(
        EventReportManager::EVENT_FINISH_TREASURE_REWARD_AD,
        {{"currentLevel", std::to_string(state->getRowIndex())}, {"randomGold", std::to_string(rewardGold)}});
    runAction(dialogsupport::after(GRANT_DELAY_SECONDS, [this] { grantRewardGold(); }));
}

void TreasureDialog::revealRewardGold() {
    goldNumberText->setString(dialogsupport::format("+%d", rewardGold));
    dialogsupport::showFadingIn(goldSprite, REVEAL_FADE_SECONDS);
    dialogsupport::showFadingIn(goldNumberText, REVEAL_FADE_SECONDS);
}

void TreasureDialog::grantRewardGold() {
    BattleStatusManager::getInstance()->addGold(rewardGold, true);
    dialogs::close(this);
}

void TreasureDialog::closeBtnCallback() {
    AudioManager::getInstance()->playClick();
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // Reported before closing, with the gold total as it stands; giving up the chest changes
    // nothing in it.
    state->reportBattleStatus(EventReportManager::EVENT_CLOSE_TREASURE_REWARD_AD,
                              {{"currentLevel", std::to_string(state->getRowIndex())},
                               {"currentGoldNumber", std::to_string(state->getGold())}});
    dialogs::close(this);
}
