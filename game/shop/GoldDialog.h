#pragma once
// Sells gold when the player is short of it: the five store gold packs and, when the opener says
// how much is needed, how much is still missing. Once enough gold has arrived it runs the
// opener's callback (once) and closes. While a flash sale runs, the sale's offer opens above it.
// Its "No,Thanks!" label replaces it with the free-gold ad offer.

#include <string>

#include "engine/core/Event.h"
#include "game/framework/BaseDialog.h"
#include "game/framework/ResultCallback.h"

namespace engine::ui {
class Text;
}

class GoldDialog : public BaseDialog {
  public:
    static constexpr const char* VIEW_ID = "GoldDialog";

    std::string getViewName() const override { return "GoldDialog"; }
    std::string getCsbRes() const override { return "common/gold.csb"; }
    void initDialog(engine::Node* root) override;
    void show() override;

    void setNeedGold(int gold);
    int getNeedGold() const { return needGold; }
    // Run once, with the dialog as sender, when the gold reaches the need.
    void setCallback(SenderCallback callback) { this->callback = std::move(callback); }
    bool hasCallback() const { return static_cast<bool>(callback); }

    void updateNeedGold();
    void listenGoldUpdated(engine::EventCustom* event);
    void goldPackBtnCallback(const std::string& productId, float price);
    void reportClickRechargeBtn(const std::string& productId, float price);
    void noThanksBtnCallback(engine::Ref* sender);

  private:
    int needGold = 0;
    SenderCallback callback;
    engine::ui::Text* goldText = nullptr;
    engine::ui::Text* needMoreGoldText = nullptr;
};
