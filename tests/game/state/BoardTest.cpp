// The board model: the death test, the next row, revivals, new battles and chests.

#include <random>

#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "game/battle/ZafBox.h"
#include "game/state/PlayerKeys.h"
#include "support/state/PlayerStateFixture.h"
#include "support/state/SavedBattleText.h"
#include "support/state/ScriptedDraw.h"

using namespace testsupport;

namespace {

// Brings the manager to a chosen row by parsing a saved battle text. The board is a ring of eight
// slots with seven columns: row r is placed in slot r % 8, and that slot becomes the death row six
// rows later, since (r + 6 + 2) % 8 is r % 8 again.
class Board : public PlayerStateFixture {
  protected:
    // An empty board at a row.
    BattleStatusManager* emptyBoardAt(int row, int balls, bool dead = false, int revived = 0) {
        BattleStatusManager* s = state();
        // This has to be EXPECT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(s->parseBattleStatus(battleAtText(row, dead, -1, balls, revived)));
        return s;
    }
    // The slot follows from the current row, so the board must already be at its row when this is
    // called.
    ZafBox* deathCell(BattleStatusManager* s, int column) {
        return s->getBox(s->getDeathRowIndex(s->getRowIndex()), column);
    }
};

// The slot must lie in 0 to 7, because getBox gives null outside the ring.
int countKind(BattleStatusManager* s, int slot, int kind) {
    int n = 0;
    for (int c = 0; c < 7; ++c) n += s->getBox(slot, c)->getType() == kind;
    return n;
}

}  // namespace

TEST_F(Board, DeathRowAddressing) {
    BattleStatusManager* s = state();
    // The slot is (row + 2) % 8: 23 % 8 = 7 and 24 % 8 = 0. Row -3 gives -1, which has to wrap to
    // 7 to stay a valid slot.
    EXPECT_EQ(s->getDeathRowIndex(21), 7);
    EXPECT_EQ(s->getDeathRowIndex(22), 0);
    EXPECT_EQ(s->getDeathRowIndex(-3), 7);
    // Valid slots are 0 to 7 and valid columns 0 to 6; one step outside either range gives null.
    EXPECT_EQ(s->getBox(8, 0), nullptr);
    EXPECT_EQ(s->getBox(0, 7), nullptr);
    EXPECT_EQ(s->getBox(-1, 0), nullptr);
}

TEST_F(Board, DeathTestByWhatTheRowHolds) {
    // A box or chest that still has a number kills; pickups, gold and a broken box do not. Pickups
    // are collected only if the row is survived, so the one beside the numbered box counts 0.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // (type, score) from column 0
        bool dead;
        int gained;
    } cases[] = {
        {"only pickups and empties", {{2, 0}, {0, 0}, {2, 5}}, false, 2},
        {"broken box and a pickup", {{1, 0}, {2, 0}}, false, 1},
        {"numbered box", {{1, 3}, {2, 0}}, true, 0},
        {"numbered chest", {{4, 1}}, true, 0},
        {"gold cell", {{3, 4}}, false, 0},
    };
    for (const auto& c : cases) {
        BattleStatusManager* s = emptyBoardAt(40, 10);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            ZafBox* box = deathCell(s, static_cast<int>(i));
            const auto [type, score] = c.cells[i];
            // The score is used for boxes and chests only; the 5 given with a pickup and the 4
            // given with gold have no effect.
            if (type == 1) box->showBox(0, 0, score, 40);
            if (type == 2) box->showNewBall(0, 0);
            if (type == 3) box->showGold(0, 0);
            if (type == 4) box->showTreasure(0, 0, score);
            if (type == 1 && score == 0) box->updateScore(0);  // broken this turn
        }
        EXPECT_EQ(s->checkDeathRowIndex(), c.dead) << c.name;
        EXPECT_EQ(s->isDeath(), c.dead) << c.name;
        EXPECT_EQ(s->getGainedNewBalls(), c.gained) << c.name;
        const int slot = s->getDeathRowIndex(40);
        if (!c.dead) {
            // Surviving empties the whole slot, which takes a new row two rows later: slot 2 here,
            // for row 42. Dying leaves the cells where they are, so that a revival can clear them.
            EXPECT_EQ(countKind(s, slot, ZafBox::TYPE_EMPTY), 7) << c.name;
        } else {
            EXPECT_LT(countKind(s, slot, ZafBox::TYPE_EMPTY), 7) << c.name;
        }
        // Each case starts from a new launch, so a death or gained balls from this one do not
        // carry over.
        relaunch();
    }
}

TEST_F(Board, NextRowAddsGainedBallsAndPlacesTheRow) {
    BattleStatusManager* s = emptyBoardAt(40, 30);
    host.clearRecords();
    // Gained balls wait in their own count until showNextRow adds them to the total: 30 + 2 = 32,
    // and the waiting count returns to 0.
    s->addNewBall();
    s->addNewBall();
    s->showNextRow();
    EXPECT_EQ(s->getRowIndex(), 41);
    EXPECT_EQ(s->getGainedBalls(), 32);
    EXPECT_EQ(s->getGainedNewBalls(), 0);
    const int slot = 41 % 8;
    for (int c = 0; c < 7; ++c) {
        ZafBox* box = s->getBox(slot, c);
        // Columns are 104 apart from 17, so the last one is at 17 + 624 = 641. The height follows
        // from the row number and not from the slot, 107 * (41 - 1) + 791 = 5071, so it keeps
        // growing while slots are reused.
        EXPECT_EQ(box->getPositionX(), 17 + 104 * c);
        EXPECT_EQ(box->getPositionY(), 107 * 40 + 791);
        if (box->getType() == ZafBox::TYPE_BOX) {
            // The first threshold is the plain row number, even for a box whose score was doubled.
            EXPECT_EQ(box->getThreshold(0), 41);
        }
    }
    EXPECT_EQ(host.eventsNamed("EVENT_SHOW_NEXT_ROW_BOX").size(), 1u);
}

TEST_F(Board, PickupCountByTheBallsOwned) {
    // The new row decides, not the current one: 51 - 4 = 47 is greater than 46 but not greater
    // than 47.
    for (auto [all, want] : {std::pair{46, 2}, std::pair{47, 1}}) {  // next row R = 51
        BattleStatusManager* s = emptyBoardAt(50, all);
        s->showNextRow();
        EXPECT_EQ(countKind(s, 51 % 8, ZafBox::TYPE_NEW_BALL), want) << all;
        // Pickups count towards all balls as soon as they are placed, before they are collected.
        EXPECT_EQ(s->getAllBalls(), all + want);
        relaunch();
    }
}

TEST_F(Board, TwoNonBoxCellsWithTwoPickupsLeaveNoEmptyCell) {
    // Ten balls are far below 51 - 4 = 47, so there are two pickups. They are taken out of the two
    // non-box cells, not added to them, and 7 - 2 = 5 boxes remain.
    BattleStatusManager* s = emptyBoardAt(50, 10);  // no ladder remotely: E = 2
    s->showNextRow();
    EXPECT_EQ(countKind(s, 51 % 8, ZafBox::TYPE_NEW_BALL), 2);
    EXPECT_EQ(countKind(s, 51 % 8, ZafBox::TYPE_EMPTY), 0);
    EXPECT_EQ(countKind(s, 51 % 8, ZafBox::TYPE_BOX), 5);
}

TEST_F(Board, ChestRowWhenTheAdIsReadyAndTimeHasPassed) {
    BattleStatusManager* s = emptyBoardAt(50, 60);
    host.clearRecords();
    // Not loaded: no chest, and the ad is asked for.
    s->addSpawnTreasureTimerDelTime(200);
    s->showNextRow();
    EXPECT_EQ(countKind(s, 51 % 8, ZafBox::TYPE_TREASURE), 0);
    EXPECT_EQ(host.argsOf("loadRewardedVideoAd"), std::vector<std::string>{"REWORD_AD_OPEN_TREASURE"});
    // Loaded and 180 s of play: a chest whose number is made like a box's, and the timer restarts.
    host.loadedRewardAds.insert("REWORD_AD_OPEN_TREASURE");
    s->checkDeathRowIndex();
    s->showNextRow();
    ASSERT_EQ(countKind(s, 52 % 8, ZafBox::TYPE_TREASURE), 1);
    EXPECT_TRUE(s->mapHadTreasure());
    EXPECT_EQ(s->getSpawnTreasureTimer(), 0);
    for (int c = 0; c < 7; ++c) {
        if (s->getBox(52 % 8, c)->getType() == ZafBox::TYPE_TREASURE) {
            const int v = s->getBox(52 % 8, c)->getScore();
            EXPECT_TRUE(v == 52 || v == 104) << v;
        }
    }
    // A chest on the board blocks the next one whatever the timer.
    s->addSpawnTreasureTimerDelTime(500);
    s->checkDeathRowIndex();
    s->showNextRow();
    EXPECT_EQ(countKind(s, 53 % 8, ZafBox::TYPE_TREASURE), 0);
    EXPECT_TRUE(s->isMapHadTreasure());
    // Below 180 s nothing comes.
    relaunch();
    host.loadedRewardAds.insert("REWORD_AD_OPEN_TREASURE");
    s = emptyBoardAt(50, 60);
    // The ad is loaded and no chest is on the board, so the timer alone can hold the chest back.
    s->addSpawnTreasureTimerDelTime(179.9f);
    s->showNextRow();
    EXPECT_EQ(countKind(s, 51 % 8, ZafBox::TYPE_TREASURE), 0);
    EXPECT_FALSE(s->mapHadTreasure());
}

TEST_F(Board, ReviveClearsThreeSlotsAndCollectsPickups) {
    BattleStatusManager* s = emptyBoardAt(60, 40);
    // For row 60 this is 62 % 8 = 6, so the revival clears slots 5, 6 and 7, and the box in slot 0
    // must survive. The pickups in slots 5 and 7 go to the player: 40 + 2 = 42.
    const int d = s->getDeathRowIndex(60);
    s->getBox(d, 0)->showBox(0, 0, 30, 55);
    s->getBox((d + 7) % 8, 1)->showNewBall(0, 0);
    s->getBox((d + 1) % 8, 2)->showNewBall(0, 0);
    s->getBox((d + 2) % 8, 3)->showBox(0, 0, 5, 58);  // outside the cleared slots
    ASSERT_TRUE(s->checkDeathRowIndex());
    s->addGold(25, false);
    // Listening starts after the gold is granted, so the single event heard later comes from
    // paying for the revival.
    listen(BattleStatusManager::EVENT_GOLD_UPDATED);
    host.clearRecords();
    ASSERT_TRUE(s->revive());
    EXPECT_EQ(s->getGold(), 5);
    EXPECT_FALSE(s->isDeath());
    EXPECT_EQ(s->getRevived(), 1);
    // A revival starts the reflection line again from the current row.
    EXPECT_EQ(s->getStartReflectionIndex(), 60);
    EXPECT_EQ(s->getGainedBalls(), 42);
    for (int slot : {(d + 7) % 8, d, (d + 1) % 8}) EXPECT_EQ(countKind(s, slot, ZafBox::TYPE_EMPTY), 7);
    EXPECT_EQ(s->getBox((d + 2) % 8, 3)->getType(), ZafBox::TYPE_BOX);
    EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).count, 1);
    auto revival = host.eventsNamed("EVENT_REVIVAL");
    ASSERT_EQ(revival.size(), 1u);
    EXPECT_EQ(revival[0].params["cost"], "20");
    EXPECT_EQ(revival[0].params["isRevival"], "1");
    // Reading the file back shows that revive itself saves the battle, beyond changing it in
    // memory.
    auto saved = SavedBattle::decode(readFile("game.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->revived, 1);
    EXPECT_EQ(saved->isDeath, false);
}

TEST_F(Board, ReviveCostsAndFreeRevivals) {
    // The price grows with the revivals already used: 20 at none, 40 at two, 80 at nine. A free
    // revival works with no gold, is reported with cost 0 and uses up one: 3 become 2. A null cost
    // marks a refused revival.
    struct Case {
        int gold, free, revived;
        bool ok;
        int goldAfter, freeAfter;
        const char* cost;
    } cases[] = {
        {20, 0, 0, true, 0, 0, "20"},      {19, 0, 0, false, 19, 0, nullptr}, {40, 0, 2, true, 0, 0, "40"},
        {79, 0, 9, false, 79, 0, nullptr}, {80, 0, 9, true, 0, 0, "80"},      {0, 1, 0, true, 0, 0, "0"},
        {0, 3, 6, true, 0, 2, "0"},
    };
    for (const auto& c : cases) {
        BattleStatusManager* s = emptyBoardAt(60, 40, true, c.revived);
        // addGold takes a difference, so the gold the manager already holds is subtracted to land
        // on the exact amount of the case.
        s->addGold(c.gold - s->getGold(), false);
        s->setFreeRevivalTimes(c.free);
        host.clearRecords();
        // canRevive compares the gold with the price and leaves free revivals out: with 0 gold and
        // one free revival it is false, yet revive succeeds.
        EXPECT_EQ(s->canRevive(), c.gold >= s->getReviveSetting(c.revived));
        EXPECT_EQ(s->revive(), c.ok) << c.gold << "/" << c.free << "/" << c.revived;
        EXPECT_EQ(s->getGold(), c.goldAfter);
        EXPECT_EQ(s->getFreeRevivalTimes(), c.freeAfter);
        // The count must match in the store too, or a used free revival would come back at the
        // next launch.
        EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey(PlayerKeys::FREE_REVIVAL_TIMES),
                  c.freeAfter);
        auto revival = host.eventsNamed("EVENT_REVIVAL");
        if (c.cost) {
            ASSERT_EQ(revival.size(), 1u);
            EXPECT_EQ(revival[0].params["cost"], c.cost);
        } else {
            EXPECT_TRUE(revival.empty());
            EXPECT_TRUE(s->isDeath());
        }
        relaunch();
    }
}

TEST_F(Board, NewBattleStartsAboveTheStartLevel) {
    BattleStatusManager* s = state();
    // These values are set away from their starting state first, so that the checks below can tell
    // a reset from a value that was never touched.
    s->setStartLevel(40);
    s->setDiethRow(33);
    s->setMaxSpeed(true);
    s->allEliminate();
    s->resetBattleStatus();
    EXPECT_EQ(s->getId(), 2);
    // The start level itself becomes the reflection start, 40, while row and balls both begin one
    // above it, at 41.
    EXPECT_EQ(s->getRowIndex(), 41);
    EXPECT_EQ(s->getStartReflectionIndex(), 40);
    EXPECT_EQ(s->getGainedBalls(), 41);
    EXPECT_EQ(s->getRevived(), 0);
    EXPECT_EQ(s->getAllEliminateCounter(), 0);
    EXPECT_EQ(s->getAwesomeScore(), 0);
    EXPECT_EQ(s->getDiethRow(), 0);
    EXPECT_FALSE(s->isMaxSpeed());
    EXPECT_FALSE(s->isDeath());
    EXPECT_EQ(s->getLastDieLevel(), 41);
    auto saved = SavedBattle::decode(readFile("game.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rowIndex, 41);
    EXPECT_EQ(saved->id, 2);
}

TEST_F(Board, ReflectionLineForSixTurnsAfterAStart) {
    BattleStatusManager* s = state();  // started at 20, row 21
    // The line shows while the row is at most six past the start: 26 - 20 = 6 still counts. The
    // loop ends on row 27, where the distance is 7.
    for (int row = 21; row <= 26; ++row) {
        EXPECT_TRUE(s->isShowReflectionLine()) << row;
        s->checkDeathRowIndex();
        s->showNextRow();
    }
    EXPECT_FALSE(s->isShowReflectionLine());
}

TEST_F(Board, DoublingTestClearsThePostReviveRowWhenUsedUp) {
    // With the normal table at 0 percent, a doubled box can come only from the post-revive table.
    host.strings["DOUBLE_MOLECULE_SETTING"] = "[0]";
    host.strings["REVIVAL_DOUBLE_MOLECULE_SETTING"] = "[100]";
    // The best score has to reach the cancel level, because below it the post-revive table is not
    // consulted.
    engine::UserDefault::getInstance().setIntegerForKey(PlayerKeys::BEST_SCORE, 500);
    BattleStatusManager* s = emptyBoardAt(60, 40);
    s->setDiethRow(60);
    // The entry is (row - 60 - 1) / 5: rows 61 to 65 give 0, the only entry, and row 66 gives 1,
    // which is past the end.
    for (int i = 0; i < 5; ++i) {
        s->checkDeathRowIndex();
        s->showNextRow();  // rows 61..65 double
        for (int c = 0; c < 7; ++c) {
            ZafBox* box = s->getBox(s->getRowIndex() % 8, c);
            if (box->getType() == ZafBox::TYPE_BOX) {
                EXPECT_EQ(box->getScore(), 2 * s->getRowIndex());
            }
        }
    }
    EXPECT_EQ(s->getDiethRow(), 60);
    s->checkDeathRowIndex();
    s->showNextRow();  // row 66: past the table
    EXPECT_EQ(s->getDiethRow(), 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey(PlayerKeys::DIETH_ROW, -1), 0);
}

TEST_F(Board, TenThousandSeededRowsKeepEveryRule) {
    // The thresholds are cumulative: out of 100 draws, 40 give two non-box cells, 30 give three,
    // 20 give four, 7 give five and 3 give six.
    host.longs = {{"EMPTY_DENOMINATOR", 100}, {"EMPTY_MOLECULE_2", 40}, {"EMPTY_MOLECULE_3", 70},
                  {"EMPTY_MOLECULE_4", 90},   {"EMPTY_MOLECULE_5", 97}, {"EMPTY_MOLECULE_6", 100}};
    // Rows 20 to 29 double at 20 percent and rows 30 to 39 at 30 percent. From row 40 on, the tens
    // alternate between 15 and 40 percent.
    host.strings["DOUBLE_MOLECULE_SETTING"] = "[0,10,20,30]";
    host.strings["CYCLE_DOUBLE_MOLECULE_SETTING"] = "[15,40]";
    host.strings["box_score_treashld"] = "[50,100]";
    host.loadedRewardAds.insert("REWORD_AD_OPEN_TREASURE");
    // A best score above every row keeps the per-row store flush of a new best out of the loop;
    // beginner protection, which it turns off, has its own tests.
    engine::UserDefault::getInstance().setIntegerForKey(PlayerKeys::BEST_SCORE, 1000000);
    BattleStatusManager* s = state();
    // The fixed seed makes a run repeatable, but standard libraries may turn it into different
    // numbers, so the loop checks rules and not exact rows.
    std::mt19937 mt(2024);
    // The generator is held by reference, so it must live for as long as the manager draws. The
    // distribution requires lo <= hi, which makes reversed bounds an error of the rule that asked.
    s->setRandomDraw([&mt](int lo, int hi) {
        EXPECT_LE(lo, hi);
        return std::uniform_int_distribution<int>(lo, hi)(mt);
    });
    int chests = 0;
    int doubled = 0;
    int emptyHistogram[7] = {};
    for (int turn = 0; turn < 10000; ++turn) {
        // A player who breaks everything: the death row never kills.
        for (int c = 0; c < 7; ++c) {
            ZafBox* box = s->getBox(s->getDeathRowIndex(s->getRowIndex()), c);
            // Pickups are left in place, so the death test still collects them.
            if (box->getType() == ZafBox::TYPE_BOX || box->getType() == ZafBox::TYPE_TREASURE) box->reset();
        }
        ASSERT_FALSE(s->checkDeathRowIndex());
        // The chest flag is cleared every 7 turns and the chests themselves every 5, so the two
        // fall out of step and rows are made under different mixes of both.
        if (turn % 7 == 0) s->setMapHadTreasureStatus(false);
        if (turn % 5 == 0) {
            for (int slot = 0; slot < 8; ++slot) {
                for (int c = 0; c < 7; ++c) {
                    if (s->getBox(slot, c)->getType() == ZafBox::TYPE_TREASURE) s->getBox(slot, c)->reset();
                }
            }
        }
        // Forty seconds a turn pass the 180 mark on the fifth turn after a restart: 5 * 40 = 200.
        s->addSpawnTreasureTimerDelTime(40);
        // Both values must be taken before showNextRow, which adds the new pickups to the ball
        // count and restarts the timer when it places a chest. The ad stays loaded throughout, so
        // the chest condition leaves it out.
        const int ballsBefore = s->getAllBalls();
        const bool chestAllowed = !s->isMapHadTreasure() && s->getSpawnTreasureTimer() >= 180;
        s->showNextRow();
        const int row = s->getRowIndex();
        const int slot = row % 8;
        const int pickups = countKind(s, slot, ZafBox::TYPE_NEW_BALL);
        const int empties = countKind(s, slot, ZafBox::TYPE_EMPTY);
        const int treasures = countKind(s, slot, ZafBox::TYPE_TREASURE);
        const int boxes = countKind(s, slot, ZafBox::TYPE_BOX);
        ASSERT_EQ(pickups, row - 4 > ballsBefore ? 2 : 1);
        ASSERT_EQ(s->getAllBalls(), ballsBefore + pickups);
        // Pickups and empties together make up the non-box count. These bounds also keep it a
        // valid index into the histogram below.
        ASSERT_GE(pickups + empties, 2);
        ASSERT_LE(pickups + empties, 6);
        ASSERT_EQ(treasures, chestAllowed ? 1 : 0);
        ASSERT_EQ(countKind(s, slot, ZafBox::TYPE_GOLD), 0);
        ASSERT_EQ(boxes + pickups + empties + treasures, 7);
        emptyHistogram[pickups + empties]++;
        chests += treasures;
        for (int c = 0; c < 7; ++c) {
            ZafBox* box = s->getBox(slot, c);
            if (box->getType() != ZafBox::TYPE_BOX && box->getType() != ZafBox::TYPE_TREASURE) continue;
            const int v = box->getScore();
            ASSERT_TRUE(v == row || v == 2 * row) << row << " " << v;
            doubled += v == 2 * row;
            if (box->getType() == ZafBox::TYPE_BOX) {
                ASSERT_EQ(box->getThreshold(0), row);
            }
        }
    }
    EXPECT_GT(chests, 100);
    for (int e = 2; e <= 6; ++e) EXPECT_GT(emptyHistogram[e], 0) << e;
    EXPECT_GT(emptyHistogram[2], emptyHistogram[6]);
    EXPECT_GT(doubled, 0);
}

TEST_F(Board, CalculatePosOnTheLineThroughTwoPoints) {
    using engine::Vec2;
    // The point lies on the line from a through b, d past b when up is true and d back towards a
    // otherwise. From (0, 0) to (3, 4) the direction is (0.6, 0.8), so d = 5 gives (6, 8) or (0,
    // 0).
    struct Case {
        Vec2 a, b;
        float d;
        bool up;
        Vec2 want;
    } cases[] = {
        {{0, 0}, {0, 10}, 5, true, {0, 15}},    {{0, 0}, {0, 10}, 5, false, {0, 5}},
        {{0, 0}, {3, 4}, 5, true, {6, 8}},      {{0, 0}, {3, 4}, 5, false, {0, 0}},
        {{0, 0}, {-3, 4}, 5, true, {-6, 8}},    {{0, 10}, {10, 10}, 2, true, {12, 10}},
        {{0, 10}, {10, 10}, 2, false, {8, 10}},
    };
    for (const auto& c : cases) {
        Vec2 p = BattleStatusManager::calculatePos(c.a, c.b, c.d, c.up);
        EXPECT_NEAR(p.x, c.want.x, 1e-4);
        EXPECT_NEAR(p.y, c.want.y, 1e-4);
    }
    // Leaving out the last argument must act like up: the height is 4 + 4 = 8, not 0.
    Vec2 p = BattleStatusManager::calculatePos({0, 0}, {3, 4}, 5);
    EXPECT_NEAR(p.y, 8, 1e-4);
}
