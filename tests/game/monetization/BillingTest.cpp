// Purchases of gold packs: result codes, the grant table, the recharge report and repeats.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/KeyValueFile.h"
#include "engine/platform/LogCapture.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/NativeCallbacks.h"
#include "game/state/SavedBattle.h"
#include "support/state/PlayerStateFixture.h"

using namespace testsupport;

namespace {

class Billing : public PlayerStateFixture {
  protected:
    // Builds the record by the same parsing that a text from the host goes through, so the tests
    // never set its fields directly.
    static Purchase purchaseOf(const std::string& json) {
        Purchase p;
        p.setJsonStr(json);
        return p;
    }
};

}  // namespace

// Each field is read by itself: a missing or mistyped one becomes empty without harming the other.
// A text that is no JSON object leaves both empty, and none of these inputs throws.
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

// Texts and order ids far beyond what a store sends are refused whole, with a line saying why.
TEST(PurchaseRecord, TextsAndOrderIdsBeyondTheirLimitsAreRefused) {
    // The spaces go into a field the record does not read, so the text can grow byte by byte while
    // order and product stay the same.
    auto purchaseText = [](const std::string& order, size_t padding) {
        return R"({"orderId":")" + order + R"(","productId":"com.quarvelo.gold_600","pad":")" +
               std::string(padding, ' ') + R"("})";
    };
    const std::string atLimit = purchaseText("o", 0);
    // The unpadded text is measured first, and the rest up to the limit is filled with one-byte
    // spaces. The assertion after it pins the limit itself to 65536 bytes.
    const std::string fullText = purchaseText("o", Purchase::MAX_TEXT_BYTES - atLimit.size());
    ASSERT_EQ(fullText.size(), 64u * 1024u);
    // The rows sit on both sides of each limit. The ids of 256 and 257 bytes keep the text short,
    // so the id's length alone decides there, while the 600 KB id breaks both limits at once.
    struct Case {
        const char* what;
        std::string json;
        bool kept;
    } cases[] = {
        {"a text of 64 KiB", fullText, true},
        {"a text one byte over", purchaseText("o", Purchase::MAX_TEXT_BYTES - atLimit.size() + 1), false},
        {"a 600 KB text", purchaseText("o", 600000), false},
        {"an order id of 256 bytes", purchaseText(std::string(256, 'G'), 0), true},
        {"an order id of 257 bytes", purchaseText(std::string(257, 'G'), 0), false},
        {"a 600 KB order id", purchaseText(std::string(600000, 'G'), 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture logs;
        Purchase p;
        // The record is filled with an earlier order first, so a refused text must also clear the
        // old values. Keeping them would let the earlier purchase pass for the new one.
        p.setJsonStr(R"({"orderId":"earlier","productId":"com.quarvelo.gold_600"})");
        p.setJsonStr(c.json);
        EXPECT_EQ(p.getProductId(), c.kept ? "com.quarvelo.gold_600" : "");
        EXPECT_EQ(p.getOrderId().empty(), !c.kept);
        // One line per refusal, also for the text that breaks both limits, and none for a text
        // that is kept.
        ASSERT_EQ(logs.count(), c.kept ? 0u : 1u);
        if (!c.kept) {
            EXPECT_NE(logs.lines()[0].message.find("refused"), std::string::npos) << logs.lines()[0].message;
        }
    }
}

TEST_F(Billing, EveryProductGrantsItsPack) {
    // The cost is compared as text with six decimals, the form std::to_string gives a
    // floating-point number. The last row grants as much gold as the 7800 pack but reports a cost
    // of 9.99, so cost cannot be derived from the gold.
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
        // Each purchase gets its own order id, "o0", "o1" and so on. With a shared one, every
        // purchase after the first would be taken for a repeat and grant nothing.
        billing()->onPurchaseResult(0, "ok",
                                    purchaseOf(std::string("{\"orderId\":\"o") + std::to_string(n++) +
                                               "\",\"productId\":\"" + c.product + "\"}"));
        total += c.gold;
        EXPECT_EQ(state()->getGold(), total) << c.product;
        // The event carries the gold added by this purchase, while the balance above is the
        // running total, 1800 after the second pack.
        EXPECT_EQ(heard(BattleStatusManager::EVENT_GOLD_UPDATED).number, c.gold) << c.product;
        auto done = host.eventsNamed("EVENT_RECHARGE_FINISH");
        ASSERT_EQ(done.size(), 1u) << c.product;
        EXPECT_EQ(done[0].params["id"], c.product);
        EXPECT_EQ(done[0].params["cost"], c.cost);
        EXPECT_EQ(done[0].params["addGold"], std::to_string(c.gold));
        EXPECT_EQ(done[0].params["gold"], std::to_string(total));
        // n was already raised when the purchase text was built, so the id just used is one lower.
        EXPECT_EQ(done[0].params["tranId"], "o" + std::to_string(n - 1));
        // purchase() was not called in this launch, so there is no view to report and the key is
        // left out, not sent empty.
        EXPECT_EQ(done[0].params.count("viewId"), 0u);
    }
    // The props are checked only as sums after all eight packs. A changed amount in a single pack
    // fails here without naming the pack.
    EXPECT_EQ(state()->getPropsReflection(), 21);
    EXPECT_EQ(state()->getPropsRollback(), 21);
}

TEST_F(Billing, ResultCodes) {
    // 0 and -2000 both grant, but only 0 is reported as a recharge. Other codes, positive or
    // negative, do neither.
    struct Case {
        int code;
        bool granted;
        bool reported;
    } cases[] = {
        {0, true, true}, {-2000, true, false}, {1, false, false}, {-1, false, false}, {7, false, false}};
    int n = 0;
    for (const auto& c : cases) {
        // Gold adds up over the rows, so each one is judged by its difference.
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
    // A product one digit off a known one, a record without a product and a text that is no object
    // all arrive with the success code. The grant table must turn them down by itself, and nothing
    // may be reported.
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
    // With the first grant's report cleared, the empty event list below covers both repeats,
    // whichever code they bring.
    host.clearRecords();
    billing()->onPurchaseResult(0, "", p);
    billing()->onPurchaseResult(-2000, "", p);
    EXPECT_EQ(state()->getGold(), 600);
    EXPECT_TRUE(host.events.empty());
    // The list of granted orders has to survive the launch. Kept only in memory, it would let the
    // same order pay 600 again here.
    relaunch();
    billing()->onPurchaseResult(-2000, "", p);
    EXPECT_EQ(state()->getGold(), 600);
    EXPECT_TRUE(billing()->isOrderGranted("GPA.77"));
    // A failed result does not use up the order.
    const Purchase q = purchaseOf(R"({"orderId":"GPA.78","productId":"com.quarvelo.gold_600"})");
    // Only a grant records the order id. If the failure did so too, the later -2000 result for the
    // same order would be taken for a repeat and the player would get no gold.
    billing()->onPurchaseResult(3, "", q);
    EXPECT_FALSE(billing()->isOrderGranted("GPA.78"));
    billing()->onPurchaseResult(-2000, "", q);
    EXPECT_EQ(state()->getGold(), 1200);
}

// Two purchases with order ids of 600 KB would outgrow the store, and the second one's gold would
// be lost at the next launch: they are refused, grant nothing and are not reported.
TEST_F(Billing, HugeOrderIdsGrantNothing) {
    // Two different letters give two different ids, so the second refusal cannot be put down to
    // the check for repeated orders.
    for (char c : {'a', 'b'}) {
        const std::string json =
            R"({"orderId":")" + std::string(600000, c) + R"(","productId":"com.quarvelo.gold_600"})";
        // This goes through the host's entry point with the raw text, so the size limit is tested
        // on the path a real result takes.
        NativeCallbacks::onPurchaseResult(0, "", json);
    }
    EXPECT_EQ(state()->getGold(), 0);
    EXPECT_TRUE(host.eventsNamed("EVENT_RECHARGE_FINISH").empty());
    EXPECT_TRUE(billing()->getGrantedOrderIds().empty());
    // The next ordinary purchase is granted and lands on disk.
    NativeCallbacks::onPurchaseResult(0, "", R"({"orderId":"GPA.1","productId":"com.quarvelo.gold_600"})");
    // Gold and order id are read after a relaunch, which shows that the refused purchases left the
    // store able to write.
    relaunch();
    EXPECT_EQ(state()->getGold(), 600);
    EXPECT_TRUE(billing()->isOrderGranted("GPA.1"));
}

// The granted order ids are bounded: the latest 1,000 are kept (fewer when their text would take
// more than its share of the store), a longer list from a former launch is cut at load, and
// every grant's gold reaches the disk.
TEST_F(Billing, TheLatestGrantedOrdersAreKeptAndEveryGoldIsStored) {
    struct Case {
        const char* what;
        int earlier;  // ids granted in a former launch
        // The makers below capture nothing, so they convert to plain function pointers. Each gives
        // a distinct id for each n, which lets the checks work out which ids must have stayed.
        std::string (*orderId)(int n);
        size_t kept;
    } cases[] = {
        {"plain ids, more than the bound stored", 1500, [](int n) { return "GPA." + std::to_string(n); },
         1000},
        {"longest ids", 998, [](int n) { return std::to_string(1000 + n) + std::string(252, 'x'); }, 1000},
        // A quote takes two bytes in the array's text: an id of four digits and 252 quotes takes
        // 510 bytes and a comma, so 641 of them fit in the 320 KiB of the array.
        {"ids of quotes", 640, [](int n) { return std::to_string(1000 + n) + std::string(252, '"'); }, 641},
    };
    const int purchases = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> earlier;
        for (int n = 0; n < c.earlier; ++n) earlier.push_back(c.orderId(n));
        // The relaunch comes before the list is stored and billing() is first used after it, so
        // the list is loaded as one left by a former launch.
        relaunch();
        engine::UserDefault::getInstance().setStringForKey(BillingManager::KEY_GRANTED_ORDER_IDS,
                                                           encodeIdList(earlier));
        // Gold from the rows before is still in the store, so only the difference belongs to this
        // row.
        const int goldBefore = state()->getGold();
        host.clearRecords();
        for (int n = c.earlier; n < c.earlier + purchases; ++n) {
            // A bare quote would end the JSON string early, so each one is written with a
            // backslash. Parsing takes it off again, and the id is back to 256 bytes when its
            // length is checked.
            std::string escaped;
            for (char ch : c.orderId(n)) escaped += ch == '"' ? std::string("\\\"") : std::string(1, ch);
            const Purchase p =
                purchaseOf(R"({"orderId":")" + escaped + R"(","productId":"com.quarvelo.gold_600"})");
            ASSERT_EQ(p.getOrderId(), c.orderId(n));
            billing()->onPurchaseResult(0, "", p);
        }
        EXPECT_EQ(host.eventsNamed("EVENT_RECHARGE_FINISH").size(), static_cast<size_t>(purchases));
        // Everything in memory goes with this relaunch. A write refused because the list had grown
        // too large would show as missing gold here.
        relaunch();
        EXPECT_EQ(state()->getGold() - goldBefore, 600 * purchases) << "every grant's gold on disk";
        const std::vector<std::string>& kept = billing()->getGrantedOrderIds();
        EXPECT_EQ(kept.size(), c.kept);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back(), c.orderId(c.earlier + purchases - 1));
        // The oldest ids go first. For the plain ids, 1500 + 5 - 1000 makes GPA.505 the first one
        // left. The longest ids start at n = 3 and the ids of quotes at n = 4.
        EXPECT_EQ(kept.front(), c.orderId(c.earlier + purchases - static_cast<int>(c.kept)));
        // An order cut from the list is no longer known as granted, which is the price of the
        // bound.
        EXPECT_FALSE(billing()->isOrderGranted(c.orderId(0)));
        // Even the row with the most escaping has to leave the whole file within the size the
        // store accepts.
        EXPECT_LE(readFile("UserDefault.json").size(), engine::KeyValueFile::MAX_BYTES);
    }
}

// A grant whose write fails stays in memory, unreported; a redelivery grants nothing more; the
// grant is reported once it reaches the disk: with a later save of the same run, or, when the
// run ends first, at the next launch. Never again after that.
TEST_F(Billing, AGrantSavedLateIsReportedThenExactlyOnce) {
    const Purchase order = purchaseOf(R"({"orderId":"GPA.9","productId":"com.quarvelo.gold_1650"})");
    auto recharges = [this] { return host.eventsNamed("EVENT_RECHARGE_FINISH"); };
    for (const bool laterSaveInTheSameRun : {true, false}) {
        SCOPED_TRACE(laterSaveInTheSameRun ? "a later save of the run" : "the next launch");
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        relaunch();
        state();
        host.clearRecords();
        std::filesystem::create_directory(writable() + "UserDefault.json.tmp");  // every write fails
        engine::LogCapture logs;
        billing()->onPurchaseResult(0, "", order);
        billing()->onPurchaseResult(0, "", order);
        EXPECT_EQ(state()->getGold(), 1650) << "granted once, in memory";
        EXPECT_TRUE(recharges().empty());
        EXPECT_GT(logs.countContaining("not on disk yet"), 0u);
        std::filesystem::remove(writable() + "UserDefault.json.tmp");
        if (laterSaveInTheSameRun) {
            state()->setLastDieLevel(30);  // any save that flushes the store
        } else {
            relaunch();
            billing()->setup();
        }
        ASSERT_EQ(recharges().size(), 1u);
        EXPECT_EQ(recharges()[0].params["tranId"], "GPA.9");
        EXPECT_EQ(recharges()[0].params["gold"], "1650");
        host.clearRecords();
        billing()->onPurchaseResult(0, "", order);
        relaunch();
        billing()->setup();
        EXPECT_TRUE(recharges().empty()) << "reported once only";
        EXPECT_EQ(state()->getGold(), 1650);
        EXPECT_TRUE(billing()->isOrderGranted("GPA.9"));
    }
}

// A grant is one change of the store: when the order id and the gold do not fit together under
// the store's cap, neither is kept (in memory or on disk) nor reported, so replaying the order on
// later launches never grants it twice; with room for the whole change both are kept.
TEST_F(Billing, AGrantIsOneChangeOfTheStore) {
    // The order id's entry with its comma; the gold then takes one byte more (9590 to 10190).
    const size_t idRoom = engine::KeyValueFile::entryBytes(BillingManager::KEY_GRANTED_ORDER_IDS,
                                                           std::string(R"(["GPA.77"])")) +
                          1;
    struct Case {
        const char* what;
        size_t room;  // bytes left under the cap before the purchase
        bool granted;
    } cases[] = {
        {"six bytes of room", 6, false},
        {"room for the id but not the gold", idRoom, false},
        {"room for the whole change", 400, true},
    };
    const Purchase order = purchaseOf(R"({"orderId":"GPA.77","productId":"com.quarvelo.gold_600"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        relaunch();
        engine::UserDefault& store = engine::UserDefault::getInstance();
        state()->addGold(9590 - state()->getGold(), false);
        // A filler that leaves exactly `room` bytes under the cap.
        const size_t others = readFile("UserDefault.json").size();
        const size_t fillerEntry = engine::KeyValueFile::entryBytes("FILLER", std::string());
        ASSERT_TRUE(store.setStringForKey(
            "FILLER", std::string(engine::KeyValueFile::MAX_BYTES - c.room - others - fillerEntry - 1, 'f')));
        ASSERT_TRUE(store.flush());
        host.clearRecords();
        for (int launch = 0; launch < 3; ++launch) {
            billing()->onPurchaseResult(0, "", order);
            relaunch();
            billing()->setup();
        }
        EXPECT_EQ(state()->getGold(), c.granted ? 10190 : 9590);
        EXPECT_EQ(billing()->isOrderGranted("GPA.77"), c.granted);
        EXPECT_EQ(host.eventsNamed("EVENT_RECHARGE_FINISH").size(), c.granted ? 1u : 0u);
    }
}

// Without an order id there is nothing to recognise a repeat by, so the same record pays 600
// twice.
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
    // purchase() only passes the product to the host and notes the view. Gold comes later, with
    // the result.
    billing()->purchase("com.quarvelo.gold_7800", "GoldDialog");
    EXPECT_EQ(host.argsOf("purchase"), std::vector<std::string>{"com.quarvelo.gold_7800"});
    EXPECT_EQ(host.argsOf("setup").size(), 1u);
    // The result names the product of the first call but is reported with the view of this second
    // one: a result carries no view, so the last call's is used.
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
    // The payout pays only while a gold ad is pending, so it has to be asked for first. Its 20
    // gold brings 1650 to 1670.
    ads()->showGoldAd("REWARD_AD_SHOP_GOLD");
    NativeCallbacks::onRewardAdReward("REWARD_AD_SHOP_GOLD");
    EXPECT_EQ(state()->getGold(), 1670);
    // The latch is raised by hand so that the false below can only come from the host's callback.
    ads()->setShowForegroundInterstitialAd(true);
    NativeCallbacks::onAdShowed("x");
    EXPECT_FALSE(ads()->isShowForegroundInterstitialAd());
    EXPECT_TRUE(NativeCallbacks::restoreBattleStatus());
}
