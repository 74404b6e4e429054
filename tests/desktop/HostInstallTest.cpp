/*
 * Installs the desktop host over a scratch directory and calls the game's bridge classes as the
 * game would, to see that the calls reach it. A test then looks at the answer, at the state of the
 * host's store and ads objects, or at the JSON lines left in host.jsonl and analytics.jsonl. Some
 * tests also change that state through the host pointer and ask the bridge again. The final test
 * needs no host and checks how one analytics line is built.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/host/AnalyticsHost.h"
#include "desktop/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "game/bridge/AdPlayer.h"
#include "game/bridge/BillingHelper.h"
#include "game/bridge/HostActivity.h"
#include "game/bridge/RemoteConfigHelper.h"
#include "game/services/EventReportManager.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

// The desktop host installed over a scratch data directory, with a small configuration.
class DesktopHostTest : public testsupport::EngineFixture {
  protected:
    // The engine is set up first and the host installed on top of it; TearDown goes the opposite
    // way.
    void SetUp() override {
        EngineFixture::SetUp();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before installHost reads it. Its store_public_key is a decoy for the setup test, which
        // expects the built-in key instead.
        std::ofstream(dir.file("host_config.json")) << R"({
            "remote_config": {"lottery_time": 14400, "store_public_key": "KEY", "lottery_level_config": [10, 15]},
            "ads": {"rewarded_loaded": true, "reward_delay_seconds": 0.5},
            "store": {"store_page_opens": true}})";
        host = &desktop::installHost({dir.path(), dir.file("host_config.json"), ""});
    }
    void TearDown() override {
        desktop::uninstallHost();
        EngineFixture::TearDown();
    }
    testsupport::ScratchDir dir;
    // Points at the host that installHost returned, which the fixture does not delete; a test that
    // installs again has to take the new address before using it.
    desktop::DesktopHost* host = nullptr;
};

TEST_F(DesktopHostTest, AnswersRemoteValuesThroughTheBridge) {
    EXPECT_TRUE(host->configError().empty());
    EXPECT_EQ(RemoteConfigHelper::getLong("lottery_time"), 14400);
    // The file has a space after the comma; the answer is the compact form.
    EXPECT_EQ(RemoteConfigHelper::getString("lottery_level_config"), "[10,15]");
    EXPECT_EQ(RemoteConfigHelper::getString("no_such_key"), "");
}

TEST_F(DesktopHostTest, SetupHandsTheBuiltInKeyWhateverTheRemoteValues) {
    BillingHelper().setup();
    EXPECT_EQ(host->store().publicKey(), TIVOK_STORE_PUBLIC_KEY) << "not the remote \"KEY\"";
    auto lines = testsupport::linesOf(dir.file("host.jsonl"));
    // A remote lookup would have left a line of its own in this log, so a single line proves that
    // setup did not ask for the key.
    ASSERT_EQ(lines.size(), 1u) << "nothing asked of the host first";
    EXPECT_EQ(lines[0],
              std::string(R"({"class":"com/zaf/ball/billing/BillingHelper","method":"setup","args":[")") +
                  TIVOK_STORE_PUBLIC_KEY + "\"]}");
}

TEST_F(DesktopHostTest, StorePageAnswersAsConfigured) {
    EXPECT_TRUE(HostActivity::gotoGooglePlayAppDetail());
    host->store().setStorePageOpens(false);
    EXPECT_FALSE(HostActivity::gotoGooglePlayAppDetail());
    // Both attempts count, the refused one included.
    EXPECT_EQ(host->store().storePageOpenings(), 2);
}

TEST_F(DesktopHostTest, RewardedAdsLoadedUnlessToldOtherwise) {
    EXPECT_TRUE(AdPlayer::getInstance()->isRewardAdLoaded("REWARD_AD_SHOP_GOLD"));
    // Takes effect on the next question, over the value read from the configuration.
    host->ads().setRewardedLoaded(false);
    EXPECT_FALSE(AdPlayer::getInstance()->isRewardAdLoaded("REWARD_AD_SHOP_GOLD"));
}

TEST_F(DesktopHostTest, InterstitialLoadsAtTheNextFrame) {
    AdPlayer::getInstance()->loadInterstitialAd("INTER_AD_PLAY");
    // The request alone does not make the ad ready; frames have to run first. Readiness is kept
    // per ad name, so INTER_AD_FOREGROUND, never requested, stays unloaded.
    EXPECT_FALSE(AdPlayer::getInstance()->isInterstitialAdLoaded("INTER_AD_PLAY"));
    runFrames(2);
    EXPECT_TRUE(AdPlayer::getInstance()->isInterstitialAdLoaded("INTER_AD_PLAY"));
    EXPECT_FALSE(AdPlayer::getInstance()->isInterstitialAdLoaded("INTER_AD_FOREGROUND"));
}

TEST_F(DesktopHostTest, NativeAdsAreRemembered) {
    AdPlayer::getInstance()->showNativeAd("NATIVE_AD_REVIVAL_PAGE");
    AdPlayer::getInstance()->showDialogNativeAd("NATIVE_AD_PAUSE_DIALOG");
    AdPlayer::getInstance()->hideDialogNativeAd("NATIVE_AD_PAUSE_DIALOG");
    // Page and dialog ads share one set, and hiding takes a name out again, so only the ad that
    // was not hidden is left.
    EXPECT_EQ(host->ads().shownNativeAds(), (std::set<std::string>{"NATIVE_AD_REVIVAL_PAGE"}));
}

TEST_F(DesktopHostTest, EveryEventIsOneLineOfTheAnalyticsLog) {
    EventReportManager::getInstance()->logEvent("EVENT_ENTER_VIEW", {{"id", "MainView"}, {"gold", "3"}});
    EventReportManager::getInstance()->logEvent("EVENT_START_NEW_GAME", {});
    auto lines = testsupport::linesOf(dir.file("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    // Parameters are written in key order, not in the order given: gold comes before id.
    EXPECT_EQ(lines[0], R"({"event":"EVENT_ENTER_VIEW","params":{"gold":"3","id":"MainView"}})");
    EXPECT_EQ(lines[1], R"({"event":"EVENT_START_NEW_GAME","params":{}})");
}

TEST_F(DesktopHostTest, EveryHostCallIsOneLineOfTheCallLog) {
    // Called only for the line it logs; the answer is not needed.
    RemoteConfigHelper::getLong("lottery_time");
    AdPlayer::getInstance()->hideRevivalDialogNativeAd("");
    auto lines = testsupport::linesOf(dir.file("host.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        R"({"class":"com/zaf/merlok/integration/quick_start/RemoteConfigHelper","method":"getLong","args":["lottery_time"]})");
    EXPECT_EQ(lines[1],
              R"({"class":"com/zaf/ball/ad/AdPlayer","method":"hideRevivalDialogNativeAd","args":[""]})");
}

TEST_F(DesktopHostTest, AnalyticsLogCanMove) {
    // A second install replaces the first, and its third path moves the analytics log. The test
    // does not create the logs folder itself. The old host pointer is not refreshed, so only files
    // are checked from here on.
    desktop::installHost({dir.path(), dir.file("host_config.json"), dir.file("logs/events.jsonl")});
    EventReportManager::getInstance()->logEvent("EVENT_LOTTERY", {});
    EXPECT_EQ(testsupport::linesOf(dir.file("logs/events.jsonl")).size(), 1u);
    EXPECT_TRUE(testsupport::linesOf(dir.file("analytics.jsonl")).empty());
}

TEST_F(DesktopHostTest, MissingConfigurationStillRegistersTheHost) {
    // A missing file is reported through configError, yet calls are still answered: remote values
    // read as 0 and rewarded ads count as loaded, as in the defaults.
    host = &desktop::installHost({dir.path(), dir.file("absent.json"), ""});
    EXPECT_FALSE(host->configError().empty());
    EXPECT_EQ(RemoteConfigHelper::getLong("lottery_time"), 0);
    EXPECT_TRUE(AdPlayer::getInstance()->isRewardAdLoaded("REWARD_AD_SHOP_GOLD"));
}

// Parameters are embedded as they are only if they are JSON on a single line. The text {\n} is
// valid JSON, but its line break would split the record over two lines of the log, so it is
// written as an escaped string.
TEST(AnalyticsHostLine, ParametersThatAreNotOneLineOfJsonBecomeAString) {
    EXPECT_EQ(desktop::AnalyticsHost::lineFor("E\"", "{\"a\":\"1\"}"),
              R"({"event":"E\"","params":{"a":"1"}})");
    EXPECT_EQ(desktop::AnalyticsHost::lineFor("E", "not json"), R"({"event":"E","params":"not json"})");
    EXPECT_EQ(desktop::AnalyticsHost::lineFor("E", "{\n}"), R"({"event":"E","params":"{\n}"})");
}

}  // namespace
