// The props on the board: the hammer's blows and explosions, the rollback to the battle saved
// at the last turn end, the buttons' counts, props flying in, and the top-speed button.

#include <optional>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/battle/Ball.h"
#include "game/battle/BattleTopView.h"
#include "game/battle/Treasure.h"
#include "game/battle/ZafBox.h"
#include "game/services/EventReportManager.h"

namespace battletest {
namespace {

// x 375 is the default start of layBoard, so this shot goes straight up and meets the box in
// column 3.
const engine::Vec2 STRAIGHT_UP(375, 800);
const Cell kFarBox{16, 0, ZafBox::TYPE_BOX, 500};

class Props : public BattleFixture {
  protected:
    // Reads the file afresh on each call. The result is empty when the content cannot be decoded,
    // so test it before use.
    std::optional<SavedBattle> saved() const { return SavedBattle::decode(readFile("game.json")); }
};

// At row 21 the death row is row 15: rows 15..17 are the three lowest, 18..21 the four above.
const std::vector<Cell> kHammerBoard = {
    {21, 0, ZafBox::TYPE_BOX, 5},      {20, 1, ZafBox::TYPE_BOX, 2}, {19, 2, ZafBox::TYPE_BOX, 1},
    {18, 3, ZafBox::TYPE_TREASURE, 6}, {17, 4, ZafBox::TYPE_BOX, 9}, {16, 5, ZafBox::TYPE_NEW_BALL, 0},
    {15, 6, ZafBox::TYPE_TREASURE, 4},
};

TEST_F(Props, TheHammerAsksFirstWhenNothingThreatens) {
    layBoard(21, kHammerBoard);
    state()->updatePropsHammer(1);
    // The chest in row 15 is the one cell on the death row here. With no warning showing, the
    // hammer has to open its dialog instead of striking.
    ASSERT_FALSE(probe().getImageWarning()->isVisible()) << "a chest on the death row warns of nothing";
    probe().hammerLayoutCallback(nullptr);
    // The warning dialog decides; nothing is spent until the player confirms.
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    EXPECT_EQ(state()->getPropsHammer(), 1);
    EXPECT_EQ(cellAt(21, 0)->getScore(), 5);
}

TEST_F(Props, TheHammerHalvesTheUpperRowsAndSmashesTheLowestBoxes) {
    std::vector<Cell> board = kHammerBoard;
    // A box on the death row, unlike the chest there, turns the warning on, and with it the hammer
    // skips its dialog.
    board.push_back({15, 0, ZafBox::TYPE_BOX, 3});
    layBoard(21, board, 4);
    state()->updatePropsHammer(1);
    ASSERT_TRUE(probe().getImageWarning()->isVisible());
    const float boardY = probe().getPanelBox()->getPositionY();
    // Drops vibrations recorded earlier, so the count of one further down belongs to this strike
    // alone.
    engine::Device::clearRecords();
    probe().hammerLayoutCallback(nullptr);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_HAMMER) << "the warning makes it strike at once";
    EXPECT_EQ(state()->getPropsHammer(), 0);
    EXPECT_FALSE(probe().getImageWarning()->isVisible());
    EXPECT_EQ(host.eventsNamed(EventReportManager::EVENT_USE_PROPS_HAMMER).size(), 1u);
    probe().hammerLayoutCallback(nullptr);
    EXPECT_EQ(state()->getPropsHammer(), 0) << "only between turns";

    runFrames(200);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
    struct Want {
        int row, column, type, score;
    } wants[] = {
        {21, 0, ZafBox::TYPE_BOX, 3},       // half of 5, rounded down, is taken off
        {20, 1, ZafBox::TYPE_BOX, 1},       //
        {19, 2, ZafBox::TYPE_BOX, 1},       // a box of 1 is not touched
        {18, 3, ZafBox::TYPE_TREASURE, 6},  // chests never
        {17, 4, ZafBox::TYPE_EMPTY, 0},     // the three lowest rows explode
        {16, 5, ZafBox::TYPE_EMPTY, 0},     // their pickups fly home
        {15, 6, ZafBox::TYPE_TREASURE, 4}, {15, 0, ZafBox::TYPE_EMPTY, 0},
    };
    // The amount taken off is the score divided by two in whole numbers: 5 loses 2 and keeps 3, 2
    // loses 1 and keeps 1, 1 loses 0.
    for (const Want& w : wants) {
        EXPECT_EQ(cellAt(w.row, w.column)->getType(), w.type) << w.row << "," << w.column;
        EXPECT_EQ(cellAt(w.row, w.column)->getScore(), w.score) << w.row << "," << w.column;
    }
    // The board was laid with 4 balls, and the pickup in row 16 brings the fifth.
    EXPECT_EQ(state()->getGainedBalls(), 5) << "the pickup adds its ball";
    EXPECT_FLOAT_EQ(probe().getPanelBox()->getPositionY(), boardY) << "the shake adds up to nothing";
    ASSERT_EQ(engine::Device::getVibrations().size(), 1u);
    EXPECT_FLOAT_EQ(engine::Device::getVibrations()[0], 0.3f);
    auto file = saved();
    ASSERT_TRUE(file);
    // Saved rows are found by row index modulo 8, so row 21 is in slot 5 and row 17 in slot 1.
    EXPECT_EQ(file->boxRowArray[21 % 8][0].score, 3) << "saved when the hammer ends";
    EXPECT_EQ(file->boxRowArray[17 % 8][4].score, 0);
    EXPECT_FALSE(probe().getPanelHammer()->isVisible()) << "no hammer left";
}

TEST_F(Props, ARollbackDuringAFlightRestoresTheLastTurnEnd) {
    layBoard(21, {{18, 3, ZafBox::TYPE_BOX, 5}, kFarBox}, 3);
    state()->updatePropsRollback(1);
    launchAt(STRAIGHT_UP);
    // Stops at the first frame in which the box has lost score. The limit of 300 frames makes a
    // missed shot fail at the assertion below instead of looping on.
    for (int i = 0; i < 300 && cellAt(18, 3)->getScore() == 5; ++i) runFrames(1);
    ASSERT_LT(cellAt(18, 3)->getScore(), 5);
    probe().rollbackLayoutCallback(nullptr);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_ROLLBACK_1);
    EXPECT_EQ(state()->getPropsRollback(), 0);
    std::vector<engine::Vec2> at;
    // Copies the positions, since the balls themselves stay in the view and a reference would
    // follow them.
    for (auto& ball : probe().getFlyingBalls()) at.push_back(ball->getPosition());
    runFrames(30);
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_EQ(probe().getFlyingBalls()[i]->getPosition(), at[i]) << "frozen";
    }
    // The first phase holds the balls still through the 30 frames checked above, and the second
    // has begun by frame 40 after the tap.
    runFrames(10);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_ROLLBACK_2);
    ASSERT_TRUE(runUntilStatus(BattleView::STATUS_END, 300));
    // The 5 comes from the save that layBoard wrote, as no turn has ended since.
    EXPECT_EQ(cellAt(18, 3)->getScore(), 5) << "the turn's hits are undone";
    EXPECT_EQ(state()->getRowIndex(), 21) << "no row advance";
    EXPECT_TRUE(probe().getFlyingBalls().empty());
    EXPECT_EQ(state()->getPropsRollback(), 0);
    // Runs on for a second, so that a row advance arriving late would still be caught.
    runFrames(60);
    EXPECT_EQ(state()->getRowIndex(), 21);
}

TEST_F(Props, ARollbackWithoutASaveKeepsTheBoardWithoutARowAdvance) {
    layBoard(21, {{18, 3, ZafBox::TYPE_BOX, 5}, kFarBox}, 1);
    // Has to come after layBoard, which writes a good save. The backup is broken as well, so that
    // neither file can supply a board.
    writeFile("game.json", "{broken");
    writeFile("game.json.bak", "{broken");
    state()->updatePropsRollback(1);
    launchAt(STRAIGHT_UP);
    for (int i = 0; i < 300 && cellAt(18, 3)->getScore() == 5; ++i) runFrames(1);
    probe().rollbackLayoutCallback(nullptr);
    ASSERT_TRUE(runUntilStatus(BattleView::STATUS_END, 300));
    // With nothing to restore, the one hit of the single ball stays: 5 becomes 4. The turn still
    // ends without a new row.
    EXPECT_EQ(cellAt(18, 3)->getScore(), 4);
    EXPECT_EQ(state()->getRowIndex(), 21);
}

TEST_F(Props, ARollbackBetweenTurnsOnlyDropsTheChests) {
    layBoard(21, {{18, 3, ZafBox::TYPE_TREASURE, 2}, kFarBox});
    state()->updatePropsRollback(2);
    // Spawns the chest by hand, because the test needs one on the view while no ball is flying.
    probe().spawnTreasureGift(cellAt(18, 3));
    ASSERT_EQ(probe().getTreasureGifts().size(), 1u);
    Treasure* chest = probe().getTreasureGifts()[0].get();
    probe().rollbackLayoutCallback(nullptr);
    EXPECT_TRUE(probe().getTreasureGifts().empty());
    EXPECT_FALSE(chest->isVisible());
    // Between turns there is nothing to roll back, so the tap clears the chests and leaves both
    // props unspent.
    EXPECT_EQ(state()->getPropsRollback(), 2);
    EXPECT_EQ(view->getStatus(), BattleView::STATUS_END);
}

TEST_F(Props, ButtonsShowTheirCounts) {
    struct Case {
        int count;
        const char* text;
        bool badge, plus;
    } cases[] = {
        {1, "1", true, false}, {99, "99", true, false}, {150, "...", true, false}, {0, nullptr, false, true}};
    // The update calls set the count and do not add to it: 99 after 1 shows 99, not 100. 150 shows
    // dots in place of a number, and at 0 the badge gives way to the plus sign, so no text is
    // checked.
    for (const Case& c : cases) {
        state()->updatePropsRollback(c.count);
        state()->updatePropsReflection(c.count);
        for (engine::ui::Layout* panel : {probe().getPanelRollback(), probe().getPanelReflection()}) {
            // These names come from the layout file, so renaming a node there breaks the lookup.
            auto* badge = panel->getChildByName("shuliangdikuang_9");
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->isVisible(), c.badge) << c.count;
            EXPECT_EQ(panel->getChildByName("Image_add")->isVisible(), c.plus) << c.count;
            if (c.text) {
                EXPECT_EQ(badge->getChildByName<engine::ui::Text*>("Text_number")->getString(), c.text);
            }
        }
    }
    // At zero the icon shows its active picture and a tap leads to the wheel, not to a prop.
    EXPECT_EQ(probe().getImageRollback()->getTexturePath(), "battle/res/tuihou.png");
    probe().reflectionLayoutCallback(nullptr);
    EXPECT_FALSE(probe().isReflectionPropArmed());
    // The hammer's button goes with its last hammer, for this view's life.
    state()->updatePropsHammer(0);
    EXPECT_FALSE(probe().getPanelHammer()->isVisible());
    state()->updatePropsHammer(3);
    EXPECT_FALSE(probe().getPanelHammer()->isVisible());
}

TEST_F(Props, ReceivedPropsFlyToTheirButtons) {
    // The first number picks the prop, 1 for rollback and 2 for reflection, and the second is how
    // many arrive. The event carries a plain pointer to this local, which has to outlive the
    // dispatch.
    PropsFlyAnimData data{1, 3};
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM, &data);
    engine::Node* fly = probe().getImageRollbackFly();
    const engine::Vec2 home = fly->getPosition();
    EXPECT_TRUE(fly->isVisible());
    ASSERT_EQ(probe().getImageRollback()->getChildrenCount(), 1u);
    runFrames(15);
    EXPECT_NE(fly->getPosition(), home);
    // After 31 frames the flying picture is hidden and back at its starting place, ready for the
    // next arrival.
    runFrames(16);
    EXPECT_FALSE(fly->isVisible());
    EXPECT_EQ(fly->getPosition(), home);
    // The label's three steps last 1.6 s, which is 96 frames at 60 a second. 15 + 16 + 70 = 101
    // frames have then passed since the event.
    runFrames(70);  // 0.32 + 0.64 + 0.64 s
    EXPECT_EQ(probe().getImageRollback()->getChildrenCount(), 0u);

    data = PropsFlyAnimData{2, 0};
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM, &data);
    EXPECT_TRUE(probe().getImageReflectionFly()->isVisible());
    EXPECT_EQ(probe().getImageReflection()->getChildrenCount(), 0u) << "no label for nothing";
}

TEST_F(Props, TheTopSpeedButtonActsOnlyInFlightOnceOwned) {
    layBoard(21, {kFarBox}, 3);
    state()->setMaxSpeed(false);
    probe().maxSpeedBtnCallback(nullptr);
    EXPECT_EQ(probe().getSpeedLevel(), 1) << "not owned: the offer opens";
    EXPECT_TRUE(probe().isDialogShown());
    closeDialogs();
    state()->setMaxSpeed(true);
    probe().maxSpeedBtnCallback(nullptr);
    EXPECT_EQ(probe().getSpeedLevel(), 1) << "between turns nothing";
    // A shallow aim toward the right wall, just inside the launch band, so that the taps below
    // come during a flight.
    launchAt(engine::Vec2(740, 270));
    ASSERT_EQ(view->getStatus(), BattleView::STATUS_START);
    EXPECT_EQ(probe().getImageMaxSpeed()->getTexturePath(), "battle/res/jiashu_3ji_01.png");
    probe().maxSpeedBtnCallback(nullptr);
    EXPECT_EQ(probe().getSpeedLevel(), 3);
    EXPECT_EQ(probe().getImageMaxSpeed()->getTexturePath(), "battle/res/jiashu_3ji_02.png");
    // The offer bought during a flight raises the speed at once.
    probe().stopBallCallback(nullptr);
    ASSERT_TRUE(runUntilIdle());
    layBoard(21, {kFarBox}, 3);
    state()->setMaxSpeed(false);
    launchAt(engine::Vec2(740, 270));
    // Code 0 takes the offer. The speed is checked with no frame in between, so the same call has
    // to grant the top speed and apply it to the flight.
    probe().speedUpTipsCallback(nullptr, 0);
    EXPECT_TRUE(state()->isMaxSpeed());
    EXPECT_EQ(probe().getSpeedLevel(), 3);
}

}  // namespace
}  // namespace battletest
