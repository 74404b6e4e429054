/*
 * Sets up the prize wheel's widgets, takes payment for spins and books what they win. A button
 * callback pays, sets spinsLeft and calls startRotate; onLotteryStop credits the prize, advances
 * lotteryIndex and starts another spin while spinsLeft is at least 1. When gold is short,
 * payOrAskForGold opens the gold dialog, whose callback runs the same button callback again. The
 * status field ties these together: closing and the buttons are available only at STATUS_END.
 * initDialog has to run before setType, which already uses the widgets it looks up.
 */
#include "game/lottery/LotteryDialog.h"

#include <algorithm>

#include "engine/armature/ArmatureDisplay.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/bridge/RemoteConfigHelper.h"
#include "game/framework/BaseLayout.h"
#include "game/framework/DialogClose.h"
#include "game/framework/ScreenArmature.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/services/LanguageManager.h"
#include "game/shop/GoldDialog.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/LotteryConfig.h"
#include "game/state/StateUtil.h"

namespace ui = engine::ui;

namespace {

const char* const LIGHTS_ARMATURE = "zhuanpan_dengguang_dh_01";
const char* const IDLE_LIGHTS_ANIM = "dengguang_dh_01";
const char* const SPINNING_LIGHTS_ANIM = "dengguang_dh_02";
constexpr float LIGHTS_SCALE = 0.98f;

// The button needs a child named Text_title, which carries the caption.
void setButtonTitle(ui::Button* button, const std::string& text) {
    auto* title = ui::findChild<ui::Text>(button, "Text_title");
    title->setBold(true);
    title->setString(text);
}

}  // namespace

void LotteryDialog::initDialog(engine::Node* rootNode) {
    status = STATUS_END;
    // A draw function set through setRandomDraw before this point is kept, which lets a caller fix
    // the prizes.
    if (!randomDraw) randomDraw = engine::Random::uniformInt;
    BattleStatusManager* state = BattleStatusManager::getInstance();

    // The names must match the nodes of the loaded layout. Containers are looked up before their
    // contents, because the later searches start from them.
    dialogPanel = ui::findChild(rootNode, "Panel_dialog");
    backBtn = ui::findChild<ui::Button>(rootNode, "Button_back");
    oneMoreBtn = ui::findChild<ui::Button>(dialogPanel, "Button_one_more");
    twoMoreBtn = ui::findChild<ui::Button>(dialogPanel, "Button_two_more");
    fiveMoreBtn = ui::findChild<ui::Button>(dialogPanel, "Button_five_more");
    fiveFreeBtn = ui::findChild<ui::Button>(dialogPanel, "Button_five_free");
    countdownText = ui::findChild<ui::Text>(dialogPanel, "Text_countdown_tips");
    engine::Node* goldPanel = ui::findChild(dialogPanel, "Panel_gold");
    goldText = ui::findChild<ui::Text>(goldPanel, "Text_gold");
    addGoldText = ui::findChild<ui::Text>(goldPanel, "Text_add_gold");
    engine::Node* rollbackPanel = ui::findChild(dialogPanel, "Panel_rollback");
    rollbackText = ui::findChild<ui::Text>(rollbackPanel, "Text_rollback");
    addRollbackText = ui::findChild<ui::Text>(rollbackPanel, "Text_add_rollback");
    engine::Node* reflectionPanel = ui::findChild(dialogPanel, "Panel_reflection");
    reflectionText = ui::findChild<ui::Text>(reflectionPanel, "Text_reflection");
    addReflectionText = ui::findChild<ui::Text>(reflectionPanel, "Text_add_reflection");
    spinAndWinImage = ui::findChild<ui::ImageView>(dialogPanel, "Image_spinandwin");
    wheelContainer = ui::findChild(dialogPanel, "zhuanpan_01_21");
    wheelSprite = ui::findChild<engine::Sprite>(wheelContainer, "zhuanpan_02_22");
    rimSprite = ui::findChild<engine::Sprite>(wheelContainer, "zhuanpan_03_23");
    animPanel = ui::findChild(wheelContainer, "Panel_anim");
    idleCentre = ui::findChild(wheelContainer, "choujiangwenhao_41");
    prizeImage = ui::findChild<ui::ImageView>(wheelContainer, "Image_prize");
    pointer = ui::findChild(dialogPanel, "zhuanpan_04_24");
    spinCounter = ui::findChild(dialogPanel, "cishudikuang_1");
    spinCounterDigit = ui::findChild<engine::Sprite>(spinCounter, "cishu_01_2");
    // The prize picture and the idle centre take turns: wherever one is hidden here or in
    // onLotteryStop, the other is shown.
    prizeImage->setVisible(false);
    idleCentre->setVisible(true);

    rollbackText->setString(std::to_string(state->getPropsRollback()));
    goldText->setString(std::to_string(state->getGold()));
    reflectionText->setString(std::to_string(state->getPropsReflection()));
    spinCounter->setVisible(false);

    for (ui::Button* button : {oneMoreBtn, twoMoreBtn, fiveMoreBtn, fiveFreeBtn}) {
        button->setPressedHighlightEnabled(true);
    }
    oneMoreBtn->addClickEventListener([this](engine::Ref* sender) { oneMoreBtnCallback(sender); });
    twoMoreBtn->addClickEventListener([this](engine::Ref* sender) { twoMoreBtnCallback(sender); });
    fiveMoreBtn->addClickEventListener([this](engine::Ref* sender) { fiveMoreBtnCallback(sender); });
    fiveFreeBtn->addClickEventListener([this](engine::Ref* sender) { fiveFreeBtnCallback(sender); });
    backBtn->addClickEventListener([this](engine::Ref* sender) { backBtnCallback(sender); });

    // Equal current and target rotations describe a wheel at rest.
    lotteryRotation = wheelSprite->getRotation();
    targetRotation = lotteryRotation;
    lotteryIndex = state->getCurLotteryIndex();
    // The interval is counted in seconds, as updateBtn splits it into hours, minutes and seconds.
    freeInterval = RemoteConfigHelper::getLong(KEY_LOTTERY_TIME);

    // The gold total can change while the wheel is open, for instance through the gold dialog, so
    // the counter follows the event as well as the wheel's own prizes.
    auto* goldListener = engine::EventListenerCustom::create(
        BattleStatusManager::EVENT_GOLD_UPDATED,
        [this](engine::EventCustom* event) { listenToGoldUpdated(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        goldListener, this);

    // The lights sit 2 units above the container's centre: a 400 by 400 container puts them at
    // (200, 202).
    const engine::Vec2 lightsAt(wheelContainer->getContentSize().width / 2.0f,
                                wheelContainer->getContentSize().height / 2.0f + 2.0f);
    // Both light animations loop from the start in the same place, and visibility decides which
    // one is seen. Either pointer may be null when its armature cannot be built.
    idleLights =
        screenanim::addPlayingArmature(wheelContainer, LIGHTS_ARMATURE, lightsAt, IDLE_LIGHTS_ANIM, 0);
    spinningLights =
        screenanim::addPlayingArmature(wheelContainer, LIGHTS_ARMATURE, lightsAt, SPINNING_LIGHTS_ANIM, 0);
    for (engine::ArmatureDisplay* lights : {idleLights, spinningLights}) {
        if (lights != nullptr) lights->setScale(LIGHTS_SCALE);
    }
    if (spinningLights != nullptr) spinningLights->setVisible(false);

    currentSector = -1;
    LanguageManager* texts = LanguageManager::getInstance();
    spinAndWinImage->loadTexture(texts->getImgPath("spinandwin.png"));
    // The first two buttons share a caption but not a price: 20 gold for one, 40 for the other.
    // updateBtn shows at most one of them.
    setButtonTitle(oneMoreBtn, texts->getText("ONE MORE"));
    setButtonTitle(twoMoreBtn, texts->getText("ONE MORE"));
    setButtonTitle(fiveMoreBtn, texts->getText("FIVE MORE"));
    // A tap beside the dialog must not close it, since that would bypass the status checks of the
    // back button and back key.
    setCanceledOnTouchOutside(false);
}

// Call this after initDialog. Choosing the battle type again restores its free series, because
// fiveFreeUsed is cleared. The main page instead takes its progress from the saved state.
void LotteryDialog::setType(int newType) {
    type = newType;
    BattleStatusManager* state = BattleStatusManager::getInstance();
    if (type == TYPE_BATTLE) {
        wheelSprite->setTexture("lottery/res/zhuanpan_05.png");
        rimSprite->setTexture("lottery/res/zhuanpan_06.png");
        lotteryIndex = 0;
        setLotteryRotation(20.0f);
        fiveFreeUsed = false;
    } else if (type == TYPE_MAIN_PAGE) {
        // Loaded before updateBtn runs below, which works out the countdown from it.
        lastLotteryTime = state->getLastLotteryTime();
        lotteryIndex = state->getCurLotteryIndex();
        wheelSprite->setTexture("lottery/res/zhuanpan_02.png");
        rimSprite->setTexture("lottery/res/zhuanpan_03.png");
        setLotteryRotation(20.0f);
    }
    updateBtn();
}

void LotteryDialog::onEnter() {
    BaseDialog::onEnter();
    BattleStatusManager* state = BattleStatusManager::getInstance();
    const int64_t now = engine::Clock::now();
    // A saved time of 0 means none is recorded yet. The current time and index 1 go into the saved
    // state, while the dialog's own fields keep their values.
    if (state->getLastLotteryTime() == 0) {
        state->updateLastLotteryTime(now);
        state->setCurLotteryIndex(1);
    }
    // While the free spins are still some time away, the 20-gold offer counts as used; once they
    // are due it is open again. With an interval of 3600, a last time of 1000 and now at 2000,
    // 2600 seconds remain and the flag becomes true.
    oneMoreUsed = secondsToFreeSpins(now) >= 0;
    scheduleUpdate();
}

void LotteryDialog::onExit() {
    BaseDialog::onExit();
    unscheduleUpdate();
}

// The result is true even when a turning wheel blocks the close.
bool LotteryDialog::onBackKeyReleased() {
    if (status == STATUS_END) dialogs::close(this);
    return true;
}

void LotteryDialog::backBtnCallback(engine::Ref*) {
    if (status != STATUS_END) return;
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

void LotteryDialog::listenToGoldUpdated(engine::EventCustom*) {
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
}

// ---- spin buttons

bool LotteryDialog::payOrAskForGold(int price, void (LotteryDialog::*retry)(engine::Ref*)) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // Gold equal to the price is enough: 20 gold pays for a 20-gold spin and leaves 0. A true
    // result means the price has already been taken, so the caller must go on to start the spin.
    if (state->getGold() >= price) {
        state->addGold(-price, false);
        return true;
    }
    auto* goldDialog = engine::createAutoreleased<GoldDialog>();
    // Without a gold dialog or a layout to show it on, the tap ends here with nothing charged.
    if (goldDialog == nullptr || baseLayout == nullptr) return false;
    goldDialog->setNeedGold(price);
    // The wheel may have been closed by the time the gold arrives: retry only while it is open.
    engine::RefPtr<LotteryDialog> self(this);
    // The captured RefPtr keeps this object alive as long as the callback exists, so isOpen can
    // still examine it after the wheel was closed.
    goldDialog->setCallback([self, retry](engine::Ref* sender) {
        if (dialogs::isOpen(self.get())) (self.get()->*retry)(sender);
    });
    baseLayout->showDialog(goldDialog);
    return false;
}

void LotteryDialog::oneMoreBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    // The price stays in the field because onLotteryStop reports it after the wheel has come to
    // rest.
    cost = COST_ONE_MORE;
    if (!payOrAskForGold(cost, &LotteryDialog::oneMoreRetryCallback)) return;
    spinsLeft = 1;
    // Set only after payment, so a player who lacks the gold keeps the cheap offer for the retry.
    oneMoreUsed = true;
    startRotate(SINGLE_SPEED_UP_FRAMES, SINGLE_SPEED_DOWN_FRAMES, SINGLE_EXTRA_ANGLE);
}

// A single spin like the one above at twice the price; it leaves oneMoreUsed alone, so it can be
// bought repeatedly.
void LotteryDialog::twoMoreBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    cost = COST_TWO_MORE;
    if (!payOrAskForGold(cost, &LotteryDialog::twoMoreRetryCallback)) return;
    spinsLeft = 1;
    startRotate(SINGLE_SPEED_UP_FRAMES, SINGLE_SPEED_DOWN_FRAMES, SINGLE_EXTRA_ANGLE);
}

void LotteryDialog::fiveMoreBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    cost = COST_FIVE_MORE;
    if (!payOrAskForGold(cost, &LotteryDialog::fiveMoreRetryCallback)) return;
    // Five spins for 180 gold, against 200 for five at 40 each. The price is taken once, here, and
    // the later spins of the series start from onLotteryStop.
    spinsLeft = 5;
    startRotate(SERIES_SPEED_UP_FRAMES, SERIES_SPEED_DOWN_FRAMES, SERIES_EXTRA_ANGLE);
    spinCounter->setVisible(true);
}

void LotteryDialog::fiveFreeBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    // Clears the price of an earlier paid spin, which would otherwise appear in the report of the
    // free ones.
    cost = 0;
    spinsLeft = 5;
    startRotate(SERIES_SPEED_UP_FRAMES, SERIES_SPEED_DOWN_FRAMES, SERIES_EXTRA_ANGLE);
    spinCounter->setVisible(true);
    // Ends the free offer in battle; on the main page the countdown decides instead.
    fiveFreeUsed = true;
}

// The retries run the whole button callback again, so the gold is checked afresh and charged
// there, and the gold dialog can open once more if it is still short.
void LotteryDialog::oneMoreRetryCallback(engine::Ref*) {
    oneMoreBtnCallback(oneMoreBtn);
}
void LotteryDialog::twoMoreRetryCallback(engine::Ref*) {
    twoMoreBtnCallback(twoMoreBtn);
}
void LotteryDialog::fiveMoreRetryCallback(engine::Ref*) {
    fiveMoreBtnCallback(fiveMoreBtn);
}

// ---- buttons and countdown

void LotteryDialog::showSpinButtons(bool fiveFree, bool oneMore, bool twoAndFiveMore) {
    fiveFreeBtn->setVisible(fiveFree);
    oneMoreBtn->setVisible(oneMore);
    twoMoreBtn->setVisible(twoAndFiveMore);
    fiveMoreBtn->setVisible(twoAndFiveMore);
}

int64_t LotteryDialog::secondsToFreeSpins(int64_t now) const {
    // Negative means the free spins are due; at exactly 0 the player still waits. An interval of
    // 86400, a last time of 1000 and now at 87000 leave 400 seconds. Saturating keeps a huge
    // remote interval from wrapping round to a negative number and granting free spins.
    return stateutil::saturatingSub64(stateutil::saturatingAdd64(freeInterval, lastLotteryTime), now);
}

void LotteryDialog::updateBtn() {
    const int64_t now = engine::Clock::now();
    if (type == TYPE_MAIN_PAGE) {
        const int64_t remaining = secondsToFreeSpins(now);
        if (remaining < 0) {
            countdownText->setVisible(false);
            // Restarting from 0 makes the first stop of the free series number 1, which restarts
            // the wait in onLotteryStop. Doing so during a spin would disturb that count, hence
            // the check.
            if (status == STATUS_END) lotteryIndex = 0;
            showSpinButtons(true, false, false);
        } else {
            countdownText->setVisible(true);
            // 3725 seconds show as 01:02:05. Only the hours need clamping, since the remainders
            // are below 60.
            countdownText->setString(LanguageManager::getInstance()->getText(
                "Next Free %02d:%02d:%02d", stateutil::clampToInt(remaining / 3600),
                static_cast<int>((remaining / 60) % 60), static_cast<int>(remaining % 60)));
            // Index 1 keeps the 20-gold offer open even when oneMoreUsed is set. The next stop
            // moves the index to 2, and the 40 and 180 offers take over.
            const bool oneMore = !oneMoreUsed || lotteryIndex == 1;
            showSpinButtons(false, oneMore, !oneMore);
        }
    } else {
        countdownText->setVisible(false);
        // In battle the offers follow a fixed order without a clock: the free series, then one
        // spin for 20, then the 40 and 180 buttons.
        if (!fiveFreeUsed) {
            showSpinButtons(true, false, false);
        } else {
            showSpinButtons(false, !oneMoreUsed, oneMoreUsed);
        }
    }
    // This comes last because it overrides the choices above: until the wheel is at rest, no spin
    // can be bought and the dialog offers no way back.
    if (status != STATUS_END) {
        showSpinButtons(false, false, false);
        backBtn->setVisible(false);
    } else {
        backBtn->setVisible(true);
    }
}

// ---- reward step

void LotteryDialog::onLotteryStop() {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    lotteryIndex = stateutil::saturatingAdd(lotteryIndex, 1);
    // With no prize set, these defaults go into the report and nothing is credited.
    std::string prizeId;
    std::string reward = "NULL";
    int count = 0;
    if (prize != nullptr) {
        prizeId = prize->getId();
        reward = prize->getKey();
        count = prize->getCount();
        const std::string gain = "+" + std::to_string(count);
        // The state is updated first and the counter then read back from it, so the screen shows
        // the stored total. A key matching none of the three branches credits nothing but is still
        // reported.
        if (reward == LotteryConfig::KEY_GOLD) {
            state->addGold(count, false);
            addGoldText->setString(gain);
            goldText->setString(std::to_string(state->getGold()));
            goldText->setVisible(true);
        } else if (reward == LotteryConfig::KEY_PROPS_REFLECTION) {
            state->updatePropsReflection(stateutil::saturatingAdd(state->getPropsReflection(), count));
            addReflectionText->setString(gain);
            reflectionText->setString(std::to_string(state->getPropsReflection()));
            reflectionText->setVisible(true);
        } else if (reward == LotteryConfig::KEY_PROPS_ROLLBACK) {
            state->updatePropsRollback(stateutil::saturatingAdd(state->getPropsRollback(), count));
            addRollbackText->setString(gain);
            rollbackText->setString(std::to_string(state->getPropsRollback()));
            rollbackText->setVisible(true);
        }
    }
    prizeImage->setVisible(false);
    idleCentre->setVisible(true);

    if (type == TYPE_MAIN_PAGE) {
        // The wait restarts at the first stop of a series, not the last, so leaving after one of
        // five free spins still uses up the offer. Battle spins touch neither the saved time nor
        // the saved index.
        if (lotteryIndex == 1) {
            lastLotteryTime = engine::Clock::now();
            state->updateLastLotteryTime(lastLotteryTime);
        }
        state->setCurLotteryIndex(lotteryIndex);
    }

    // Sent once per stop with the price of the whole series, so each stop of a paid five-spin
    // series carries 180.
    state->reportBattleStatus(EventReportManager::EVENT_LOTTERY,
                              {{"lotteryId", prizeId},
                               {"lotteryType", std::to_string(type)},
                               {"lotteryCost", std::to_string(cost)},
                               {"lotteryReward", reward},
                               {"lotteryRewardCount", std::to_string(count)}});

    status = STATUS_END;
    if (spinsLeft < 1) {
        spinCounter->setVisible(false);
    } else {
        // The next spin reuses the stored profile and bypasses the button callbacks, so nothing is
        // charged again and cost stays as it was.
        startRotate(speedUpFrames, speedDownFrames, extraAngle);
    }
}
