#pragma once
// The shop screen: the title, the player's gold, a back button and one list, first the shop
// header (gold packs, the ad gold, laser-sight time, the privacy policy), then the ball skins in
// rows of three. It keeps one row showing the selected frame.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/framework/BaseLayout.h"
#include "game/shop/BallItem.h"

namespace engine::ui {
class Button;
class ListView;
class Text;
}  // namespace engine::ui

class BallConfig;
class ShopHeader;

class ShopView : public BaseLayout, public BallSelectedDelegate {
  public:
    static constexpr const char* LAYOUT = "shop/shop.csb";

    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getViewName() const override { return "ShopView"; }

    void backBtnCallback(engine::Ref* sender);
    void listenToGoldUpdated(engine::EventCustom* event);
    void initBallListView();
    void onBallItemSelected(BallItem* item) override;

    BallItem* getSelectedItem() const { return selectedItem; }
    engine::ui::ListView* getListView() const { return listView; }
    engine::ui::Text* getGoldText() const { return goldText; }
    ShopHeader* getHeader() const { return header; }

  private:
    std::vector<BallConfig*> ballConfigs;
    BallItem* selectedItem = nullptr;
    ShopHeader* header = nullptr;
    engine::Node* contentPanel = nullptr;
    engine::Node* topPanel = nullptr;
    engine::ui::Button* backBtn = nullptr;
    engine::ui::Text* goldText = nullptr;
    engine::ui::Text* titleText = nullptr;
    engine::ui::ListView* listView = nullptr;
};
