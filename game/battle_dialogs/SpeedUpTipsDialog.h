#pragma once
// The offer behind the locked top-speed button: unlock it now for 20 gold ("GET NOW"), or wait
// for level 100 ("No,Thanks!"). Short of gold, it opens the gold dialog above itself and stays.

#include <string>

#include "game/framework/BaseDialog.h"
#include "game/framework/ResultCallback.h"

class SpeedUpTipsDialog : public BaseDialog {
  public:
    // The one result code: the top speed was bought.
    static constexpr int CODE_MAX_SPEED = 0;
    static constexpr int PRICE = 20;
    static constexpr int UNLOCK_LEVEL = 100;

    ~SpeedUpTipsDialog() override;
    std::string getViewName() const override { return "SpeedUpTipsDialog"; }
    std::string getCsbRes() const override { return "battle/speed_tips_dialog.csb"; }
    void initDialog(engine::Node* root) override;

    void setCallback(CodeCallback cb) { callback = std::move(cb); }

    void getNowBtnCallback();
    void okBtnCallback();

  private:
    CodeCallback callback;
};
