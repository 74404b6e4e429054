#pragma once
// A seven-day login reward card: the days already taken covered and ticked, today's reward paid
// by its OK button. Nothing in the game opens it.

#include <string>

#include "game/framework/BaseDialog.h"

namespace engine {
class ArmatureDisplay;
}

class LoginRewardDialog : public BaseDialog {
  public:
    static constexpr const char* KEY_LOGIN_COUNTER = "LOGIN_COUNTER";
    static constexpr const char* KEY_LAST_LOGIN_TIME = "LAST_LOGIN_TIME";
    static constexpr int DAYS = 7;

    std::string getViewName() const override { return "LoginRewardDialog"; }
    std::string getCsbRes() const override { return "common/login_reward.csb"; }
    void initDialog(engine::Node* root) override;
    void onShow() override;

    void initDayLayout(engine::Node* panel, int day);
    void okBtnCallback(engine::Ref* sender);
    void onGotItAnimComplete(engine::ArmatureDisplay* armature);

    int getLoginCounter() const { return loginCounter; }
    engine::Node* getTodayPanel() const { return todayPanel; }
    const std::string& getTodayReward() const { return todayReward; }

  private:
    void showTaken(engine::Node* panel, bool taken);

    int loginCounter = 0;
    engine::Node* todayPanel = nullptr;
    std::string todayReward;
};
