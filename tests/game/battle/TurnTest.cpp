// The end of a turn: the death test before the row advance and the save, the scroll, the
// board-cleared sequence and its extra rows, the danger warning, the death sequence, the
// revival on the board, and a new battle.

#include <climits>
#include <optional>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/Ball.h"
#include "game/battle/ZafBox.h"
#include "game/services/EventReportManager.h"

namespace battletest {
namespace {

// Aims at a point right above x 375, which is also the ball position that layDeadBoard saves.
const engine::Vec2 STRAIGHT_UP(375, 800);
const Cell kFarBox{16, 0, ZafBox::TYPE_BOX, 500};

// The tests compare three things: the live state, the view's status and the save file. Times are
// counted in frames at 60 a second, so 30 frames are 0.5 s.
class Turn : public BattleFixture {
  protected:
    // Decodes the file itself and not the state in memory, so a test sees what was really written.
    // The result is optional and has to be asserted before its fields are read.
    std::optional<SavedBattle> saved() const { return SavedBattle::decode(readFile("game.json")); }

    // A finished run at row `row` whose deciding row (just below the death row) holds a box,
    // with the given cells too.
    void layDeadBoard(int row, std::vector<Cell> cells) {
        // Builds the battle as a save and passes it through encode and parse, so the state gets it
        // the way a stored game would arrive. The view is not told: a test calls
        // restoreBattleStatus or creates a new view afterwards.
        SavedBattle battle;
        battle.id = state()->getId();
        battle.isDeath = true;
        battle.revived = 0;
        battle.startReflectionIndex = row;
        battle.ballX = 375;
        battle.rowIndex = row;
        battle.totalBalls = 3;
        // For row 21 this is row 14. It is added last, so it replaces a given cell in the same
        // place.
        cells.push_back({row - 7, 2, ZafBox::TYPE_BOX, 4});
        // The save holds eight rows as a ring: row 18 goes to slot 2, row 14 to slot 6. Given rows
        // must lie within eight neighbouring rows, or two of them share a slot.
        for (const Cell& c : cells) battle.boxRowArray[c.row % 8][c.column] = SavedCell{c.type, c.score};
        ASSERT_TRUE(state()->parseBattleStatus(battle.encode()));
        state()->saveBattleStatus();
    }
};

// The box in row 15 ends the run, and the pickup beside it shows that collecting is skipped. Once
// the counter is 22, row 15 is seven rows below it, the place layDeadBoard calls the deciding row.
TEST_F(Turn, TheDeathTestRunsBeforeTheRowAdvanceAndTheSave) {
    // Row 15 is the death row of row 21; only the test before the advance looks at it.
    layBoard(21, {{15, 0, ZafBox::TYPE_BOX, 3}, {15, 1, ZafBox::TYPE_NEW_BALL, 0}, kFarBox}, 1);
    const int battleId = state()->getId();
    launchAt(STRAIGHT_UP);
    ASSERT_TRUE(runUntilStatus(BattleView::STATUS_DEATH));
    EXPECT_TRUE(state()->isDeath());
    EXPECT_EQ(state()->getRowIndex(), 22) << "a finished run still advances a row";
    auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->rowIndex, 22);
    EXPECT_EQ(file->isDeath, std::optional<bool>(true));
    EXPECT_EQ(state()->getGainedBalls(), 1) << "a finished run collects no pickup";
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_GAMEOVER_1).size(), 1u);

    // The slide (0.6 s) and the flash (0.8 s), then the revival screen covers the board.
    runFrames(80);
    // Slide and flash take 1.4 s together, which is 84 frames. After 80 the board is still in
    // front; the 10 more go past the end.
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_DEATH);
    EXPECT_EQ(battleScene->getRunningView(), view);
    runFrames(10);
    EXPECT_NE(battleScene->getRunningView(), view);
    EXPECT_EQ(battleScene->getViewCount(), 2u);

    // Its "new battle" answer.
    battleScene->popView();
    // Code 0 is the answer for a new battle. The revival screen is popped first, so that the board
    // is the running view again when the battle restarts.
    probe().revivalViewCallback(nullptr, 0);
    runFrames(2);
    EXPECT_EQ(battleScene->getRunningView(), view);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_FALSE(state()->isDeath());
    EXPECT_EQ(state()->getId(), battleId + 1);
    EXPECT_EQ(state()->getRowIndex(), state()->getStartLevel() + 1);
    // The board panel is lowered by one row height for each row before the current one: at row 21
    // by 20 row heights.
    EXPECT_FLOAT_EQ(probe().getPanelBox()->getPositionY(),
                    probe().getBottomSize().height - (state()->getRowIndex() - 1) * BattleView::ROW_HEIGHT);
}

// The death row holds a pickup but no box, so the run goes on. When the scroll starts, the row
// counter, the ball count and the save must already be up to date; only the panel still has to
// move.
TEST_F(Turn, AGoingRunCollectsTheDeathRowScrollsAndSaves) {
    layBoard(21, {{15, 1, ZafBox::TYPE_NEW_BALL, 0}, kFarBox}, 1);
    // Read before the launch, as the base from which the scroll distance is measured.
    const float boardY = probe().getPanelBox()->getPositionY();
    launchAt(STRAIGHT_UP);
    ASSERT_TRUE(runUntilStatus(BattleView::STATUS_SCROLL));
    EXPECT_FALSE(state()->isDeath());
    EXPECT_EQ(state()->getRowIndex(), 22);
    EXPECT_EQ(state()->getGainedBalls(), 2) << "the pickup left in the death row";
    EXPECT_EQ(cellAt(15, 1)->getType(), ZafBox::TYPE_EMPTY);
    auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->rowIndex, 22);
    EXPECT_EQ(file->totalBalls, 2);
    EXPECT_EQ(probe().getTextTotalBalls()->getString(), "x2");
    EXPECT_EQ(probe().getTextTotalBalls()->getChildrenCount(), 1u) << "the +1 label";

    // 0.5 s with a cubic ease-out: seven eighths of the way at half time.
    runFrames(15);
    // An ease-out of the third power gives 1 - 0.5^3 = 0.875 at half time, so the panel has moved
    // about 93.6 of the 107 points.
    EXPECT_NEAR(probe().getPanelBox()->getPositionY(), boardY - 107 * 0.875f, 0.5f);
    runFrames(15);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_FLOAT_EQ(probe().getPanelBox()->getPositionY(), boardY - 107);
}

// A pickup hit in flight empties its cell at once and counts as a new ball, but it joins the total
// only after it has slid home: one ball grows to two when the scroll begins.
TEST_F(Turn, PickupsHitInTheTurnSlideHomeBeforeTheTurnEnds) {
    layBoard(21, {{18, 3, ZafBox::TYPE_NEW_BALL, 0}, kFarBox}, 1);
    launchAt(STRAIGHT_UP);
    for (int i = 0; i < 300 && probe().getNewBallsFalling().empty(); ++i) runFrames(1);
    ASSERT_EQ(probe().getNewBallsFalling().size(), 1u) << "the ball passed through the pickup";
    EXPECT_EQ(cellAt(18, 3)->getType(), ZafBox::TYPE_EMPTY);
    EXPECT_EQ(state()->getGainedNewBalls(), 1);
    ASSERT_TRUE(runUntilStatus(BattleView::STATUS_RECYCL_NEW_BALL));
    EXPECT_FLOAT_EQ(probe().getNewBallsFalling()[0]->getPositionY(), probe().getHomeBallPos().y)
        << "on the ball line";
    EXPECT_TRUE(probe().getTextRecycledBalls()->isVisible());
    EXPECT_EQ(probe().getTextRecycledBalls()->getString(), "x1");
    runFrames(15);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_RECYCL_NEW_BALL) << "they wait 15 frames";
    ASSERT_TRUE(runUntilStatus(BattleView::STATUS_SCROLL, 60));
    EXPECT_TRUE(probe().getNewBallsFalling().empty());
    EXPECT_EQ(state()->getGainedBalls(), 2) << "one more ball from the next turn on";
}

// Row 30 is the first to bring the extra rows: it ends at 33, while row 29 makes just the usual
// single advance to 30.
TEST_F(Turn, ABoardClearedAboveRow30BringsThreeRows) {
    struct Case {
        int row, finalRow;
    } cases[] = {{30, 33}, {29, 30}, {40, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // One box with score 1, in the middle column three rows below the counter, so a straight
        // shot clears the board with its first hit.
        layBoard(c.row, {{c.row - 3, 3, ZafBox::TYPE_BOX, 1}}, 3);
        // The cases share one player state, so the gold is read anew for each.
        const int gold = state()->getGold();
        launchAt(STRAIGHT_UP);
        ASSERT_TRUE(runUntilStatus(BattleView::STATUS_AWESOME, 300));
        // The volley stops where it is: no more balls, the rest hidden.
        EXPECT_EQ(probe().getEmittedBalls(), probe().getTotalBalls());
        for (auto& ball : probe().getFlyingBalls()) {
            EXPECT_FALSE(ball->isVisible());
        }
        EXPECT_TRUE(probe().getCheckpoint()->isVisible());
        EXPECT_TRUE(probe().isAwesomeThisTurn());
        runFrames(110);  // the 1.8 s banner
        EXPECT_GT(state()->getGold(), gold) << "the board-cleared bonus";
        // The score kept is the row at which the board was cleared, not the one the extra rows
        // lead to.
        EXPECT_EQ(state()->getAwesomeScore(), c.row);
        // Both conditions are needed: the turn is over only when the status is END and the flag
        // for the cleared board is down.
        for (int i = 0;
             i < 600 && (view->getStatus() != BattleView::STATUS_END || probe().isAwesomeThisTurn()); ++i)
            runFrames(1);
        EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
        EXPECT_FALSE(probe().isAwesomeThisTurn());
        EXPECT_EQ(state()->getRowIndex(), c.finalRow);
        auto file = saved();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->rowIndex, c.finalRow) << "saved after every row";
        EXPECT_TRUE(probe().getFlyingBalls().empty());
    }
}

// A broken save's row counter near the top of the int range: after a board clear the counter
// rises to the top and stays there, so the extra rows stop instead of coming for ever.
TEST_F(Turn, ABoardClearAtTheTopOfTheIntRangeEndsTheTurn) {
    layBoard(INT_MAX - 1, {}, 3);
    // The sequence is started directly, without a volley, on a board that is already empty. The
    // counter can rise by one only, from INT_MAX - 1 to INT_MAX; one more step would overflow the
    // int.
    probe().showAwesomeAnim();
    // The limit of 900 frames turns extra rows without end into a failed check instead of a test
    // that hangs.
    for (int i = 0; i < 900 && (view->getStatus() != BattleView::STATUS_END || probe().isAwesomeThisTurn());
         ++i)
        runFrames(1);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_FALSE(probe().isAwesomeThisTurn());
    EXPECT_EQ(state()->getRowIndex(), INT_MAX);
}

// At row 21 the death row is 15. The same box one row higher gives no warning yet, and neither do
// a chest or a pickup in the death row itself.
TEST_F(Turn, TheWarningLooksOnlyAtBoxesOfTheDeathRow) {
    struct Case {
        const char* what;
        Cell cell;
        bool warned;
    } cases[] = {
        {"numbered box", {15, 4, ZafBox::TYPE_BOX, 2}, true},
        {"chest", {15, 4, ZafBox::TYPE_TREASURE, 2}, false},
        {"pickup", {15, 4, ZafBox::TYPE_NEW_BALL, 0}, false},
        {"box one row higher", {16, 4, ZafBox::TYPE_BOX, 2}, false},
    };
    for (const Case& c : cases) {
        layBoard(21, {c.cell});
        EXPECT_EQ(probe().getImageWarning()->isVisible(), c.warned) << c.what;
        if (c.warned) {
            EXPECT_GT(probe().getImageWarning()->getNumberOfRunningActions(), 0u) << "blinking";
        }
    }
    // A launch hides it.
    layBoard(21, {{15, 4, ZafBox::TYPE_BOX, 2}});
    launchAt(STRAIGHT_UP);
    EXPECT_FALSE(probe().getImageWarning()->isVisible());
}

// Follows the revival along its timeline: the pickup leaves its cell at once, the rows burst from
// the lowest up, and play resumes at about 0.9 s, before the fifth row bursts at 1.1 s.
TEST_F(Turn, ARevivalClearsFiveRowsAndKeepsThemClearedInTheSave) {
    // Rows 14..18 are the deciding row and the four above it at row 21 (death row 15).
    layDeadBoard(21, {{15, 0, ZafBox::TYPE_BOX, 9},
                      {17, 1, ZafBox::TYPE_TREASURE, 3},
                      {18, 5, ZafBox::TYPE_BOX, 6},
                      {16, 6, ZafBox::TYPE_NEW_BALL, 0},
                      {19, 0, ZafBox::TYPE_BOX, 7}});
    // The view existed before the dead board was loaded, so it has to take the board over from the
    // state first.
    view->restoreBattleStatus();
    // One free revival pays for this one; the next test shows what happens without it.
    state()->setFreeRevivalTimes(1);
    const int balls = state()->getGainedBalls();
    probe().revive();
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_REVIVE);
    EXPECT_EQ(state()->getDiethRow(), 21);
    EXPECT_EQ(cellAt(16, 6)->getType(), ZafBox::TYPE_EMPTY) << "the pickup flies home";
    runFrames(20);
    EXPECT_EQ(state()->getGainedBalls(), balls + 1) << "it adds its ball when it arrives";
    EXPECT_EQ(cellAt(14, 2)->getType(), ZafBox::TYPE_EMPTY) << "the deciding row at 0.3 s";
    EXPECT_EQ(cellAt(18, 5)->getType(), ZafBox::TYPE_BOX) << "the fifth row waits for 1.1 s";
    runFrames(36);  // 0.93 s
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_FALSE(state()->isDeath());
    runFrames(12);  // 1.13 s
    // Only row and column of these cells are used; the two zeros are fillers.
    for (const Cell& c : {Cell{15, 0, 0, 0}, Cell{17, 1, 0, 0}, Cell{18, 5, 0, 0}}) {
        EXPECT_EQ(cellAt(c.row, c.column)->getType(), ZafBox::TYPE_EMPTY) << c.row;
    }
    EXPECT_EQ(cellAt(19, 0)->getScore(), 7) << "the sixth row stays";
    auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->isDeath, std::optional<bool>(false));
    EXPECT_EQ(file->boxRowArray[18 % 8][5].score, 0) << "the fifth row is saved cleared";
    EXPECT_EQ(file->boxRowArray[19 % 8][0].score, 7);
}

// With no free revival and no gold, the revival ends in a new battle with the next id, and what
// the old board had still scheduled must not touch the new cells.
TEST_F(Turn, ARevivalThatCannotBePaidStartsANewBattle) {
    layDeadBoard(21, {{18, 5, ZafBox::TYPE_BOX, 6}});
    view->restoreBattleStatus();
    state()->setFreeRevivalTimes(0);
    // Adding the negative of the present amount brings the gold to exactly zero.
    state()->addGold(-state()->getGold(), false);
    const int battleId = state()->getId();
    probe().revive();
    runFrames(56);  // past 0.9 s
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_FALSE(state()->isDeath()) << "no dead board stays playable";
    EXPECT_EQ(state()->getId(), battleId + 1);
    // The fifth row's explosion of the old board does not reach the new one.
    const int row = state()->getRowIndex();
    std::vector<int> before;
    // Takes the scores of all 56 cells, eight ring slots of seven columns, so a change anywhere on
    // the new board shows.
    for (int slot = 0; slot < 8; ++slot)
        for (int column = 0; column < 7; ++column)
            before.push_back(state()->getBox(slot, column)->getScore());
    // The fifth row would burst at 1.1 s, frame 66. The snapshot was taken at frame 56 and these
    // 20 frames lead to 76, well past that moment.
    runFrames(20);
    std::vector<int> after;
    for (int slot = 0; slot < 8; ++slot)
        for (int column = 0; column < 7; ++column) after.push_back(state()->getBox(slot, column)->getScore());
    EXPECT_EQ(before, after);
    EXPECT_EQ(state()->getRowIndex(), row);
}

TEST_F(Turn, AViewOpenedOnAFinishedRunShowsANewBattle) {
    layDeadBoard(21, {});
    const int battleId = state()->getId();
    // A second view, created after the finished run was loaded. Creating it must already start the
    // new battle: no frame is run before the checks.
    auto* fresh = engine::createAutoreleased<BattleView>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(state()->isDeath());
    EXPECT_EQ(state()->getId(), battleId + 1);
    EXPECT_EQ(fresh->getStatus(), BattleView::STATUS_END);
}

}  // namespace
}  // namespace battletest
