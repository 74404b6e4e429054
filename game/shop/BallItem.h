#pragma once
// One row of the shop's skin list: three cells, each showing whether its skin is selected,
// owned or for sale. A tap selects an owned skin or buys one for gold; a tap while the list
// scrolls is ignored.

#include <array>
#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
class ListView;
}  // namespace engine::ui

class BallConfig;
class BallItem;

// Told when a row shows the selected skin, so that only one row keeps the selected frame.
class BallSelectedDelegate {
  public:
    virtual ~BallSelectedDelegate() = default;
    virtual void onBallItemSelected(BallItem* item) = 0;
};

class BallItem : public engine::ui::Layout {
  public:
    static constexpr int CELLS = 3;
    static constexpr const char* LAYOUT = "shop/ball_item.csb";
    static constexpr const char* TOAST_NEED_MORE_GOLD = "need more gold...";
    static constexpr const char* FRAME_SELECTED = "res/shop/res/dikuang_xuanzhong.png";
    static constexpr const char* FRAME_OWNED = "res/shop/res/dikuang_yiyong.png";
    static constexpr const char* FRAME_FOR_SALE = "res/shop/res/dikuang.png";

    bool init() override;
    void setListView(engine::ui::ListView* list) { listView = list; }
    void setDelegate(BallSelectedDelegate* selectedDelegate) { delegate = selectedDelegate; }
    void updateBallData(BallConfig* first, BallConfig* second, BallConfig* third);
    void updateView();
    void updateBallView(const std::string& timelineName, engine::Node* cell, BallConfig* skin);
    void ballCellCallback(BallConfig* skin, const std::string& timelineName, engine::Node* cell);

    BallConfig* getConfig(int cell) const { return cell >= 0 && cell < CELLS ? configs[cell] : nullptr; }
    engine::Node* getCell(int cell) const { return cell >= 0 && cell < CELLS ? cells[cell] : nullptr; }

  private:
    void playCostAnimation(const std::string& timelineName);

    engine::ui::ListView* listView = nullptr;
    BallSelectedDelegate* delegate = nullptr;
    std::array<BallConfig*, CELLS> configs{};
    std::array<engine::Node*, CELLS> cells{};
    // One timeline per cell animation, played again on the next purchase in that cell.
    std::map<std::string, engine::RefPtr<engine::ui::ActionTimeline>> costTimelines;
};
