#pragma once
// Sells the flash-sale pack while a sale runs and counts down the time left. Opened by the
// flash-sale badges of the menu and the battle, and above every gold dialog during a sale. The
// purchase closes every open flash-sale dialog.

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "game/framework/BaseDialog.h"

namespace engine::ui {
class Text;
}

class FlashSaleDialog : public BaseDialog {
  public:
    static constexpr const char* VIEW_ID = "FlashSaleDialog";
    static constexpr const char* TIMER_KEY = "FlashSaleDialog::checkFlashSaleCallback";

    std::string getViewName() const override { return "FlashSaleDialog"; }
    std::string getCsbRes() const override { return "sale/flash_sale_dialog.csb"; }
    void initDialog(engine::Node* root) override;

    void getNowBtnCallback(engine::Ref* sender);
    void noThanksBtnCallback(engine::Ref* sender);
    void listenToBuyFlashSale(engine::EventCustom* event);
    void updateFlashSale();
    void checkFlashSaleCallback(float dt);

    // Seconds until the sale ends, taken as the 32-bit times the store keeps (below 1: no sale).
    static int32_t remainingSeconds();
    // "%02d:%02d:%02d" of hours (not limited to two digits), minutes and seconds.
    static std::string countdownText(int32_t seconds);

  private:
    engine::Node* countdownFrame = nullptr;
    engine::ui::Text* countdownLabel = nullptr;
};
