#pragma once
// The one-time tip, at row 28 of the player's first battle, that the laser sight is sold in the
// shop. No buttons: a tap outside closes it. Its optional callback runs when it leaves.

#include <string>

#include "game/framework/BaseDialog.h"
#include "game/framework/ResultCallback.h"

class GuideLineDialog : public BaseDialog {
  public:
    ~GuideLineDialog() override;
    void onExit() override;
    std::string getViewName() const override { return "GuideLineDialog"; }
    std::string getCsbRes() const override { return "battle/guide_line_dialog.csb"; }
    void initDialog(engine::Node* root) override;

    void setCallback(PlainCallback cb) { callback = std::move(cb); }

  private:
    PlainCallback callback;
};
