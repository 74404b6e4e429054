// The quit dialog and the login reward card.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Layout.h"
#include "game/menus/LoginRewardDialog.h"
#include "game/menus/QuitDialog.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "support/menus/ScreenFixture.h"

namespace {

using testsupport::ScreenFixture;
using testsupport::T0;

TEST_F(ScreenFixture, QuitReportsTheBackgroundEventOnceAndEndsTheApp) {
    // The dialog is autoreleased, so the test holds only a plain pointer and relies on the host to
    // keep it alive once it is shown.
    auto* quit = showOnHost(engine::createAutoreleased<QuitDialog>());
    ASSERT_NE(quit, nullptr);
    runFrames(20);
    EXPECT_FALSE(findByName(quit->getRoot(), "Panel_top")->isVisible());
    tapNode(findByName(quit->getRoot(), "Button_quit"));
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_ENTER_BACKGROUND).size(), 1u);
    EXPECT_EQ(clicks(), 1u);
    // The end of the app is looked at one frame after the tap, not straight after it, while the
    // report and the click are already there when the tap returns.
    runFrames(1);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(ScreenFixture, PlayOnClosesTheQuitDialogAndItsAd) {
    auto* quit = showOnHost(engine::createAutoreleased<QuitDialog>());
    ASSERT_NE(quit, nullptr);
    runFrames(20);
    tapNode(findByName(quit->getRoot(), "Button_play_on"));
    EXPECT_EQ(openDialogs(), 0u);
    // A size of exactly 1 also rules out a second hide call, for example one from the button and
    // another from the closing dialog.
    EXPECT_EQ(host.argsOf("hideDialogNativeAd").size(), 1u);
    EXPECT_TRUE(host.eventsNamed(EventReportManager::EVENT_ENTER_BACKGROUND).empty());
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(ScreenFixture, AnOutsideTapClosesTheQuitDialogAndItsAd) {
    auto* quit = showOnHost(engine::createAutoreleased<QuitDialog>());
    ASSERT_NE(quit, nullptr);
    runFrames(20);
    // A point in the corner of the screen misses the dialog's content, so closing depends on the
    // outside tap alone and no button is involved.
    tap(engine::Vec2(3.0f, 3.0f));
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(host.argsOf("hideDialogNativeAd").size(), 1u);
}

// ---- login reward

class LoginRewardTest : public ScreenFixture {
  protected:
    // The counter is stored before the dialog is created, so it is in place whenever the dialog
    // reads it.
    LoginRewardDialog* open(int storedCounter) {
        engine::UserDefault::getInstance().setIntegerForKey(LoginRewardDialog::KEY_LOGIN_COUNTER,
                                                            storedCounter);
        return showOnHost(engine::createAutoreleased<LoginRewardDialog>());
    }
    // A day counts as taken only when both its cover and its mark are visible. A panel showing
    // just one of them gives false.
    bool taken(LoginRewardDialog* d, int day) {
        engine::Node* panel = findByName(d->getRoot(), "Panel_day_" + std::to_string(day));
        return findByName(panel, "Image_cover")->isVisible() && findByName(panel, "gotit_tu_11")->isVisible();
    }
};

TEST_F(LoginRewardTest, CoversTheDaysTakenAndFindsToday) {
    struct {
        int stored;
        // Today is the stored counter modulo 7, brought into 0 to 6. 13 gives 6, 7 starts a new
        // round at 0 with no day covered, and -3, whose C++ remainder is -3, gives 4.
        int today;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {6, 6}, {7, 0}, {13, 6}, {-3, 4}};
    for (const auto& c : cases) {
        LoginRewardDialog* d = open(c.stored);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getTodayPanel(), findByName(d->getRoot(), "Panel_day_" + std::to_string(c.today)))
            << c.stored;
        for (int day = 0; day < 7; ++day)
            EXPECT_EQ(taken(d, day), day < c.today) << c.stored << " day " << day;
        hostView()->hideDialog(d);
    }
}

TEST_F(LoginRewardTest, OkPaysTodaysRewardStoresTheCounterAndCloses) {
    // A reward may hold gold, seconds or both. Gold given as text, broken JSON and an array pay
    // nothing, yet the login still counts: the checks on counter, time and closing below hold for
    // these rows too.
    struct {
        const char* reward;
        int gold;
        int laserSeconds;
    } cases[] = {{R"({"gold": 30})", 30, 0},
                 {R"({"reflection": 3600})", 0, 3600},
                 {R"({"gold": 10, "reflection": 60})", 10, 60},
                 {R"({"gold": "10"})", 0, 0},
                 {"not json", 0, 0},
                 {"[1, 2]", 0, 0}};
    // This stays 2 for the whole test: open() writes it back on each pass, so every row expects a
    // counter of 3 afterwards.
    int stored = 2;
    for (const auto& c : cases) {
        LoginRewardDialog* d = open(stored);
        ASSERT_NE(d, nullptr);
        // Today's reward text as the layout editor would have given it.
        auto* today = dynamic_cast<engine::ui::Widget*>(d->getTodayPanel());
        ASSERT_NE(today, nullptr);
        today->setCustomProperty(c.reward);
        // The dialog already set up its days while opening, so the day has to be set up again for
        // the new property to become today's reward.
        d->initDayLayout(today, stored);
        ASSERT_EQ(d->getTodayReward(), c.reward);
        const int gold = state()->getGold();
        // Gold and expiry time carry over between rows, so both are noted before the tap. The
        // seconds are added to the later of the old expiry and now: the 60 of the third row extend
        // the hour the second row left running.
        const int64_t laser = std::max<int64_t>(state()->getReflectionsExpiredTime(), T0);
        // Moving the clock after opening makes the stored login time tell the moment of the tap
        // from the moment the dialog opened.
        engine::Clock::advance(5);
        d->okBtnCallback(nullptr);
        EXPECT_EQ(state()->getGold(), gold + c.gold) << c.reward;
        if (c.laserSeconds > 0) {
            EXPECT_EQ(state()->getReflectionsExpiredTime(),
                      std::max<int64_t>(laser, engine::Clock::now()) + c.laserSeconds)
                << c.reward;
        }
        EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey(LoginRewardDialog::KEY_LOGIN_COUNTER),
                  stored + 1);
        EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey(LoginRewardDialog::KEY_LAST_LOGIN_TIME),
                  static_cast<int>(engine::Clock::now()));
        EXPECT_EQ(openDialogs(), 0u);
        // A second tap during the close animation pays nothing more.
        d->okBtnCallback(nullptr);
        EXPECT_EQ(state()->getGold(), gold + c.gold) << c.reward;
        // Lets the close animation run out before the next row opens its own dialog.
        runFrames(20);
    }
}

}  // namespace
