/*
 * Draws one board cell, keeps its number and type, and turns hits into colour, halo, sound and
 * bursts. init builds the sprites, label and body once; the show methods and reset then only
 * switch them. A show method does not hide everything an earlier one showed, so a used cell needs
 * reset first. hitBox lowers the number through updateScore, which explodes the cell at 0 or else
 * moves a box's colour and starts the halo that update plays frame by frame. hammer takes a
 * separate path: it halves the number after a delay, without the halo.
 */
#include "game/battle/ZafBox.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "engine/actions/ActionEase.h"
#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/framework/CollisionBits.h"
#include "game/services/AudioManager.h"

namespace {

constexpr int RAMP[ZafBox::RAMP_SIZE][3] = {
    {128, 194, 174}, {112, 191, 153}, {118, 189, 128}, {160, 212, 132}, {195, 219, 129},
    {222, 214, 118}, {217, 174, 91},  {208, 142, 76},  {217, 130, 77},  {208, 110, 74},
    {212, 105, 83},  {210, 94, 86},   {203, 84, 84},   {201, 71, 84},   {201, 64, 87},
};

constexpr float HALO_START_WIDTH = 96.14f;
constexpr float HALO_START_HEIGHT = 99.275f;
constexpr float HALO_GROWTH_X = 4.14f;
constexpr float HALO_GROWTH_Y = 4.275f;
constexpr uint8_t HALO_OPACITY = 230;
constexpr float SPIN_SECONDS = 2.7f;
const engine::Vec2 CENTRE(46.0f, 47.0f);

int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The clamp comes before the cast, because converting a float outside the range of uint8_t is
// undefined. 0.5 gives 127.5 and is cut to 127.
uint8_t channel(float fraction) {
    return static_cast<uint8_t>(std::clamp(fraction * 255.0f, 0.0f, 255.0f));
}

engine::Sprite* makeSprite(engine::Node* parent, const char* file, bool sized) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(CENTRE);
    if (sized) sprite->setContentSize(engine::Size(ZafBox::WIDTH, ZafBox::HEIGHT));
    sprite->setVisible(false);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

ZafBox* ZafBox::create() {
    return engine::createAutoreleased<ZafBox>();
}

bool ZafBox::init() {
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setCascadeOpacityEnabled(true);

    boxHalo = makeSprite(this, "battle/res/box.png", true);
    boxHalo->setOpacity(HALO_OPACITY);
    boxSprite = makeSprite(this, "battle/res/box.png", true);
    boxSprite->setCascadeOpacityEnabled(true);
    treasureHalo = makeSprite(this, "battle/res/baoxiang_01.png", true);
    treasureHalo->setOpacity(HALO_OPACITY);
    treasureSprite = makeSprite(this, "battle/res/baoxiang_01.png", true);
    treasureSprite->setCascadeOpacityEnabled(true);

    body = engine::PhysicsBody::createBox(engine::Size(WIDTH, HEIGHT),
                                          engine::PhysicsMaterial(1.0f, 1.0f, 0.0f));
    body->setDynamic(false);
    body->setGravityEnable(false);
    body->setCategoryBitmask(CollisionBits::CELL);
    body->setContactTestBitmask(CollisionBits::CELL);
    body->setGroup(CollisionBits::CELL_GROUP);
    setPhysicsBody(body);
    // An empty cell must not stop balls, so the body stays off until a show method fills the cell.
    setBodyEnabled(false);

    newBallSprite = makeSprite(this, "battle/res/jiaqiu.png", false);

    scoreLabel = engine::Label::create();
    scoreLabel->setFontSize(32);
    scoreLabel->setTextColor(engine::Color4B(0, 0, 0, 230));
    scoreLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    scoreLabel->setPosition(engine::Vec2(46.0f, 48.5f));
    scoreLabel->setVisible(false);
    addChild(scoreLabel);
    return true;
}

void ZafBox::setBodyEnabled(bool enabled) {
    body->setEnabled(enabled);
}

bool ZafBox::isBodyEnabled() const {
    return body->isEnabled();
}

const std::string& ZafBox::getScoreText() const {
    return scoreLabel->getString();
}

// Needs the base in thresholds[0]. A base of 50 gives 5, 10 and so on to 50 in slots 1 to 10, then
// 60, 70, 80, 90 and 100 in slots 11 to 15. The sums run in 64 bits because the last slot is twice
// the base.
void ZafBox::initColorArray() {
    const int64_t a = thresholds[0];
    for (int k = 1; k <= 10; ++k) thresholds[k] = clampToInt(a * k / 10);
    for (int k = 11; k <= 15; ++k) thresholds[k] = clampToInt(a + a * (k - 10) / 5);
}

void ZafBox::resetColorArray() {
    std::fill(thresholds.begin() + 1, thresholds.end(), 0);
}

// Searches down from the highest threshold and returns one less than the slot found. With base 50,
// the number 100 gives 14, 50 gives 9, 10 gives 1 and 9 gives 0. Zero slots, left by a small base
// or by resetColorArray, are skipped, as they would match any number from 0 up.
int ZafBox::getColorIndex(int number) const {
    for (int k = 15; k >= 2; --k) {
        if (thresholds[k] > 0 && number >= thresholds[k]) return k - 1;
    }
    return 0;
}

// Reads score and thresholds, so both must be up to date. colorStep is this colour minus the one
// below it, divided by a count of hits, which is why updateScore subtracts it. Index 0 has no
// colour below, and a count of 0 or less cannot be divided by; both leave the step at zero.
void ZafBox::resetColor(int index) {
    index = std::clamp(index, 0, RAMP_SIZE - 1);
    colorIndex = index;
    currentColor = {RAMP[index][0] / 255.0f, RAMP[index][1] / 255.0f, RAMP[index][2] / 255.0f};
    colorStep = {};
    if (index == 0) return;
    const float hits = static_cast<float>(int64_t{score} - thresholds[index] + 1);
    if (hits <= 0.0f) return;
    colorStep = {(RAMP[index][0] - RAMP[index - 1][0]) / 255.0f / hits,
                 (RAMP[index][1] - RAMP[index - 1][1]) / 255.0f / hits,
                 (RAMP[index][2] - RAMP[index - 1][2]) / 255.0f / hits};
}

engine::Color3B ZafBox::getAppliedColor() const {
    return engine::Color3B(channel(currentColor.r), channel(currentColor.g), channel(currentColor.b));
}

engine::Color3B ZafBox::rampColor(int index) {
    index = std::clamp(index, 0, RAMP_SIZE - 1);
    return engine::Color3B(RAMP[index][0], RAMP[index][1], RAMP[index][2]);
}

void ZafBox::applyColor() {
    boxSprite->setColor(getAppliedColor());
    boxHalo->setColor(getAppliedColor());
}

void ZafBox::updateScoreText() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    scoreLabel->setString(text);
}

// The base must be stored before initColorArray runs and the number before resetColor, since they
// read them from the fields.
void ZafBox::showBox(float x, float y, int number, int base) {
    thresholds[0] = base;
    type = TYPE_BOX;
    score = number;
    initColorArray();
    updateScoreText();
    scoreLabel->setVisible(true);
    setPosition(x, y);
    boxSprite->setVisible(true);
    resetColor(getColorIndex(score));
    applyColor();
    setBodyEnabled(true);
    newBallSprite->setVisible(false);
}

void ZafBox::showTreasure(float x, float y, int number) {
    score = number;
    type = TYPE_TREASURE;
    updateScoreText();
    scoreLabel->setVisible(true);
    setPosition(x, y);
    treasureSprite->setVisible(true);
    setBodyEnabled(true);
    newBallSprite->setVisible(false);
    boxSprite->setVisible(false);
}

// Old actions are stopped first; otherwise a second endless rotation would add to the one already
// running.
void ZafBox::spinNewBall() {
    newBallSprite->stopAllActions();
    newBallSprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(SPIN_SECONDS, 360.0f)));
}

void ZafBox::showNewBall(float x, float y) {
    type = TYPE_NEW_BALL;
    setPosition(x, y);
    boxSprite->setVisible(false);
    scoreLabel->setVisible(false);
    setBodyEnabled(true);
    newBallSprite->setVisible(true);
    spinNewBall();
}

void ZafBox::showGold(float x, float y) {
    type = TYPE_GOLD;
    setPosition(x, y);
    boxSprite->setVisible(false);
    scoreLabel->setVisible(false);
    newBallSprite->setVisible(false);
    setBodyEnabled(true);
}

// The halo counter goes to 0, not -1, so startHalo ignores hits until update has run once more.
void ZafBox::reset() {
    haloCounter = 0;
    score = 0;
    type = TYPE_EMPTY;
    setBodyEnabled(false);
    scoreLabel->setVisible(false);
    newBallSprite->setVisible(false);
    boxSprite->setVisible(false);
    boxHalo->setVisible(false);
    treasureHalo->setVisible(false);
    treasureSprite->setVisible(false);
    resetColorArray();
}

void ZafBox::refresh() {
    if (type == TYPE_NEW_BALL) spinNewBall();
}

// A hit during a running halo does not restart it: the counter has to fall back to -1 first.
void ZafBox::startHalo() {
    if (haloCounter >= 0) return;
    engine::Node* halo = type == TYPE_TREASURE ? treasureHalo : type == TYPE_BOX ? boxHalo : nullptr;
    if (halo) {
        halo->setContentSize(engine::Size(HALO_START_WIDTH, HALO_START_HEIGHT));
        halo->setVisible(true);
    }
    haloCounter = 4;
}

// Plays the halo by the old count: 4 gives a width of 100.28, 3 gives 104.42, 2 gives 108.56, 1
// hides it, and 0 only moves on to -1, where a new halo may start.
void ZafBox::update() {
    const int old = haloCounter;
    // Nothing happens below 0, so the count rests at -1 instead of running on for ever.
    haloCounter = std::max(old - 1, -1);
    if (old >= 2) {
        engine::Node* halo = type == TYPE_BOX ? boxHalo : type == TYPE_TREASURE ? treasureHalo : nullptr;
        if (halo) {
            halo->setContentSize(
                engine::Size(WIDTH + (6 - old) * HALO_GROWTH_X, HEIGHT + (6 - old) * HALO_GROWTH_Y));
        }
    } else if (old == 1) {
        // Both are hidden because the cell may have exploded and lost its type since the halo
        // began.
        boxHalo->setVisible(false);
        treasureHalo->setVisible(false);
    }
}

// At 0 the method returns before colour and halo. Otherwise a box number that keeps its ramp index
// slides the colour by one step, and one that changes index jumps to the exact ramp colour, which
// also drops rounding gathered by the slide.
void ZafBox::updateScore(int number) {
    score = number;
    updateScoreText();
    if (number == 0) {
        if (type == TYPE_BOX)
            boxExplode();
        else if (type == TYPE_TREASURE)
            treasureExplode();
        return;
    }
    if (type == TYPE_BOX) {
        const int index = getColorIndex(number);
        if (index == colorIndex) {
            currentColor.r -= colorStep.r;
            currentColor.g -= colorStep.g;
            currentColor.b -= colorStep.b;
        } else {
            resetColor(index);
        }
        applyColor();
    }
    startHalo();
}

void ZafBox::hitBox() {
    // The guard keeps the decrement from overflowing at the lowest int.
    updateScore(score > INT_MIN ? score - 1 : score);
    if (score > 0)
        AudioManager::getInstance()->playHitBox();
    else
        AudioManager::getInstance()->playBreakBox();
}

void ZafBox::hitTreasure() {
    hitBox();
}

void ZafBox::hitNewBall() {
    type = TYPE_EMPTY;
    newBallSprite->setVisible(false);
    setBodyEnabled(false);
    AudioManager::getInstance()->playNewBall();
}

// The score is cleared here because hammerExplode arrives with a positive one, and
// BattleView::replayStep takes a score below 1 as a broken cell. With the type gone, a halo still
// showing stops growing, and update hides it when its count runs down.
void ZafBox::explode(engine::Node* sprite, const char* armature) {
    score = 0;
    type = TYPE_EMPTY;
    sprite->setVisible(false);
    setBodyEnabled(false);
    scoreLabel->setVisible(false);
    AudioManager::getInstance()->playBreakBox();
    showParticleAnim();
    playOnce(armature, CENTRE);
}

void ZafBox::playOnce(const char* armature, const engine::Vec2& at) {
    engine::ArmatureDisplay* display = engine::ArmatureFactory::getInstance()->buildArmatureDisplay(armature);
    if (!display) return;
    display->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    display->setPosition(at);
    addChild(display);
    // The display removes itself after its single play, so a cell that is reused for row after row
    // does not collect old ones.
    display->addCompleteListener([display](const std::string&) { display->removeFromParent(); });
    display->getAnimation()->play(armature, 1);
}

void ZafBox::boxExplode() {
    explode(boxSprite, "chuizi_hezi_gx_03");
}

void ZafBox::treasureExplode() {
    explode(treasureSprite, "chuizi_hezi_gx_03");
}

void ZafBox::hammerExplode() {
    if (type != TYPE_BOX || score <= 0) return;
    explode(boxSprite, "chuizi_hezi_gx_02");
}

void ZafBox::showParticleAnim() {
    // On the board panel, so the burst stays where the cell was while the board scrolls on.
    engine::Node* parent = getParent();
    if (!parent) return;
    engine::ParticleSystem* burst = engine::ParticleSystem::create("battle/anim/hezi_bao_dh_01.plist");
    burst->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    burst->setPosition(getPosition() + CENTRE);
    burst->setAutoRemoveOnFinish(true);
    parent->addChild(burst);
}

void ZafBox::hammer() {
    // Integer division rounds down: a box at 7 loses 3 and keeps 4, and one at 1 is left alone.
    // The damage is fixed here, at the swing, and applied HAMMER_DELAY seconds later.
    const int damage = score / 2;
    if (damage < 1) return;
    playOnce("chuizi_hezi_gx_01", engine::Vec2(WIDTH / 2, HEIGHT / 2));
    runAction(
        engine::Sequence::create({engine::DelayTime::create(HAMMER_DELAY),
                                  engine::CallFunc::create([this, damage] { applyHammerDamage(damage); })}));
}

void ZafBox::applyHammerDamage(int damage) {
    score -= damage;
    updateScoreText();
    // The number drops by many hits at once, so the colour is taken afresh from the ramp instead
    // of slid, and only after score has its new value.
    resetColor(getColorIndex(score));
    applyColor();
    showDamageLabel(damage);
}

void ZafBox::showDamageLabel(int damage) {
    engine::Node* parent = getParent();
    if (!parent) return;
    char text[16];
    std::snprintf(text, sizeof text, "-%d", damage);
    engine::Label* label = engine::Label::create();
    label->setFontSize(45);
    label->setTextColor(engine::Color4B::WHITE);
    label->enableOutline(engine::Color4B::WHITE, 1);
    label->setString(text);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    label->setPosition(getPosition() + engine::Vec2(46.0f, 71.0f));
    label->setOpacity(0);
    parent->addChild(label);
    // Rises by 23, 11 and 5 units over 0.32, 0.64 and 0.64 s, 39 units in 1.6 s, and then takes
    // itself off the panel.
    label->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::FadeIn::create(0.32),
              engine::EaseSineOut::create(engine::MoveBy::create(0.32, engine::Vec2(0, 23)))}),
         engine::MoveBy::create(0.64, engine::Vec2(0, 11)),
         engine::Spawn::create(
             {engine::FadeOut::create(0.64), engine::MoveBy::create(0.64, engine::Vec2(0, 5))}),
         engine::RemoveSelf::create()}));
}
