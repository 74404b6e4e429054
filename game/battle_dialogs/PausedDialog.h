#pragma once
// The pause menu of a battle: continue, leave for the main menu, open the shop, or switch the
// sound on and off. It shows a native ad of its own while open. The layout's restart button
// (result code 1) is hidden.

#include <string>

#include "game/framework/BaseDialog.h"
#include "game/framework/ResultCallback.h"

namespace engine::ui {
class Button;
}

class PausedDialog : public BaseDialog {
  public:
    static constexpr int CODE_RESTART = 1;

    ~PausedDialog() override;
    void onEnter() override;
    void onExit() override;
    std::string getViewName() const override { return "PausedDialog"; }
    std::string getCsbRes() const override { return "battle/paused_dialog.csb"; }
    void initDialog(engine::Node* root) override;
    void onShow() override;
    void hide() override;
    bool onBackKeyReleased() override;

    void setCallback(CodeCallback cb) { callback = std::move(cb); }

    void continueBtnCallback();
    void mainBtnCallback();
    void restartBtnCallback();
    void shopBtnCallback();
    void musicBtnCallback();

    engine::ui::Button* getMusicBtn() const { return musicBtn; }
    engine::ui::Button* getMusicDisableBtn() const { return musicDisableBtn; }

  private:
    void showMusicState(bool enabled);

    CodeCallback callback;
    engine::ui::Button* musicBtn = nullptr;
    engine::ui::Button* musicDisableBtn = nullptr;
};
