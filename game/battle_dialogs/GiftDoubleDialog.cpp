/*
 * Sets up the gift card from the next gift's config and carries the player's choice to the opener.
 * initDialog fills in icons and amounts, then showMode picks the buttons for the ad mode and
 * schedules the delayed ones on timerNode. Taking or declining closes the card at once, while the
 * ad buttons only start an ad and listenToWatchAdFinish closes the card when the reward event
 * comes. The choice has to be in BattleStatusManager before the card closes, because onExit
 * reports the same code for each outcome.
 */
#include "game/battle_dialogs/GiftDoubleDialog.h"

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/framework/DialogClose.h"
#include "game/framework/ScreenArmature.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/GiftConfig.h"
#include "game/state/StateUtil.h"

namespace ui = engine::ui;

namespace {
constexpr float FADE_SECONDS = 0.25f;
constexpr float GET_DELAY_SECONDS = 0.1f;
constexpr float SKIP_DELAY_SECONDS = 1.5f;
constexpr float IDLE_LOOP_DELAY_SECONDS = 0.001f;
constexpr float CHEST_RAISE = 80.0f;

// Gift types as the gift table writes them.
constexpr int TYPE_GOLD = 0;
constexpr int TYPE_ROLLBACK = 1;
// The range check in initDialog relies on the three types being consecutive, with gold the lowest
// and reflection the highest.
constexpr int TYPE_REFLECTION = 2;
}  // namespace

using dialogsupport::after;

GiftDoubleDialog::~GiftDoubleDialog() = default;

void GiftDoubleDialog::onEnter() {
    BaseDialog::onEnter();
}

void GiftDoubleDialog::onExit() {
    notifyResult(resultCallback, this, CODE_CLOSE);
    BaseDialog::onExit();
}

void GiftDoubleDialog::onShow() {
    BaseDialog::onShow();
}

void GiftDoubleDialog::hide() {
    BaseDialog::hide();
}

// In bonus mode the get button appears only through a timed action, so the fallback to the panel
// keeps the gift obtainable when there is no chest.
engine::Node* GiftDoubleDialog::timerNode() const {
    return chest != nullptr ? static_cast<engine::Node*>(chest) : panelBg;
}

void GiftDoubleDialog::initDialog(engine::Node* rootNode) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    panelBg = ui::findChild(rootNode, "Panel_bg");
    auto* numberText = ui::findChild<ui::Text>(panelBg, "Text_number");
    engine::Node* coinIcon = ui::findChild(panelBg, "Sprite_coin");
    engine::Node* rollbackIcon = ui::findChild(panelBg, "Sprite_back");
    engine::Node* reflectionIcon = ui::findChild(panelBg, "Sprite_physic");
    getBtn = ui::findChild<ui::Button>(panelBg, "Button_get");
    watchAdBtn = ui::findChild<ui::Button>(panelBg, "Button_watchAdd");
    watchAdGoldText = ui::findChild<ui::Text>(watchAdBtn, "Text_gold");
    doubleBtn = ui::findChild<ui::Button>(panelBg, "Button_double");
    auto* multipleText = ui::findChild<ui::Text>(doubleBtn, "Text_multiple");
    skipBtn = ui::findChild<ui::Button>(panelBg, "Button_skip");

    chest = screenanim::addArmature(panelBg, CHEST_ARMATURE, engine::Vec2::ANCHOR_TOP_LEFT,
                                    engine::Vec2(0.0f, panelBg->getContentSize().height + CHEST_RAISE));
    if (chest != nullptr) {
        chest->getAnimation()->play(ANIM_INTRO, 1);
        chest->addCompleteListener([this](const std::string& name) { onChestAnimComplete(name); });
    }

    // Without a next gift the icons and the number stay as the layout has them, no mode is set up,
    // and closable remains false.
    const GiftConfig* gift = state->getNextGiftConfig();
    bool closable = false;
    if (gift != nullptr) {
        const int type = gift->getGiftType();
        // An unknown type leaves the icons as the layout has them.
        if (type >= TYPE_GOLD && type <= TYPE_REFLECTION) {
            coinIcon->setVisible(type == TYPE_GOLD);
            rollbackIcon->setVisible(type == TYPE_ROLLBACK);
            reflectionIcon->setVisible(type == TYPE_REFLECTION);
        }
        // Gold gifts show their gold, the other types their item count: type 0 with 50 gold reads
        // "+50", type 1 with a gift number of 3 reads "+3".
        numberText->setString(
            dialogsupport::format("+%d", type == TYPE_GOLD ? gift->getGold() : gift->getGiftNumber()));
        showMode(gift->getAdds(), type, gift->getGold());
        // In bonus mode the get button is still hidden at this point and follows 0.1 seconds
        // later. The flag tells the check below that a way out is coming, so the button is not
        // faded in early.
        closable = gift->getAdds() == MODE_BONUS || gift->getAdds() == MODE_DOUBLE;
    }
    if (!closable && !getBtn->isVisible() && !skipBtn->isVisible()) {
        // The card cannot be closed by a tap outside or the back key, and the battle stands still
        // under it: without a mode that offers a way out, the plain gift can always be taken.
        dialogsupport::showFadingIn(getBtn, FADE_SECONDS);
    }

    // The multiple is followed by two literal zeros to read as a percentage: 2 becomes "x 200%".
    multipleText->setString(dialogsupport::format("x %d00%%", state->getGiftGoldMultiple()));

    dialogsupport::bindClick(
        getBtn, [this] { getBtnCallback(); }, false);
    dialogsupport::bindClick(
        skipBtn, [this] { skipBtnCallback(); }, false);
    dialogsupport::bindClick(
        watchAdBtn, [this] { watchAdBtnCallback(); }, false);
    dialogsupport::bindClick(
        doubleBtn, [this] { doubleBtnCallback(); }, false);

    // Has to come after showMode, which decides the visibility tested here. In bonus mode without
    // a loaded ad both buttons are hidden and no glow is made. The glow sits at the double
    // button's position in either mode.
    if (watchAdBtn->isVisible() || doubleBtn->isVisible()) {
        const engine::Vec2 at = doubleBtn->getPosition();
        glow = screenanim::addLoopingArmature(panelBg, "hong_anniu_tx_01", engine::Vec2::ANCHOR_MIDDLE,
                                              engine::Vec2(at.x, at.y - 4.0f));
        if (glow != nullptr) glow->setScale(0.95f, 0.9f);
    }

    auto* adListener = engine::EventListenerCustom::create(
        AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED,
        [this](engine::EventCustom* event) { listenToWatchAdFinish(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(adListener,
                                                                                                  this);

    setCanceledOnTouchOutside(false);
}

// Any other mode leaves the buttons as the layout has them; initDialog then checks whether one of
// them offers a way out.
void GiftDoubleDialog::showMode(int mode, int giftType, int giftGold) {
    if (mode == MODE_BONUS) {
        // The label shows the total for a gold gift and the bonus alone for the rest: 30 gold
        // reads "+50", a rollback gift reads "+20".
        watchAdGoldText->setString(dialogsupport::format(
            "+%d", giftType == TYPE_GOLD ? stateutil::saturatingAdd(giftGold, BONUS_GOLD) : BONUS_GOLD));
        // Without a loaded ad the bonus is not offered, and the get button alone remains.
        watchAdBtn->setVisible(
            AdPlayerManager::getInstance()->isRewardAdLoaded(AdPlayerManager::ID_REWARD_AD_GIFT_LEVEL));
        getBtn->setVisible(false);
        doubleBtn->setVisible(false);
        skipBtn->setVisible(false);
        timerNode()->runAction(after(GET_DELAY_SECONDS, [this] { showGetButton(); }));
    } else if (mode == MODE_DOUBLE) {
        watchAdBtn->setVisible(false);
        getBtn->setVisible(false);
        // Visible at opacity 0 from the start: the skip button takes taps before it has faded in.
        dialogsupport::showFadingIn(doubleBtn, FADE_SECONDS);
        skipBtn->setVisible(true);
        skipBtn->setOpacity(0);
        // The fade begins after 1.5 seconds and lasts 0.25, so the button is fully opaque after
        // about 1.75 seconds.
        timerNode()->runAction(after(SKIP_DELAY_SECONDS, [this] { showSkipButton(); }));
    }
}

void GiftDoubleDialog::showGetButton() {
    dialogsupport::showFadingIn(getBtn, FADE_SECONDS);
}

// The button is already visible at opacity 0, so the fade alone is enough here.
void GiftDoubleDialog::showSkipButton() {
    skipBtn->runAction(engine::FadeIn::create(FADE_SECONDS));
}

// Only the end of the intro leads to the idle animation; a completion reported for the idle
// animation itself is ignored and does not restart it. The chest needs no check, because this
// listener is added only when it exists.
void GiftDoubleDialog::onChestAnimComplete(const std::string& animationName) {
    if (animationName != ANIM_INTRO) return;
    chest->runAction(after(IDLE_LOOP_DELAY_SECONDS, [this] { playChestLoop(); }));
}

void GiftDoubleDialog::playChestLoop() {
    if (chest != nullptr) chest->getAnimation()->play(ANIM_IDLE, 0);
}

// Records nothing in the player state, which leaves the plain gift.
void GiftDoubleDialog::getBtnCallback() {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

// Declining is counted before the close, so the counter is up to date when onExit notifies the
// opener.
void GiftDoubleDialog::skipBtnCallback() {
    AudioManager::getInstance()->playClick();
    BattleStatusManager::getInstance()->NotDoubleCounterAddOne();
    dialogs::close(this);
}

// The card stays open while the ad runs. If no reward event follows, the player can still use the
// other buttons.
void GiftDoubleDialog::watchAdBtnCallback() {
    AudioManager::getInstance()->playClick();
    AdPlayerManager::getInstance()->showLevelGiftAdd();
}

void GiftDoubleDialog::doubleBtnCallback() {
    AudioManager::getInstance()->playClick();
    AdPlayerManager::getInstance()->showDoubleAd();
}

// The user data must be null or a terminated string holding the placement id. It is compared by
// content, and a null or a reward for another placement leaves the card open. For the two gift
// placements the flag is set before the close, so the opener finds it when onExit reports.
void GiftDoubleDialog::listenToWatchAdFinish(engine::EventCustom* event) {
    const char* placement = static_cast<const char*>(event->getUserData());
    if (placement == nullptr) return;
    const std::string id(placement);
    BattleStatusManager* state = BattleStatusManager::getInstance();
    if (id == AdPlayerManager::ID_REWARD_AD_GIFT_DOUBLE) {
        state->setIsMultiplyGift(true);
    } else if (id == AdPlayerManager::ID_REWARD_AD_GIFT_LEVEL) {
        state->setWatchedLevelGiftRewardAd(true);
    } else {
        return;
    }
    dialogs::close(this);
}
