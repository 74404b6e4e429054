#pragma once
// Offers 20 free gold for watching a rewarded ad. Any rewarded-ad payout closes it.

#include <string>

#include "engine/core/Event.h"
#include "game/framework/BaseDialog.h"

class GoldLackAddDialog : public BaseDialog {
  public:
    std::string getViewName() const override { return "GoldLackAddDialog"; }
    std::string getCsbRes() const override { return "shop/coinlack_add_dialog.csb"; }
    void initDialog(engine::Node* root) override;

    void closeBtnCallback(engine::Ref* sender);
    void getGoldBtnCallback(engine::Ref* sender);
    void listenToWatchAdFinish(engine::EventCustom* event);
};
