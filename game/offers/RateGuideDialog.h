#pragma once
// Asks the player to rate the game on the store page and pays the rating reward when the host
// reports that the page was opened. Only its close button or a successful store-page call close it.

#include <string>

#include "game/framework/BaseDialog.h"

class RateGuideDialog : public BaseDialog {
  public:
    std::string getViewName() const override { return "RateGuideDialog"; }
    std::string getCsbRes() const override { return "guide/rate_guide.csb"; }
    void initDialog(engine::Node* root) override;

    void closeBtnCallback(engine::Ref* sender);
    void rateBtnCallback(engine::Ref* sender);
};
