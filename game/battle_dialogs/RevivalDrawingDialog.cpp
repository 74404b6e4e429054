/*
 * Runs a prize draw as a chain in which the end of one step starts the next: intro bounce,
 * weighted pick, running light, selection flash, box enlargement, then payout, box change and
 * buttons. The result is fixed before the light moves, and update only counts frames to reach it.
 * lastResultIndex tells the first draw from the second and is written last, in finishDraw, so that
 * the steps before can still compare with it. A rewarded ad restarts the chain at the pick, with
 * new weights and with prizeBall kept from the first draw.
 */
#include "game/battle_dialogs/RevivalDrawingDialog.h"

#include <vector>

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
#include "game/services/LanguageManager.h"
#include "game/state/BallConfig.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;
using dialogsupport::after;

namespace {
constexpr int Z_SELECT_ANIM = 10;
constexpr int Z_RAISE = 10;

// The player state's list cut or padded to one entry per box: a shorter remote table leaves
// the missing boxes at 0 (no gold, never drawn).
std::array<int, RevivalDrawingDialog::BOXES> fourOf(const std::vector<int>& list) {
    std::array<int, RevivalDrawingDialog::BOXES> four{};
    for (size_t k = 0; k < four.size() && k < list.size(); ++k) four[k] = list[k];
    return four;
}
}  // namespace

RevivalDrawingDialog::RevivalDrawingDialog()
    : unknownBallIcon("revival/res/unknowball.png"), ballBoxBg("revival/res/qiukuang.png") {}

RevivalDrawingDialog::~RevivalDrawingDialog() = default;

void RevivalDrawingDialog::onEnter() {
    BaseDialog::onEnter();
    // The light is moved by update, so without this a draw would start and never finish.
    scheduleUpdate();
}

void RevivalDrawingDialog::onExit() {
    unscheduleUpdate();
    BaseDialog::onExit();
}

void RevivalDrawingDialog::onShow() {
    BaseDialog::onShow();
}

void RevivalDrawingDialog::hide() {
    BaseDialog::hide();
}

void RevivalDrawingDialog::initDialog(engine::Node* rootNode) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // These are the dialog's own copies: putting NO_SKIN_GOLD into goldList later leaves the
    // player state's table alone.
    goldList = fourOf(state->getRevivalGoldList());
    probabilityList = fourOf(state->getRevivalProbabilityLotteryList());

    lotteryPanel = dialogsupport::findNearest(rootNode, "Lottery_panel_bg");
    for (size_t k = 0; k < BOXES; ++k) {
        // Layout names count from 1 and indexes from 0, so boxes[0] is Lottery_box_1.
        const std::string number = std::to_string(k + 1);
        engine::Node* box = ui::findChild(lotteryPanel, "Lottery_box_" + number);
        boxes[k] = box;
        const engine::Size size = box->getContentSize();
        selectAnims[k] =
            screenanim::addArmature(box, SELECT_ARMATURE, engine::Vec2::ANCHOR_MIDDLE,
                                    engine::Vec2(size.width / 2.0f, size.height / 2.0f), Z_SELECT_ANIM);
        // The armature may be missing; showSelectAnim then skips the flash, so the draw still
        // reaches its payout.
        if (selectAnims[k] != nullptr) {
            selectAnims[k]->setVisible(false);
            selectAnims[k]->addCompleteListener([this](const std::string& name) {
                if (name == SELECT_ARMATURE) onSelectAnimComplete();
            });
        }
        highlights[k] = ui::findChild(lotteryPanel, "Sprite_highlight_" + number);
        highlights[k]->setVisible(false);
        boxIcons[k] = ui::findChild(box, "Sprite_gold");
        boxGoldTexts[k] = ui::findChild<ui::Text>(box, "Text_gold");
        boxGoldTexts[k]->setString(dialogsupport::format("+%d", goldList[k]));
    }

    okBtn = dialogsupport::findNearest<ui::Button>(rootNode, "Button_ok");
    quitBtn = dialogsupport::findNearest<ui::Button>(rootNode, "Button_quit");
    spinAgainBtn = dialogsupport::findNearest<ui::Button>(rootNode, "Button_spin_again");
    dialogsupport::bindClick(
        okBtn, [this] { okBtnCallback(); }, false);
    dialogsupport::bindClick(
        quitBtn, [this] { quitBtnCallback(); }, false);
    okBtn->setVisible(false);
    quitBtn->setVisible(false);
    dialogsupport::bindClick(
        spinAgainBtn, [this] { spinAgainBtnCallback(); }, false);
    spinAgainBtn->setVisible(false);
    ui::findChild<ui::Text>(spinAgainBtn, "text_spin_again")
        ->setString(LanguageManager::getInstance()->getText("SPIN AGAIN"));

    goldText = dialogsupport::findNearest<ui::Text>(rootNode, "Text_gold");
    updateGoldText();
    // The back key is ignored as well, which leaves the OK and quit buttons as the ways out, both
    // hidden until a draw has finished.
    setCanceledOnTouchOutside(false);

    // The first draw starts from the last step of this bounce, after about 0.75 seconds, when the
    // panel is back at scale 1.0.
    lotteryPanel->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2, 1.15f),
        engine::ScaleTo::create(0.16667, 0.8f),
        engine::ScaleTo::create(0.15, 1.05f),
        engine::ScaleTo::create(0.11667, 0.95f),
        engine::ScaleTo::create(0.11667, 1.0f),
        engine::CallFunc::create([this] { onIntroAnimEnd(); }),
    }));

    auto* adListener = engine::EventListenerCustom::create(
        AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED,
        [this](engine::EventCustom* event) { listenToWatchAdFinish(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(adListener,
                                                                                                  this);
}

void RevivalDrawingDialog::onIntroAnimEnd() {
    readyRandomLottery();
}

// Starts the second draw once the reward is earned. Hiding both buttons prevents another ad
// request or an exit while the light runs; okBtn appears when this draw ends.
void RevivalDrawingDialog::listenToWatchAdFinish(engine::EventCustom*) {
    readyRandomLottery();
    spinAgainBtn->setVisible(false);
    quitBtn->setVisible(false);
}

void RevivalDrawingDialog::updateGoldText() {
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
}

// The comparison is strict, so a box of weight 0 is passed over even when r is 0. With weights 5,
// 90, 3, 2 the running sums are 5, 95, 98 and 100: r = 94 gives index 1 and r = 95 gives index 2.
// The later steps read the result from resultIndex, not from the return value.
int RevivalDrawingDialog::getRandomLotteryFlag() {
    const int r = engine::Random::uniformInt(0, 100);
    int64_t sum = 0;  // the probabilities come from a remote table
    for (int k = 0; k < BOXES; ++k) {
        sum += probabilityList[static_cast<size_t>(k)];
        if (r < sum) {
            resultIndex = k;
            break;
        }
    }
    return resultIndex;
}

int RevivalDrawingDialog::getRandomCycles() const {
    return engine::Random::uniformInt(2, 4);
}

// The pick and the lap count come first because startLightChase works out its length from both.
void RevivalDrawingDialog::readyRandomLottery() {
    getRandomLotteryFlag();
    cycles = getRandomCycles();
    startLightChase();
}

void RevivalDrawingDialog::startLightChase() {
    frameCount = 0;
    // Whole laps, then the boxes before the result, then the result's own 7 frames. With 2 cycles
    // and result 2 that is 56 + 14 + 7 = 77: box 2 lights up for the last time at frame 70 and the
    // run ends at frame 77.
    totalFrames = FRAMES_PER_LAP * cycles + FRAMES_PER_BOX * resultIndex + FRAMES_PER_BOX;
    highlightIndex = 0;
    highlights[0]->setVisible(true);
    running = true;
}

// Counts calls and ignores the elapsed time, so the light's speed follows the frame rate. The
// light returns to box 0 at multiples of 28 frames and moves on by one at the other multiples of
// 7.
void RevivalDrawingDialog::update(float) {
    if (!running) return;
    const int c = frameCount;
    if (c % FRAMES_PER_LAP == 0) {
        highlightIndex = 0;
        flashHighLightSprite(highlightIndex);
    } else if (c % FRAMES_PER_BOX == 0) {
        highlightIndex += 1;
        flashHighLightSprite(highlightIndex);
    }
    if (c >= totalFrames) {
        hidenLightSprite();
        showSelectAnim(resultIndex);
        running = false;
    }
    frameCount = c + 1;
}

void RevivalDrawingDialog::flashHighLightSprite(int k) {
    hidenLightSprite();
    highlights[static_cast<size_t>(k % BOXES)]->setVisible(true);
    AudioManager::getInstance()->playCardLotteryCount();
}

void RevivalDrawingDialog::hidenLightSprite() {
    for (engine::Node* highlight : highlights) highlight->setVisible(false);
}

void RevivalDrawingDialog::showSelectAnim(int k) {
    AudioManager::getInstance()->playCardLotteryStop();
    engine::ArmatureDisplay* anim = selectAnims[static_cast<size_t>(k)];
    if (anim == nullptr) {
        // Without the selection flash, go straight on to the prize.
        onSelectAnimComplete();
        return;
    }
    anim->setVisible(true);
    anim->getAnimation()->play(SELECT_ARMATURE, 1);
}

void RevivalDrawingDialog::onSelectAnimComplete() {
    showScaleAnim(resultIndex);
    AudioManager::getInstance()->playGiftScale();
}

void RevivalDrawingDialog::showScaleAnim(int k) {
    engine::Node* box = boxes[static_cast<size_t>(k)];
    savedZOrder = box->getLocalZOrder();
    // Lifts the box above its neighbours while it is enlarged to 1.5; finishDraw restores the
    // saved order.
    if (engine::Node* parent = box->getParent()) parent->reorderChild(box, savedZOrder + Z_RAISE);
    const bool firstDraw = lastResultIndex == NO_DRAW_YET;
    // The payout waits 1.05 seconds for the enlargement. The order of the three calls matters:
    // grantPrize pays the gold printed on the box before convertBox can change goldList, and
    // finishDraw ends the first-draw state.
    box->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.15, 1.5f),
        engine::DelayTime::create(0.8),
        engine::ScaleTo::create(0.1, 1.0f),
        engine::CallFunc::create([this, firstDraw] { grantPrize(firstDraw); }),
        engine::CallFunc::create([this] { convertBox(); }),
        engine::CallFunc::create([this] { finishDraw(); }),
    }));
}

void RevivalDrawingDialog::addGold(int k) {
    BattleStatusManager::getInstance()->addGold(goldList[static_cast<size_t>(k)], true);
    updateGoldText();
}

// Gives the ball only when the second draw lands on the first draw's box. During the first draw
// prizeBall is still null, so gold is paid.
void RevivalDrawingDialog::grantPrize(bool firstDraw) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    const size_t k = static_cast<size_t>(resultIndex);
    std::map<std::string, std::string> params{{"lastGainScore", std::to_string(state->getLastGainScore())}};
    if (prizeBall != nullptr && lastResultIndex == resultIndex) {
        dialogsupport::setPicture(boxIcons[k], prizeBall->getIcon());
        state->getNewBallSkin(prizeBall->getId());
        params["ball"] = prizeBall->getId();
    } else {
        addGold(resultIndex);
        params["addGold"] = std::to_string(goldList[k]);
    }
    state->reportBattleStatus(firstDraw ? EventReportManager::EVENT_GET_REVIVAL_TREASURE
                                        : EventReportManager::EVENT_GET_REVIVAL_TREASURE_AGAIN,
                              params);
}

void RevivalDrawingDialog::getRandomBallConfig() {
    prizeBall = BattleStatusManager::getInstance()->getRandomNoHaveBallConfig();
}

// The first draw picks the ball here and marks the box with it. If there is none to win, the box
// is relabelled +60, and a second landing there pays that amount. On the second draw, a ball in
// play leaves the boxes as they are.
void RevivalDrawingDialog::convertBox() {
    const size_t k = static_cast<size_t>(resultIndex);
    if (lastResultIndex == NO_DRAW_YET) {
        getRandomBallConfig();
        if (prizeBall == nullptr) goldList[k] = NO_SKIN_GOLD;
        if (prizeBall != nullptr) {
            dialogsupport::setPicture(boxes[k], ballBoxBg);
            dialogsupport::setPicture(boxIcons[k], unknownBallIcon);
            boxGoldTexts[k]->setString("Ball");
            return;
        }
    } else if (prizeBall != nullptr) {
        return;
    }
    dialogsupport::setPicture(boxes[k], ballBoxBg);
    boxGoldTexts[k]->setString(dialogsupport::format("+%d", goldList[k]));
}

void RevivalDrawingDialog::finishDraw() {
    if (lastResultIndex == NO_DRAW_YET && lastResultIndex != resultIndex) {
        showRepainButtons();
    } else {
        okBtn->setVisible(true);
    }
    engine::Node* box = boxes[static_cast<size_t>(resultIndex)];
    if (engine::Node* parent = box->getParent()) parent->reorderChild(box, savedZOrder);
    lastResultIndex = resultIndex;
}

void RevivalDrawingDialog::showRepainButtons() {
    dialogsupport::showFadingIn(spinAgainBtn, 0.1f);
    quitBtn->setVisible(true);
    // Visible but fully transparent for a second, so the offer to spin again is seen first.
    quitBtn->setOpacity(0);
    runAction(after(1.0, [this] { fadeInQuitButton(); }));
    changeProbabilityArray();
}

void RevivalDrawingDialog::fadeInQuitButton() {
    // The ad's reward may have hidden the button during that second; it then gets no fade.
    if (quitBtn->isVisible()) quitBtn->runAction(engine::FadeIn::create(0.1));
}

void RevivalDrawingDialog::changeProbabilityArray() {
    // The row is chosen by the first result, and the ball needs the same box again. After result 0
    // the weights are 5, 90, 3, 2, so box 0 has 5 in 100; after result 3, box 3 has only 2.
    probabilityList = againTable[static_cast<size_t>(resultIndex)];
}

void RevivalDrawingDialog::okBtnCallback() {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

void RevivalDrawingDialog::quitBtnCallback() {
    AudioManager::getInstance()->playClick();
    dialogs::close(this);
}

void RevivalDrawingDialog::spinAgainBtnCallback() {
    AudioManager::getInstance()->playClick();
    // Only asks for the ad. The draw itself begins in listenToWatchAdFinish, so without the reward
    // event the buttons stay and nothing is drawn.
    AdPlayerManager::getInstance()->showAginDrawingAd();
}
