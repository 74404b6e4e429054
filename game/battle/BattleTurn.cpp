// The end of a turn and what follows it: the row advance with its save, the one-row scroll,
// the danger warning, the board-cleared banner with its extra rows, the death sequence, the
// revival on the board, a new battle, the restore of the saved one, and the falling chests.

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/Actions.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/Ball.h"
#include "game/battle/BattleDialogs.h"
#include "game/battle/BattleTopView.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewParts.h"
#include "game/battle/Treasure.h"
#include "game/battle/ZafBox.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/state/StateUtil.h"

using battleview::state;

namespace {

// Takes the battle from the end of a flight to the next shot. stop() clears the balls, advances
// and saves the row in the shared state, and then either slides the board down one row or plays
// the death sequence. A scroll ends in stopScroll(), which can call stop() again after a board
// clear, so one turn may add several rows. Death leads through a flashing row to the revival view,
// whose answer either explodes rows or starts a new battle. The row is saved before the animation
// that shows it, and status tells which stage is running.
constexpr float SCROLL_SECONDS = 0.5f;
constexpr float DEATH_SLIDE_SECONDS = 0.6f;
// Exclusive limit: extra rows after a board clear begin at row 31 at the earliest.
constexpr int EXTRA_ROWS_ABOVE = 30;
constexpr int TOP_SPEED_ROW = 99;
constexpr float WARNING_BLINK_SECONDS = 0.4f;
constexpr int REVIVE_ROWS = 5;
constexpr float REVIVE_FINISH_SECONDS = 0.9f;
constexpr float CHEST_FALL_SPEED = 2160.0f;
const engine::Vec2 CHEST_FLY_TO(375.0f, 714.0f);
constexpr float CHEST_FLY_SECONDS = 0.3f;
constexpr float CHEST_FLY_SCALE = 1.8f;
constexpr float NEW_BALL_FLY_SECONDS = 0.3f;
constexpr const char* REVIVAL_VIEW_KEY = "RevivalView";
constexpr const char* BANNER_PARTICLE = "battle/res/cp_bz_01_texture.plist";
constexpr int TAG_REVIVE_ACTION = 0x5245;

bool isBoxOrChest(const ZafBox* box) {
    return box->getType() == ZafBox::TYPE_BOX || box->getType() == ZafBox::TYPE_TREASURE;
}

// Returns the same action, so that a tag can be set inside the runAction() call; revive() needs
// the tag to cancel its pending steps.
engine::Action* tagged(engine::Action* action, int tag) {
    action->setTag(tag);
    return action;
}

}  // namespace

// Ends the turn: balls go back to the pool, the state moves on one row, and the view follows. It
// also runs again from stopScroll() for each extra row of a board clear, when flyingBalls is
// already empty.
void BattleView::stop() {
    // The turn's saves (the best score, the board, whatever a dialog of this turn stores) share
    // one sync of the save folder, at the end of this function.
    engine::FileUtils::DirectorySyncBatch turnSaves;
    hideAllNewBalls();
    for (auto& ball : flyingBalls) {
        ball->reset();
        ball->setVisible(false);
        ballPool.push_back(ball);
    }
    flyingBalls.clear();

    ballEnd->setVisible(false);
    flightFrames = 0;
    speedLevel = 1;
    status = STATUS_END;
    emittedBalls = 0;
    emitCounter = 0;
    setStartBallPositionX(state()->getStartPosX());
    // Must come before showNextRow(): updateRemainingBallText() copies the visibility of ballStart
    // to the count label, so with the ball still hidden the new count would stay hidden too.
    ballStart->setVisible(true);

    showAddBallAnim();
    showNextRow();
    // Saved after the row advance and before the scroll, so a restore in mid-animation starts with
    // the new row, and restoreBattleStatus() puts the panel where the scroll would have ended.
    state()->saveBattleStatus();
    if (topView) topView->updateGiftView();
    state()->updateNextStartLevelConfig();
    if (state()->isDeath())
        showDeathAnim();
    else
        startScroll(-ROW_HEIGHT);

    panelSpeedUp->setVisible(false);
    buttonStopBall->setEnabled(false);
    checkShowGuideLineDialog();
    if (!state()->isMaxSpeed() && state()->getRowIndex() > TOP_SPEED_ROW) {
        // Set before the dialog opens, so that it does not open again on each later row while the
        // flag stays set.
        state()->setMaxSpeed(true);
        openMaxSpeedUpDialog(this);
    }
    checkMaxSpeedBtnStatus();
    // Comes after the row advance because recyclTreasure() drops the chests without a reward
    // dialog if that advance ended the run.
    if (!treasureGifts.empty()) recyclTreasure();
    AdPlayerManager::getInstance()->checkLoadInterstitialAd();
}

void BattleView::showNextRow() {
    state()->showNextRow();
    updateRemainingBallText(state()->getGainedBalls());
    if (topView) topView->updateScore();
}

// Moves the board by dy relative to where it is; a negative value brings it down. The next step
// hangs on the callback, so stopping the panel's actions during a scroll also keeps the turn from
// being finished.
void BattleView::startScroll(float dy) {
    status = STATUS_SCROLL;
    panelBox->runAction(engine::Sequence::create(
        {engine::EaseCubicActionOut::create(engine::MoveBy::create(SCROLL_SECONDS, engine::Vec2(0, dy))),
         engine::CallFunc::create([this] { scrollEndCallback(); })}));
    AudioManager::getInstance()->playNextRow();
}

void BattleView::scrollEndCallback() {
    // May start another row through stop(). The layouts below then refresh with the status of that
    // new scroll or death, not with STATUS_END.
    stopScroll();
    updateReflectionLayout();
    updateHammerLayout();
    updateRollbackLayout();
}

void BattleView::stopScroll() {
    status = STATUS_END;
    checkShowWarning();
    // After a board clear above row 30 the board keeps coming until three rows have come in (or
    // the row counter of a broken save has reached the top of the int range, where it stays).
    const int row = state()->getRowIndex();
    // If getAwesomeScore() gives 40 and each advance adds one row, rows 41 and 42 pass the test
    // (42 >= 41, 42 >= 42) and bring one more each, while row 43 fails it. With the row that
    // stop() added first, that makes three. The sum is widened to 64 bits so that adding 2 cannot
    // overflow.
    if (awesomeThisTurn && row > EXTRA_ROWS_ABOVE && row < INT_MAX &&
        int64_t{state()->getAwesomeScore()} + 2 >= row) {
        stop();
        return;
    }
    awesomeThisTurn = false;
}

void BattleView::checkShowWarning() {
    const int slot = state()->getDeathRowIndex(state()->getRowIndex());
    bool threatened = false;
    for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
        const ZafBox* box = state()->getBox(slot, column);
        // A box with no score left does not threaten, and neither does a chest, although the
        // flashing row of a lost run includes chests.
        if (box && box->getType() == ZafBox::TYPE_BOX && box->getScore() >= 1) threatened = true;
    }
    if (!threatened || state()->isDeath()) {
        imageWarning->setVisible(false);
        return;
    }
    AudioManager::getInstance()->playWarning();
    // The old blink is removed so that two do not run together over consecutive rows, and the
    // opacity is put back because the blink may have been cut off half faded.
    imageWarning->stopAllActions();
    imageWarning->setOpacity(255);
    imageWarning->setVisible(true);
    imageWarning->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeOut::create(WARNING_BLINK_SECONDS), engine::FadeIn::create(WARNING_BLINK_SECONDS)})));
    AdPlayerManager* ads = AdPlayerManager::getInstance();
    ads->loadInterstitialAd(AdPlayerManager::ID_INTERSTITIAL_AD_REVIVAL_PAGE);
    ads->loadRewardVideoAd(AdPlayerManager::ID_REWORD_AD_AGAIN_DRAWING);
}

void BattleView::hideWarning() {
    imageWarning->stopAllActions();
    imageWarning->setVisible(false);
}

// ---- Board cleared

void BattleView::showAwesomeAnim() {
    status = STATUS_AWESOME;
    awesomeThisTurn = true;
    stopAllBallImmediately();
    checkpoint->setVisible(true);
    checkpointPos = checkpoint->getPosition();
    checkpoint->setScale(0.1f);
    // The banner grows for 0.1 s, holds for 1.5 s and shrinks for 0.2 s, so the end callback comes
    // after about 1.8 s. The particles start 0.05 s in, while it is still growing.
    checkpoint->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::EaseOut::create(engine::ScaleTo::create(0.1, 1.0f), 2.0),
              engine::Sequence::create({engine::DelayTime::create(0.05),
                                        engine::CallFunc::create([this] { awesomeParticleCallback(); })})}),
         engine::DelayTime::create(1.5), engine::EaseIn::create(engine::ScaleTo::create(0.2, 0.315f), 2.0),
         engine::CallFunc::create([this] { awesomeAnimEndCallback(); })}));
}

void BattleView::awesomeParticleCallback() {
    addParticle(this, BANNER_PARTICLE, checkpointPos);
}

void BattleView::awesomeAnimEndCallback() {
    checkpoint->setVisible(false);
    checkpoint->setPosition(checkpointPos);
    // A result above zero delays the end of the turn by 1.6 s, and the hidden banner then merely
    // carries the timer. With zero or less the turn ends at once.
    if (state()->allEliminate() <= 0) {
        stop();
        return;
    }
    checkpoint->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.6), engine::CallFunc::create([this] { stop(); })}));
}

// ---- Death

void BattleView::showDeathAnim() {
    state()->reportBattleStatus(EventReportManager::EVENT_GAMEOVER_1);
    status = STATUS_DEATH;
    panelBox->runAction(
        engine::Sequence::create({engine::EaseCubicActionOut::create(engine::MoveBy::create(
                                      DEATH_SLIDE_SECONDS, engine::Vec2(0, -ROW_HEIGHT))),
                                  engine::CallFunc::create([this] { deathFlashCallback(); })}));
    AudioManager::getInstance()->playNextRow();
}

void BattleView::deathFlashCallback() {
    // Two blinks of 0.3 s and a pause of 0.2 s make 0.8 s in all. Just one box gets the closing
    // step, because a step on each box would ask for the revival view several times.
    auto flash = [this](bool thenRevival) {
        std::vector<engine::FiniteTimeAction*> steps;
        for (int blink = 0; blink < 2; ++blink) {
            steps.push_back(engine::CallFunc::create([this] { deathSoundCallback(); }));
            steps.push_back(engine::FadeOut::create(0.05));
            steps.push_back(engine::DelayTime::create(0.2));
            steps.push_back(engine::FadeIn::create(0.05));
        }
        steps.push_back(engine::DelayTime::create(0.2));
        if (thenRevival) steps.push_back(engine::CallFunc::create([this] { showRevivedView(); }));
        return engine::Sequence::create(steps);
    };
    // The row that ended the run lies just below the current death row after the row advance.
    // (The death row of the previous row index, counted in 64 bits: a broken save's row may be INT_MIN.)
    const int slot = stateutil::ringSlot(int64_t{state()->getRowIndex()} - 1 + 2);
    bool first = true;
    for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
        ZafBox* box = state()->getBox(slot, column);
        if (!box || !isBoxOrChest(box)) continue;
        box->runAction(flash(first));
        first = false;
    }
    // A finished run always leaves a box there; should none be found the revival still opens.
    if (first) showRevivedView();
}

void BattleView::deathSoundCallback() {
    AudioManager::getInstance()->playDeath();
}

void BattleView::showRevivedView() {
    // Interval 0 fires on the next scheduler pass and would repeat on each one, so the callback
    // unschedules its own key first. The dialog thus opens outside the flash action.
    schedule([this](float) { showRevivalViewCallback(); }, 0.0f, REVIVAL_VIEW_KEY);
}

void BattleView::showRevivalViewCallback() {
    unschedule(REVIVAL_VIEW_KEY);
    openRevivalView(this, [this](engine::Ref* sender, int code) { revivalViewCallback(sender, code); });
}

void BattleView::revivalViewCallback(engine::Ref*, int code) {
    if (code == BattleDialogCodes::REVIVAL_REVIVE)
        revive();
    else
        startNewGame();
}

// ---- Revival on the board

void BattleView::revive() {
    status = STATUS_REVIVE;
    const int row = state()->getRowIndex();
    const int death = state()->getDeathRowIndex(row);
    state()->setDiethRow(row);
    for (int i = 0; i < REVIVE_ROWS; ++i) {
        const int slot = (death + i + 7) % BattleStatusManager::ROWS;
        for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
            ZafBox* box = state()->getBox(slot, column);
            if (box && box->getType() == ZafBox::TYPE_NEW_BALL) {
                // New balls are collected at once, and their 0.3 s flight is over before the
                // finish step at 0.9 s, so the count read there includes them.
                box->hitNewBall();
                startNewBallAnim(box);
            }
        }
        const bool last = i == REVIVE_ROWS - 1;
        // Rows go at 0.3, 0.5, 0.7, 0.9 and 1.1 s. The finish below runs at 0.9 s, so the fifth
        // row is still pending when play resumes; last marks it for the second save.
        runAction(tagged(engine::Sequence::create({engine::DelayTime::create(0.3 + 0.2 * i),
                                                   engine::CallFunc::create([this, slot, last] {
                                                       startReviveAnimByLine(slot);
                                                       if (last) saveRevivedBoard();
                                                   })}),
                         TAG_REVIVE_ACTION));
    }
    runAction(
        tagged(engine::Sequence::create({engine::DelayTime::create(REVIVE_FINISH_SECONDS),
                                         engine::CallFunc::create([this] { reviveFinishedCallback(); })}),
               TAG_REVIVE_ACTION));
}

void BattleView::startReviveAnimByLine(int slot) {
    for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
        ZafBox* box = state()->getBox(slot, column);
        if (!box) continue;
        if (box->getType() == ZafBox::TYPE_BOX && box->getScore() > 0)
            box->boxExplode();
        else if (box->getType() == ZafBox::TYPE_TREASURE && box->getScore() >= 1)
            box->treasureExplode();
    }
}

void BattleView::reviveFinishedCallback() {
    status = STATUS_END;
    // The tagged actions are at most five row steps and this finish step, hence the bound of six
    // passes. A row step left pending would explode boxes on the board of the new battle.
    if (!state()->revive()) {
        // The revival could not be paid: the run is over, and a dead board must not stay playable.
        for (int i = 0; i <= REVIVE_ROWS && getActionByTag(TAG_REVIVE_ACTION); ++i)
            stopActionByTag(TAG_REVIVE_ACTION);
        startNewGame();
        return;
    }
    updateRemainingBallText(state()->getGainedBalls());
    updateReflectionLayout();
    updateHammerLayout();
    updateRollbackLayout();
}

// The player state saves the revived battle before the last of the five rows has exploded;
// once it has, the save is taken again so that a relaunch or a rollback does not bring those
// boxes back. Only while nothing has happened on the board since.
void BattleView::saveRevivedBoard() {
    if (state()->isDeath()) return;
    if (status != STATUS_END && status != STATUS_SHOW_LINE) return;
    state()->saveBattleStatus();
}

void BattleView::startNewBallAnim(ZafBox* box) {
    AudioManager::getInstance()->playNewBall();
    Ball* sprite = Ball::create();
    // The box is placed in panelBox, which scrolls, and the sprite in panelBall, so the scroll
    // offset is added: box y 1400 and panel y -900 give 547.5.
    sprite->setPosition(box->getPositionX() + 46.0f, box->getPositionY() + panelBox->getPositionY() + 47.5f);
    panelBall->addChild(sprite);
    sprite->runAction(engine::Sequence::create(
        {engine::MoveTo::create(NEW_BALL_FLY_SECONDS, ballEnd->getPosition()),
         engine::CallFuncN::create([this](engine::Node* node) { newBallArrivedCallback(node); })}));
}

void BattleView::newBallArrivedCallback(engine::Node* sprite) {
    state()->addBall(1);
    updateRemainingBallText(state()->getGainedBalls());
    sprite->removeFromParent();
}

// ---- New battle and restore

void BattleView::startNewGame() {
    state()->resetBattleStatus();
    restoreBattleStatus();
}

// Places the board and balls directly, without animation. Each row past the first lowers the panel
// by one ROW_HEIGHT, the distance of one scroll: row 1 gives the bottom height, row 11 ten rows
// less.
void BattleView::restoreBattleStatus() {
    flightFrames = 0;
    status = STATUS_END;
    // In floating point: a row index read from a broken save may be INT_MIN.
    panelBox->setPositionY(bottomSize.height -
                           (static_cast<float>(state()->getRowIndex()) - 1.0f) * ROW_HEIGHT);
    const float startX = state()->getStartPosX();
    setStartBallPositionX(startX);
    setEndBallPositionX(startX);
    ballStart->setVisible(true);
    ballEnd->setVisible(true);
    updateRemainingBallText(state()->getGainedBalls());
    checkShowWarning();
    if (topView) topView->updateGiftView();
    checkMaxSpeedBtnStatus();
    updateReflectionLayout();
    updateHammerLayout();
    updateRollbackLayout();
    if (topView) topView->reset();
}

// ---- Chest gifts

void BattleView::spawnTreasureGift(ZafBox* box) {
    Treasure* chest = Treasure::create();
    chest->setPosition(box->getPositionX() + 46.0f, box->getPositionY() + panelBox->getPositionY() + 47.0f);
    chest->setVisible(true);
    panelBall->addChild(chest);
    treasureGifts.emplace_back(chest);
    fallTreasureGift();
}

void BattleView::fallTreasureGift() {
    for (auto& chest : treasureGifts) {
        const float restY = homeBallPos.y - ballSize.height / 2 + chest->getContentSize().height / 2;
        // The time follows from the distance left at constant speed: 1080 above the rest line
        // takes 0.5 s. Chests already falling can therefore be restarted for a new one without
        // changing pace, and a chest at or below the line gets 0, not a negative time.
        const float seconds = std::max(0.0f, chest->getPositionY() - restY) / CHEST_FALL_SPEED;
        chest->stopAllActions();
        chest->runAction(engine::MoveTo::create(seconds, engine::Vec2(chest->getPositionX(), restY)));
    }
}

void BattleView::recyclTreasure() {
    if (state()->isDeath()) {
        clearTreasures();
        return;
    }
    for (auto& chest : treasureGifts) {
        chest->stopAllActions();
        chest->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::MoveTo::create(CHEST_FLY_SECONDS, CHEST_FLY_TO),
                                    engine::ScaleTo::create(CHEST_FLY_SECONDS, CHEST_FLY_SCALE)}),
             engine::CallFunc::create([this] { treasureRecycledCallback(); })}));
    }
}

void BattleView::treasureRecycledCallback() {
    clearTreasures();
    showHitTreasureGiftDialog();
}

void BattleView::clearTreasures() {
    for (auto& chest : treasureGifts) chest->setVisible(false);
    treasureGifts.clear();
}

void BattleView::showHitTreasureGiftDialog() {
    openTreasureDialog(this);
}
