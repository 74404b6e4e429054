// The standard battle parameters of every report and the row milestones.

#include <gtest/gtest.h>

#include "game/battle/ZafBox.h"
#include "support/state/PlayerStateFixture.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;

namespace {

// Checks which events the state's reports send and with which parameters. The tests bring the
// state to a known point, clear the recorded events, make one report call and compare what host
// recorded. Clearing comes last before the call, because building or restoring a battle records
// events of its own.
class Report : public PlayerStateFixture {};

}  // namespace

TEST_F(Report, StandardParametersFromTheStateAtTheMoment) {
    BattleStatusManager* s = state();
    s->addGold(77, false);
    s->updatePropsHammer(3);
    s->NotDoubleCounterAddOne();
    // The report's row_0 describes the death row, so the cells are placed there: a box of 12, a
    // ball pickup and a chest of 9.
    const int d = s->getDeathRowIndex(s->getRowIndex());
    s->getBox(d, 0)->showBox(0, 0, 12, 20);
    s->getBox(d, 3)->showNewBall(0, 0);
    s->getBox(d, 6)->showTreasure(0, 0, 9);
    host.clearRecords();
    s->reportBattleStatus("X");
    ASSERT_EQ(host.events.size(), 1u);
    const auto& p = host.events[0].params;
    // The whole map is compared, so an extra parameter fails as well as a missing one. In row_0
    // the pickup in column 3 counts as 0, like an empty cell, while the box and the chest give
    // their scores.
    const std::map<std::string, std::string> want{
        {"battleId", "1"},
        {"isRevival", "0"},
        {"startLevel", "21"},
        {"bestScore", "21"},
        {"score", "21"},
        {"gainedBalls", "21"},
        {"gold", "77"},
        {"allEliminateCounter", "0"},
        {"allBalls", std::to_string(s->getAllBalls())},
        {"allEliminateScore", "0"},
        {"notDoubleCounter", "1"},
        {"propsHammer", "3"},
        {"propsReflection", "1"},
        {"propsRollback", "1"},
        {"row_0", "12,0,0,0,0,0,9"},
    };
    EXPECT_EQ(p, want);
}

TEST_F(Report, CallersKeysWin) {
    BattleStatusManager* s = state();
    host.clearRecords();
    s->reportBattleStatus("Y", {{"score", "mine"}, {"extra", "1"}});
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].params.at("score"), "mine");
    EXPECT_EQ(host.events[0].params.at("extra"), "1");
    // The 15 standard parameters plus "extra" make 16; "score" replaces the standard value and
    // adds no entry.
    EXPECT_EQ(host.events[0].params.size(), 16u);
}

TEST_F(Report, RowMilestones) {
    BattleStatusManager* s = state();
    // Up to 1000 the hundreds shown here report, and so does 50, but 350 does not. Above 1000
    // neither 1100 nor 1500 reports, while 2000 and 10000 do. Row 0 must stay silent although it
    // divides evenly by any step.
    struct Case {
        int row;
        bool milestone;
    } cases[] = {{50, true},    {100, true},   {300, true},  {350, false},  {400, true}, {1000, true},
                 {1100, false}, {1500, false}, {2000, true}, {10000, true}, {49, false}, {0, false}};
    for (const auto& c : cases) {
        // Restoring a battle text puts the state at the wanted row without playing up to it.
        ASSERT_TRUE(s->parseBattleStatus(battleAtText(c.row)));
        host.clearRecords();
        s->reportUserLevel();
        const std::string name = "EVENT_USE_LEVEL_ARRIVE_" + std::to_string(c.row);
        EXPECT_EQ(host.eventsNamed(name).size(), c.milestone ? 1u : 0u) << c.row;
        // The total is checked as well as the name, so an event for some other row cannot slip
        // through.
        EXPECT_EQ(host.events.size(), c.milestone ? 1u : 0u) << c.row;
    }
}
