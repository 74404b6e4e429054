/*
 * Checks the board rules with random draws fixed in advance, so each expected result can be worked
 * out by hand. A test sets the tables directly or feeds texts through remoteFrom, then calls one
 * rule with a ScriptedDraw wrapped by drawOf. The ScriptedDraw hands out its values and records
 * the ranges asked for, so a test can check the result and also whether, how often and with which
 * bounds the rule drew. The rules take row, best score and ball count as arguments, so no board or
 * saved state is involved.
 */
#include "game/state/BoardRules.h"

#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/state/ScriptedDraw.h"

namespace {

// The map is moved into the returned function, which therefore owns its texts and can outlive this
// call. A key that is not in the map reads as an empty string, just like a key with an empty text.
RemoteString remoteFrom(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
}

// The script is captured by reference, so used values and recorded ranges show up in the caller's
// object. That object must outlive the returned function.
IntDraw drawOf(ScriptedDraw& d) {
    return [&d](int lo, int hi) { return d(lo, hi); };
}

}  // namespace

TEST(EmptyBoxNum, LadderOfCumulativeThresholds) {
    BoardRules rules;
    rules.setEmptyLadder(100, {40, 70, 90, 97, 100});
    struct Case {
        // The answer is 2 plus the index of the first threshold that is at least the draw. For 41,
        // the threshold 40 is too small and 70 at index 1 is enough, so the answer is 3.
        int r, want;
    } cases[] = {{1, 2}, {40, 2}, {41, 3}, {70, 3}, {71, 4}, {90, 4}, {91, 5}, {97, 5}, {98, 6}, {100, 6}};
    for (const auto& c : cases) {
        ScriptedDraw d({c.r});
        EXPECT_EQ(rules.getEmptyBoxNum(drawOf(d)), c.want) << c.r;
        ASSERT_EQ(d.ranges.size(), 1u);
        EXPECT_EQ(d.ranges[0], std::make_pair(1, 100));
    }
    // A draw above every threshold falls back to 2.
    rules.setEmptyLadder(100, {10, 20, 30, 40, 50});
    ScriptedDraw d({77});
    EXPECT_EQ(rules.getEmptyBoxNum(drawOf(d)), 2);
}

TEST(EmptyBoxNum, NoDenominatorGivesTwoWithoutDrawing) {
    // Neither value leaves a range of 1 to denominator to draw from, so the rule has to answer
    // before it touches the generator.
    for (int denominator : {0, -5}) {
        BoardRules rules;
        rules.setEmptyLadder(denominator, {40, 70, 90, 97, 100});
        ScriptedDraw d;
        EXPECT_EQ(rules.getEmptyBoxNum(drawOf(d)), 2);
        EXPECT_TRUE(d.ranges.empty());
    }
}

TEST(DoubleScore, NormalTableByTensOfRows) {
    BoardRules rules;
    rules.setNewBie(100, 100, 80, 100);
    // Row / 10 picks the entry; past the normal table the remaining index wraps around the cycle
    // table. With one normal entry and the cycle {0, 100}, row 30 gives (3 - 1) % 2 = 0 and so 0
    // percent, while row 40 gives 1 and so 100 percent. Row -15 gives index -1, which has no
    // entry.
    struct Case {
        std::vector<int> normal, cycle;
        int row;
        bool want;
    } cases[] = {
        {{0, 100}, {}, 9, false},   {{0, 100}, {}, 10, true},   {{0, 100}, {}, 19, true},
        {{0}, {0, 100}, 10, false}, {{0}, {0, 100}, 19, false}, {{0}, {0, 100}, 20, true},
        {{0}, {0, 100}, 29, true},  {{0}, {0, 100}, 30, false}, {{0}, {0, 100}, 40, true},
        {{0}, {}, 25, false},       {{}, {}, 1, false},         {{100}, {}, -15, false},
    };
    for (const auto& c : cases) {
        rules.setDoubleTables(c.normal, c.cycle, {});
        // A draw of 100 passes an entry of 100 and fails an entry of 0, so the result shows which
        // entry was picked.
        ScriptedDraw d({100});
        auto answer = rules.isDoubleScore(c.row, 0, 0, drawOf(d));
        EXPECT_EQ(answer.doubled, c.want) << "row " << c.row;
        EXPECT_FALSE(answer.clearDiethRow);
    }
}

TEST(DoubleScore, PercentComparedWithDraw) {
    BoardRules rules;
    rules.setDoubleTables({30}, {}, {});
    // A draw equal to the percentage still doubles, so an entry of 30 covers the draws 1 to 30.
    for (auto [p, want] : {std::pair{30, true}, std::pair{31, false}, std::pair{1, true}}) {
        ScriptedDraw d({p});
        EXPECT_EQ(rules.isDoubleScore(5, 0, 0, drawOf(d)).doubled, want) << p;
    }
}

TEST(DoubleScore, PostReviveTableByFivesThenBackToNormal) {
    BoardRules rules;
    rules.setNewBie(100, 100, 80, 100);
    rules.setDoubleTables({0, 0, 0, 0, 0, 0, 0, 100}, {}, {5, 10});
    const int diethRow = 60;
    // The entry index is (row - 60 - 1) / 5. Row 65 gives 4 / 5 = 0 and needs a draw of at most 5;
    // row 66 gives 5 / 5 = 1 and allows 10. Row 60 gives -1 / 5, which truncates to 0, so it still
    // uses the first entry.
    struct Case {
        int row;
        int p;
        bool doubled;
        bool clear;
    } cases[] = {
        {61, 5, true, false},  {65, 5, true, false},   {65, 6, false, false}, {66, 10, true, false},
        {70, 10, true, false}, {70, 11, false, false}, {71, 1, true, true},   {60, 5, true, false},
        {55, 1, false, true},  // (55 - 60 - 1) / 5 truncates to -1: before the table
    };
    for (const auto& c : cases) {
        // The second value is used only when the post-revive table has no entry for the row. Row
        // 71 then takes normal entry 7, 100 percent, and doubles; row 55 takes entry 5, 0 percent,
        // and does not.
        ScriptedDraw d({c.p, 100});
        auto answer = rules.isDoubleScore(c.row, 150, diethRow, drawOf(d));
        EXPECT_EQ(answer.doubled, c.doubled) << c.row;
        EXPECT_EQ(answer.clearDiethRow, c.clear) << c.row;
        // A used-up post-revive table draws again for the normal tables.
        EXPECT_EQ(d.ranges.size(), c.clear ? 2u : 1u);
    }
    // Below the cancel level the post-revive table is not consulted.
    ScriptedDraw d({1});
    auto answer = rules.isDoubleScore(61, 99, diethRow, drawOf(d));
    EXPECT_FALSE(answer.doubled);
    EXPECT_FALSE(answer.clearDiethRow);
}

TEST(DoubleScore, EmptyPostReviveTableClearsAtOnce) {
    BoardRules rules;
    rules.setNewBie(100, 100, 80, 100);
    rules.setDoubleTables({100}, {}, {});
    ScriptedDraw d;
    // A best score equal to the cancel level of 100 is already enough to consult the post-revive
    // table. As that table is empty, the row is cleared and normal entry 0 decides.
    auto answer = rules.isDoubleScore(5, 100, 3, drawOf(d));
    EXPECT_TRUE(answer.clearDiethRow);
    EXPECT_TRUE(answer.doubled);
}

TEST(BeginnerProtection, RangesInPercentOfTheNumber) {
    // The bounds are number * percent / 100 in integers: for 7 with 33 and 66 that is 231 / 100 =
    // 2 and 462 / 100 = 4. The percentages apply to the number and not to the row, which is why 80
    // at row 40 gives 40 to 80.
    struct Case {
        int minP, maxP, number, row, best;
        std::pair<int, int> range;  // {0,0}: no draw
    } cases[] = {
        {50, 100, 40, 40, 0, {20, 40}}, {50, 100, 80, 40, 0, {40, 80}},  // doubled number
        {100, 50, 40, 40, 0, {20, 40}},                                  // reversed bounds are swapped
        {50, 100, 81, 81, 0, {0, 0}},                                    // past the end level
        {50, 100, 40, 40, 100, {0, 0}},                                  // best score cancelled protection
        {33, 66, 7, 7, 0, {2, 4}},                                       // truncation toward zero
        {-50, 50, 10, 10, 0, {-5, 5}},
    };
    for (const auto& c : cases) {
        BoardRules rules;
        rules.setNewBie(c.minP, c.maxP, 80, 100);
        ScriptedDraw d;
        int v = rules.protectNumber(c.number, c.row, c.best, drawOf(d));
        if (c.range == std::make_pair(0, 0)) {
            EXPECT_TRUE(d.ranges.empty());
            EXPECT_EQ(v, c.number);
        } else {
            ASSERT_EQ(d.ranges.size(), 1u);
            EXPECT_EQ(d.ranges[0], c.range);
        }
    }
}

TEST(BoardTables, DefaultsOnlyForEmptyTexts) {
    BoardRules rules;
    // An empty text counts as not supplied and brings in the default. A text that is supplied but
    // unusable does not.
    rules.loadNewBieProtectionConfig(remoteFrom({}));
    EXPECT_EQ(rules.getBoxScoreMinPercent(), 100);
    EXPECT_EQ(rules.getBoxScoreMaxPercent(), 100);
    EXPECT_EQ(rules.getNewBieEndLevel(), 80);
    EXPECT_EQ(rules.getNewBieCancelLevel(), 100);
    EXPECT_EQ(rules.getMasterLevel(), 140);
    EXPECT_EQ(rules.getRevivalDoubleScoreTable(), (std::vector<int>{5, 10}));
}

TEST(BoardTables, BeginnerChainStopsAtTheFirstFailedStep) {
    // The steps run in order: score percentages, end level, cancel level, master level,
    // post-revive table. An unusable text stops the chain, so its own value and the later ones are
    // 0 or empty while earlier ones stay: a bad cancel level leaves 100, 100 and 80 in place.
    struct Case {
        std::map<std::string, std::string> remote;
        int min, max, end, cancel, master;
        size_t revival;
    } cases[] = {
        {{{"box_score_treashld", "[60]"}}, 0, 0, 0, 0, 0, 0},
        {{{"box_score_treashld", "[60,\"90\"]"}}, 0, 0, 0, 0, 0, 0},
        {{{"box_score_treashld", "{}"}}, 0, 0, 0, 0, 0, 0},
        {{{"box_score_treashld", "[60,90,5]"}, {"new_bie_end_level", "x"}}, 60, 90, 0, 0, 0, 0},
        {{{"new_bie_end_level", "70.5"}}, 100, 100, 0, 0, 0, 0},
        {{{"new_bie_cancel_level", "\"120\""}}, 100, 100, 80, 0, 0, 0},
        {{{"masterbest_level", "[]"}}, 100, 100, 80, 100, 0, 0},
        {{{"masterbest_level", "200"}, {"REVIVAL_DOUBLE_MOLECULE_SETTING", "7"}}, 100, 100, 80, 100, 200, 0},
        {{{"REVIVAL_DOUBLE_MOLECULE_SETTING", "[1,\"x\",3]"}}, 100, 100, 80, 100, 140, 2},
    };
    for (const auto& c : cases) {
        BoardRules rules;
        rules.loadNewBieProtectionConfig(remoteFrom(c.remote));
        EXPECT_EQ(rules.getBoxScoreMinPercent(), c.min);
        EXPECT_EQ(rules.getBoxScoreMaxPercent(), c.max);
        EXPECT_EQ(rules.getNewBieEndLevel(), c.end);
        EXPECT_EQ(rules.getNewBieCancelLevel(), c.cancel);
        EXPECT_EQ(rules.getMasterLevel(), c.master);
        EXPECT_EQ(rules.getRevivalDoubleScoreTable().size(), c.revival);
    }
}

TEST(BoardTables, CycleTableNeedsTheFirstTable) {
    // The cycle text counts only once the normal text has given an array. The reverse does not
    // hold: a bad cycle text leaves the normal table intact.
    struct Case {
        const char* normal;
        const char* cycle;
        std::vector<int> wantNormal, wantCycle;
    } cases[] = {
        {"[10,20]", "[30]", {10, 20}, {30}},
        {"", "[30]", {}, {}},
        {"{\"a\":1}", "[30]", {}, {}},
        {"[10]", "oops", {10}, {}},
    };
    for (const auto& c : cases) {
        BoardRules rules;
        rules.loadDoubleScoreSetting(
            remoteFrom({{"DOUBLE_MOLECULE_SETTING", c.normal}, {"CYCLE_DOUBLE_MOLECULE_SETTING", c.cycle}}));
        EXPECT_EQ(rules.getDoubleScoreTable(), c.wantNormal);
        EXPECT_EQ(rules.getCycleDoubleScoreTable(), c.wantCycle);
    }
}

TEST(RowKinds, PickupCountFollowsTheBallsOwned) {
    BoardRules rules;  // no ladder: two non-box cells
    // A row gets two pickups when row - 4 is greater than the balls owned: 96 > 95 gives two, 96 >
    // 96 fails and gives one.
    for (auto [allBalls, want] : {std::pair{95, 2}, std::pair{96, 1}, std::pair{200, 1}}) {
        std::mt19937 mt(7);
        IntDraw draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(mt); };
        auto row = rules.drawRowKinds(100, allBalls, nullptr, draw);
        EXPECT_EQ(row.pickups, want);
        int pickups = 0, empty = 0, boxes = 0;
        for (int k : row.kinds) {
            pickups += k == BoardRules::KIND_NEW_BALL;
            empty += k == BoardRules::KIND_EMPTY;
            boxes += k == BoardRules::KIND_BOX;
        }
        EXPECT_EQ(pickups, want);
        EXPECT_EQ(empty, 2 - want);
        EXPECT_EQ(boxes, 5);
    }
}

TEST(RowKinds, RedrawsColumnsThatAreTaken) {
    BoardRules rules;
    rules.setEmptyLadder(10, {0, 0, 10, 10, 10});  // always 4 non-box cells
    // E = 4 with one pickup: three empties at 3, (3 taken) 5, (5, 3 taken) 0; the pickup at
    // (0 taken) 6; the chest at (6 taken) 1.
    ScriptedDraw d({7, 3, 3, 5, 5, 3, 0, 0, 6, 6, 1});
    auto row = rules.drawRowKinds(
        30, 29, [] { return true; }, drawOf(d));
    // An exhausted script shows that each taken column cost exactly one more draw.
    EXPECT_EQ(d.left(), 0u);
    EXPECT_EQ(row.kinds, (std::array<int, 7>{0, 4, 1, 0, 1, 0, 2}));
    EXPECT_EQ(row.pickups, 1);
    EXPECT_TRUE(row.treasure);
}
