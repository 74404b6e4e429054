#pragma once
// The notice that the top speed has been unlocked. No buttons: a tap outside closes it.

#include <string>

#include "game/framework/BaseDialog.h"

class MaxSpeedUpDialog : public BaseDialog {
  public:
    ~MaxSpeedUpDialog() override;
    std::string getViewName() const override { return "MaxSpeedUpDialog"; }
    std::string getCsbRes() const override { return "battle/max_speed_dialog.csb"; }
    void initDialog(engine::Node* root) override;
};
