#pragma once
// The card of a level gift, opened from the gift reward on the battle top bar. It shows what the
// gift holds and, by the gift's ad mode, offers either the plain gift plus a rewarded ad for a
// 20-gold bonus (mode 0), or a rewarded ad that doubles the gift plus a button that declines
// (mode 1). It grants nothing: it records the choice in the player state and, when it leaves
// the screen, reports CODE_CLOSE; the opener then grants the gift.

#include <string>

#include "game/framework/BaseDialog.h"
#include "game/framework/ResultCallback.h"

namespace engine {
class ArmatureDisplay;
class EventCustom;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class GiftDoubleDialog : public BaseDialog {
  public:
    static constexpr int CODE_CLOSE = 0;
    static constexpr int MODE_BONUS = 0;
    static constexpr int MODE_DOUBLE = 1;
    static constexpr int BONUS_GOLD = 20;
    static constexpr const char* CHEST_ARMATURE = "baoxiang_jiangli_dh_02";
    static constexpr const char* ANIM_INTRO = "danru_02";
    static constexpr const char* ANIM_IDLE = "xunhuan_02";

    ~GiftDoubleDialog() override;
    void onEnter() override;
    void onExit() override;
    std::string getViewName() const override { return "GiftDoubleDialog"; }
    std::string getCsbRes() const override { return "battle/gift_double_dialog.csb"; }
    void initDialog(engine::Node* root) override;
    void onShow() override;
    void hide() override;

    void setCallback(CodeCallback cb) { resultCallback = std::move(cb); }
    void listenToWatchAdFinish(engine::EventCustom* event);

    void getBtnCallback();
    void skipBtnCallback();
    void watchAdBtnCallback();
    void doubleBtnCallback();
    void showGetButton();
    void showSkipButton();
    void onChestAnimComplete(const std::string& animationName);
    void playChestLoop();

    engine::ui::Button* getGetBtn() const { return getBtn; }
    engine::ui::Button* getWatchAdBtn() const { return watchAdBtn; }
    engine::ui::Button* getDoubleBtn() const { return doubleBtn; }
    engine::ui::Button* getSkipBtn() const { return skipBtn; }
    engine::ArmatureDisplay* getGlow() const { return glow; }

  private:
    // The node the timed steps run on: the chest, or the panel when the chest is not loaded.
    engine::Node* timerNode() const;
    void showMode(int mode, int giftType, int giftGold);

    CodeCallback resultCallback;
    engine::Node* panelBg = nullptr;
    engine::ui::Text* watchAdGoldText = nullptr;
    engine::ui::Button* getBtn = nullptr;
    engine::ui::Button* watchAdBtn = nullptr;
    engine::ui::Button* doubleBtn = nullptr;
    engine::ui::Button* skipBtn = nullptr;
    engine::ArmatureDisplay* chest = nullptr;
    engine::ArmatureDisplay* glow = nullptr;
};
