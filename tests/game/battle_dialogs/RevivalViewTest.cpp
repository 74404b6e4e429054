// The revival screen: the free revivals of the day and their countdown, the revival cost, the
// result codes, the next-milestone tip and the back key.

#include "game/battle_dialogs/RevivalView.h"

#include <climits>

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/EndOfRun.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;
namespace ui = engine::ui;

namespace {

// 2023-11-14 23:59:30 and 22:13:20 UTC (day 317 of the year), and noon of 2024-01-01 UTC.
constexpr int64_t kNov14At235930 = 1700006370;
// The tables below use this time both as day 317 and as 01:46:40 before midnight, so T0 has to
// stay at 22:13:20 UTC.
constexpr int64_t kNov14At221320 = T0;
constexpr int64_t kJan1AtNoon = 1704110400;

// Records what the screen's callback delivered. The initial code of -1 matches the "no result"
// entry of the cost table, so a callback that never ran cannot pass for code 0, the new battle.
struct Result {
    int calls = 0;
    int code = -1;
    engine::Ref* sender = nullptr;
};

// Opens the revival screen on a chosen dead battle and looks up its widgets by name. State that
// the screen reads on entry (clock, gold, free revivals, remote tables) has to be set before
// open(), since opening already applies the refill and writes the texts.
class RevivalViewTest : public DialogFixture {
  protected:
    // The dead battle at a row, then the screen pushed over the host view as the battle does.
    RevivalView* open(int row = 37, int revived = 0, bool withCallback = true) {
        // The battle is loaded before the view is created, because the revival cost and the row
        // shown come from it. The last argument is the number of revivals already used: 2 makes
        // the next one cost 40.
        EXPECT_TRUE(state()->parseBattleStatus(battleAtText(row, true, 5, 10, revived)));
        view = engine::createAutoreleased<RevivalView>();
        EXPECT_NE(view, nullptr);
        if (withCallback) {
            // The lambda captures the fixture and counts calls rather than setting a flag, so a
            // result delivered twice shows up as 2.
            view->setCallback([this](engine::Ref* sender, int code) {
                ++result.calls;
                result.code = code;
                result.sender = sender;
            });
        }
        hostView->pushView(view);
        runFrames(2);
        EXPECT_EQ(base->getRunningView(), view);
        return view;
    }
    // Searches the content of the view opened last, so it can be used only after open().
    template <class T = engine::Node>
    T* widget(const char* name) const {
        return ui::findChild<T>(view->getContent(), name);
    }
    // Looks inside a named parent, which is needed where a name repeats: "Text_gold_cost" exists
    // under both the gold button and the cost button.
    template <class T = engine::Node>
    T* widgetIn(const char* parent, const char* name) const {
        return ui::findChild<T>(widget(parent), name);
    }
    bool shown(const char* name) const { return widget(name)->isVisible(); }
    // The free revivals and the day of their last refill, as a former session stored them.
    void storeFreeRevivals(int times, int day) {
        // Both values go together. With a day other than today's, the next open() replaces the
        // stored times with ten.
        state()->setFreeRevivalTimes(times);
        state()->setLastFreeRevivalRefillDay(day);
    }

    RevivalView* view = nullptr;
    Result result;
};

}  // namespace

// The functions under test take the time as an argument, so neither the fixture nor the engine
// clock is involved. Days count from 0: 14 November is the 318th day of 2023 and gives 317.
TEST(FreeRevivalClock, DayOfYearAndCountdownFollowTheLocalClock) {
    // POSIX zone strings carry the reversed sign, so "IST-5:30" is five and a half hours ahead of
    // UTC. In the last case 23:59:30 less nine hours plus 60 seconds is 15:00:30 UTC, which is
    // 00:00:30 in "JST-9": day 318, with 86400 - 30 seconds left.
    struct Case {
        const char* tz;
        int64_t now;
        int day;
        const char* countdown;
    } cases[] = {
        {"UTC0", kNov14At235930, 317, "00:00:30"},
        {"UTC0", kNov14At221320, 317, "01:46:40"},
        {"UTC0", kJan1AtNoon, 0, "12:00:00"},
        // Local 23:59:30 in a zone half an hour off a whole hour still has 30 seconds left.
        {"IST-5:30", kNov14At235930 - 5 * 3600 - 1800, 317, "00:00:30"},
        // Local 00:00:30 on the next day in a zone ahead of UTC.
        {"JST-9", kNov14At235930 - 9 * 3600 + 60, 318, "23:59:30"},
    };
    for (const auto& c : cases) {
        // The C library picks up the changed variable through tzset(), so both calls are needed
        // for each case.
        setenv("TZ", c.tz, 1);
        tzset();
        EXPECT_EQ(freerevival::dayOfYear(c.now), c.day) << c.tz << " " << c.now;
        EXPECT_EQ(freerevival::countdownText(c.now), c.countdown) << c.tz << " " << c.now;
    }
    // The zone belongs to the whole process, so tests run later would otherwise inherit the last
    // case's zone. The loop uses EXPECT, not ASSERT, so this is reached after a failed case too.
    unsetenv("TZ");
    tzset();
}

// The refill is decided on opening by comparing the stored day with today's for inequality, not
// order: a stored 100 refills on day 317 just as 316 does. The expected days take UTC as the local
// time.
TEST_F(RevivalViewTest, FreeRevivalsRefillWhenTheLocalDayOfTheYearChanges) {
    struct Case {
        const char* name;
        int64_t now;
        int storedTimes;
        int storedDay;
        int timesAfter;
        int dayAfter;
        bool freeButton;
        bool costButton;
        bool countdown;
    } cases[] = {
        {"same day with revivals left", kNov14At221320, 3, 317, 3, 317, true, false, false},
        {"same day with none left", kNov14At221320, 0, 317, 0, 317, false, true, true},
        {"another day refills ten", kNov14At221320, 0, 316, 10, 317, true, false, false},
        {"another day refills even with some left", kNov14At221320, 4, 100, 10, 317, true, false, false},
        // A stored 0 is 1 January: refilled that day already.
        {"stored day 0 on 1 January", kJan1AtNoon, 0, 0, 0, 0, false, true, true},
        {"stored day 0 on 2 January", kJan1AtNoon + 86400, 0, 0, 10, 1, true, false, false},
        // Only the day of the year counts: the same day a year later is the same day.
        {"same day of another year", kNov14At221320 - 365 * 86400, 0, 317, 0, 317, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is set before open(), which compares its day with the stored one.
        engine::Clock::setManual(c.now);
        storeFreeRevivals(c.storedTimes, c.storedDay);
        open();
        EXPECT_EQ(state()->getFreeRevivalTimes(), c.timesAfter);
        EXPECT_EQ(state()->getLastFreeRevivalRefillDay(), c.dayAfter);
        EXPECT_EQ(shown("Button_watch_ad_vip"), c.freeButton);
        EXPECT_EQ(shown("Button_watch_ad_vip_cost"), c.costButton);
        EXPECT_EQ(shown("Text_vip_free_timer"), c.countdown);
        EXPECT_EQ(shown("Text_timer_head"), c.countdown);
        // The gold revival stays offered beside either.
        EXPECT_TRUE(shown("Button_watch_ad"));
        // The label is compared with the count after the refill, so a button written before the
        // refill would show the old number, such as "Free x 0" instead of "Free x 10".
        if (c.freeButton) {
            EXPECT_EQ(widgetIn<ui::Text>("Button_watch_ad_vip", "Text_free")->getString(),
                      "Free x " + std::to_string(c.timesAfter));
        }
        // The screen is taken off before the next case, so that each open() starts from the host
        // view.
        hostView->popView();
        runFrames(2);
    }
}

TEST_F(RevivalViewTest, AFreshInstallOn1JanuaryGetsItsFreeRevivals) {
    // A store without a refill day has never refilled, so day 0 is a new day for it too.
    engine::Clock::setManual(kJan1AtNoon);
    // The marker for "never refilled" has to differ from 0, which is a real day. If a fresh store
    // read as 0, 1 January would count as refilled already and the player would start with none.
    EXPECT_EQ(state()->getLastFreeRevivalRefillDay(), BattleStatusManager::NEVER_REFILLED);
    open();
    EXPECT_EQ(state()->getFreeRevivalTimes(), 10);
    EXPECT_TRUE(shown("Button_watch_ad_vip"));
    EXPECT_FALSE(shown("Button_watch_ad_vip_cost"));
    // The refill is stored as day 0, which reads back as refilled on that day.
    relaunch();
    EXPECT_EQ(state()->getLastFreeRevivalRefillDay(), 0);
}

TEST_F(RevivalViewTest, CountdownTicksEverySecondAndRefillsAtLocalMidnight) {
    engine::Clock::setManual(kNov14At235930 + 28);  // 23:59:58
    storeFreeRevivals(0, 317);
    open();
    auto* timer = widget<ui::Text>("Text_vip_free_timer");
    EXPECT_EQ(timer->getString(), "00:00:02");

    // The wall clock and the frames are moved separately: the clock gives the time left, while the
    // frames let the one-second tick fire. 61 frames are just over a second at 60 frames per
    // second.
    engine::Clock::advance(1.0);
    runFrames(61);
    EXPECT_EQ(timer->getString(), "00:00:01");
    EXPECT_TRUE(shown("Button_watch_ad_vip_cost"));

    engine::Clock::advance(2.0);  // 00:00:01 of day 318
    runFrames(61);
    EXPECT_EQ(state()->getFreeRevivalTimes(), 10);
    EXPECT_EQ(state()->getLastFreeRevivalRefillDay(), 318);
    EXPECT_EQ(widgetIn<ui::Text>("Button_watch_ad_vip", "Text_free")->getString(), "Free x 10");
    EXPECT_TRUE(shown("Button_watch_ad_vip"));
    // This differs from a refill found on opening, where the gold revival stays offered beside the
    // free one. When midnight passes with the screen open, only the free button of the three is
    // left.
    EXPECT_FALSE(shown("Button_watch_ad"));
    EXPECT_FALSE(shown("Button_watch_ad_vip_cost"));
    EXPECT_FALSE(shown("Text_vip_free_timer"));
    EXPECT_FALSE(shown("Text_timer_head"));
    // Not re-armed: the text stays as it was last written.
    const std::string last = timer->getString();
    // Five seconds and 300 frames would give a running countdown several ticks, and it would read
    // 23:59:54 by then.
    engine::Clock::advance(5.0);
    runFrames(300);
    EXPECT_EQ(timer->getString(), last);
}

// Each case taps one button and follows it to either a result that closes the screen or a gold
// shortage that keeps it open. The gold cases sit on the boundary: 20 pays for a cost of 20, and
// 19 does not.
TEST_F(RevivalViewTest, RevivalCostAndResultCodes) {
    struct Case {
        const char* name;
        const char* button;
        int gold;
        int revived;
        int freeTimes;
        int code;  // -1: no result
        const char* reported;
        bool goldShortageDialog;
    } cases[] = {
        {"first revival with exactly its cost", "Button_watch_ad", 20, 0, 0, 1, "EVENT_CLICK_REVIVAL_BTN",
         false},
        {"first revival one gold short", "Button_watch_ad", 19, 0, 0, -1, "EVENT_CLICK_REVIVAL_BTN", true},
        {"third revival costs 40", "Button_watch_ad_vip_cost", 40, 2, 0, 1, "EVENT_CLICK_REVIVAL_BTN", false},
        {"third revival short of 40", "Button_watch_ad_vip_cost", 39, 2, 0, -1, "EVENT_CLICK_REVIVAL_BTN",
         true},
        {"beyond the table the last cost holds", "Button_watch_ad", 80, 12, 0, 1, "EVENT_CLICK_REVIVAL_BTN",
         false},
        {"free revival tests no gold", "Button_watch_ad_vip", 0, 3, 2, 1, "EVENT_CLICK_REVIVAL_VIP_BTN",
         false},
        {"new battle", "Button_play", 0, 0, 0, 0, nullptr, false},
    };
    // Indexed by the revivals already used, with the last entry holding from then on: 2 gives 40,
    // and 12 is capped to index 6 and gives 80.
    const int costs[] = {20, 20, 40, 40, 60, 60, 80};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored under today's day so that opening does not refill. Otherwise a case with 0 free
        // revivals would get ten, and its cost button would be hidden.
        storeFreeRevivals(c.freeTimes, freerevival::dayOfYear(engine::Clock::now()));
        // addGold() takes a difference, so subtracting the present amount sets the gold to exactly
        // c.gold whatever the previous case left.
        state()->addGold(c.gold - state()->getGold(), false);
        result = {};
        host.clearRecords();
        open(37, c.revived);
        const int cost = costs[std::min(c.revived, 6)];
        EXPECT_EQ(view->getReviveCost(), cost);
        EXPECT_EQ(widgetIn<ui::Text>("Button_watch_ad", "Text_gold_cost")->getString(), std::to_string(cost));
        EXPECT_EQ(widgetIn<ui::Text>("Button_watch_ad_vip_cost", "Text_gold_cost")->getString(),
                  std::to_string(cost));

        // Cleared after opening, so the first sound recorded belongs to the tap.
        clearSounds();
        tapNode(widget(c.button));
        // Stops the test here if nothing was played, because front() on an empty list is
        // undefined.
        ASSERT_FALSE(sounds().empty());
        EXPECT_EQ(sounds().front(), CLICK);
        if (c.reported) {
            EXPECT_EQ(host.eventsNamed(c.reported).size(), 1u);
        }
        // The screen takes no gold: the battle's revival pays.
        EXPECT_EQ(state()->getGold(), c.gold);
        runFrames(2);
        // On a shortage the screen stays and opens the dialog on itself, not on the host view. The
        // dialog and then the screen are removed by hand, and the checks for a delivered result
        // are skipped.
        if (c.code < 0) {
            EXPECT_EQ(result.calls, 0);
            EXPECT_EQ(base->getRunningView(), view);
            ASSERT_FALSE(view->getDialogs().empty());
            EXPECT_EQ(view->getTopDialog()->getViewName(), "GoldLackAddDialog");
            view->hideDialog(view->getTopDialog());
            hostView->popView();
            runFrames(30);
            continue;
        }
        EXPECT_EQ(result.calls, 1);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.sender, view);
        // With a result the screen has removed itself, so this path needs no popView() before the
        // next case.
        EXPECT_EQ(base->getRunningView(), hostView);
        if (c.code == RevivalView::CODE_REVIVE) {
            EXPECT_EQ(state()->getLastDieLevel(), 37);
        }
    }
}

// Covers both ways out, the new battle and the revival, since each has to leave the screen even
// when there is nobody to tell.
TEST_F(RevivalViewTest, WithoutACallbackTheButtonsStillLeave) {
    open(37, 0, false);
    tapNode(widget("Button_play"));
    runFrames(2);
    EXPECT_EQ(base->getRunningView(), hostView);

    // One revival stored for today makes the free button visible, and that button tests no gold,
    // so a shortage dialog cannot stop the exit.
    storeFreeRevivals(1, freerevival::dayOfYear(engine::Clock::now()));
    open(37, 0, false);
    tapNode(widget("Button_watch_ad_vip"));
    runFrames(2);
    EXPECT_EQ(base->getRunningView(), hostView);
}

TEST_F(RevivalViewTest, MainMenuLeavesTheBattleSceneWithoutAResult) {
    open();
    tapNode(widget("Button_main"));
    runFrames(2);
    EXPECT_EQ(result.calls, 0);
    // The whole scene has been replaced, not just the view on it, so `base` is only compared here
    // as a pointer.
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), base);
}

TEST_F(RevivalViewTest, BackKeyIsTakenAndNotPassedToADialog) {
    // With no gold the first revival's cost of 20 cannot be paid, so the tap below opens the
    // shortage dialog that the back key is then tried against.
    state()->addGold(-state()->getGold(), false);
    open();
    tapNode(widget("Button_watch_ad"));
    ASSERT_EQ(view->getDialogs().size(), 1u);
    // Kept so that the check after the key compares the same object; a dialog closed and opened
    // again would not go unnoticed as easily by its count alone.
    BaseDialog* lack = view->getTopDialog();
    backKey();
    runFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), base);
    EXPECT_EQ(base->getRunningView(), view);
    EXPECT_EQ(view->getTopDialog(), lack);
    EXPECT_EQ(result.calls, 0);
}

TEST_F(RevivalViewTest, EntryAndGoldShown) {
    state()->addGold(125 - state()->getGold(), false);
    // Set beforehand so that the check after opening can see the screen clear it.
    state()->setMasterChance(true);
    // Has to come before open(), because entering the screen is what sends the "EVENT_ENTER_VIEW"
    // looked for below.
    host.clearRecords();
    open(37);
    EXPECT_EQ(widget<ui::Text>("Text_score")->getString(), "37");
    EXPECT_EQ(widget<ui::Text>("Text_gold")->getString(), "125");
    EXPECT_FALSE(shown("Button_share"));
    EXPECT_FALSE(state()->getMasterChance());
    EXPECT_EQ(ads()->getNativePlacement(), AdPlayerManager::ID_NATIVE_AD_REVIVAL_PAGE);
    ASSERT_EQ(host.eventsNamed("EVENT_ENTER_VIEW").size(), 1u);
    EXPECT_EQ(host.eventsNamed("EVENT_ENTER_VIEW")[0].params.at("id"), "RevivalView");
    // A gold change without the animation is written at once.
    state()->addGold(5, false);
    EXPECT_EQ(widget<ui::Text>("Text_gold")->getString(), "130");

    // The gold ad pays 20 through the ad policy; the text follows once the coins have landed.
    tapNode(widget("Button_gold_ad"));
    EXPECT_EQ(host.argsOf("showRewardedVideoAd"), std::vector<std::string>{"REWORD_AD_REVIVAL_GOLD"});
    ads()->onRewardAdReward("REWORD_AD_REVIVAL_GOLD");
    // 125 at the start, 5 added and 20 from the ad make 150. The state has it at once, while the
    // text is checked only after the frames for the coins.
    EXPECT_EQ(state()->getGold(), 150);
    runFrames(240);
    EXPECT_EQ(widget<ui::Text>("Text_gold")->getString(), "150");
}

// Adds nothing to the fixture; it only gives the tip test a suite name of its own.
class RevivalTipTest : public RevivalViewTest {};

// The tip names the nearer of the next gift and the next lottery, with the rows left as the
// milestone's row less the dead row: 45 - 37 is 8. At 0 rows left the text changes to "Continue to
// get". For the row at INT_MIN, 45 - INT_MIN is 2147483693, 46 more than an int holds, so the
// number stops at 2147483647.
TEST_F(RevivalTipTest, NextMilestoneTip) {
    struct Case {
        const char* name;
        const char* gifts;
        const char* lottery;
        int row;
        const char* icon;  // nullptr: the tip is hidden
        const char* text;
    } cases[] = {
        {"nothing left", "[]", "[]", 37, nullptr, ""},
        {"lottery only", "[]", "[40]", 37, "battle/res/minizhuanpan.png", "3 MORE TO GET"},
        {"gift only",
         R"([{"id":"1","level":"45","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"}])",
         "[]", 37, "battle/res/xiaobaoxiang_01.png", "8 MORE TO GET"},
        {"tie goes to the gift",
         R"([{"id":"1","level":"40","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"}])",
         "[40]", 37, "battle/res/xiaobaoxiang_01.png", "3 MORE TO GET"},
        {"lottery first",
         R"([{"id":"1","level":"50","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"}])",
         "[40]", 37, "battle/res/minizhuanpan.png", "3 MORE TO GET"},
        {"gift at the dead row",
         R"([{"id":"1","level":"37","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"}])",
         "[]", 37, "battle/res/xiaobaoxiang_01.png", "Continue to get"},
        // A broken save's row at the bottom of the int range: the rows left stop at the int's top.
        {"row far below the gift",
         R"([{"id":"1","level":"45","gifttype":"0","giftnumber":"0","gold":"30","ad":"0","multiple":"3"}])",
         "[]", INT_MIN, "battle/res/xiaobaoxiang_01.png", "2147483647 MORE TO GET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.strings["level_gift_config"] = c.gifts;
        host.strings["lottery_level_config"] = c.lottery;
        // The tables are set on the host first and the relaunch makes the state read them, so
        // open() has to follow it.
        relaunch();
        open(c.row);
        auto* tips = widget<ui::Text>("Text_gift_tips");
        engine::Node* icon = widget("xiaobaoxiang_01_13");
        if (c.icon == nullptr) {
            EXPECT_FALSE(tips->isVisible());
            EXPECT_FALSE(icon->isVisible());
        } else {
            EXPECT_TRUE(tips->isVisible());
            EXPECT_TRUE(icon->isVisible());
            EXPECT_EQ(tips->getString(), c.text);
            // The picture is the only thing that tells a gift from a lottery when both are 3 rows
            // away, so the sprite's texture name is compared and not just its visibility.
            auto* sprite = dynamic_cast<engine::Sprite*>(icon);
            ASSERT_NE(sprite, nullptr);
            ASSERT_NE(sprite->getTexture(), nullptr);
            EXPECT_EQ(sprite->getTexture()->getName(), c.icon);
        }
        hostView->popView();
        runFrames(2);
    }
}
