// The wheel of LotteryDialog: the draw, the planned travel and its frame-by-frame motion, the
// pointer, and the staged stop that hands over to the reward step.

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "game/framework/ScreenArmature.h"
#include "game/lottery/LotteryDialog.h"
#include "game/services/AudioManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/LotteryConfig.h"

namespace {

// The armature and particle names are looked up when the wheel stops. The delays and
// PRIZE_SHOW_SECONDS are in seconds, and their sum is the time from the stop to finishLotteryStop:
// 0.56 + 1.76 = 2.32 for a last spin, 0.16 + 1.76 = 1.92 when more spins follow.
const char* const SELECT_ARMATURE = "zhuanpan_xuanzhong_tx_01";
const char* const PRIZE_ARMATURE = "zhuanpan_baoguang_dh_01";
const char* const PRIZE_PARTICLE = "lottery/anim/zhuanpan_baoxin_tx_01.plist";
constexpr float PRIZE_PARTICLE_Z = 999.0f;
constexpr double STOP_DELAY = 0.56;
constexpr double STOP_DELAY_IN_SERIES = 0.16;
constexpr double PRIZE_SHOW_SECONDS = 1.76;
constexpr float SERIES_PRIZE_TIME_SCALE = 1.5f;

// Pointer: pushed aside by a sector border near it, then springing back.
constexpr int POINTER_PUSH_LAST_OFFSET = 10;
// The offsets are whole degrees inside a sector. From 0 to 10 and from 38 up the pointer is
// pushed; from 11 to 37 it springs back.
constexpr int POINTER_PUSH_FIRST_OFFSET = 37;
constexpr float POINTER_DEGREES_PER_OFFSET = 5.4166665f;
constexpr float POINTER_FAST_ANGLE = 32.5f;
constexpr float POINTER_FAST_SPEED = 4.0f;
constexpr float POINTER_RETURN_PER_FRAME = 6.0f;

}  // namespace

// Cubic curve from 0 at t = 0 to 1 at t = 1, rising fastest at the start: t = 0.5 already gives
// 0.875. The slow-down uses one minus this value.
float LotteryDialog::easeIn(double t) {
    const double u = t - 1.0;
    return static_cast<float>(u * u * u + 1.0);
}

// Quarter circle from 0 at t = 0 to 1 at t = 1; t = 0.5 gives about 0.866. Keep t within that
// range, since below 0 the root would be of a negative number.
float LotteryDialog::easeOut(double t) {
    const double u = t - 1.0;
    return static_cast<float>(std::sqrt(1.0 - u * u));
}

float LotteryDialog::speedUpTotalAngle(float frames) {
    float total = 0.0f;
    for (int c = 0; static_cast<float>(c) < frames; ++c) {
        total += MAX_SPEED * easeOut(static_cast<float>(c) / frames);
    }
    return total;
}

// The same sum for slowing down, where the first frame still runs at full speed. Four frames give
// 1 + 0.421875 + 0.125 + 0.015625 = 1.5625 times MAX_SPEED.
float LotteryDialog::speedDownTotalAngle(float frames) {
    float total = 0.0f;
    for (int c = 0; static_cast<float>(c) < frames; ++c) {
        const double step = static_cast<double>(MAX_SPEED) * (1.0 - easeIn(static_cast<float>(c) / frames));
        total = static_cast<float>(static_cast<double>(total) + step);
    }
    return total;
}

// Drops the fraction and the full turns before dividing, so a rotation that keeps growing over
// many spins still maps to a sector of one turn. It expects a rotation of zero or more, because %
// keeps the sign.
int LotteryDialog::sectorOf(float rotation) {
    return (static_cast<int>(rotation) % 360) / SECTOR_DEGREES;
}

const char* LotteryDialog::prizePictureOf(int sector) {
    switch (sector) {
        case 0:
        case 3:
        case 7:
            return "lottery/res/jiangpin_03.png";
        case 2:
        case 4:
        case 6:
            return "lottery/res/jiangpin_04.png";
        default:
            return "lottery/res/jiangpin_02.png";
    }
}

// Walks the list and takes each probability off the draw until one covers what is left. With 30,
// 50 and 20, a draw of 60 leaves 30 after the first entry, and the second covers it, giving sector
// 1. The list index is the sector, so the list order must match the wheel. If no entry covers the
// draw, the result is null and *sector stays untouched.
const LotteryConfig* LotteryDialog::drawPrize(int* sector) {
    // 64-bit: the remote table may hold probabilities far below zero.
    int64_t d = randomDraw ? randomDraw(1, 100) : 1;
    int index = 0;
    for (const LotteryConfig* entry : BattleStatusManager::getInstance()->getLotteryConfigList()) {
        if (entry->getProbability() < d) {
            d -= entry->getProbability();
            ++index;
            continue;
        }
        *sector = index;
        return entry;
    }
    return nullptr;
}

void LotteryDialog::startRotate(float speedUp, float speedDown, float extra) {
    // There are digit pictures for 1 to 5 only; for other counts the old picture stays. The digit
    // is set before the decrement, so it counts the spin now starting.
    if (spinsLeft >= 1 && spinsLeft <= 5) {
        spinCounterDigit->setTexture("lottery/res/cishu_0" + std::to_string(spinsLeft) + ".png");
    }
    // From here on spinsLeft counts the spins after this one, and the stop steps read a value
    // above zero as "more to come" to shorten their timing.
    spinsLeft -= 1;
    AudioManager::getInstance()->playLotteryStart();
    speedUpFrames = speedUp;
    speedDownFrames = speedDown;
    extraAngle = extra;

    if (spinningLights != nullptr) spinningLights->setVisible(true);
    if (idleLights != nullptr) idleLights->setVisible(false);
    prizeImage->setVisible(true);
    idleCentre->setVisible(false);

    int prizeSector = 0;
    prize = drawPrize(&prizeSector);
    const int from = sectorOf(lotteryRotation);
    // Without a prize the wheel is planned one sector forward.
    float travel = static_cast<float>(SECTOR_DEGREES);
    if (prize != nullptr) {
        // Distance in sectors, forwards only. On a wheel of eight, going from 6 to 1 is 1 + 8 - 6
        // = 3. The same sector gives 0, and the loop below then adds whole turns.
        const int sectors = prizeSector >= from ? prizeSector - from : prizeSector + SECTORS - from;
        travel = static_cast<float>(sectors * SECTOR_DEGREES);
    }

    status = STATUS_START;
    frameCount = 0;

    // Full turns are added until both ramps fit, which leaves the landing sector unchanged. With
    // ramps of 500 degrees in total, a travel of 90 grows to 810 and leaves 310 for the constant
    // phase, plus extraAngle.
    const float speedUpAngle = getSpeedUpTotalAngle();
    const float speedDownAngle = getSpeedDownTotalAngle();
    while (speedUpAngle + speedDownAngle > travel) travel += 360.0f;
    // extraAngle is part of the target, so only whole turns keep the wheel landing on the drawn
    // sector.
    targetRotation = lotteryRotation + travel + extraAngle;
    const float rest = travel - (speedUpAngle + speedDownAngle) + extraAngle;
    // Rounding down the frame count and then spreading the rest over it makes the constant phase
    // cover its angle exactly. A rest of 315 at a top speed of 10 would give 31 frames of about
    // 10.16 degrees.
    constFrames = static_cast<int>(rest / MAX_SPEED);
    // The rest is at least the extra turns, so a profile with turns always has constant frames.
    constSpeed = constFrames > 0 ? rest / static_cast<float>(constFrames) : 0.0f;
}

void LotteryDialog::update(float) {
    updateBtn();
    // Outside a spin the wheel snaps to the planned target, which removes the rounding error
    // summed up over the frames, and the pointer keeps springing back.
    if (status != STATUS_START) {
        if (targetRotation != lotteryRotation) setLotteryRotation(targetRotation);
        rollbackPointer(0.0f);
        return;
    }
    const float c = static_cast<float>(frameCount);
    // The phases follow each other by frame number: with 60, 100 and 80 frames, the constant speed
    // starts at frame 60, slowing down at 160 and the stop comes at 240.
    const float constEnd = speedUpFrames + static_cast<float>(constFrames);
    float speed = constSpeed;
    if (c < speedUpFrames) {
        speed = MAX_SPEED * easeOut(c / speedUpFrames);
    } else if (c >= constEnd) {
        speed = MAX_SPEED *
                (1.0f - easeIn((c - static_cast<float>(constFrames) - speedUpFrames) / speedDownFrames));
    }
    setLotteryRotation(lotteryRotation + speed);
    updatePointerAngle(speed);
    // This is an exact comparison with a whole frame number, so the two ramp lengths must add up
    // to a whole number or the stop never comes. showStopAnim changes the status, so the next
    // update takes the resting branch.
    if (c == constEnd + speedDownFrames) showStopAnim();
    ++frameCount;
}

void LotteryDialog::setLotteryRotation(float rotation) {
    lotteryRotation = rotation;
    wheelSprite->setRotation(rotation);
    const int sector = sectorOf(rotation);
    // The tick sounds once per change of sector, however many borders a single step crosses.
    if (sector != currentSector) {
        currentSector = sector;
        AudioManager::getInstance()->playLotteryPoint();
    }
    if (status == STATUS_START) prizeImage->loadTexture(prizePictureOf(sector));
}

// Turns the distance from a sector border into a negative pointer angle. Offset 3 becomes 5, or
// about 27 degrees; at a speed of 4 or more this is raised to 32.5, so that a fast wheel shows a
// clear kick, while a slow one follows the border.
void LotteryDialog::updatePointerAngle(float speed) {
    int offset = static_cast<int>(lotteryRotation) % SECTOR_DEGREES;
    if (offset <= POINTER_PUSH_LAST_OFFSET) {
        offset += 2;
    } else if (offset > POINTER_PUSH_FIRST_OFFSET) {
        offset -= POINTER_PUSH_FIRST_OFFSET;
    } else {
        rollbackPointer(speed);
        return;
    }
    const float angle = static_cast<float>(offset) * POINTER_DEGREES_PER_OFFSET;
    pointer->setRotation(angle < POINTER_FAST_ANGLE && speed >= POINTER_FAST_SPEED ? -POINTER_FAST_ANGLE
                                                                                   : -angle);
}

// Moves a negative angle towards zero by 6 degrees a call and stops there: from -32.5 the pointer
// is back after six calls.
void LotteryDialog::rollbackPointer(float) {
    const float rotation = pointer->getRotation();
    if (rotation != 0.0f) pointer->setRotation(std::min(rotation + POINTER_RETURN_PER_FRAME, 0.0f));
}

void LotteryDialog::showStopAnim() {
    if (spinningLights != nullptr) spinningLights->setVisible(false);
    status = STATUS_PLAY_STOP_ANIM;
    if (idleLights != nullptr) idleLights->setVisible(true);
    AudioManager::getInstance()->playLotteryStop();

    engine::ArmatureDisplay* select = screenanim::addPlayingArmature(
        animPanel, SELECT_ARMATURE, screenanim::centreOf(animPanel), SELECT_ARMATURE, 1);
    if (select != nullptr) {
        select->addCompleteListener([this, select](const std::string&) { onSelectAnimComplete(select); });
    }

    // Gold is the fallback for other keys and also for a draw without a prize.
    std::string animation = "wupin_tx_04";
    std::string timeline = "gold";
    if (prize != nullptr && prize->getKey() == LotteryConfig::KEY_PROPS_REFLECTION) {
        animation = "wupin_tx_02";
        timeline = "reflection";
    } else if (prize != nullptr && prize->getKey() == LotteryConfig::KEY_PROPS_ROLLBACK) {
        animation = "wupin_tx_03";
        timeline = "rollback";
    }

    // The names are captured by value because the local strings are gone when the delayed steps
    // run. The burst comes first, and the reward step follows PRIZE_SHOW_SECONDS later.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(spinsLeft > 0 ? STOP_DELAY_IN_SERIES : STOP_DELAY),
        engine::CallFunc::create([this, animation] { playPrizeAnim(animation); }),
        engine::DelayTime::create(PRIZE_SHOW_SECONDS),
        engine::CallFunc::create([this, timeline] { finishLotteryStop(timeline); }),
    }));
}

// Shows the burst and the particles independently, so either can fail to load without stopping the
// other or the sequence that called this.
void LotteryDialog::playPrizeAnim(const std::string& animationName) {
    engine::ArmatureDisplay* burst =
        engine::ArmatureFactory::getInstance()->buildArmatureDisplay(PRIZE_ARMATURE);
    if (burst != nullptr) {
        burst->setPosition(wheelContainer->getPosition());
        burst->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        dialogPanel->addChild(burst);
        // Plays faster when more spins are waiting, to suit the shorter stop delay.
        if (spinsLeft > 0) burst->getAnimation()->setTimeScale(SERIES_PRIZE_TIME_SCALE);
        burst->getAnimation()->play(animationName, 1);
        burst->addCompleteListener([this, burst](const std::string&) { onPrizeAnimComplete(burst); });
    }
    if (engine::ParticleSystem* particles = engine::ParticleSystem::create(PRIZE_PARTICLE)) {
        particles->setAutoRemoveOnFinish(true);
        particles->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        particles->setPosition(screenanim::centreOf(wheelContainer));
        particles->setGlobalZOrder(PRIZE_PARTICLE_Z);
        wheelContainer->addChild(particles);
    }
}

// Hands the stop to onLotteryStop first, then builds a new timeline from the dialog's own layout
// and plays the prize's section once.
void LotteryDialog::finishLotteryStop(const std::string& timelineName) {
    onLotteryStop();
    // One prize timeline at a time: the previous one has finished playing by now.
    if (prizeTimeline) stopAction(prizeTimeline.get());
    prizeTimeline = engine::ui::LayoutReader::createTimeline(getCsbRes());
    runAction(prizeTimeline.get());
    prizeTimeline->play(timelineName, false);
    AudioManager::getInstance()->playHitGold();
}

void LotteryDialog::onSelectAnimComplete(engine::ArmatureDisplay* armature) {
    armature->removeFromParent();
}

void LotteryDialog::onPrizeAnimComplete(engine::ArmatureDisplay* armature) {
    armature->removeFromParent();
}
