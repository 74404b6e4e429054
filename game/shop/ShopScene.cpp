/*
 * Creates the shop view once and pushes it; without a view, init still succeeds.
 */
#include "game/shop/ShopScene.h"

#include "game/shop/ShopView.h"

bool ShopScene::init() {
    if (!BaseScene::init()) return false;
    shopView = engine::createAutoreleased<ShopView>();
    if (shopView) pushView(shopView.get());
    return true;
}
