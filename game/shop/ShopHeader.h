#pragma once
// The first item of the shop list: five store packs of gold, 20 gold for a rewarded ad, five
// packs of laser-sight time for gold, and the privacy-policy link, decorated with particles, a
// masked shine on the 7800 pack and looping armatures. A tap on any of its buttons while the
// list scrolls is ignored, so a drag that starts on a button scrolls the list instead.

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Layout.h"

namespace engine {
class ArmatureDisplay;
class ClippingNode;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class ShopHeader : public engine::ui::Layout {
  public:
    static constexpr const char* LAYOUT = "shop/shop_header.csb";
    static constexpr const char* VIEW_ID = "shop";
    static constexpr const char* PAGE = "ShopPage";
    static constexpr const char* POLICY_BUTTON = "Button_privacy_policy";
    static constexpr const char* POLICY_PATH = "/PrivacyPolicyBall.htm";
    // Where the privacy-policy page is served; only its path is fixed.
    static constexpr const char* POLICY_HOST = "https://www.quarvelo.com";

    bool init() override;
    void onEnter() override;
    void setListView(engine::ui::ListView* list) { listView = list; }

    void reportBuyProps(const std::string& id, int cost);
    void reportClickRechargeBtn(const std::string& productId, float price);

    void gold600BtnCallback(engine::Ref* sender);
    void gold1650BtnCallback(engine::Ref* sender);
    void gold3600BtnCallback(engine::Ref* sender);
    void gold7800BtnCallback(engine::Ref* sender);
    void gold13500BtnCallback(engine::Ref* sender);
    void guideLine24HourBtnCallback(engine::Ref* sender);
    void guideLine3DayBtnCallback(engine::Ref* sender);
    void guideLine7DayBtnCallback(engine::Ref* sender);
    void guideLine15DayBtnCallback(engine::Ref* sender);
    void guideLine30DayBtnCallback(engine::Ref* sender);
    void watchAdBtnCallback(engine::Ref* sender);
    void policyBtnCallback(engine::Ref* sender);

    engine::ArmatureDisplay* getAdAnim() const { return adAnim; }
    engine::ArmatureDisplay* getGuideLineAnim() const { return guideLineAnim; }
    engine::ArmatureDisplay* getGoldShineAnim() const { return goldShineAnim; }
    engine::ClippingNode* getGoldShineClip() const { return goldShineClip; }

    // One laser-sight pack: its button, title, gold price, seconds, timeline and report id.
    struct LaserPack;

  private:
    void initAnim();
    void wrapGoldShine();
    bool isListScrolling() const;
    void buyGoldPack(const std::string& productId, float price);
    void buyLaserPack(const LaserPack& pack);
    void showLaserPackBought(const LaserPack& pack);
    void showNeedMoreGold();
    void playCostAnimation(const std::string& timelineName);

    engine::ui::ListView* listView = nullptr;
    std::map<std::string, engine::ui::Button*> buttons;
    engine::ArmatureDisplay* adAnim = nullptr;
    engine::ArmatureDisplay* guideLineAnim = nullptr;
    engine::ArmatureDisplay* goldShineAnim = nullptr;
    engine::ClippingNode* goldShineClip = nullptr;
    std::map<std::string, engine::RefPtr<engine::ui::ActionTimeline>> costTimelines;
};
