// The shop header: the gold packs through the store, the laser-sight packs for gold, the ad gold,
// the privacy-policy link, taps while the list scrolls, and its looping armatures.

#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/render/ClippingNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/monetization/BillingManager.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"

namespace {

using testsupport::ShopFixture;
using testsupport::T0;

// One gold pack: the header button, the product id expected in both the report and the purchase
// call, and the cost text the report must carry.
struct GoldPackCase {
    const char* button;
    const char* productId;
    const char* cost;
};

class ShopGoldPacks : public ShopFixture, public testing::WithParamInterface<GoldPackCase> {};

TEST_P(ShopGoldPacks, ReportTheirPriceAndAskTheStore) {
    // Seven gold gives the report's gold field a value other than zero, and the last check shows
    // that asking the store credits nothing by itself.
    state()->addGold(7, false);
    ASSERT_TRUE(openShop());
    clearSounds();
    tapNode(headerButton(GetParam().button));
    EXPECT_EQ(clicks(), 1u);
    const auto events = host.eventsNamed(EventReportManager::EVENT_CLICK_RECHARGE_BTN);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params.at("id"), GetParam().productId);
    EXPECT_EQ(events[0].params.at("page"), "ShopPage");
    EXPECT_EQ(events[0].params.at("cost"), GetParam().cost);
    EXPECT_EQ(events[0].params.at("gold"), "7");
    EXPECT_EQ(events[0].params.count("battleId"), 1u);  // the standard battle parameters
    // The whole list is compared, so a second purchase argument would fail the test too.
    EXPECT_EQ(host.argsOf("purchase"), std::vector<std::string>{GetParam().productId});
    EXPECT_EQ(BillingManager::getInstance()->getPurchaseViewId(), "shop");
    EXPECT_EQ(state()->getGold(), 7);
}

// The costs have six decimals, the form std::to_string gives a floating-point value, because the
// report's parameters are compared as text.
INSTANTIATE_TEST_SUITE_P(
    Packs, ShopGoldPacks,
    testing::Values(GoldPackCase{"Button_gold_600", BillingManager::SKU_GOLD_600, "1.990000"},
                    GoldPackCase{"Button_gold_1650", BillingManager::SKU_GOLD_1650, "4.990000"},
                    GoldPackCase{"Button_gold_3600", BillingManager::SKU_GOLD_3600, "9.990000"},
                    GoldPackCase{"Button_gold_7800", BillingManager::SKU_GOLD_7800, "19.990000"},
                    GoldPackCase{"Button_gold_13500", BillingManager::SKU_GOLD_13500, "29.990000"}));

// One laser-sight pack: its price in gold, the seconds it adds to the expiry time and the id its
// sale is reported under.
struct LaserPackCase {
    const char* button;
    int price;
    int seconds;
    const char* reportId;
};

class ShopLaserPacks : public ShopFixture, public testing::WithParamInterface<LaserPackCase> {};

// Taps the same button on both sides of the price. For the 400 pack the first tap comes with 399
// gold and must leave gold and expiry alone; one more gold makes 400, and the second tap must
// spend it all.
TEST_P(ShopLaserPacks, SellWithExactlyThePriceAndNotWithOneGoldLess) {
    const LaserPackCase& c = GetParam();
    state()->addGold(c.price - 1, false);
    ASSERT_TRUE(openShop());
    const int64_t laserUntil = state()->getReflectionsExpiredTime();
    // The old expiry has to lie before T0, so that the sale below counts from T0 and not from
    // laser time still left.
    ASSERT_LT(laserUntil, T0);
    engine::ui::Button* button = headerButton(c.button);
    ASSERT_NE(button, nullptr);
    scrollTo(button);
    clearSounds();
    tapNode(button);
    EXPECT_EQ(state()->getGold(), c.price - 1);
    EXPECT_EQ(state()->getReflectionsExpiredTime(), laserUntil);
    EXPECT_EQ(toast(), "need more gold...");
    // A refused tap plays the click, while the successful one below plays the purchase sound in
    // its place.
    EXPECT_EQ(clicks(), 1u);
    EXPECT_TRUE(host.eventsNamed(EventReportManager::EVENT_BUY_PROPS).empty());

    state()->addGold(1, false);
    clearSounds();
    tapNode(button);
    EXPECT_EQ(state()->getGold(), 0);
    EXPECT_EQ(state()->getReflectionsExpiredTime(), T0 + c.seconds);
    EXPECT_EQ(plays("music/buySuccess.mp3"), 1u);
    EXPECT_EQ(clicks(), 0u);
    auto* cost = dynamic_cast<engine::ui::Text*>(findByName(button, "Text_cost"));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getString(), "-" + std::to_string(c.price));
    const auto events = host.eventsNamed(EventReportManager::EVENT_BUY_PROPS);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params.at("id"), c.reportId);
    EXPECT_EQ(events[0].params.at("cost"), std::to_string(c.price));
    // The report carries the gold left after the payment, so it is 0 here and not the price.
    EXPECT_EQ(events[0].params.at("gold"), "0");
}

// The seconds are days times 86400: the 15-day pack gives 15 * 86400 = 1296000.
INSTANTIATE_TEST_SUITE_P(
    Packs, ShopLaserPacks,
    testing::Values(LaserPackCase{"Button_guideline_24_hour", 400, 86400, "guide_line_1"},
                    LaserPackCase{"Button_guideline_3_day", 1080, 259200, "guide_line_3"},
                    LaserPackCase{"Button_guideline_7_day", 2240, 604800, "guide_line_7"},
                    LaserPackCase{"Button_guideline_15_day", 4200, 1296000, "guide_line_15"},
                    LaserPackCase{"Button_guideline_30_day", 6000, 2592000, "guide_line_30"}));

// A pack bought while another runs is added to the end of the first, not to the current time:
// 86400 + 259200 gives T0 + 345600, with no trace of the clock's advance in between. The 1480 gold
// covers exactly both packs.
TEST_F(ShopFixture, LaserTimeBoughtWhileActiveIsAdded) {
    state()->addGold(400 + 1080, false);
    ASSERT_TRUE(openShop());
    tapNode(headerButton("Button_guideline_24_hour"));
    engine::Clock::advance(1000);
    tapNode(headerButton("Button_guideline_3_day"));
    EXPECT_EQ(state()->getReflectionsExpiredTime(), T0 + 86400 + 259200);
}

TEST_F(ShopFixture, WatchAdLogsWithoutTheBattleParametersAndAsksForTheGoldAd) {
    state()->addGold(3, false);
    ASSERT_TRUE(openShop());
    clearSounds();
    tapNode(headerButton("Button_gold_ad"));
    EXPECT_EQ(clicks(), 1u);
    const auto events = host.eventsNamed(EventReportManager::EVENT_CLICK_SHOP_WATCH_AD_BTN);
    ASSERT_EQ(events.size(), 1u);
    // Comparing the whole map makes an extra parameter such as battleId fail the test.
    EXPECT_EQ(events[0].params,
              (std::map<std::string, std::string>{{"placeId", "REWARD_AD_SHOP_GOLD"}, {"gold", "3"}}));
    EXPECT_TRUE(AdPlayerManager::getInstance()->isGoldAdPending());
}

TEST_F(ShopFixture, PrivacyPolicyOpensItsPageSilently) {
    ASSERT_TRUE(openShop());
    // The device records are reached through static calls, so whatever was opened earlier is
    // dropped before the count below.
    engine::Device::clearRecords();
    engine::ui::Button* policy = headerButton(ShopHeader::POLICY_BUTTON);
    ASSERT_NE(policy, nullptr);
    scrollTo(policy);
    clearSounds();
    tapNode(policy);
    const auto urls = engine::Device::getOpenedURLs();
    ASSERT_EQ(urls.size(), 1u);
    // Matching just the end of the address leaves its host and leading path free to differ.
    EXPECT_TRUE(urls[0].ends_with("/PrivacyPolicyBall.htm")) << urls[0];
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(ShopFixture, HeaderTapsWhileTheListScrollsDoNothing) {
    // Enough gold for either laser pack in the loop, 400 or 6000, so a tap that got through would
    // really spend some and show in the final balance.
    state()->addGold(10000, false);
    ASSERT_TRUE(openShop());
    engine::Device::clearRecords();
    // The centre is worked out at each call, since scrolling moves the button in world space.
    auto centre = [](const engine::Node* node) {
        return node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2.0f, node->getContentSize().height / 2.0f));
    };
    clearSounds();
    for (const char* name : {"Button_gold_600", "Button_gold_ad", "Button_guideline_24_hour",
                             "Button_guideline_30_day", ShopHeader::POLICY_BUTTON}) {
        engine::ui::Button* button = headerButton(name);
        ASSERT_NE(button, nullptr) << name;
        // Each button starts from the same list position, so the scroll made for the previous one
        // does not carry over.
        list()->jumpToTop();
        scrollTo(button);
        // A drag that starts and ends on the button scrolls the list instead.
        drag(centre(button), centre(button) + engine::Vec2(0.0f, 30.0f), 3);
        // A tap on the list while it coasts only catches it.
        list()->jumpToTop();
        scrollTo(button);
        drag(centre(button), centre(button) + engine::Vec2(0.0f, 60.0f), 3);
        // On a list that had already come to rest the next tap would be an ordinary one and would
        // rightly act, so the coasting is asserted first.
        ASSERT_TRUE(list()->isScrolling()) << name;
        tapNode(button);
    }
    // One set of checks serves all five buttons. The policy button plays no sound even when it
    // works, which is why the opened URLs are checked as well.
    EXPECT_EQ(sounds->plays().size(), 0u);
    EXPECT_EQ(state()->getGold(), 10000);
    EXPECT_TRUE(host.eventsNamed(EventReportManager::EVENT_CLICK_RECHARGE_BTN).empty());
    EXPECT_TRUE(host.eventsNamed(EventReportManager::EVENT_CLICK_SHOP_WATCH_AD_BTN).empty());
    EXPECT_TRUE(host.argsOf("purchase").empty());
    EXPECT_TRUE(engine::Device::getOpenedURLs().empty());
}

// Repeats the header's exit and entry by hand to see that the looping animations do not pile up.
// If each entry added its armatures on top of the old ones, the counts would grow to 2, 3 and 4.
TEST_F(ShopFixture, EveryEntryLeavesOneOfEachLoopingArmature) {
    ASSERT_TRUE(openShop());  // builds the player state, which preloads the armatures
    // Checked first so that absent armature data shows up here and not as a wrong count below.
    ASSERT_TRUE(engine::ArmatureFactory::getInstance()->hasArmature("shangdian_guanggao_dh_01"));
    // Walks the whole tree under the header with an explicit stack, so an armature is counted at
    // whatever depth it hangs.
    auto count = [this](const std::string& name) {
        size_t n = 0;
        std::vector<engine::Node*> stack{header()};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (auto* armature = dynamic_cast<engine::ArmatureDisplay*>(node))
                n += armature->getArmatureName() == name;
            for (engine::Node* child : node->getChildren()) stack.push_back(child);
        }
        return n;
    };
    for (int entry = 0; entry < 3; ++entry) {
        // The header was already entered by openShop, so the exit comes first and keeps exits and
        // entries paired.
        header()->onExit();
        header()->onEnter();
        EXPECT_EQ(count("shangdian_guanggao_dh_01"), 1u);
        EXPECT_EQ(count("shangdian_yanchangxian_dh_01"), 1u);
        EXPECT_EQ(count("shangdian_jinbikuang_tx_01"), 1u);
    }
    // A clipping node masks its own descendants, so the shine has to hang under the clip to be
    // masked at all.
    EXPECT_EQ(header()->getGoldShineAnim()->getParent(),
              static_cast<engine::Node*>(header()->getGoldShineClip()));
}

TEST_F(ShopFixture, TheGoldShineIsMaskedByItsPictureWhichTheClipAlsoShows) {
    ASSERT_TRUE(openShop());
    engine::ClippingNode* clip = header()->getGoldShineClip();
    ASSERT_NE(clip, nullptr);
    engine::ui::Button* pack = headerButton("Button_gold_7800");
    // Equal size, with anchor and position at zero, makes the clip cover the pack exactly when
    // both share one parent, which is checked further down.
    EXPECT_EQ(clip->getContentSize(), pack->getContentSize());
    EXPECT_EQ(clip->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(clip->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.9f);
    EXPECT_TRUE(clip->isInverted());
    auto* stencil = dynamic_cast<engine::ui::ImageView*>(clip->getStencil());
    // The cast gives null for a null stencil as well as for one of another type, so this one check
    // covers both.
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getTexturePath(), "shop/res/shangdian_goumai_txzz_tu.png");
    EXPECT_EQ(stencil->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(stencil->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(stencil->getParent(), static_cast<engine::Node*>(clip)) << "also the clip's child";
    // The pack sits in a clipping frame of its own size, the shine clip over it.
    engine::Node* frame = clip->getParent();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(pack->getParent(), frame);
    const std::vector<engine::Node*>& inFrame = frame->getChildren();
    // The exact count rules out leftovers in the frame, and the order carries the layering: the
    // pack at 0, the shine clip at 1.
    ASSERT_EQ(inFrame.size(), 2u);
    EXPECT_EQ(inFrame[0], static_cast<engine::Node*>(pack));
    EXPECT_EQ(inFrame[1], static_cast<engine::Node*>(clip));
}

}  // namespace
