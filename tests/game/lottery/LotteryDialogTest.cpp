// The lottery dialog around the wheel: which spin buttons show, the prices and the gold dialog
// with its retry, the free-spin timer, the prizes and their reports, and the back key.

#include <cstdint>

#include <gtest/gtest.h>

#include "LotteryFixture.h"
#include "engine/platform/Clock.h"
#include "game/services/EventReportManager.h"
#include "game/shop/GoldDialog.h"
#include "game/state/BattleStatusManager.h"

namespace {

using testsupport::LotteryFixture;
using testsupport::Prize;
using testsupport::T0;

// Drives the lottery dialog on a running view and checks what the player sees, what is stored and
// what is reported. A test sets the stored spin time, spin index and gold, opens the dialog, runs
// a frame and reads the visible buttons as a string of letters. Spins start by a tap or by calling
// a button's callback, and frames then run until the wheel rests, since rewards and reports come
// during those frames. The dialog and the test share the player state, the host and the clock, so
// whatever the opening reads must be set before it.
class LotteryDialogTest : public LotteryFixture {
  protected:
    void SetUp() override {
        LotteryFixture::SetUp();
        useNineSectors();
    }
    // The spin buttons shown, as letters: F five free, O one more, T two more, M five more, B back.
    std::string buttons(LotteryDialog* d) {
        std::string out;
        if (shown(d, "Button_five_free")) out += "F";
        if (shown(d, "Button_one_more")) out += "O";
        if (shown(d, "Button_two_more")) out += "T";
        if (shown(d, "Button_five_more")) out += "M";
        if (shown(d, "Button_back")) out += "B";
        return out;
    }
    // One value per lottery event, in the order of the reports. The lookup uses at(), so an event
    // without the parameter throws and fails the test instead of passing as an empty value.
    std::vector<std::string> reported(const std::string& param) {
        std::vector<std::string> values;
        for (const auto& e : host.eventsNamed(EventReportManager::EVENT_LOTTERY))
            values.push_back(e.params.at(param));
        return values;
    }
    // The last dialog in the view's list counts as the top one. Null means that no dialog is open
    // or that the top one is of another kind, so a gold dialog lying under another would also give
    // null.
    GoldDialog* goldDialogOnTop() {
        const auto& open = hostView()->getDialogs();
        return open.empty() ? nullptr : dynamic_cast<GoldDialog*>(open.back());
    }
};

// ---- buttons

struct MainPageCase {
    const char* name;
    int64_t lastSpin;  // seconds before now; -1: never spun
    int index;         // the stored spin index
    // The letters must stand in the order in which buttons() appends them, F O T M B, because the
    // strings are compared whole.
    const char* shown;
};

// GoogleTest finds this by argument lookup and prints the case name on a failure instead of the
// struct's raw bytes.
void PrintTo(const MainPageCase& c, std::ostream* os) {
    *os << c.name;
}

class LotteryMainPageButtons : public LotteryDialogTest, public testing::WithParamInterface<MainPageCase> {};

TEST_P(LotteryMainPageButtons, FollowTheFreeSpinTimer) {
    const MainPageCase& c = GetParam();
    // With -1 the stored time is left untouched, which is the state of a player who has never
    // spun.
    if (c.lastSpin >= 0) state()->updateLastLotteryTime(T0 - c.lastSpin);
    state()->setCurLotteryIndex(c.index);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_MAIN_PAGE);
    ASSERT_NE(dialog, nullptr);
    runFrames(1);
    EXPECT_EQ(buttons(dialog), c.shown);
}

// Free spins need strictly more than 14400 seconds since the last ones: 14401 shows F, 14400 still
// shows the paid buttons. While cooling, a stored index of 1 offers the single spin and 6 offers
// the two dearer buttons.
INSTANTIATE_TEST_SUITE_P(States, LotteryMainPageButtons,
                         testing::Values(MainPageCase{"never_spun_free_spins_due", -1, 0, "FB"},
                                         MainPageCase{"due_one_second_past", 14401, 6, "FB"},
                                         MainPageCase{"exactly_at_interval_still_cooling", 14400, 6, "TMB"},
                                         MainPageCase{"cooling_opened_while_cooling", 100, 6, "TMB"},
                                         MainPageCase{"cooling_at_index_one", 100, 1, "OB"}),
                         [](const testing::TestParamInfo<MainPageCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(LotteryDialogTest, FirstEverOpeningStampsThePlayerStateAndOffersFreeSpins) {
    ASSERT_EQ(state()->getLastLotteryTime(), 0);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_MAIN_PAGE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(state()->getLastLotteryTime(), T0);
    EXPECT_EQ(state()->getCurLotteryIndex(), 1);
    // The dialog keeps the 0 that was stored before the stamp. Judged by the new stamp, zero
    // seconds would have passed and the free spins would count as cooling.
    EXPECT_EQ(dialog->getLastLotteryTime(), 0);
    runFrames(1);
    EXPECT_EQ(buttons(dialog), "FB");
    EXPECT_EQ(dialog->getLotteryIndex(), 0);
}

TEST_F(LotteryDialogTest, CountdownShowsTheTimeToTheNextFreeSpins) {
    // The last spin lies 10675 seconds back, so 3725 remain: 3600 + 120 + 5, shown as 01:02:05.
    state()->updateLastLotteryTime(T0 - (14400 - 3725));
    state()->setCurLotteryIndex(3);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_MAIN_PAGE);
    ASSERT_NE(dialog, nullptr);
    runFrames(1);
    EXPECT_TRUE(shown(dialog, "Text_countdown_tips"));
    EXPECT_EQ(text(dialog, "Text_countdown_tips"), "Next Free 01:02:05");

    // Exactly 14400 seconds have now passed. The countdown reads zero, yet the interval must be
    // exceeded, so the paid buttons stay for one more second.
    engine::Clock::advance(3725);
    runFrames(1);
    EXPECT_EQ(text(dialog, "Text_countdown_tips"), "Next Free 00:00:00");
    EXPECT_EQ(buttons(dialog), "TMB");

    engine::Clock::advance(1);
    runFrames(1);
    EXPECT_FALSE(shown(dialog, "Text_countdown_tips"));
    EXPECT_EQ(buttons(dialog), "FB");
    // Becoming due also resets the dialog's own index, from the stored 3 to 0, without a new
    // opening.
    EXPECT_EQ(dialog->getLotteryIndex(), 0);
}

// The remote interval may be any 64-bit number: the timer saturates instead of overflowing.
TEST_F(LotteryDialogTest, IntervalsAtTheEndsOfTheRangeKeepTheTimerInBounds) {
    state()->updateLastLotteryTime(T0 - 100);
    state()->setCurLotteryIndex(3);
    // Only 100 seconds have passed, so the remaining hours are far beyond an int and the display
    // stops at 2147483647.
    host.longs["lottery_time"] = INT64_MAX;
    LotteryDialog* cooling = openLottery(LotteryDialog::TYPE_MAIN_PAGE);
    ASSERT_NE(cooling, nullptr);
    runFrames(1);
    // rfind with position 0 tests for a prefix; the minutes and seconds are left open.
    EXPECT_EQ(text(cooling, "Text_countdown_tips").rfind("Next Free 2147483647:", 0), 0u)
        << text(cooling, "Text_countdown_tips");
    EXPECT_EQ(buttons(cooling), "TMB");
    cooling->backBtnCallback(nullptr);
    runFrames(30);

    // The 100 seconds passed exceed any negative interval, so the same stored time is now due. The
    // new value is set before the second opening, which has to see it.
    host.longs["lottery_time"] = INT64_MIN;
    LotteryDialog* due = openLottery(LotteryDialog::TYPE_MAIN_PAGE);
    ASSERT_NE(due, nullptr);
    runFrames(1);
    EXPECT_FALSE(shown(due, "Text_countdown_tips"));
    EXPECT_EQ(buttons(due), "FB");
}

TEST_F(LotteryDialogTest, MainPageSequenceFromDueFreeSpins) {
    state()->updateLastLotteryTime(T0 - 20000);
    state()->addGold(1000, false);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_MAIN_PAGE);
    ASSERT_NE(dialog, nullptr);
    runFrames(1);
    ASSERT_EQ(buttons(dialog), "FB");

    tapNode(widget(dialog, "Button_five_free"));
    EXPECT_EQ(dialog->getStatus(), LotteryDialog::STATUS_START);
    runFrames(1);
    // While the wheel turns even the back button is hidden.
    EXPECT_EQ(buttons(dialog), "");
    ASSERT_TRUE(finishSpin(dialog));
    // The first reward step restarts the timer and moves the index to 1.
    EXPECT_EQ(state()->getLastLotteryTime(), engine::Clock::now());
    EXPECT_EQ(state()->getCurLotteryIndex(), 1);
    // Both conditions are needed: the count covers the series, the status tells that the wheel is
    // at rest. The 3000 is a frame limit for five spins with their stop animations.
    ASSERT_TRUE(runUntil(
        [&] { return dialog->getSpinsLeft() == 0 && dialog->getStatus() == LotteryDialog::STATUS_END; },
        3000));
    runFrames(1);
    // The first reward set the index to 1 and the four others bring it to 5. The single spin is
    // offered here although a stored 3 or 6 gives TM on opening, so the buttons do not follow from
    // the stored index alone.
    EXPECT_EQ(state()->getCurLotteryIndex(), 5);
    EXPECT_EQ(buttons(dialog), "OB");

    tapNode(widget(dialog, "Button_one_more"));
    // The price of 20 is gone before the spin has finished. The exact 980 also shows that the free
    // series left the gold at 1000.
    EXPECT_EQ(state()->getGold(), 980);
    ASSERT_TRUE(finishSpin(dialog));
    runFrames(1);
    EXPECT_EQ(buttons(dialog), "TMB");
}

TEST_F(LotteryDialogTest, BattleWheelButtons) {
    state()->addGold(1000, false);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    runFrames(1);
    EXPECT_EQ(buttons(dialog), "FB");
    // The battle wheel offers its free spins without a timer, so there is no countdown to show.
    EXPECT_FALSE(shown(dialog, "Text_countdown_tips"));
    dialog->fiveFreeBtnCallback(nullptr);
    ASSERT_TRUE(runUntil(
        [&] { return dialog->getSpinsLeft() == 0 && dialog->getStatus() == LotteryDialog::STATUS_END; },
        3000));
    runFrames(1);
    EXPECT_EQ(buttons(dialog), "OB");
    dialog->oneMoreBtnCallback(nullptr);
    ASSERT_TRUE(finishSpin(dialog));
    runFrames(1);
    EXPECT_EQ(buttons(dialog), "TMB");
    // The battle wheel stores no free-spin time of its own beyond the first-opening stamp.
    EXPECT_EQ(state()->getCurLotteryIndex(), 1);
}

// ---- prices and the gold dialog

struct PriceCase {
    // A word the test maps to a callback: "one", "two", and anything else for the five-spin
    // button.
    const char* button;
    int price;
    int spins;
};

class LotteryPrices : public LotteryDialogTest, public testing::WithParamInterface<PriceCase> {};

TEST_P(LotteryPrices, TakeThePriceOnceAndReportItForEverySpin) {
    const PriceCase& c = GetParam();
    state()->updateLastLotteryTime(T0 - 100);
    state()->setCurLotteryIndex(6);
    // The gold equals the price exactly, so the later 0 proves that an exact amount is enough and
    // that it is taken once.
    state()->addGold(c.price, false);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_MAIN_PAGE);
    ASSERT_NE(dialog, nullptr);
    if (std::string(c.button) == "one") {
        dialog->oneMoreBtnCallback(nullptr);
    } else if (std::string(c.button) == "two") {
        dialog->twoMoreBtnCallback(nullptr);
    } else {
        dialog->fiveMoreBtnCallback(nullptr);
    }
    EXPECT_EQ(state()->getGold(), 0);
    ASSERT_TRUE(runUntil(
        [&] { return dialog->getSpinsLeft() == 0 && dialog->getStatus() == LotteryDialog::STATUS_END; },
        3000));
    // Each event carries the price of the whole series: five spins for 180 report "180" five
    // times, not a share of 36.
    EXPECT_EQ(reported("lotteryCost"), std::vector<std::string>(c.spins, std::to_string(c.price)));
    EXPECT_EQ(reported("lotteryType"), std::vector<std::string>(c.spins, "0"));
}

// The "two" button costs 40 but starts one spin, hence one report.
INSTANTIATE_TEST_SUITE_P(Buttons, LotteryPrices,
                         testing::Values(PriceCase{"one", 20, 1}, PriceCase{"two", 40, 1},
                                         PriceCase{"five", 180, 5}));

TEST_F(LotteryDialogTest, ShortGoldOpensTheGoldDialogAndRetriesWhenTheGoldArrives) {
    state()->updateLastLotteryTime(T0 - 100);
    state()->setCurLotteryIndex(6);
    state()->addGold(150, false);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_MAIN_PAGE);
    ASSERT_NE(dialog, nullptr);
    runFrames(1);
    tapNode(widget(dialog, "Button_five_more"));
    // With 150 against a price of 180 nothing is taken and no spin starts; the dialog asks for
    // gold instead.
    EXPECT_EQ(state()->getGold(), 150);
    EXPECT_EQ(dialog->getStatus(), LotteryDialog::STATUS_END);
    GoldDialog* gold = goldDialogOnTop();
    ASSERT_NE(gold, nullptr);
    // The need is the full price of 180, not the missing 30.
    EXPECT_EQ(gold->getNeedGold(), 180);
    EXPECT_TRUE(gold->hasCallback());

    // Not yet enough: nothing happens.
    state()->addGold(20, true);
    // 150 + 20 makes 170, still 10 short, so the request keeps waiting.
    runFrames(2);
    EXPECT_EQ(dialog->getStatus(), LotteryDialog::STATUS_END);
    EXPECT_EQ(goldDialogOnTop(), gold);

    // Enough: the spin is paid and started, and the gold dialog closes.
    state()->addGold(600, true);
    runFrames(2);
    // 150 + 20 + 600 makes 770, and the price is taken once, leaving 590.
    EXPECT_EQ(state()->getGold(), 770 - 180);
    EXPECT_EQ(dialog->getStatus(), LotteryDialog::STATUS_START);
    EXPECT_EQ(dialog->getCost(), 180);
    // The callback is dropped with the retry; left in place, the next gold change could pay for
    // another series.
    EXPECT_FALSE(gold->hasCallback());
    EXPECT_NE(goldDialogOnTop(), gold);

    // A later gold change does not spin again.
    ASSERT_TRUE(runUntil(
        [&] { return dialog->getSpinsLeft() == 0 && dialog->getStatus() == LotteryDialog::STATUS_END; },
        3000));
    // The gold would cover another 180 here, so a resting wheel and still five reports show that
    // the retry is spent.
    state()->addGold(500, true);
    runFrames(3);
    EXPECT_EQ(dialog->getStatus(), LotteryDialog::STATUS_END);
    EXPECT_EQ(reported("lotteryCost").size(), 5u);
}

TEST_F(LotteryDialogTest, FreeSpinsAfterAPaidSeriesReportCostZero) {
    state()->addGold(40, false);
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    dialog->twoMoreBtnCallback(nullptr);
    ASSERT_TRUE(finishSpin(dialog));
    dialog->fiveFreeBtnCallback(nullptr);
    ASSERT_TRUE(runUntil(
        [&] { return dialog->getSpinsLeft() == 0 && dialog->getStatus() == LotteryDialog::STATUS_END; },
        3000));
    // One paid spin and five free ones. The cost must go back to 0 when the free series starts, or
    // the 40 would be reported six times.
    EXPECT_EQ(reported("lotteryCost"), (std::vector<std::string>{"40", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(reported("lotteryType"), std::vector<std::string>(6, "1"));
}

// ---- prizes

struct PrizeCase {
    // Null stands for an empty prize list, in which no draw can win.
    const char* key;
    int count;
    int gold, rollback, reflection;  // gained by the spin
    const char* reportedReward;
};

// Built on the plain fixture, not on LotteryDialogTest, because each case sets its own prize list
// before the opening.
class LotteryPrizes : public LotteryFixture, public testing::WithParamInterface<PrizeCase> {};

TEST_P(LotteryPrizes, GrantTheirKindAndReport) {
    const PrizeCase& c = GetParam();
    if (c.key != nullptr) {
        // A single weight of 100 covers the whole draw range, so the 50 pushed below must hit it.
        usePrizes({Prize{c.key, c.count, 100}});
    } else {
        usePrizes({});
    }
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    // Just the price of the spin, so the gold left afterwards is the prize alone.
    state()->addGold(40, false);
    const int rollback = state()->getPropsRollback();
    const int reflection = state()->getPropsReflection();
    draw.push(50);
    dialog->twoMoreBtnCallback(nullptr);
    ASSERT_TRUE(finishSpin(dialog));
    EXPECT_EQ(state()->getGold(), c.gold);
    EXPECT_EQ(state()->getPropsRollback(), rollback + c.rollback);
    EXPECT_EQ(state()->getPropsReflection(), reflection + c.reflection);
    if (c.gold > 0) {
        EXPECT_EQ(text(dialog, "Text_gold"), std::to_string(c.gold));
        EXPECT_EQ(text(dialog, "Text_add_gold"), "+" + std::to_string(c.count));
    }
    if (c.rollback > 0) {
        EXPECT_EQ(text(dialog, "Text_rollback"), std::to_string(rollback + c.rollback));
        EXPECT_EQ(text(dialog, "Text_add_rollback"), "+" + std::to_string(c.count));
    }
    if (c.reflection > 0) {
        EXPECT_EQ(text(dialog, "Text_reflection"), std::to_string(reflection + c.reflection));
        EXPECT_EQ(text(dialog, "Text_add_reflection"), "+" + std::to_string(c.count));
    }
    const auto events = host.eventsNamed(EventReportManager::EVENT_LOTTERY);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params.at("lotteryReward"), c.reportedReward);
    // The list's first entry is reported as "1"; without a prize the id is empty and the count
    // "0".
    EXPECT_EQ(events[0].params.at("lotteryId"), c.key != nullptr ? "1" : "");
    EXPECT_EQ(events[0].params.at("lotteryRewardCount"), c.key != nullptr ? std::to_string(c.count) : "0");
    EXPECT_EQ(events[0].params.at("lotteryCost"), "40");
    // By the end of the reward step the prize picture is hidden again and the wheel's other centre
    // picture is back.
    EXPECT_FALSE(shown(dialog, "Image_prize"));
    EXPECT_TRUE(shown(dialog, "choujiangwenhao_41"));
}

// The hammer changes none of the three amounts but is still reported under its key. The empty list
// reports the word "NULL".
INSTANTIATE_TEST_SUITE_P(Kinds, LotteryPrizes,
                         testing::Values(PrizeCase{"GOLD", 50, 50, 0, 0, "GOLD"},
                                         PrizeCase{"PROPS_ROLLBACK", 2, 0, 2, 0, "PROPS_ROLLBACK"},
                                         PrizeCase{"PROPS_REFLECTION", 3, 0, 0, 3, "PROPS_REFLECTION"},
                                         PrizeCase{"PROPS_HAMMER", 1, 0, 0, 0, "PROPS_HAMMER"},
                                         PrizeCase{nullptr, 0, 0, 0, 0, "NULL"}));

// ---- back key and back button

TEST_F(LotteryDialogTest, BackKeyClosesOnlyWhileIdleAndIsAlwaysTaken) {
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    runFrames(20);
    dialog->fiveFreeBtnCallback(nullptr);
    // The key is taken even when it does nothing, so the return value does not tell whether the
    // dialog closed.
    EXPECT_TRUE(dialog->onBackKeyReleased());
    EXPECT_EQ(openDialogs(), 1u);
    dialog->backBtnCallback(nullptr);
    EXPECT_EQ(openDialogs(), 1u);
    ASSERT_TRUE(runUntil(
        [&] { return dialog->getSpinsLeft() == 0 && dialog->getStatus() == LotteryDialog::STATUS_END; },
        3000));
    EXPECT_TRUE(dialog->onBackKeyReleased());
    // The dialog has left the list as soon as the key is handled; no frame runs in between.
    EXPECT_EQ(openDialogs(), 0u);
}

TEST_F(LotteryDialogTest, OutsideTapDoesNotClose) {
    LotteryDialog* dialog = openLottery(LotteryDialog::TYPE_BATTLE);
    ASSERT_NE(dialog, nullptr);
    runFrames(20);
    EXPECT_FALSE(dialog->isCanceledOnTouchOutside());
    // A point close to the view's corner, away from the dialog's buttons.
    tap(engine::Vec2(5.0f, 5.0f));
    EXPECT_EQ(openDialogs(), 1u);
}

}  // namespace
