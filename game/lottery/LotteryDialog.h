#pragma once
// The prize-wheel dialog: the wheel with its nine prize sectors, the player's gold, rollback and
// reflection counters, the spin buttons and, on the main page, the countdown to the next free
// spins. A spin draws its prize by weight first, then turns the wheel frame by frame (speed-up,
// constant, speed-down) so that it comes to rest on that prize's sector; the motion is counted
// in frames, not seconds. Paid spins open the gold dialog when the gold is short and retry once
// it suffices.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/RefPtr.h"
#include "engine/ui/ActionTimeline.h"
#include "game/framework/BaseDialog.h"

namespace engine {
class ArmatureDisplay;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace engine

class LotteryConfig;

class LotteryDialog : public BaseDialog {
  public:
    static constexpr int TYPE_MAIN_PAGE = 0;
    static constexpr int TYPE_BATTLE = 1;

    static constexpr int STATUS_START = 0;
    static constexpr int STATUS_PLAY_STOP_ANIM = 1;
    static constexpr int STATUS_END = 2;

    static constexpr int COST_ONE_MORE = 20;
    static constexpr int COST_TWO_MORE = 40;
    static constexpr int COST_FIVE_MORE = 180;

    // Spin profiles: frames of the speed-up and speed-down phases, whole turns added.
    static constexpr float SINGLE_SPEED_UP_FRAMES = 60.0f;
    static constexpr float SINGLE_SPEED_DOWN_FRAMES = 120.0f;
    static constexpr float SINGLE_EXTRA_ANGLE = 1080.0f;
    static constexpr float SERIES_SPEED_UP_FRAMES = 30.0f;
    static constexpr float SERIES_SPEED_DOWN_FRAMES = 60.0f;
    static constexpr float SERIES_EXTRA_ANGLE = 360.0f;

    static constexpr int SECTORS = 9;
    static constexpr int SECTOR_DEGREES = 40;
    // Degrees per frame at full speed.
    static constexpr float MAX_SPEED = 9.0f;
    static constexpr const char* KEY_LOTTERY_TIME = "lottery_time";

    std::string getViewName() const override { return "LotteryDialog"; }
    std::string getCsbRes() const override { return "lottery/lottery.csb"; }
    void initDialog(engine::Node* root) override;
    void onEnter() override;
    void onExit() override;
    bool onBackKeyReleased() override;

    void setType(int type);
    void updateBtn();
    void onLotteryStop();
    void listenToGoldUpdated(engine::EventCustom* event);

    // ---- wheel
    void startRotate(float speedUpFrames, float speedDownFrames, float extra);
    void update(float dt) override;
    void setLotteryRotation(float rotation);
    void updatePointerAngle(float speed);
    void rollbackPointer(float ignored);
    float getSpeedUpTotalAngle() const { return speedUpTotalAngle(speedUpFrames); }
    float getSpeedDownTotalAngle() const { return speedDownTotalAngle(speedDownFrames); }
    void showStopAnim();

    // The ease curves and phase totals, also for the code and tests that plan a spin.
    static float easeIn(double t);
    static float easeOut(double t);
    static float speedUpTotalAngle(float frames);
    static float speedDownTotalAngle(float frames);
    // The sector under the pointer at a rotation.
    static int sectorOf(float rotation);
    // The picture the centre shows while a sector passes the pointer.
    static const char* prizePictureOf(int sector);

    // Where the draw of a prize comes from (the engine's generator unless replaced).
    void setRandomDraw(std::function<int(int, int)> draw) { randomDraw = std::move(draw); }

    // State, for the screens and tests that look at the wheel.
    int getType() const { return type; }
    int getStatus() const { return status; }
    float getLotteryRotation() const { return lotteryRotation; }
    float getTargetRotation() const { return targetRotation; }
    int getFrameCount() const { return frameCount; }
    int getConstFrames() const { return constFrames; }
    float getConstSpeed() const { return constSpeed; }
    int getSpinsLeft() const { return spinsLeft; }
    int getCurrentSector() const { return currentSector; }
    const LotteryConfig* getPrize() const { return prize; }
    int getLotteryIndex() const { return lotteryIndex; }
    int getCost() const { return cost; }
    bool isFiveFreeUsed() const { return fiveFreeUsed; }
    bool isOneMoreUsed() const { return oneMoreUsed; }
    int64_t getLastLotteryTime() const { return lastLotteryTime; }
    int64_t getFreeInterval() const { return freeInterval; }

    void oneMoreBtnCallback(engine::Ref* sender);
    void twoMoreBtnCallback(engine::Ref* sender);
    void fiveMoreBtnCallback(engine::Ref* sender);
    void fiveFreeBtnCallback(engine::Ref* sender);
    void backBtnCallback(engine::Ref* sender);
    void oneMoreRetryCallback(engine::Ref* sender);
    void twoMoreRetryCallback(engine::Ref* sender);
    void fiveMoreRetryCallback(engine::Ref* sender);

  private:
    // Pays for a series and starts it, or asks for gold and retries through `retry`.
    bool payOrAskForGold(int price, void (LotteryDialog::*retry)(engine::Ref*));
    void playPrizeAnim(const std::string& animationName);
    void finishLotteryStop(const std::string& timelineName);
    void onSelectAnimComplete(engine::ArmatureDisplay* armature);
    void onPrizeAnimComplete(engine::ArmatureDisplay* armature);
    void showSpinButtons(bool fiveFree, bool oneMore, bool twoAndFiveMore);
    const LotteryConfig* drawPrize(int* sector);
    // freeInterval + lastLotteryTime - now, saturating (the interval is a remote 64-bit value).
    int64_t secondsToFreeSpins(int64_t now) const;

    // ---- dialog
    int type = TYPE_MAIN_PAGE;
    int lotteryIndex = 0;
    int64_t freeInterval = 0;
    int64_t lastLotteryTime = 0;
    int cost = 0;
    bool fiveFreeUsed = false;
    bool oneMoreUsed = false;

    // ---- wheel
    float lotteryRotation = 0.0f;
    float targetRotation = 0.0f;
    int status = STATUS_END;
    int frameCount = 0;
    float speedUpFrames = 0.0f;
    float speedDownFrames = 0.0f;
    float extraAngle = 0.0f;
    int constFrames = 0;
    float constSpeed = 0.0f;
    int spinsLeft = 0;
    const LotteryConfig* prize = nullptr;
    int currentSector = -1;
    std::function<int(int, int)> randomDraw;

    // ---- widgets
    engine::Node* dialogPanel = nullptr;
    engine::ui::Button* oneMoreBtn = nullptr;
    engine::ui::Button* twoMoreBtn = nullptr;
    engine::ui::Button* fiveMoreBtn = nullptr;
    engine::ui::Button* fiveFreeBtn = nullptr;
    engine::ui::Button* backBtn = nullptr;
    engine::ui::Text* countdownText = nullptr;
    engine::ui::Text* goldText = nullptr;
    engine::ui::Text* addGoldText = nullptr;
    engine::ui::Text* rollbackText = nullptr;
    engine::ui::Text* addRollbackText = nullptr;
    engine::ui::Text* reflectionText = nullptr;
    engine::ui::Text* addReflectionText = nullptr;
    engine::ui::ImageView* spinAndWinImage = nullptr;
    engine::Node* wheelContainer = nullptr;
    engine::Sprite* wheelSprite = nullptr;
    engine::Sprite* rimSprite = nullptr;
    engine::Node* animPanel = nullptr;
    engine::Node* idleCentre = nullptr;
    engine::ui::ImageView* prizeImage = nullptr;
    engine::Node* pointer = nullptr;
    engine::Node* spinCounter = nullptr;
    engine::Sprite* spinCounterDigit = nullptr;
    engine::ArmatureDisplay* idleLights = nullptr;
    engine::ArmatureDisplay* spinningLights = nullptr;
    engine::RefPtr<engine::ui::ActionTimeline> prizeTimeline;
};
