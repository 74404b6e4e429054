#pragma once
// The card that celebrates a start-level milestone: an add-ball animation with applause, then
// "BEAT", "Of the players", "OK" and a message whose ball count stands out in another colour and
// size. Once the animation has ended, a tap on the card closes it. No buttons, no result.

#include <string>

#include "game/framework/BaseDialog.h"

namespace engine {
class ArmatureDisplay;
namespace ui {
class RichText;
class Text;
}  // namespace ui
}  // namespace engine

class StartLevelConfig;

class BallTipsDialog : public BaseDialog {
  public:
    static constexpr const char* ARMATURE = "jiaqiu_tx_all_02";

    // The message split around the first occurrence of the ball count.
    struct Message {
        std::string prefix;
        std::string count;
        std::string suffix;
    };
    static Message splitMessage(const std::string& message, const std::string& count);

    ~BallTipsDialog() override;
    void onEnter() override;
    std::string getViewName() const override { return "BallTipsDialog"; }
    std::string getCsbRes() const override { return "battle/ball_tips_dialog.csb"; }
    void initDialog(engine::Node* root) override;
    void onShow() override;

    void playAnim();
    void onAnimComplete();
    void contentClickCallback();

    bool isAnimDone() const { return animDone; }
    engine::ui::RichText* getMessageText() const { return messageText; }
    engine::ArmatureDisplay* getAddBallArmature() const { return addBallArmature; }

  private:
    StartLevelConfig* levelConfig = nullptr;
    bool animDone = false;
    engine::ArmatureDisplay* addBallArmature = nullptr;
    engine::Node* content = nullptr;
    engine::ui::Text* beatText = nullptr;
    engine::ui::Text* playersText = nullptr;
    engine::ui::Text* okText = nullptr;
    engine::Node* tipsPanel = nullptr;
    engine::ui::RichText* messageText = nullptr;
};
