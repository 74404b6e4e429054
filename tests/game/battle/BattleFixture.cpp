/*
 * Starts a battle scene for a test and drives it the way the game would be driven. SetUp pushes
 * the scene and then fetches its view, which the other helpers rely on. Boards go in through the
 * save format, and touches through the director's dispatcher with one finger object kept between
 * calls, so a Began has to come before a Moved or Ended.
 */
#include "BattleFixture.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/battle/Ball.h"
#include "game/battle/ZafBox.h"
#include "game/framework/BaseDialog.h"

namespace battletest {

void BattleFixture::SetUp() {
    PlayerStateFixture::SetUp();
    // The game's layouts, pictures and armatures behind the configuration fixtures.
    engine::FileUtils::getInstance().addSearchPath(TIVOK_RES_DIR);
    // The first-battle gift is not what these tests look at.
    engine::UserDefault::getInstance().setBoolForKey("IS_FIRST_BATTLE", false);
    battleScene = engine::createAutoreleased<BattleScene>();
    ASSERT_NE(battleScene, nullptr);
    engine::Director::getInstance()->pushScene(battleScene);
    // The pushed scene needs frames to enter before its view can be fetched and found running.
    runFrames(2);
    view = dynamic_cast<BattleView*>(battleScene->getRunningView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isRunning());
}

void BattleFixture::TearDown() {
    view = nullptr;
    battleScene = nullptr;
    PlayerStateFixture::TearDown();
}

void BattleFixture::layBoard(int row, const std::vector<Cell>& cells, int balls, float startX,
                             int reflectionFrom) {
    SavedBattle battle;
    battle.id = state()->getId();
    battle.isDeath = false;
    battle.revived = 0;
    battle.startReflectionIndex = reflectionFrom ? reflectionFrom : row;
    battle.ballX = startX;
    battle.rowIndex = row;
    battle.totalBalls = balls;
    // The saved board has eight row slots reused in turn: row 21 goes to slot 5, row 16 to slot 0.
    // Two cells eight rows apart in one column would overwrite each other.
    for (const Cell& c : cells) battle.boxRowArray[c.row % 8][c.column] = SavedCell{c.type, c.score};
    ASSERT_TRUE(state()->parseBattleStatus(battle.encode()));
    // Writes the new board as the last turn end, which is what a rollback goes back to.
    state()->saveBattleStatus();
    view->restoreBattleStatus();
}

ZafBox* BattleFixture::cellAt(int row, int column) const {
    return BattleStatusManager::getInstance()->getBox(row % 8, column);
}

void BattleFixture::touch(engine::EventTouch::Code code, const engine::Vec2& point) {
    if (code == engine::EventTouch::Code::Began)
        finger = engine::Touch(0, point);
    else
        finger.moveTo(point);
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(code, &finger);
}

void BattleFixture::launchAt(const engine::Vec2& point) {
    touch(engine::EventTouch::Code::Began, point);
    touch(engine::EventTouch::Code::Ended, point);
}

bool BattleFixture::runUntilStatus(int wanted, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (view->getStatus() == wanted) return true;
        runFrames(1);
    }
    return view->getStatus() == wanted;
}

bool BattleFixture::runUntilIdle(int maxFrames) {
    // Runs a frame before the first look, unlike runUntilStatus, which can answer without running
    // one.
    for (int i = 0; i < maxFrames; ++i) {
        runFrames(1);
        if (view->getStatus() == BattleView::STATUS_END) return true;
    }
    return false;
}

void BattleFixture::closeDialogs() {
    // Works on a copy of the list, so hiding a dialog cannot disturb the loop.
    std::vector<BaseDialog*> open = view->getDialogs();
    for (BaseDialog* dialog : open) view->hideDialog(dialog);
}

Ball* BattleFixture::leader() const {
    return probe().getFlyingBalls().empty() ? nullptr : probe().getFlyingBalls().front().get();
}

}  // namespace battletest
