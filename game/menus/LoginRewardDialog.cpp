/*
 * Builds the card from a stored login count, ticks today's panel with an animation and pays its
 * reward on OK. initDialog works out the new count and lets initDayLayout pick today's panel and
 * its reward text, which onShow and okBtnCallback then use. The new count lives only in memory
 * until OK is tapped, so closing the card in another way neither advances the day nor pays.
 */
#include "game/menus/LoginRewardDialog.h"

#include "engine/armature/ArmatureDisplay.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutNodeInfo.h"
#include "engine/ui/WidgetLookup.h"
#include "game/framework/DialogClose.h"
#include "game/framework/ScreenArmature.h"
#include "game/services/AudioManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/JsonText.h"
#include "game/state/StateUtil.h"

namespace ui = engine::ui;

void LoginRewardDialog::initDialog(engine::Node* rootNode) {
    engine::Node* bg = ui::findChild(ui::findChild(rootNode, "Panel_content"), "Image_bg");
    ui::findChild<ui::Button>(bg, "Button_ok")->addClickEventListener([this](engine::Ref* sender) {
        okBtnCallback(sender);
    });
    // Adds this login to the stored count; the saturating add keeps the largest value from
    // wrapping round.
    loginCounter = stateutil::saturatingAdd(
        engine::UserDefault::getInstance().getIntegerForKey(KEY_LOGIN_COUNTER, 0), 1);
    for (int day = 0; day < DAYS; ++day) {
        initDayLayout(ui::findChild(bg, "Panel_day_" + std::to_string(day)), day);
    }
}

void LoginRewardDialog::showTaken(engine::Node* panel, bool taken) {
    ui::findChild(panel, "Image_cover")->setVisible(taken);
    ui::findChild(panel, "gotit_tu_11")->setVisible(taken);
}

// The count starts at 1 and repeats after DAYS: 9 gives (9 - 1) % 7 = 1, so day 0 is covered and
// day 1 is today. Only today's panel is kept, with its custom property as the reward text.
void LoginRewardDialog::initDayLayout(engine::Node* panel, int day) {
    // A stored counter below zero still lands on a day of the week.
    const int today = ((loginCounter - 1) % DAYS + DAYS) % DAYS;
    showTaken(panel, day < today);
    if (day != today) return;
    todayPanel = panel;
    todayReward = ui::getCustomProperty(panel);
}

void LoginRewardDialog::onShow() {
    AudioManager::getInstance()->playLoginTips();
    if (todayPanel == nullptr) return;
    engine::ArmatureDisplay* gotIt = screenanim::addPlayingArmature(
        todayPanel, "gotit_dh", screenanim::centreOf(todayPanel), "gotit_dh", 1);
    if (gotIt != nullptr) {
        gotIt->addCompleteListener([this, gotIt](const std::string&) { onGotItAnimComplete(gotIt); });
    }
}

// The tick appears only now, so that it takes over from the finished animation.
void LoginRewardDialog::onGotItAnimComplete(engine::ArmatureDisplay* armature) {
    armature->removeFromParent();
    if (todayPanel != nullptr) showTaken(todayPanel, true);
}

void LoginRewardDialog::okBtnCallback(engine::Ref*) {
    // A second tap during the close animation must not pay the day again.
    if (!dialogs::isOpen(this)) return;
    AudioManager::getInstance()->playClick();
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // The time and count are saved before the reward is read, so a reward text that does not parse
    // still uses up the day.
    store.setIntegerForKey(KEY_LAST_LOGIN_TIME, stateutil::toStoredTime(engine::Clock::now()));
    store.setIntegerForKey(KEY_LOGIN_COUNTER, loginCounter);

    rapidjson::Document reward;
    if (jsontext::parse(todayReward, reward) && reward.IsObject()) {
        BattleStatusManager* state = BattleStatusManager::getInstance();
        // Each reward is optional, and a missing or non-integer value is skipped on its own.
        if (const rapidjson::Value* gold = jsontext::member(reward, "gold")) {
            if (auto amount = jsontext::asInt(*gold)) state->addGold(*amount, true);
        }
        if (const rapidjson::Value* reflection = jsontext::member(reward, "reflection")) {
            if (auto seconds = jsontext::asInt(*reflection)) state->addReflectionsTime(*seconds);
        }
    }
    dialogs::close(this);
}
