#pragma once
// The welcome card with the starting gift of 20 gold, shown at the battle's entry while the
// persisted flag "IS_FIRST_BATTLE" is true. The gift is given when the card leaves the screen,
// which also clears the flag. No buttons: a tap outside closes it.

#include <string>

#include "game/framework/BaseDialog.h"

class FirstBattleDialog : public BaseDialog {
  public:
    static constexpr const char* KEY_IS_FIRST_BATTLE = "IS_FIRST_BATTLE";
    static constexpr int GIFT_GOLD = 20;

    // The flag as stored (absent means true).
    static bool isFirstBattle();

    ~FirstBattleDialog() override;
    void onEnter() override;
    void onExit() override;
    std::string getViewName() const override { return "FirstBattleDialog"; }
    std::string getCsbRes() const override { return "battle/battle_first.csb"; }
    void initDialog(engine::Node* root) override;
};
