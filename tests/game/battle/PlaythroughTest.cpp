// A battle played end to end through real input: the desktop host's naive player aims and
// releases volleys on the battle scene for a few hundred frames. Set TIVOK_BATTLE_SHOTS to a
// folder to get a picture of every 60th frame there.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "desktop/Autoplayer.h"
#include "desktop/InputFeeder.h"
#include "engine/core/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "game/battle/Ball.h"
#include "game/battle/ZafBox.h"

namespace battletest {
namespace {

class Playthrough : public BattleFixture {
  protected:
    void shoot(int frame) {
        const char* folder = std::getenv("TIVOK_BATTLE_SHOTS");
        if (!folder || frame % 60 != 0) return;
        auto* director = engine::Director::getInstance();
        engine::Renderer* previous = director->getRenderer();
        director->setRenderer(&renderer);
        director->drawScene();
        director->setRenderer(previous);
        renderer.saveScreenshot(std::string(folder) + "/battle_" + std::to_string(frame) + ".png");
    }
    engine::SoftwareRenderer renderer;
};

TEST_F(Playthrough, ANaivePlayerPlaysTurnAfterTurn) {
    const int firstRow = state()->getRowIndex();
    desktop::InputFeeder feeder;
    desktop::Autoplayer player(feeder, 4);
    int turnsSeen = 0;
    int previousStatus = view->getStatus();
    for (int frame = 1; frame <= 2400 && !player.finished(); ++frame) {
        player.onFrame(frame);
        runFrames(1);
        shoot(frame);
        const int status = view->getStatus();
        if (status == BattleView::STATUS_START && previousStatus != BattleView::STATUS_START) ++turnsSeen;
        previousStatus = status;
        // A dialog of the battle (the laser-sight tip, a chest) would wait for the player.
        if (probe().isDialogShown()) closeDialogs();
    }
    EXPECT_GE(player.volleysFired(), 4);
    EXPECT_GE(turnsSeen, 4);
    ASSERT_TRUE(runUntilIdle(2400));
    EXPECT_GT(state()->getRowIndex(), firstRow + 3);
    EXPECT_TRUE(probe().getFlyingBalls().empty());
    auto file = SavedBattle::decode(readFile("game.json"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->rowIndex, state()->getRowIndex()) << "every turn end is saved";
    EXPECT_FLOAT_EQ(probe().getBallStart()->getPositionX(), state()->getStartPosX());
}

}  // namespace
}  // namespace battletest
