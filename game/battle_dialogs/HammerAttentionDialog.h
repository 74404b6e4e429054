#pragma once
// The confirmation asked before the hammer prop is used while the board is not in danger.
// "USE IT" runs the callback (the hammer strike) and closes; "NO" and the back key only close.
// It shows a native ad of its own while open.

#include <string>

#include "game/framework/BaseDialog.h"
#include "game/framework/ResultCallback.h"

class HammerAttentionDialog : public BaseDialog {
  public:
    ~HammerAttentionDialog() override;
    void onEnter() override;
    void onExit() override;
    std::string getViewName() const override { return "HammerAttentionDialog"; }
    std::string getCsbRes() const override { return "battle/hammer_attention_dialog.csb"; }
    void initDialog(engine::Node* root) override;
    void onShow() override;
    void hide() override;
    bool onBackKeyReleased() override;

    void setCallback(SenderCallback cb) { callback = std::move(cb); }

    void noBtnCallback();
    void useItBtnCallback();

  private:
    SenderCallback callback;
};
