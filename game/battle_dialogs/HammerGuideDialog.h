#pragma once
// A tutorial overlay for the hammer prop: the screen is dimmed except for a hole around one
// place, with a pointing animation above it; a tap on that place closes the overlay and tells
// the opener. Nothing opens it.

#include <cstdint>
#include <string>

#include "game/framework/BaseDialog.h"
#include "game/framework/ResultCallback.h"

namespace engine {
class ClippingNode;
namespace ui {
class Widget;
}
}  // namespace engine

class HammerGuideDialog : public BaseDialog {
  public:
    static constexpr const char* MASK_IMAGE = "battle/res/xinshou_yidao_zhezhao_tu.png";
    static constexpr uint8_t MASK_OPACITY = 204;
    static constexpr float POINTER_RAISE = 170.0f;

    ~HammerGuideDialog() override;
    std::string getViewName() const override { return "HammerGuideDialog"; }
    std::string getCsbRes() const override { return "battle/hammer_guide_dialog.csb"; }
    void initBg() override;
    void initDialog(engine::Node* root) override;

    void setCallback(SenderCallback cb) { resultCallback = std::move(cb); }
    void layoutClickCallback();

    engine::ClippingNode* getMaskNode() const { return maskNode; }
    engine::ui::Widget* getButtonLayout() const { return buttonLayout; }

  private:
    SenderCallback resultCallback;
    engine::ui::Widget* buttonLayout = nullptr;
    engine::ClippingNode* maskNode = nullptr;
};
