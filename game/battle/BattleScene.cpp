/*
 * Starts a battle by pushing a new battle view; without one, init still succeeds.
 */
#include "game/battle/BattleScene.h"

#include "game/battle/BattleView.h"

BattleScene::~BattleScene() = default;

bool BattleScene::init() {
    if (!BaseScene::init()) return false;
    if (BattleView* view = engine::createAutoreleased<BattleView>()) pushView(view);
    return true;
}
