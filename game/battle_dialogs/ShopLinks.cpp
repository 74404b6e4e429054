/*
 * Creates the shop scene and the gold dialogs and puts them on screen; when one cannot be created,
 * the call quietly does nothing and the caller is not told.
 */
#include "game/battle_dialogs/ShopLinks.h"

#include "engine/core/Director.h"
#include "game/framework/BaseDialog.h"
#include "game/framework/BaseLayout.h"
#include "game/shop/GoldDialog.h"
#include "game/shop/GoldLackAddDialog.h"
#include "game/shop/ShopScene.h"

namespace shoplinks {

void pushShopScene() {
    if (auto* shop = engine::createAutoreleased<ShopScene>())
        engine::Director::getInstance()->pushScene(shop);
}

// The opener is used without a null test, so it must be a live dialog.
void showGoldDialog(BaseDialog* opener, int needGold) {
    auto* gold = engine::createAutoreleased<GoldDialog>();
    if (gold == nullptr) return;
    gold->setNeedGold(needGold);
    opener->showDialog(gold);
}

void showGoldLackAddDialog(BaseLayout* layout) {
    if (auto* lack = engine::createAutoreleased<GoldLackAddDialog>()) layout->showDialog(lack);
}

}  // namespace shoplinks
