/*
 * Drives the static-call bridge against handlers registered in HostRegistry instead of a real Java
 * side. A call is looked up by class path, method and signature, its arguments reach the handler
 * as HostValues, and the typed answer or a default comes back. The fixture listens at two points:
 * the registry's observer fills calls, even for calls that fail, while handlers made by answer()
 * fill received. Comparing the two tells a call that failed in the bridge from one that reached
 * its handler.
 */
#include "engine/host/JniHelper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/host/HostActivity.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/JniString.h"
#include "engine/platform/LogCapture.h"

using engine::HostCall;
using engine::HostRegistry;
using engine::HostValue;
using engine::JniHelper;

namespace {

constexpr const char* kAd = "com/zaf/ball/ad/AdPlayer";
constexpr const char* kRemote = "com/zaf/merlok/integration/quick_start/RemoteConfigHelper";
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
constexpr const char* kStringToBool = "(Ljava/lang/String;)Z";
constexpr const char* kStringToLong = "(Ljava/lang/String;)J";
constexpr const char* kStringToString = "(Ljava/lang/String;)Ljava/lang/String;";

class JniHelperTest : public ::testing::Test {
  protected:
    // The registry is a singleton, so registrations left by earlier tests are cleared before this
    // one adds its own.
    void SetUp() override {
        HostRegistry::getInstance().unregisterAll();
        HostRegistry::getInstance().setCallObserver([this](const HostCall& call) { calls.push_back(call); });
    }
    // The observer and the handlers from answer() capture this, so both must be gone before the
    // fixture is destroyed.
    void TearDown() override {
        HostRegistry::getInstance().unregisterAll();
        HostRegistry::getInstance().setCallObserver(nullptr);
    }
    // Registers a handler that answers `result` and remembers its arguments.
    void answer(const char* cls, const char* method, const char* sig, HostValue result) {
        // The result is captured by value because the handler runs long after answer() has
        // returned.
        HostRegistry::getInstance().registerStatic(cls, method, sig,
                                                   [this, result](const std::vector<HostValue>& args) {
                                                       // Recorded before answering, so an empty list proves
                                                       // that no such handler ran.
                                                       received.push_back(args);
                                                       return result;
                                                   });
    }

    std::vector<HostCall> calls;
    std::vector<std::vector<HostValue>> received;
};

}  // namespace

TEST_F(JniHelperTest, RegisteredMethodsGetTheArgumentsAndAnswer) {
    answer(kAd, "showRewardedVideoAd", kStringToVoid, HostValue());
    answer(kAd, "isRewardAdLoaded", kStringToBool, true);
    // Too large for 32 bits, so a cut to int anywhere along the way would show.
    answer(kRemote, "getLong", kStringToLong, int64_t{-5'000'000'000});
    answer(kRemote, "getString", kStringToString, std::string("[{\"a\":\"1\"}] \xe3\x83\x86"));
    answer("com/zaf/ball/FirebaseHelper", "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V", HostValue());

    engine::LogCapture logs;
    JniHelper::callStaticVoidMethod(kAd, "showRewardedVideoAd", kStringToVoid, std::string(""));
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kAd, "isRewardAdLoaded", kStringToBool, "ID_GOLD"));
    EXPECT_EQ(JniHelper::callStaticLongMethod(kRemote, "getLong", kStringToLong, "background_ad_time"),
              -5'000'000'000);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kRemote, "getString", kStringToString, "k"),
              "[{\"a\":\"1\"}] \xe3\x83\x86");
    JniHelper::callStaticVoidMethod("com/zaf/ball/FirebaseHelper", "logEvent",
                                    "(Ljava/lang/String;Ljava/lang/String;)V", "name", std::string("{}"));
    // Successful calls log nothing, which is what lets the failure tests count lines.
    EXPECT_EQ(logs.count(), 0u);

    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0], std::vector<HostValue>{std::string("")});  // empty ids pass unchanged
    EXPECT_EQ(received[1], std::vector<HostValue>{std::string("ID_GOLD")});
    EXPECT_EQ(received[4], (std::vector<HostValue>{std::string("name"), std::string("{}")}));
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_TRUE(calls[1].called);
    EXPECT_EQ(calls[1].classPath, kAd);
    EXPECT_EQ(calls[1].method, "isRewardAdLoaded");
    EXPECT_EQ(calls[1].signature, kStringToBool);
    EXPECT_EQ(calls[1].result, HostValue(true));
}

TEST_F(JniHelperTest, EveryFailedCallLogsOneLineAndAnswersTheDefault) {
    answer(kAd, "isRewardAdLoaded", kStringToBool, true);
    answer(kRemote, "getLong", kStringToLong, int64_t{7});
    answer(kRemote, "getString", kStringToString, std::string("value"));
    // Registered with the very text that the last case calls with: the parenthesis is never closed
    // and no return type follows.
    answer(kRemote, "badSignature", "(Ljava/lang/String;", true);

    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"missing class",
         [] {
             EXPECT_FALSE(
                 JniHelper::callStaticBooleanMethod("no/Such", "isRewardAdLoaded", kStringToBool, "x"));
         }},
        {"missing method",
         [] {
             EXPECT_FALSE(
                 JniHelper::callStaticBooleanMethod(kAd, "isInterstitialAdLoaded", kStringToBool, "x"));
         }},
        {"signature mismatch",
         [] { EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kAd, "isRewardAdLoaded", "()Z")); }},
        {"long miss",
         [] {
             EXPECT_EQ(JniHelper::callStaticLongMethod(kRemote, "getLong", "(Ljava/lang/String;)I", "k"), 0);
         }},
        {"string miss",
         [] { EXPECT_EQ(JniHelper::callStaticStringMethod(kRemote, "getStr", kStringToString, "k"), ""); }},
        {"void miss", [] { JniHelper::callStaticVoidMethod(kAd, "showNativeAd", kStringToVoid, "x"); }},
        {"activity not registered",
         [] {
             EXPECT_FALSE(JniHelper::callStaticBooleanMethod(engine::HOST_ACTIVITY_CLASS_PATH,
                                                             "gotoGooglePlayAppDetail", "()Z"));
         }},
        {"wrong call kind",
         [] { EXPECT_EQ(JniHelper::callStaticLongMethod(kAd, "isRewardAdLoaded", kStringToBool, "x"), 0); }},
        {"too few arguments",
         [] { EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kAd, "isRewardAdLoaded", kStringToBool)); }},
        {"argument of another type",
         [] {
             // The signature takes a String but gets a long. The handler would have answered 7, so
             // 0 can only be the default.
             EXPECT_EQ(JniHelper::callStaticLongMethod(kRemote, "getLong", kStringToLong, int64_t{3}), 0);
         }},
        {"malformed signature",
         [] {
             EXPECT_FALSE(
                 JniHelper::callStaticBooleanMethod(kRemote, "badSignature", "(Ljava/lang/String;", "x"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture lives through the whole loop, so the records of the previous case must be
        // cleared; the LogCapture is new for each case.
        received.clear();
        calls.clear();
        engine::LogCapture logs;
        c.call();
        EXPECT_EQ(logs.count(), 1u);
        // The EXPECT above does not stop the test, so this guard keeps lines()[0] from being read
        // when nothing was logged.
        if (logs.count() == 1) {
            EXPECT_EQ(logs.lines()[0].tag, "JniHelper");
        }
        EXPECT_TRUE(received.empty());  // nothing reached a handler
        ASSERT_EQ(calls.size(), 1u);
        // The observer hears of a failed call too, marked as not called.
        EXPECT_FALSE(calls[0].called);
    }
}

TEST_F(JniHelperTest, AnswersOfTheWrongKindCountAsFailures) {
    // There is no conversion of answers: the integer 1 is not true, and 3.0 below is not a long
    // although its value is whole.
    answer(kAd, "isRewardAdLoaded", kStringToBool, int64_t{1});
    answer(kRemote, "getLong", kStringToLong, 3.0);
    answer(kRemote, "getString", kStringToString, HostValue());  // a null Java string
    answer(kRemote, "getBoolean", kStringToBool, false);

    engine::LogCapture logs;
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kAd, "isRewardAdLoaded", kStringToBool, "x"));
    EXPECT_EQ(JniHelper::callStaticLongMethod(kRemote, "getLong", kStringToLong, "x"), 0);
    EXPECT_EQ(logs.count(), 2u);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kRemote, "getString", kStringToString, "x"), "");
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kRemote, "getBoolean", kStringToBool, "x"));
    // Still 2: a null string reads as empty and false is a proper answer, so neither counts as a
    // failure. Only the log tells this false from a failed call's false.
    EXPECT_EQ(logs.count(), 2u);
}

TEST_F(JniHelperTest, LookupHappensAtEveryCall) {
    // This first miss must not be remembered, or the call after the registration would fail as
    // well.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(engine::HOST_ACTIVITY_CLASS_PATH,
                                                    "gotoGooglePlayAppDetail", "()Z"));
    answer(engine::HOST_ACTIVITY_CLASS_PATH, "gotoGooglePlayAppDetail", "()Z", true);
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(engine::HOST_ACTIVITY_CLASS_PATH,
                                                   "gotoGooglePlayAppDetail", "()Z"));
    HostRegistry::getInstance().unregisterStatic(engine::HOST_ACTIVITY_CLASS_PATH, "gotoGooglePlayAppDetail",
                                                 "()Z");
    // Created only now, so the miss at the start of the test is not counted.
    engine::LogCapture logs;
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(engine::HOST_ACTIVITY_CLASS_PATH,
                                                    "gotoGooglePlayAppDetail", "()Z"));
    EXPECT_EQ(logs.count(), 1u);
}

TEST_F(JniHelperTest, HandlersMayCallTheBridgeAgain) {
    // A host method that calls straight back into another (as a host callback would).
    answer(kRemote, "getLong", kStringToLong, int64_t{9});
    // Registered directly because answer() can only return a fixed value, while this handler has
    // to make a call of its own.
    HostRegistry::getInstance().registerStatic(
        kAd, "isRewardAdLoaded", kStringToBool, [](const std::vector<HostValue>&) {
            return HostValue(JniHelper::callStaticLongMethod(kRemote, "getLong", kStringToLong, "k") == 9);
        });
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kAd, "isRewardAdLoaded", kStringToBool, "x"));
    // The inner call runs while the outer one is still in progress, and both must reach the
    // observer. State held by the bridge or registry across a handler has to allow for this.
    EXPECT_EQ(calls.size(), 2u);
}

TEST(JniStrings, CarryUtf8BytesAndNullReadsAsEmpty) {
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    // The explicit length carries the text past the embedded NUL: 12 bytes up to the second space,
    // 3 bytes of UTF-8 and the literal's own terminating NUL make 16. Reading up to the first NUL
    // would give just "id".
    const std::string text("id\0with nul \xe3\x83\x86", 16);
    engine::JniString s(text);
    EXPECT_EQ(JniHelper::jstring2string(s), text);
    engine::JniString empty("");
    EXPECT_EQ(JniHelper::jstring2string(empty.get()), "");
    EXPECT_NE(JniHelper::getEnv(), nullptr);
    // Repeated requests must give the same environment pointer.
    EXPECT_EQ(JniHelper::getEnv(), JniHelper::getEnv());
}
