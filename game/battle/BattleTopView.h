#pragma once
// The bar at the top of the battle: score, best score, gold with its gain animation, the pause
// button and the gold panel, and one milestone tip at a time (the nearest of the next level
// gift, lottery level and start-level milestone). When the row counter reaches a gift or a
// lottery level it dims the battle view with a reward overlay that takes every touch.

#include <string>

#include "game/framework/BaseView.h"

namespace engine {
class ArmatureDisplay;
class EventCustom;
class Ref;
namespace ui {
class Button;
class Layout;
class Text;
}  // namespace ui
}  // namespace engine

class BattleView;
class GiftConfig;
class StartLevelConfig;

class BattleTopView : public BaseView {
  public:
    static constexpr const char* LAYOUT_FILE = "battle/battle_top.csb";
    static constexpr uint8_t OVERLAY_OPACITY = 179;

    ~BattleTopView() override;
    bool init() override;
    void onEnter() override;
    std::string getViewName() const override { return "BattleTopView"; }

    // Keeps the view and builds the two overlays in it; once, right after init.
    void setBattleView(BattleView* view);
    void updateScore();
    void updateBestScore();
    void listenToGoldUpdated(engine::EventCustom* event);
    void listenToBestScoreUpdated(engine::EventCustom* event);
    void updateGiftView();
    void updateGiftTips(GiftConfig* gift);
    void updateLotteryTips(int level);
    void updateTriumphTips(StartLevelConfig* triumph);
    void showGiftAnim(GiftConfig* gift);
    void showLotteryAnim();
    void showBattleLotteryDialog();
    bool isAnimLayoutShowed() const;
    void reset();

    void pausedBtnCallback(engine::Ref* sender);
    void goldPanelCallback(engine::Ref* sender);
    void giftLayoutCallback(engine::Ref* sender);
    void lotteryLayoutCallback(engine::Ref* sender);
    void onGiftAnimComplete(engine::ArmatureDisplay* armature, const std::string& animation);
    void onLotteryAnimComplete(engine::ArmatureDisplay* armature, const std::string& animation);
    // The delayed start of an armature's next stage.
    void playAnimStageCallback(engine::ArmatureDisplay* armature, const std::string& animation,
                               int playTimes);
    void giftDoubleCallback(engine::Ref* sender, int code);

    engine::ui::Layout* getGiftAnimLayout() const { return giftAnimLayout; }
    engine::ui::Layout* getLotteryAnimLayout() const { return lotteryAnimLayout; }
    engine::ui::Text* getTextScore() const { return textScore; }
    engine::ui::Text* getTextBestScore() const { return textBestScore; }
    engine::ui::Text* getTextGold() const { return textGold; }
    engine::ui::Layout* getPanelGift() const { return panelGift; }
    engine::ui::Layout* getPanelLottery() const { return panelLottery; }
    engine::ui::Layout* getPanelTriumph() const { return panelTriumph; }
    engine::ui::Text* getTextGiftTips() const { return textGiftTips; }
    engine::ui::Text* getTextLotteryTips() const { return textLotteryTips; }
    engine::ui::Text* getTextTriumphTips() const { return textTriumphTips; }
    engine::ui::Button* getButtonPaused() const { return buttonPaused; }
    engine::ui::Layout* getPanelGold() const { return panelGold; }

  private:
    engine::ui::Layout* makeOverlay();
    void delayStage(engine::ArmatureDisplay* armature, double seconds, const char* animation, int playTimes);
    bool reachedMaster() const;

    BattleView* battleView = nullptr;
    engine::ui::Layout* giftAnimLayout = nullptr;
    engine::ui::Layout* lotteryAnimLayout = nullptr;
    engine::ArmatureDisplay* chestIconAnim = nullptr;

    engine::ui::Text* textScore = nullptr;
    engine::ui::Text* textBestScore = nullptr;
    engine::ui::Text* textBestTitle = nullptr;
    engine::ui::Text* textGold = nullptr;
    engine::ui::Button* buttonPaused = nullptr;
    engine::ui::Layout* panelGold = nullptr;
    engine::ui::Layout* panelGift = nullptr;
    engine::ui::Text* textGiftTips = nullptr;
    engine::Node* panelGiftIcon = nullptr;
    engine::ui::Layout* panelLottery = nullptr;
    engine::ui::Text* textLotteryTips = nullptr;
    engine::Node* lotteryIcon = nullptr;
    engine::ui::Layout* panelTriumph = nullptr;
    engine::ui::Text* textTriumphTips = nullptr;
};
