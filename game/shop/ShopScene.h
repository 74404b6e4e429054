#pragma once
// The shop's scene: pushed over the menu, a battle or the revival screen, popped by its back
// button or the back key. It holds the one ShopView.

#include "engine/core/RefPtr.h"
#include "game/framework/BaseScene.h"
#include "game/shop/ShopView.h"

class ShopScene : public BaseScene {
  public:
    bool init() override;
    ShopView* getShopView() const { return shopView.get(); }

  private:
    engine::RefPtr<ShopView> shopView;
};
