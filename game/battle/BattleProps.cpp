// The prop buttons (hammer, rollback, reflection), props flying onto their buttons, and the
// speed-up of a flight.

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/core/Event.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/Ball.h"
#include "game/battle/BattleDialogs.h"
#include "game/battle/BattleText.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewParts.h"
#include "game/battle/ZafBox.h"
#include "game/framework/ScreenArmature.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"

using battleview::state;

namespace {

constexpr const char* HAMMER_ON = "battle/res/chuizi.png";
constexpr const char* HAMMER_OFF = "battle/res/chuizi_01.png";
constexpr const char* ROLLBACK_ON = "battle/res/tuihou.png";
constexpr const char* ROLLBACK_OFF = "battle/res/tuihou_01.png";
constexpr const char* REFLECTION_ON = "battle/res/yanchangxian.png";
constexpr const char* REFLECTION_OFF = "battle/res/yanchangxian_01.png";
constexpr const char* MAX_SPEED_AVAILABLE = "battle/res/jiashu_3ji_01.png";
constexpr const char* MAX_SPEED_OFF = "battle/res/jiashu_3ji_02.png";
constexpr const char* SHOCK_PARTICLE = "battle/anim/chuizi_baoxin_tx_01.plist";
const engine::Vec2 SHOCK_PARTICLE_AT(380.0f, 524.0f);
// Both delays count from the start of playHammer, on two separate actions, so the order of shock
// and explosion rests on these values alone: the shock comes 2.528 - 2.368 = 0.16 s before the
// explosion.
constexpr double HAMMER_SHOCK_SECONDS = 2.368;
constexpr double HAMMER_EXPLODE_SECONDS = 2.528;
constexpr double SHAKE_STEP_SECONDS = 0.048;
constexpr float HAMMER_VIBRATION_SECONDS = 0.3f;
constexpr double ROLLBACK_RECALL_SECONDS = 0.6;
// Distance handed to updateRecycledBallPos for one call of rollbackBall, not a speed per second.
constexpr float ROLLBACK_WALK_PER_FRAME = 30.0f;
constexpr double PROP_FLY_SECONDS = 0.5;
const engine::Vec2 PROP_LABEL_AT(20.0f, 120.0f);
constexpr int PROP_TYPE_ROLLBACK = 1;
constexpr int PROP_TYPE_REFLECTION = 2;

}  // namespace

// ---- Buttons

void BattleView::refreshPropButton(PropButton& prop, int count, bool active, const char* activeIcon,
                                   const char* inactiveIcon, engine::ArmatureDisplay* glow) {
    // The number has room for two digits: 99 shows as "99", while 100 and above show as "...".
    if (count >= 1) {
        prop.number->setString(count > 99 ? std::string("...") : formatInt("%d", count));
        prop.badge->setVisible(true);
        prop.add->setVisible(false);
        // The icon follows the active flag only together with the glow. If the glow armature could
        // not be built, the icon keeps the picture it last had and the button still shows its
        // count.
        if (glow) {
            prop.icon->loadTexture(active ? activeIcon : inactiveIcon);
            glow->setVisible(active);
        }
        return;
    }
    // With none left the button shows the active picture and a plus sign, whatever the battle
    // status, because a tap on an empty rollback or reflection button opens the lottery wheel
    // instead of using a prop. The hammer does not get here: updateHammerLayout hides its whole
    // panel first.
    prop.icon->loadTexture(activeIcon);
    prop.badge->setVisible(false);
    prop.add->setVisible(true);
    if (glow) glow->setVisible(false);
}

void BattleView::updateHammerLayout() {
    const int count = state()->getPropsHammer();
    // Without hammers the button goes for the rest of this view's life.
    if (count < 1) {
        propHammer.panel->setVisible(false);
        return;
    }
    refreshPropButton(propHammer, count, status == STATUS_END, HAMMER_ON, HAMMER_OFF, hammerGlowAnim);
}

// Active means balls are in flight, the one status in which rollbackLayoutCallback spends a
// rollback. The hammer and the reflection are the reverse and need STATUS_END.
void BattleView::updateRollbackLayout() {
    refreshPropButton(propRollback, state()->getPropsRollback(), status == STATUS_START, ROLLBACK_ON,
                      ROLLBACK_OFF, rollbackGlowAnim);
}

void BattleView::updateReflectionLayout() {
    refreshPropButton(propReflection, state()->getPropsReflection(),
                      status == STATUS_END && !reflectionPropArmed, REFLECTION_ON, REFLECTION_OFF,
                      reflectionGlowAnim);
}

void BattleView::listenToHammerUpdated(engine::EventCustom*) {
    updateHammerLayout();
}
void BattleView::listenToRollbackUpdated(engine::EventCustom*) {
    updateRollbackLayout();
}
void BattleView::listenToReflectionUpdated(engine::EventCustom*) {
    updateReflectionLayout();
}

void BattleView::showCountdownLotteryDialog() {
    openLotteryDialog(this, BattleLotteryType::MAIN_PAGE);
}

// ---- Hammer

void BattleView::hammerLayoutCallback(engine::Ref*) {
    // A tap that comes in any other status, or with no hammer left, is dropped without a sound or
    // a dialog.
    if (state()->getPropsHammer() < 1 || status != STATUS_END) return;
    if (checkHammerAttention()) playHammer();
}

// Returns true when the hammer may fall at once, which is when the warning picture is already
// showing. Otherwise it opens the attention dialog and returns false, so the caller does nothing
// more. Confirming goes straight to playHammer and not back through hammerLayoutCallback, so the
// question is not asked a second time.
bool BattleView::checkHammerAttention() {
    if (imageWarning->isVisible()) return true;
    openHammerAttentionDialog(this, [this](engine::Ref*) { playHammer(); });
    return false;
}

// Spends one hammer and starts everything that follows on timers: four row blows, then the shock,
// then the explosion. The status stays STATUS_HAMMER until hammerAnimComplete has seen both the
// explosion and the end of the armature, in whichever order they come.
void BattleView::playHammer() {
    AudioManager::getInstance()->playHammer();
    state()->reportBattleStatus(EventReportManager::EVENT_USE_PROPS_HAMMER);
    hideWarning();
    state()->updatePropsHammer(state()->getPropsHammer() - 1);
    status = STATUS_HAMMER;
    // Both flags must be cleared before the armature starts. If hammerExploded were still true
    // from an earlier hammer, an armature that ended early would close this one before its
    // explosion.
    hammerExploded = false;
    hammerAnimDone = false;

    hammerAnim = screenanim::addArmature(panelContent, "chuizi_all_gx_01", engine::Vec2::ANCHOR_TOP_LEFT,
                                         engine::Vec2(0, panelContent->getContentSize().height));
    // An armature that cannot play would not report its end. Dropping it and clearing the pointer
    // lets hammerExplodeCallback see that it is missing and finish the hammer itself; otherwise
    // the status would stay at STATUS_HAMMER.
    if (hammerAnim && !hammerAnim->getAnimation()->play("chuizi_all_gx_01", 1)) {
        hammerAnim->removeFromParent();
        hammerAnim = nullptr;
    }
    if (hammerAnim) hammerAnim->addCompleteListener([this](const std::string&) { hammerAnimComplete(); });

    // Board rows live in a ring of ROWS slots, so an offset from the death row has to wrap: with
    // the death row in slot ROWS - 2, order 3 lands in slot 1. These blows take offsets 3 to 6,
    // while the explosion later takes offsets 0 to 2.
    const int death = state()->getDeathRowIndex(state()->getRowIndex());
    for (int order = 3; order <= 6; ++order)
        showHammerBoxAnimByLine(order, (death + order) % BattleStatusManager::ROWS);
    runAction(engine::Sequence::create({engine::DelayTime::create(HAMMER_SHOCK_SECONDS),
                                        engine::CallFunc::create([this] { hammerShockCallback(); })}));
    runAction(engine::Sequence::create({engine::DelayTime::create(HAMMER_EXPLODE_SECONDS),
                                        engine::CallFunc::create([this] { hammerExplodeCallback(); })}));
}

// The highest order is struck first, and the blows come 0.16 s apart: order 6 after 0.24 s, 5
// after 0.40 s, 4 after 0.56 s and 3 after 0.72 s. The slot is worked out by the caller and
// captured here, so it is not computed again when the delay ends.
void BattleView::showHammerBoxAnimByLine(int order, int slot) {
    runAction(
        engine::Sequence::create({engine::DelayTime::create(0.24 + 0.16 * (6 - order)),
                                  engine::CallFunc::create([this, slot] { hammerLineCallback(slot); })}));
}

void BattleView::hammerLineCallback(int slot) {
    for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
        // A slot can be empty, and a box with a score below 1 is left alone. New-ball boxes are
        // passed over as well; hammerExplodeCallback collects those in its own rows.
        ZafBox* box = state()->getBox(slot, column);
        if (box && box->getType() == ZafBox::TYPE_BOX && box->getScore() >= 1) box->hammer();
    }
}

void BattleView::hammerShockCallback() {
    showHammerShockAnim();
    engine::Device::vibrate(HAMMER_VIBRATION_SECONDS);
}

// The five moves are relative and add up to zero on both axes (x: -5 - 10 + 31 - 4 - 12, y: 53 -
// 95 + 67 - 58 + 33), so panelBox ends where it began. Keep that sum when changing a step, or the
// board shifts with every hammer. The whole shake lasts 5 * 0.048 = 0.24 s.
void BattleView::showHammerShockAnim() {
    std::vector<engine::FiniteTimeAction*> shake;
    for (const engine::Vec2& by : {engine::Vec2(-5, 53), engine::Vec2(-10, -95), engine::Vec2(31, 67),
                                   engine::Vec2(-4, -58), engine::Vec2(-12, 33)}) {
        shake.push_back(engine::MoveBy::create(SHAKE_STEP_SECONDS, by));
    }
    panelBox->runAction(engine::Sequence::create(shake));
    addParticle(panelContent, SHOCK_PARTICLE, SHOCK_PARTICLE_AT);
}

void BattleView::hammerExplodeCallback() {
    const int death = state()->getDeathRowIndex(state()->getRowIndex());
    // Goes through the death row and the two slots after it. New balls there are collected rather
    // than destroyed, and only then do the ordinary boxes of that row explode.
    for (int i = 0; i < 3; ++i) {
        const int slot = (death + i) % BattleStatusManager::ROWS;
        for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
            ZafBox* box = state()->getBox(slot, column);
            if (box && box->getType() == ZafBox::TYPE_NEW_BALL) {
                box->hitNewBall();
                startNewBallAnim(box);
            }
        }
        showHammerBoxExplodeByLine(slot);
    }
    // Must be set before hammerAnimComplete is called below, which would otherwise only note that
    // the armature is done and return.
    hammerExploded = true;
    // The hammer ends with its armature; one that finished early, or is missing, ends it now.
    if (hammerAnimDone || !hammerAnim) hammerAnimComplete();
}

void BattleView::showHammerBoxExplodeByLine(int slot) {
    for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
        ZafBox* box = state()->getBox(slot, column);
        if (box && box->getType() == ZafBox::TYPE_BOX && box->getScore() >= 1) box->hammerExplode();
    }
}

// Reached from the armature's listener and from hammerExplodeCallback. The first arrival before
// the explosion only leaves a note in hammerAnimDone; the one after it does the closing work. Once
// the status has left STATUS_HAMMER, a further call does nothing.
void BattleView::hammerAnimComplete() {
    if (status != STATUS_HAMMER) return;
    if (!hammerExploded) {
        hammerAnimDone = true;
        return;
    }
    if (hammerAnim) {
        hammerAnim->removeFromParent();
        hammerAnim = nullptr;
    }
    // Stores the board as the hammer left it, with the spent hammer already taken off the count,
    // before the next turn can begin.
    state()->saveBattleStatus();
    status = STATUS_END;
    checkShowWarning();
}

// ---- Rollback

void BattleView::rollbackLayoutCallback(engine::Ref*) {
    const int count = state()->getPropsRollback();
    // With no rollback left the tap offers the wheel instead, but not over an open dialog or after
    // the run has ended.
    if (count < 1) {
        if (!dialogShown && status != STATUS_DEATH) {
            AudioManager::getInstance()->playClick();
            showCountdownLotteryDialog();
        }
        return;
    }
    clearTreasures();
    if (status != STATUS_START) return;
    AudioManager::getInstance()->playRollback();
    state()->reportBattleStatus(EventReportManager::EVENT_USE_PROPS_ROLLBACK);
    // Changing the status first shuts out a second tap, and a button refresh caused by the new
    // count already finds the rollback inactive.
    status = STATUS_ROLLBACK_1;
    state()->updatePropsRollback(count - 1);
    panelRollbackAnim->setVisible(true);
    engine::ArmatureDisplay* anim =
        screenanim::addArmature(panelRollbackAnim, "houtui_tx_01", engine::Vec2::ANCHOR_TOP_LEFT,
                                engine::Vec2(0, panelRollbackAnim->getContentSize().height));
    // The armature is only decoration. If it is missing or cannot play, its panel is hidden at
    // once, and the recall below still runs on its own 0.6 s delay.
    if (anim && anim->getAnimation()->play("houtui_tx_01", 1)) {
        anim->addCompleteListener([this, anim](const std::string&) {
            anim->removeFromParent();
            rollbackAnimComplete();
        });
    } else {
        if (anim) anim->removeFromParent();
        rollbackAnimComplete();
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(ROLLBACK_RECALL_SECONDS),
                                        engine::CallFunc::create([this] { rollbackRecallCallback(); })}));
}

void BattleView::rollbackAnimComplete() {
    panelRollbackAnim->setVisible(false);
}

// Ends the first phase: the balls are halted before STATUS_ROLLBACK_2 marks that they are to be
// walked home.
void BattleView::rollbackRecallCallback() {
    stopAllBall();
    status = STATUS_ROLLBACK_2;
}

// One step of the walk home, meant to be called repeatedly. A ball already home goes to the pool,
// the others move by up to one step and stay in the list. Since the test comes before the move, a
// ball that arrives in this call is pooled in the next. The battle is restored in the call that
// finds the list empty.
void BattleView::rollbackBall() {
    hideAllNewBalls();
    const float startX = state()->getStartPosX();
    std::vector<engine::RefPtr<Ball>> kept;
    for (auto& ball : flyingBalls) {
        // The x position is compared exactly, so a ball that is merely close to the start does not
        // count as home, while any height at or below the home position will do.
        if (ball->getPositionX() == startX && ball->getPositionY() <= homeBallPos.y) {
            // flyingBalls still holds its reference to the ball here; it is let go when the lists
            // are swapped and the old one is destroyed.
            poolBall(ball.get());
            continue;
        }
        updateRecycledBallPos(ball.get(), ROLLBACK_WALK_PER_FRAME);
        kept.push_back(ball);
    }
    flyingBalls.swap(kept);
    if (!flyingBalls.empty()) return;
    // Back to the battle saved at the last turn end; when it cannot be read, the board the
    // player state holds stays, still without a row advance.
    state()->restoreBattleStatus();
    // This is the view's own method, not the state's of the same name just above. The state goes
    // first, so that the view works from the restored battle.
    restoreBattleStatus();
}

// ---- Reflection

void BattleView::reflectionLayoutCallback(engine::Ref*) {
    const int count = state()->getPropsReflection();
    if (count < 1) {
        if (!dialogShown && status != STATUS_DEATH) {
            AudioManager::getInstance()->playClick();
            showCountdownLotteryDialog();
        }
        return;
    }
    // One reflection can be armed at a time; a tap while one is armed must not spend another.
    if (status != STATUS_END || reflectionPropArmed) return;
    AudioManager::getInstance()->playClick();
    state()->reportBattleStatus(EventReportManager::EVENT_USE_PROPS_REFLECTION);
    // Set before the count changes, so a button refresh caused by that change already shows the
    // reflection as used.
    reflectionPropArmed = true;
    state()->updatePropsReflection(count - 1);
}

// ---- Props flying in

void BattleView::flyPropsFlyAnimCallback(engine::EventCustom* event) {
    // The cast is unchecked: whoever sends this event must attach a PropsFlyAnimData or nothing.
    // Types other than the two known here are ignored.
    const auto* data = static_cast<const PropsFlyAnimData*>(event->getUserData());
    if (!data) return;
    if (data->type == PROP_TYPE_ROLLBACK)
        flyRollbackAnim(data->number);
    else if (data->type == PROP_TYPE_REFLECTION)
        flyPhysicLineAnim(data->number);
}

void BattleView::flyRollbackAnim(int n) {
    imageRollbackFly->setVisible(true);
    // The target is the panel's position within its own parent, so the flying image has to share
    // that coordinate space. The "+n" label starts at the same moment and does not wait for the
    // landing.
    imageRollbackFly->runAction(
        engine::Sequence::create({engine::MoveTo::create(PROP_FLY_SECONDS, panelRollback->getPosition()),
                                  engine::CallFunc::create([this] { rollbackFlyEndCallback(); })}));
    showAddBackStepPropsAnim(n);
}

void BattleView::flyPhysicLineAnim(int n) {
    imageReflectionFly->setVisible(true);
    imageReflectionFly->runAction(
        engine::Sequence::create({engine::MoveTo::create(PROP_FLY_SECONDS, panelReflection->getPosition()),
                                  engine::CallFunc::create([this] { reflectionFlyEndCallback(); })}));
    showAddPhysicLinePropsAnim(n);
}

void BattleView::showAddBackStepPropsAnim(int n) {
    // Clears a label still floating from an earlier gain, so two do not overlap. The label code
    // removes whatever hangs under the icon, so nothing lasting should be attached there.
    propRollback.icon->removeAllChildren();
    if (n < 1) return;
    runFloatingLabel(propRollback.icon, formatInt("+%d", n), engine::Color4B(76, 172, 239, 255),
                     PROP_LABEL_AT, 10, [this] { rollbackLabelEndCallback(); });
}

void BattleView::showAddPhysicLinePropsAnim(int n) {
    propReflection.icon->removeAllChildren();
    if (n < 1) return;
    runFloatingLabel(propReflection.icon, formatInt("+%d", n), engine::Color4B(220, 114, 56, 255),
                     PROP_LABEL_AT, 10, [this] { reflectionLabelEndCallback(); });
}

void BattleView::rollbackLabelEndCallback() {
    propRollback.icon->removeAllChildren();
}
void BattleView::reflectionLabelEndCallback() {
    propReflection.icon->removeAllChildren();
}

void BattleView::rollbackFlyEndCallback() {
    imageRollbackFly->setVisible(false);
    // A flight starts from wherever the image stands, so it must go back home after landing;
    // otherwise the next one would begin on the button and not move.
    imageRollbackFly->setPosition(rollbackFlyHome);
}

void BattleView::reflectionFlyEndCallback() {
    imageReflectionFly->setVisible(false);
    imageReflectionFly->setPosition(reflectionFlyHome);
}

// ---- Speed-up

void BattleView::autoSpeedUp() {
    panelSpeedUp->setVisible(true);
    speedLevel = 2;
    if (speedUp2Anim) {
        speedUp2Anim->setVisible(true);
        speedUp2Anim->getAnimation()->play("jiasu_tsdh_2ji", 1);
    }
    if (speedUp3Anim) speedUp3Anim->setVisible(false);
}

// Returns true only if this call raised the level, which needs balls in flight and a level other
// than 3. The button is refreshed in both cases. maxSpeedBtnCallback uses the result to click only
// when something happened.
bool BattleView::maxSpeedUp() {
    bool raised = false;
    if (status == STATUS_START && speedLevel != 3) {
        panelSpeedUp->setVisible(true);
        imageMaxSpeed->loadTexture(MAX_SPEED_OFF);
        speedLevel = 3;
        if (speedUp2Anim) speedUp2Anim->setVisible(false);
        if (speedUp3Anim) {
            speedUp3Anim->setVisible(true);
            speedUp3Anim->getAnimation()->play("jiasu_tsdh_3ji", 1);
        }
        raised = true;
    }
    checkMaxSpeedBtnStatus();
    return raised;
}

void BattleView::checkMaxSpeedBtnStatus() {
    if (status == STATUS_START && speedLevel < 3) {
        imageMaxSpeed->loadTexture(MAX_SPEED_AVAILABLE);
        // The hint animation is for players who have top speed and are not using it in this
        // flight.
        if (maxSpeedTipAnim) maxSpeedTipAnim->setVisible(state()->isMaxSpeed());
        return;
    }
    if (maxSpeedTipAnim) maxSpeedTipAnim->setVisible(false);
    imageMaxSpeed->loadTexture(MAX_SPEED_OFF);
}

void BattleView::maxSpeedBtnCallback(engine::Ref*) {
    if (!state()->isMaxSpeed()) {
        AudioManager::getInstance()->playClick();
        showSpeedUpTips();
        return;
    }
    if (maxSpeedUp()) AudioManager::getInstance()->playClick();
}

void BattleView::showSpeedUpTips() {
    openSpeedUpTipsDialog(this, [this](engine::Ref* sender, int code) { speedUpTipsCallback(sender, code); });
}

void BattleView::speedUpTipsCallback(engine::Ref*, int code) {
    if (code != BattleDialogCodes::SPEED_UP_TIPS_MAX_SPEED) return;
    // The purchase is recorded even when no balls are flying. maxSpeedUp then raises nothing, and
    // the player can use the speed from the button in a later flight.
    state()->setMaxSpeed(true);
    maxSpeedUp();
}
