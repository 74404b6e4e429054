/*
 * Pushes a MainView after the base set-up; a view that cannot be created does not fail init().
 */
#include "game/menus/MainScene.h"

#include "game/menus/MainView.h"

bool MainScene::init() {
    if (!BaseScene::init()) return false;
    if (auto* view = engine::createAutoreleased<MainView>()) pushView(view);
    return true;
}
