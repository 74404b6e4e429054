#pragma once
// The card that opens after a treasure chest has fallen from the board: a closed chest that the
// player may open by watching the rewarded ad "REWORD_AD_OPEN_TREASURE", which pays a random
// amount of gold, or close for nothing. It grants the gold itself and gives no result.

#include <cstdint>
#include <string>

#include "game/framework/BaseDialog.h"

namespace engine {
class ArmatureDisplay;
class EventCustom;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class TreasureDialog : public BaseDialog {
  public:
    static constexpr const char* ARMATURE = "baoxiang_hezi_dh_01";
    static constexpr const char* ANIM_INTRO = "danru";
    static constexpr const char* ANIM_IDLE = "xunhuan";
    static constexpr const char* ANIM_OPEN = "danchu";
    static constexpr const char* TOAST_NO_AD = "connencting failed.try later...";

    ~TreasureDialog() override;
    void onEnter() override;
    void onExit() override;
    std::string getViewName() const override { return "TreasureDialog"; }
    std::string getCsbRes() const override { return "battle/treasure_dialog.csb"; }
    void initDialog(engine::Node* root) override;
    void onShow() override;
    void hide() override;

    // A uniform draw in the reward range, both ends included.
    int32_t GetRandomGoldNumber() const;
    void listenToWatchAdFinish(engine::EventCustom* event);

    void openBtnCallback();
    void closeBtnCallback();
    void onBoxIntroComplete(const std::string& animationName);
    void startBoxIdleLoop();
    void revealRewardGold();
    void grantRewardGold();

    int32_t getMinGold() const { return minGold; }
    int32_t getMaxGold() const { return maxGold; }
    int32_t getRewardGold() const { return rewardGold; }
    engine::ArmatureDisplay* getChestArmature() const { return chestArmature; }

  private:
    void hideTitles();

    engine::ArmatureDisplay* chestArmature = nullptr;
    engine::Node* panelBg = nullptr;
    engine::ui::Button* openBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* titleOpenText = nullptr;
    engine::ui::Text* slogenText = nullptr;
    engine::Node* goldSprite = nullptr;
    engine::ui::Text* goldNumberText = nullptr;
    int32_t minGold = 0;
    int32_t maxGold = 0;
    int32_t rewardGold = 0;
};
