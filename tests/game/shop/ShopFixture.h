#pragma once
// The shop scene entered over a skin table of seven (two free skins, five for sale), with the
// list and its rows at hand.

#include <string>

#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/shop/BallItem.h"
#include "game/shop/ShopHeader.h"
#include "game/shop/ShopScene.h"
#include "game/shop/ShopView.h"
#include "support/menus/ScreenFixture.h"

namespace testsupport {

class ShopFixture : public ScreenFixture {
  protected:
    void SetUp() override;

    // Builds and enters the shop; false when its view did not come up.
    bool openShop();
    ShopView* view() const { return shop->getShopView(); }
    engine::ui::ListView* list() const { return view()->getListView(); }
    ShopHeader* header() const { return view()->getHeader(); }
    // Row r of skins (item r + 1 of the list).
    BallItem* row(int r) const {
        return dynamic_cast<BallItem*>(list()->getItem(static_cast<size_t>(r) + 1));
    }
    engine::Node* cell(int r, int c) const { return row(r)->getCell(c); }
    std::string frameOf(int r, int c) const;
    bool tickShown(int r, int c) const;
    bool priceShown(int r, int c) const;
    std::string priceText(int r, int c) const;
    std::string costText(int r, int c) const;
    engine::ui::Button* headerButton(const std::string& name) const;
    // Scrolls so that the node is inside the list's box.
    void scrollTo(const engine::Node* node);
    // The text of the toast while it shows ("" when hidden).
    std::string toast() const;

    ShopScene* shop = nullptr;
};

}  // namespace testsupport
