#pragma once
// The end-of-run screen, pushed over the battle view after the death sequence. It shows the
// run's score, the best score, the gold, the cost of a revival and the next milestone, and
// offers a revival with gold or with one of the free revivals of the day, a new battle, the
// main menu, the shop and a rewarded ad for gold. It answers the battle through its result
// callback: CODE_REVIVE or CODE_NEW_BATTLE; the main menu answers nothing. It takes the back key
// and does nothing with it.

#include <string>

#include "game/framework/BaseLayout.h"
#include "game/framework/ResultCallback.h"

namespace engine {
class EventCustom;
namespace ui {
class Button;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class RevivalView : public BaseLayout {
  public:
    static constexpr int CODE_REVIVE = 1;
    static constexpr int CODE_NEW_BATTLE = 0;

    ~RevivalView() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    std::string getViewName() const override { return "RevivalView"; }
    void onDialogShowed(BaseDialog* dialog) override;
    void onDialogHided(BaseDialog* dialog) override;
    bool onBackKeyReleased() override;

    void setCallback(CodeCallback cb) { resultCallback = std::move(cb); }

    void showButtons();
    void refreshFreeRevivalButtons();
    void refreshFreeRevivalTimer();
    void tickFreeRevivalTimer();
    void revive();
    void revivalGame();
    void listenGoldUpdated(engine::EventCustom* event);

    void adBtnCallback();
    void costReviveBtnCallback();
    void freeReviveBtnCallback();
    void rePlayBtnCallback();
    void mainBtnCallback();
    void shopBtnCallback();
    void goldPanelCallback();
    void goldAdBtnCallback();
    void shareBtnCallback();

    int getRowIndex() const { return rowIndex; }
    int getReviveCost() const { return reviveCost; }
    engine::Node* getContent() const { return content; }

  private:
    void findWidgets(engine::Node* root);
    void refillFreeRevivals(int day);
    void showTip();

    int rowIndex = 0;
    int reviveCost = 0;
    CodeCallback resultCallback;

    engine::Node* content = nullptr;
    engine::ui::Button* playBtn = nullptr;
    engine::ui::Button* watchAdBtn = nullptr;
    engine::ui::Text* watchAdCostText = nullptr;
    engine::ui::Text* title1Text = nullptr;
    engine::ui::Text* title2Text = nullptr;
    engine::ui::Button* vipBtn = nullptr;
    engine::ui::Text* freeText = nullptr;
    engine::ui::Button* vipCostBtn = nullptr;
    engine::ui::Text* vipCostText = nullptr;
    engine::ui::Button* goldAdBtn = nullptr;
    engine::ui::Button* shareBtn = nullptr;
    engine::ui::Button* mainBtn = nullptr;
    engine::ui::Button* shopBtn = nullptr;
    engine::ui::Widget* goldPanel = nullptr;
    engine::ui::Text* goldText = nullptr;
    engine::ui::Text* scoreText = nullptr;
    engine::ui::Text* bestScoreText = nullptr;
    engine::ui::Text* giftTipsText = nullptr;
    engine::Node* tipIcon = nullptr;
    engine::ui::Text* freeTimerText = nullptr;
    engine::ui::Text* timerHeadText = nullptr;
};
