#pragma once
// A running battle scene over the player-state fixture (fake host, scratch store, manual clock)
// with the game's own layouts and pictures, and helpers to lay out a board, aim, launch and
// run frames of the battle.

#include <string>
#include <vector>

#include "BattleViewProbe.h"
#include "engine/core/Types.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleView.h"
#include "game/state/SavedBattle.h"
#include "support/state/PlayerStateFixture.h"

class Ball;
class ZafBox;

namespace battletest {

// One cell of a board to lay out: row index, column, kind and number.
struct Cell {
    int row;
    int column;
    int type;
    int score;
};

class BattleFixture : public testsupport::PlayerStateFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the battle with one at row index `row`: only the given cells on the board,
    // `balls` balls, the start at x, the reflection line shown for six rows from
    // `reflectionFrom` (the row itself when 0); saved as the last turn end.
    void layBoard(int row, const std::vector<Cell>& cells, int balls = 1, float startX = 375.0f,
                  int reflectionFrom = 0);
    ZafBox* cellAt(int row, int column) const;

    // Aims at a point (design coordinates) and releases there.
    void launchAt(const engine::Vec2& point);
    void touch(engine::EventTouch::Code code, const engine::Vec2& point);
    // Runs frames until the status is `wanted` (or the limit passes); answers whether it came.
    bool runUntilStatus(int wanted, int maxFrames = 3000);
    // Runs frames until the battle is idle again after a turn.
    bool runUntilIdle(int maxFrames = 3000);
    // Closes every dialog open on the battle view (their close animations then run).
    void closeDialogs();
    // The first ball of the flight (the leader), or null.
    Ball* leader() const;
    // The look inside the battle view.
    BattleViewProbe probe() const { return BattleViewProbe(view); }

    BattleScene* battleScene = nullptr;
    BattleView* view = nullptr;
    engine::Touch finger;
};

}  // namespace battletest
