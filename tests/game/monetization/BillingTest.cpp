// Purchases of gold packs: result codes, the grant table, the recharge report and repeats.

#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "game/bridge/NativeCallbacks.h"
#include "support/state/PlayerStateFixture.h"

using namespace testsupport;

namespace {

class Billing : public PlayerStateFixture {
  protected:
    static Purchase purchaseOf(const std::string& json) {
        Purchase p;
        p.setJsonStr(json);
        return p;
    }
};

}  // namespace

TEST(PurchaseRecord, ReadsOrderAndProduct) {
    struct Case {
        const char* json;
        const char* order;
        const char* product;
    } cases[] = {
        {R"({"orderId":"GPA.1","productId":"com.quarvelo.gold_600","extra":1})", "GPA.1",
         "com.quarvelo.gold_600"},
        {R"({"productId":"p"})", "", "p"},
        {R"({"orderId":5,"productId":["p"]})", "", ""},
        {R"(["orderId"])", "", ""},
        {"not json", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        Purchase p;
        p.setJsonStr(c.json);
        EXPECT_EQ(p.getOrderId(), c.order) << c.json;
        EXPECT_EQ(p.getProductId(), c.product) << c.json;
    }
}

TEST_F(Billing, EveryProductGrantsItsPack) {
    struct Case {
        const char* product;
        int gold;
        const char* cost;
    } cases[] = {
        {"com.quarvelo.gold_600", 600, "1.990000"},      {"com.quarvelo.gold_1200", 1200, "3.990000"},
        {"com.quarvelo.gold_1650", 1650, "4.990000"},    {"com.quarvelo.gold_2300", 2300, "6.990000"},
        {"com.quarvelo.gold_3600", 3600, "9.990000"},    {"com.quarvelo.gold_7800", 7800, "19.990000"},
        {"com.quarvelo.gold_13500", 13500, "29.990000"}, {"com.quarvelo.flash_sale_7800", 7800, "9.990000"},
    };
    listen(BattleStatusManager::EVENT_GOLD_UPDATED, Data::Int);
    int total = 0;
    int n = 0;
    for (const auto& c : cases) {
        host.clearRecords();
        billing()->onPurchaseResult(0, "ok",
                                    purchaseOf(std::string("{\"orderId\":\"o") + std::to_string(n++) +
                                               "\",\"productId\":\"" + c.product + "\"}"));
        total += c.gold;
        EXPECT_EQ(state()->getGold(), total) << c.product;
        EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).number, c.gold) << c.product;
        auto done = host.eventsNamed("EVENT_RECHARGE_FINISH");
        ASSERT_EQ(done.size(), 1u) << c.product;
        EXPECT_EQ(done[0].params["id"], c.product);
        EXPECT_EQ(done[0].params["cost"], c.cost);
        EXPECT_EQ(done[0].params["addGold"], std::to_string(c.gold));
        EXPECT_EQ(done[0].params["gold"], std::to_string(total));
        EXPECT_EQ(done[0].params["tranId"], "o" + std::to_string(n - 1));
        EXPECT_EQ(done[0].params.count("viewId"), 0u);
    }
    EXPECT_EQ(state()->getPropsReflection(), 21);
    EXPECT_EQ(state()->getPropsRollback(), 21);
}

TEST_F(Billing, ResultCodes) {
    struct Case {
        int code;
        bool granted;
        bool reported;
    } cases[] = {
        {0, true, true}, {-2000, true, false}, {1, false, false}, {-1, false, false}, {7, false, false}};
    int n = 0;
    for (const auto& c : cases) {
        const int before = state()->getGold();
        host.clearRecords();
        billing()->onPurchaseResult(c.code, "",
                                    purchaseOf("{\"orderId\":\"x" + std::to_string(n++) +
                                               "\",\"productId\":\"com.quarvelo.gold_3600\"}"));
        EXPECT_EQ(state()->getGold() - before, c.granted ? 3600 : 0) << c.code;
        EXPECT_EQ(host.eventsNamed("EVENT_RECHARGE_FINISH").size(), c.reported ? 1u : 0u) << c.code;
    }
}

TEST_F(Billing, UnknownOrMissingProductGrantsNothing) {
    for (const char* json :
         {R"({"orderId":"a","productId":"com.quarvelo.gold_601"})", R"({"orderId":"b"})", "[]"}) {
        host.clearRecords();
        billing()->onPurchaseResult(0, "", purchaseOf(json));
        EXPECT_EQ(state()->getGold(), 0) << json;
        EXPECT_TRUE(host.eventsNamed("EVENT_RECHARGE_FINISH").empty()) << json;
    }
}

TEST_F(Billing, AnOrderIsGrantedOnceAcrossCodesAndLaunches) {
    const Purchase p = purchaseOf(R"({"orderId":"GPA.77","productId":"com.quarvelo.gold_600"})");
    billing()->onPurchaseResult(0, "", p);
    EXPECT_EQ(state()->getGold(), 600);
    host.clearRecords();
    billing()->onPurchaseResult(0, "", p);
    billing()->onPurchaseResult(-2000, "", p);
    EXPECT_EQ(state()->getGold(), 600);
    EXPECT_TRUE(host.events.empty());
    relaunch();
    billing()->onPurchaseResult(-2000, "", p);
    EXPECT_EQ(state()->getGold(), 600);
    EXPECT_TRUE(billing()->isOrderGranted("GPA.77"));
    // A failed result does not use up the order.
    const Purchase q = purchaseOf(R"({"orderId":"GPA.78","productId":"com.quarvelo.gold_600"})");
    billing()->onPurchaseResult(3, "", q);
    EXPECT_FALSE(billing()->isOrderGranted("GPA.78"));
    billing()->onPurchaseResult(-2000, "", q);
    EXPECT_EQ(state()->getGold(), 1200);
}

TEST_F(Billing, ResultsWithoutAnOrderIdGrantEveryTime) {
    const Purchase p = purchaseOf(R"({"productId":"com.quarvelo.gold_600"})");
    billing()->onPurchaseResult(0, "", p);
    billing()->onPurchaseResult(0, "", p);
    EXPECT_EQ(state()->getGold(), 1200);
}

TEST_F(Billing, ViewOfTheLastPurchaseCall) {
    state();
    host.clearRecords();
    billing()->setup();
    billing()->purchase("com.quarvelo.gold_7800", "GoldDialog");
    EXPECT_EQ(host.argsOf("purchase"), std::vector<std::string>{"com.quarvelo.gold_7800"});
    EXPECT_EQ(host.argsOf("setup").size(), 1u);
    billing()->purchase("com.quarvelo.gold_600", "shop");
    billing()->onPurchaseResult(0, "", purchaseOf(R"({"orderId":"z","productId":"com.quarvelo.gold_7800"})"));
    auto done = host.eventsNamed("EVENT_RECHARGE_FINISH");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].params["viewId"], "shop");
}

TEST_F(Billing, HostCallbacksReachTheManagers) {
    state();
    NativeCallbacks::onPurchaseResult(0, "m", R"({"orderId":"n1","productId":"com.quarvelo.gold_1650"})");
    EXPECT_EQ(state()->getGold(), 1650);
    ads()->init();
    ads()->showGoldAd("REWARD_AD_SHOP_GOLD");
    NativeCallbacks::onRewardAdReward("REWARD_AD_SHOP_GOLD");
    EXPECT_EQ(state()->getGold(), 1670);
    ads()->setShowForegroundInterstitialAd(true);
    NativeCallbacks::onAdShowed("x");
    EXPECT_FALSE(ads()->isShowForegroundInterstitialAd());
    EXPECT_TRUE(NativeCallbacks::restoreBattleStatus());
}
