#pragma once
// The main menu: starts battles and opens the shop, toggles the sound, opens the store page for
// rating, shows the lottery-wheel entry (with a hint while free spins are due), the flash-sale
// badge with its countdown and the laser-sight marker, and on the very first launch goes
// straight into the first battle. Three decorative balls bounce around it in the scene's
// physics world, stepped by the view once per frame. The back key opens the quit dialog.

#include <string>

#include "game/framework/BaseLayout.h"

namespace engine {
class ArmatureDisplay;
class PhysicsWorld;
namespace ui {
class Button;
class Layout;
class Text;
class ImageView;
}  // namespace ui
}  // namespace engine

class MainView : public BaseLayout {
  public:
    static constexpr const char* KEY_IS_FIRST_BATTLE = "IS_FIRST_BATTLE";
    static constexpr const char* KEY_LOTTERY_TIME = "lottery_time";
    static constexpr const char* FLASH_SALE_TIMER_KEY = "MainView::checkFlashSaleCallback";
    // Fixed physics step of the decorative balls, one per frame whatever the frame's length.
    static constexpr float PHYSICS_STEP = 0.02f;
    static constexpr float BALL_SPEED = 550.0f;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    std::string getViewName() const override { return "MainView"; }
    bool onBackKeyReleased() override;

    void showLotteryDialog();
    void checkLotteryDialogShow();
    void checkFlashSale();
    void checkFlashSaleCallback(float dt);
    void refreshReflectionSprite();
    void hideReflectionSprite();

    void playBtnCallback(engine::Ref* sender);
    void shopBtnCallback(engine::Ref* sender);
    void goldPanelCallback(engine::Ref* sender);
    void musicBtnCallback(engine::Ref* sender);
    void rateBtnCallback(engine::Ref* sender);
    void lotteryBtnCallback(engine::Ref* sender);
    void flashSaleBtnCallback(engine::Ref* sender);

    engine::ui::Layout* getContentPanel() const { return contentPanel; }
    engine::ArmatureDisplay* getLotteryHintAnim() const { return lotteryHintAnim; }
    engine::PhysicsWorld* getPhysicsWorld() const { return physicsWorld; }

  private:
    void initDecorativeBalls();
    void refreshMusicButtons();
    void refreshGoldText();
    void pushBattleScene();
    void pushShopScene();

    engine::ui::Layout* contentPanel = nullptr;
    engine::ui::Button* playBtn = nullptr;
    engine::ui::Button* pkPlayBtn = nullptr;
    engine::ui::Button* rateBtn = nullptr;
    engine::ui::Button* musicBtn = nullptr;
    engine::ui::Button* musicDisableBtn = nullptr;
    engine::ui::Button* shopBtn = nullptr;
    engine::ui::Layout* goldPanel = nullptr;
    engine::Node* reflectionMarker = nullptr;
    engine::Node* redBot = nullptr;
    engine::ui::Layout* lotteryPanel = nullptr;
    engine::Node* lotteryCountdownFrame = nullptr;
    engine::ArmatureDisplay* lotteryHintAnim = nullptr;
    engine::ui::ImageView* flashSaleBadge = nullptr;
    engine::ui::Text* flashSaleCountdownText = nullptr;
    engine::ui::Text* goldText = nullptr;
    engine::PhysicsWorld* physicsWorld = nullptr;
};
