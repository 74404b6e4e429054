#pragma once
// Asks whether to leave the game, with a native ad while it is open. Playing on closes it;
// quitting reports the enter-background event and ends the application.

#include <string>

#include "game/framework/BaseDialog.h"

class QuitDialog : public BaseDialog {
  public:
    std::string getViewName() const override { return "QuitDialog"; }
    std::string getCsbRes() const override { return "main/quit_dialog.csb"; }
    void initDialog(engine::Node* root) override;
    void onShow() override;
    // Every way of closing comes through here, so the native ad always goes with the dialog.
    void hide() override;
    bool onBackKeyReleased() override;

    void playOnBtnCallback(engine::Ref* sender);
    void quitBtnCallback(engine::Ref* sender);
};
