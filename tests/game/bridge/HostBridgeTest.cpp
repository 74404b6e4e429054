/*
 * Checks what the game's bridge classes send to the host through HostRegistry and what they make
 * of the answers. The fixture's observer stores each call in `calls`, even when no method is
 * registered for it, so the table test can compare class path, method, signature and arguments
 * against an empty registry. Tests that need an answer register a static method first and then
 * call the wrapper. The remaining cases cover failed lookups, null or wrongly typed results, and
 * the billing setup. The registry is a singleton, so the fixture empties it before and after each
 * test.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/host/HostActivity.h"
#include "engine/host/HostRegistry.h"
#include "engine/platform/LogCapture.h"
#include "game/bridge/AdPlayer.h"
#include "game/bridge/BillingHelper.h"
#include "game/bridge/EventReporter.h"
#include "game/bridge/HostActivity.h"
#include "game/bridge/RemoteConfigHelper.h"

namespace {

using engine::HostRegistry;
using engine::HostValue;

// Records every host call; nothing is registered unless a test does it.
class HostBridgeTest : public testing::Test {
  protected:
    // Clearing first matters because the registry is shared by the whole process, and a method
    // left registered elsewhere would answer calls that these tests expect to fail.
    void SetUp() override {
        HostRegistry::getInstance().unregisterAll();
        // The lambda captures `this`, so the observer must not outlive the fixture; TearDown()
        // takes it out again.
        HostRegistry::getInstance().setCallObserver(
            [this](const engine::HostCall& call) { calls.push_back(call); });
    }
    void TearDown() override {
        // Removed while the fixture still exists, because a later host call would otherwise write
        // into a destroyed `calls`.
        HostRegistry::getInstance().setCallObserver(nullptr);
        HostRegistry::getInstance().unregisterAll();
    }
    // Calls in the order they were made, failed lookups included.
    std::vector<engine::HostCall> calls;
};

// One table row: `call` runs a wrapper, and the fields after it hold the host call it must
// produce. The wrapper's own return value is not looked at.
struct CallCase {
    const char* name;
    std::function<void()> call;
    const char* classPath;
    const char* method;
    // JNI notation: argument types in parentheses, then the result, where V is void, Z boolean and
    // J long. "(Ljava/lang/String;)J" takes a string and returns a long.
    const char* signature;
    std::vector<HostValue> args;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CallCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kAd = "com/zaf/ball/ad/AdPlayer";
// The two most frequent shapes in the table: one string in and nothing back, or one string in and
// a boolean back.
const char* const kSv = "(Ljava/lang/String;)V";
const char* const kSz = "(Ljava/lang/String;)Z";

// Joins the recording fixture with the parameter interface, so each row gets its own SetUp() and
// an empty `calls`.
class HostCallTableTest : public HostBridgeTest, public testing::WithParamInterface<CallCase> {};

TEST_P(HostCallTableTest, CallsTheHostMethodByNameAndSignature) {
    const CallCase& c = GetParam();
    c.call();
    // Exactly one call: a wrapper that asked the host something beforehand, or called twice, would
    // fail. It is an ASSERT because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, c.classPath);
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(calls[0].signature, c.signature);
    EXPECT_EQ(calls[0].args, c.args);
}

// Returns a pointer to const, so a row can only use AdPlayer methods that are const.
const AdPlayer* ad() {
    return AdPlayer::getInstance();
}

// The last argument turns `name` into part of the test name, so names must be unique and contain
// only letters, digits and underscores. The wrapper and the host method are separate fields
// because they can differ: showRewardVideoAd calls "showRewardedVideoAd". The rows with an empty
// id show that it is passed on and not filtered out.
INSTANTIATE_TEST_SUITE_P(
    Table, HostCallTableTest,
    testing::Values(
        CallCase{"showRewardVideoAd",
                 [] { ad()->showRewardVideoAd("R"); },
                 kAd,
                 "showRewardedVideoAd",
                 kSv,
                 {"R"}},
        CallCase{"loadRewardVideoAd",
                 [] { ad()->loadRewardVideoAd("R"); },
                 kAd,
                 "loadRewardedVideoAd",
                 kSv,
                 {"R"}},
        CallCase{
            "isRewardAdLoaded", [] { ad()->isRewardAdLoaded("R"); }, kAd, "isRewardAdLoaded", kSz, {"R"}},
        CallCase{"isInterstitialAdLoaded",
                 [] { ad()->isInterstitialAdLoaded("I"); },
                 kAd,
                 "isInterstitialAdLoaded",
                 kSz,
                 {"I"}},
        CallCase{"loadInterstitialAd",
                 [] { ad()->loadInterstitialAd("I"); },
                 kAd,
                 "loadInterstitialAd",
                 kSv,
                 {"I"}},
        CallCase{"showInterstitialAd",
                 [] { ad()->showInterstitialAd("I"); },
                 kAd,
                 "showInterstitialAd",
                 kSv,
                 {"I"}},
        CallCase{"showBannerAd", [] { ad()->showBannerAd("B"); }, kAd, "showBannerAd", kSv, {"B"}},
        CallCase{"hideBannerAd", [] { ad()->hideBannerAd("B"); }, kAd, "hideBannerAd", kSv, {"B"}},
        CallCase{"showNativeAd", [] { ad()->showNativeAd("N"); }, kAd, "showNativeAd", kSv, {"N"}},
        CallCase{"hideNativeAd", [] { ad()->hideNativeAd("N"); }, kAd, "hideNativeAd", kSv, {"N"}},
        CallCase{"showDialogNativeAd",
                 [] { ad()->showDialogNativeAd("D"); },
                 kAd,
                 "showDialogNativeAd",
                 kSv,
                 {"D"}},
        CallCase{"hideDialogNativeAd",
                 [] { ad()->hideDialogNativeAd("D"); },
                 kAd,
                 "hideDialogNativeAd",
                 kSv,
                 {"D"}},
        CallCase{"hideRevivalDialogNativeAdEmptyId",
                 [] { ad()->hideRevivalDialogNativeAd(""); },
                 kAd,
                 "hideRevivalDialogNativeAd",
                 kSv,
                 {""}},
        CallCase{"purchase",
                 [] { BillingHelper().purchase("com.quarvelo.gold_600"); },
                 "com/zaf/ball/billing/BillingHelper",
                 "purchase",
                 kSv,
                 {"com.quarvelo.gold_600"}},
        CallCase{"purchaseEmptyId",
                 [] { BillingHelper().purchase(""); },
                 "com/zaf/ball/billing/BillingHelper",
                 "purchase",
                 kSv,
                 {""}},
        CallCase{"getString",
                 [] { RemoteConfigHelper::getString("lottery_level_config"); },
                 "com/zaf/merlok/integration/quick_start/RemoteConfigHelper",
                 "getString",
                 "(Ljava/lang/String;)Ljava/lang/String;",
                 {"lottery_level_config"}},
        CallCase{"getBoolean",
                 [] { RemoteConfigHelper::getBoolean("rate_guide_enabled"); },
                 "com/zaf/merlok/integration/quick_start/RemoteConfigHelper",
                 "getBoolean",
                 kSz,
                 {"rate_guide_enabled"}},
        CallCase{"getLong",
                 [] { RemoteConfigHelper::getLong("background_ad_time"); },
                 "com/zaf/merlok/integration/quick_start/RemoteConfigHelper",
                 "getLong",
                 "(Ljava/lang/String;)J",
                 {"background_ad_time"}},
        CallCase{"gotoGooglePlayAppDetail",
                 [] { HostActivity::gotoGooglePlayAppDetail(); },
                 engine::HOST_ACTIVITY_CLASS_PATH,
                 "gotoGooglePlayAppDetail",
                 "()Z",
                 {}},
        CallCase{"logEvent",
                 [] {
                     // The parameters travel as one JSON string: the pair lotteryId and 3 becomes
                     // {"lotteryId":"3"}, with the value kept in quotes as a string.
                     EventReporter().logEvent("EVENT_LOTTERY", {{"lotteryId", "3"}});
                 },
                 "com/zaf/ball/FirebaseHelper",
                 "logEvent",
                 "(Ljava/lang/String;Ljava/lang/String;)V",
                 {"EVENT_LOTTERY", R"({"lotteryId":"3"})"}}),
    [](const testing::TestParamInfo<CallCase>& info) { return info.param.name; });

// SetUp() leaves the registry empty, so each call here fails its lookup and the wrapper falls back
// to the neutral value of its result type.
TEST_F(HostBridgeTest, UnreachableHostAnswersFalseZeroOrEmptyAndLogs) {
    engine::LogCapture log;
    EXPECT_EQ(RemoteConfigHelper::getString("k"), "");
    EXPECT_FALSE(RemoteConfigHelper::getBoolean("k"));
    EXPECT_EQ(RemoteConfigHelper::getLong("k"), 0);
    EXPECT_FALSE(AdPlayer::getInstance()->isRewardAdLoaded("R"));
    EXPECT_FALSE(HostActivity::gotoGooglePlayAppDetail());
    // Returns nothing, so the log line is the only trace of this failure.
    AdPlayer::getInstance()->showRewardVideoAd("R");
    // Six calls above, one log line each: a failed call is neither silent nor reported twice.
    EXPECT_EQ(log.count(), 6u);
}

TEST_F(HostBridgeTest, MissingMethodOrWrongSignatureIsAFailedLookup) {
    auto& registry = HostRegistry::getInstance();
    // Registering under the wrapper's own CLASS_NAME makes sure the lookups below reach this class
    // and fail on the method alone.
    const char* rc = RemoteConfigHelper::CLASS_NAME;
    // The class exists, but getLong is registered with an int result and getBoolean not at all.
    registry.registerStatic(rc, "getLong", "(Ljava/lang/String;)I", [](const auto&) { return HostValue(5); });
    registry.registerStatic(rc, "getString", "(Ljava/lang/String;)Ljava/lang/String;",
                            [](const auto&) { return HostValue(nullptr); });
    engine::LogCapture log;
    EXPECT_EQ(RemoteConfigHelper::getLong("k"), 0);
    EXPECT_FALSE(RemoteConfigHelper::getBoolean("k"));
    // Counted before the getString call below, so the two lines belong to the two failed lookups.
    EXPECT_EQ(log.count(), 2u);
    // A null string from the host is "".
    EXPECT_EQ(RemoteConfigHelper::getString("k"), "");
}

TEST_F(HostBridgeTest, AnswersComeBackUnchanged) {
    auto& registry = HostRegistry::getInstance();
    const char* rc = RemoteConfigHelper::CLASS_NAME;
    // -5000000000 lies below the 32-bit minimum of -2147483648, so a cut to int anywhere on the
    // way back would change it.
    registry.registerStatic(rc, "getLong", "(Ljava/lang/String;)J",
                            [](const auto&) { return HostValue(int64_t{-5000000000}); });
    registry.registerStatic(rc, "getBoolean", "(Ljava/lang/String;)Z",
                            [](const auto&) { return HostValue(true); });
    // The brackets are added on the host side, so the result shows that the argument arrived and
    // that the answer came back.
    registry.registerStatic(
        rc, "getString", "(Ljava/lang/String;)Ljava/lang/String;",
        [](const std::vector<HostValue>& args) { return HostValue("[" + args[0].asString() + "]"); });
    // A boolean method answering something that is not a bool counts as false.
    registry.registerStatic(kAd, "isRewardAdLoaded", kSz, [](const auto&) { return HostValue(1); });
    EXPECT_EQ(RemoteConfigHelper::getLong("k"), -5000000000);
    EXPECT_TRUE(RemoteConfigHelper::getBoolean("k"));
    // The two escaped bytes are one non-ASCII character in UTF-8 and must survive both directions
    // unchanged.
    EXPECT_EQ(RemoteConfigHelper::getString("k\xC3\xA9"), "[k\xC3\xA9]");
    EXPECT_FALSE(AdPlayer::getInstance()->isRewardAdLoaded("R"));
}

TEST_F(HostBridgeTest, SetupHandsTheHostTheBuiltInStoreKeyAndAsksNothingFirst) {
    auto& registry = HostRegistry::getInstance();
    // A remote value of the old key name changes nothing.
    registry.registerStatic(RemoteConfigHelper::CLASS_NAME, "getString",
                            "(Ljava/lang/String;)Ljava/lang/String;",
                            [](const std::vector<HostValue>&) { return HostValue("MIIB-remote-key"); });
    std::string handed;
    // The lambda keeps a reference to the local `handed`. That holds because setup() is called
    // inside this test, and TearDown() drops the registration afterwards.
    registry.registerStatic(BillingHelper::CLASS_NAME, "setup", kSv, [&](const std::vector<HostValue>& args) {
        handed = args[0].asString();
        return HostValue();
    });
    BillingHelper().setup();
    EXPECT_EQ(handed, TIVOK_STORE_PUBLIC_KEY);
    // The observer would also have recorded a getString call, so a single entry proves that the
    // remote value was never asked for.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "setup");
}

}  // namespace
