// The simulated host's answers come back through the native entry points into the game's
// managers, on the engine thread, at the frames the host promises.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "desktop/host/DesktopHost.h"
#include "engine/platform/LogCapture.h"
#include "game/bridge/AdPlayer.h"
#include "support/ScratchDir.h"
#include "support/state/PlayerStateFixture.h"

namespace {

// The base fixture is set up before the host and torn down after it, so the managers exist for as
// long as the host may call them. The scratch folder is both the host's data folder and the place
// where its config, analytics lines and order counter are read back. The host pointer is valid
// only between installHost and uninstallHost.
class HostPayoutTest : public testsupport::PlayerStateFixture {
  protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        // The temporary stream closes at the end of this statement, so the config is complete on
        // disk before installHost is given its path. At 60 frames a second, 0.5 s is 30 frames,
        // and the frame counts in the tests below rest on that.
        std::ofstream(logs.file("host_config.json")) << R"({"ads": {"reward_delay_seconds": 0.5}})";
        host = &desktop::installHost({logs.path(), logs.file("host_config.json"), ""});
        listen(AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED, Data::Text);
    }
    void TearDown() override {
        desktop::uninstallHost();
        PlayerStateFixture::TearDown();
    }
    int rewards() const { return heard(AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED).count; }
    // Counts matching lines, not matches: a line that holds the text twice still adds one.
    size_t analyticsLinesWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : testsupport::linesOf(logs.file("analytics.jsonl")))
            n += line.find(text) != std::string::npos;
        return n;
    }

    testsupport::ScratchDir logs;
    desktop::DesktopHost* host = nullptr;
};

TEST_F(HostPayoutTest, RewardedAdPaysOutAfterItsDelay) {
    // Set beforehand so that finding it false at the end proves the host's report arrived.
    ads()->setShowForegroundInterstitialAd(true);
    AdPlayer::getInstance()->showRewardVideoAd(AdPlayerManager::ID_REWARD_AD_GIFT_DOUBLE);
    // 29 frames are about 0.483 s, just short of the 0.5 s delay. Two more make 31, one past the
    // 30th, so the test does not depend on rounding at the exact frame.
    runFrames(29);
    EXPECT_EQ(rewards(), 0);
    runFrames(2);
    EXPECT_EQ(rewards(), 1);
    EXPECT_EQ(heard(AdPlayerManager::EVENT_REWARD_VIDEO_AD_REWARDED).text, "REWARD_AD_GIFT_DOUBLE");
    EXPECT_EQ(ads()->getWatchedRewardAdCounter(), 1);
    EXPECT_FALSE(ads()->isShowForegroundInterstitialAd()) << "the host reported the ad shown";
}

TEST_F(HostPayoutTest, GoldAdPaysTwentyGold) {
    int before = state()->getGold();
    ads()->showGoldAd(AdPlayerManager::ID_REWARD_AD_SHOP_GOLD);
    // 40 frames are about 0.67 s, well past the delay, so the payment must have arrived by then.
    runFrames(40);
    EXPECT_EQ(state()->getGold(), before + 20);
}

TEST_F(HostPayoutTest, AdThatDoesNotPayOnlyShowsAndCloses) {
    // The two answers are separate: the cleared flag below shows that the ad was reported shown,
    // while the reward count stays at zero.
    host->ads().setRewardPays(false);
    ads()->setShowForegroundInterstitialAd(true);
    AdPlayer::getInstance()->showRewardVideoAd(AdPlayerManager::ID_REWARD_AD_GIFT_DOUBLE);
    runFrames(40);
    EXPECT_EQ(rewards(), 0);
    EXPECT_FALSE(ads()->isShowForegroundInterstitialAd());
}

TEST_F(HostPayoutTest, AdThatIsNotLoadedDoesNothing) {
    // Here the flag must stay set, unlike in the tests above: an ad that is not loaded reports
    // neither a showing nor a reward, even after the full delay.
    host->ads().setRewardedLoaded(false);
    ads()->setShowForegroundInterstitialAd(true);
    EXPECT_FALSE(ads()->isRewardAdLoaded(AdPlayerManager::ID_REWARD_AD_GIFT_DOUBLE));
    AdPlayer::getInstance()->showRewardVideoAd(AdPlayerManager::ID_REWARD_AD_GIFT_DOUBLE);
    runFrames(40);
    EXPECT_EQ(rewards(), 0);
    EXPECT_TRUE(ads()->isShowForegroundInterstitialAd());
}

TEST_F(HostPayoutTest, PurchasesAnswerAtTheNextFrameWithNumberedOrders) {
    int before = state()->getGold();
    billing()->purchase(BillingManager::SKU_GOLD_1650, "shop");
    EXPECT_EQ(state()->getGold(), before) << "never inside the purchase call";
    // Frames run between the two purchases, so the first is answered before the second is asked
    // and the order numbers follow the order of the calls. The folder holds no counter yet, so
    // they start at 1.
    runFrames(2);
    billing()->purchase(BillingManager::SKU_GOLD_600, "GoldDialog");
    runFrames(2);
    EXPECT_EQ(state()->getGold(), before + 1650 + 600);
    // The closing quote is part of the searched text, so DESKTOP-1 would not also match
    // DESKTOP-10.
    EXPECT_EQ(analyticsLinesWith("\"tranId\":\"DESKTOP-1\""), 1u);
    EXPECT_EQ(analyticsLinesWith("\"tranId\":\"DESKTOP-2\""), 1u);
}

// The store keeps its last order number in the data folder, so a later launch goes on from it;
// when it cannot tell that number, or cannot keep the next one, the purchase fails with the
// store's error rather than hand out an id that may already be granted.
TEST_F(HostPayoutTest, OrderNumbersGoOnFromTheLastOneKept) {
    namespace fs = std::filesystem;
    const std::string counter = logs.file("store_orders.json");
    // The backup may lag one purchase behind the file. With 41 in the backup, 42 may already be
    // granted, so the next order is 43. The largest value listed is 2^64 - 1, which has no
    // successor in 64 bits.
    struct Case {
        const char* name;
        const char* file;    // nullptr: absent
        const char* backup;  // nullptr: absent
        bool tmpBlocked;     // the temporary file's name is taken by a folder
        const char* order;   // nullptr: the purchase fails
        const char* after;   // the file afterwards
    } cases[] = {
        {"kept number", R"({"lastOrder":41})", nullptr, false, "DESKTOP-42", R"({"lastOrder":42})"},
        {"broken file, its backup one behind", "{\"lastOrder\":4", R"({"lastOrder":41})", false, "DESKTOP-43",
         R"({"lastOrder":43})"},
        {"broken file, no backup", "x", nullptr, false, nullptr, "x"},
        {"a file that is not a number", R"({"lastOrder":-1})", nullptr, false, nullptr,
         R"({"lastOrder":-1})"},
        {"no number left", R"({"lastOrder":18446744073709551615})", nullptr, false, nullptr,
         R"({"lastOrder":18446744073709551615})"},
        {"the next number cannot be kept", R"({"lastOrder":7})", nullptr, true, nullptr,
         R"({"lastOrder":7})"},
    };
    // The cases share one host and one analytics file. Each successful case therefore needs an
    // order number of its own, here 42 and 43, or the count of one line would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case may have left. Neither call fails when the path is absent.
        fs::remove_all(counter + ".tmp");
        fs::remove(counter + ".bak");
        if (c.file) std::ofstream(counter, std::ios::trunc) << c.file;
        if (c.backup) std::ofstream(counter + ".bak") << c.backup;
        // A folder under the temporary name keeps a file from being opened there, so saving 8
        // fails and the counter must still read 7.
        if (c.tmpBlocked) fs::create_directory(counter + ".tmp");
        const int before = state()->getGold();
        // Made anew for each case, so the count below covers this purchase alone.
        engine::LogCapture log;
        billing()->purchase(BillingManager::SKU_GOLD_600, "GoldDialog");
        runFrames(2);
        if (c.order) {
            EXPECT_EQ(state()->getGold(), before + 600);
            EXPECT_EQ(analyticsLinesWith(std::string("\"tranId\":\"") + c.order + "\""), 1u);
        } else {
            EXPECT_EQ(state()->getGold(), before);
            EXPECT_EQ(log.countContaining("the purchase fails"), 1u);
        }
        // A failed purchase must leave the file as it was, even when its content is broken.
        EXPECT_EQ(testsupport::linesOf(counter), std::vector<std::string>{c.after});
    }
}

TEST_F(HostPayoutTest, PurchaseResultCodeIsConfigurable) {
    int before = state()->getGold();
    host->store().setPurchaseResultCode(1);
    billing()->purchase(BillingManager::SKU_GOLD_600, "shop");
    runFrames(2);
    // Code 1 grants nothing, so the same starting gold still serves for the second purchase.
    EXPECT_EQ(state()->getGold(), before);
    host->store().setPurchaseResultCode(-2000);
    billing()->purchase(BillingManager::SKU_GOLD_600, "shop");
    runFrames(2);
    EXPECT_EQ(state()->getGold(), before + 600) << "-2000 grants without a report";
    EXPECT_EQ(analyticsLinesWith("EVENT_RECHARGE_FINISH"), 0u);
}

}  // namespace
