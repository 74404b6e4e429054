/*
 * Plays the Java side of the app by registering handlers with the HostRegistry under class path,
 * method name and signature. Remote values and loaded ads are answered from containers a test can
 * fill, analytics events are decoded and kept, and the ad and billing actions do nothing. An
 * observer also records the calls, which argsOf reads back by method name. The registry is shared,
 * so the constructor clears it before registering its own handlers.
 */
#include "support/state/FakeHost.h"

#include <rapidjson/document.h>

namespace testsupport {
namespace {

const char* const kRemote = "com/zaf/merlok/integration/quick_start/RemoteConfigHelper";
const char* const kAd = "com/zaf/ball/ad/AdPlayer";
const char* const kAnalytics = "com/zaf/ball/FirebaseHelper";
const char* const kBilling = "com/zaf/ball/billing/BillingHelper";
const char* const kSv = "(Ljava/lang/String;)V";
const char* const kSz = "(Ljava/lang/String;)Z";

// Text that is not a JSON object gives an empty map. A value that is not a string becomes a
// marker, so `{"id":"7","cost":500}` yields "7" for id but "<not a string>" for cost, and a test
// expecting "500" fails on the wrong type.
std::map<std::string, std::string> decodeParams(const std::string& json) {
    std::map<std::string, std::string> out;
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    if (doc.HasParseError() || !doc.IsObject()) return out;
    for (const auto& m : doc.GetObject()) {
        out[m.name.GetString()] = m.value.IsString() ? m.value.GetString() : "<not a string>";
    }
    return out;
}

}  // namespace

FakeHost::FakeHost() {
    auto& r = engine::HostRegistry::getInstance();
    r.unregisterAll();
    r.setCallObserver([this](const engine::HostCall& call) { calls.push_back(call); });
    // The first argument is the lookup key of the queries below, and a call without arguments
    // looks up the empty string.
    auto key = [](const std::vector<engine::HostValue>& a) {
        return a.empty() ? std::string() : a[0].asString();
    };
    r.registerStatic(kRemote, "getString", "(Ljava/lang/String;)Ljava/lang/String;",
                     [this, key](const auto& a) {
                         auto it = strings.find(key(a));
                         return engine::HostValue(it == strings.end() ? std::string() : it->second);
                     });
    r.registerStatic(kRemote, "getLong", "(Ljava/lang/String;)J", [this, key](const auto& a) {
        auto it = longs.find(key(a));
        // A key that was not set answers 0, as an unset string answers empty text. The LL suffix
        // keeps the fallback 64 bits wide, like the Java long (J) in the signature.
        return engine::HostValue(it == longs.end() ? 0LL : it->second);
    });
    r.registerStatic(kRemote, "getBoolean", kSz, [this, key](const auto& a) {
        auto it = bools.find(key(a));
        // The end check comes first because the iterator must not be read for an unknown key,
        // which answers false.
        return engine::HostValue(it != bools.end() && it->second);
    });
    r.registerStatic(kAd, "isRewardAdLoaded", kSz, [this, key](const auto& a) {
        // An id counts as loaded while it is in the set. The show and load handlers below leave
        // the set alone, so showing an ad does not use it up.
        return engine::HostValue(loadedRewardAds.count(key(a)) > 0);
    });
    r.registerStatic(kAd, "isInterstitialAdLoaded", kSz, [this, key](const auto& a) {
        return engine::HostValue(loadedInterstitials.count(key(a)) > 0);
    });
    // These share one signature and return an empty value, so a test learns of such calls through
    // the observer's record.
    for (const char* method :
         {"showRewardedVideoAd", "loadRewardedVideoAd", "loadInterstitialAd", "showInterstitialAd",
          "showBannerAd", "hideBannerAd", "showNativeAd", "hideNativeAd", "showDialogNativeAd",
          "hideDialogNativeAd", "hideRevivalDialogNativeAd"}) {
        r.registerStatic(kAd, method, kSv, [](const auto&) { return engine::HostValue(); });
    }
    r.registerStatic(kAnalytics, "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                     [this](const auto& a) {
                         // An event is kept when both its name and its parameters are there, which
                         // also guards the two index reads.
                         if (a.size() == 2)
                             events.push_back({a[0].asString(), decodeParams(a[1].asString())});
                         return engine::HostValue();
                     });
    r.registerStatic(kBilling, "setup", kSv, [](const auto&) { return engine::HostValue(); });
    r.registerStatic(kBilling, "purchase", kSv, [](const auto&) { return engine::HostValue(); });
}

FakeHost::~FakeHost() {
    auto& r = engine::HostRegistry::getInstance();
    // The observer and many of the handlers hold a pointer to this object, so they are taken out
    // before its members are destroyed.
    r.setCallObserver(nullptr);
    r.unregisterAll();
}

std::vector<std::string> FakeHost::argsOf(const std::string& method) const {
    std::vector<std::string> out;
    for (const auto& call : calls) {
        // A call without arguments adds an empty string instead of being skipped, so the result's
        // size is the number of calls to that method, in call order. The class path is not
        // compared.
        if (call.method == method) out.push_back(call.args.empty() ? std::string() : call.args[0].asString());
    }
    return out;
}

std::vector<LoggedEvent> FakeHost::eventsNamed(const std::string& name) const {
    std::vector<LoggedEvent> out;
    for (const auto& e : events) {
        if (e.name == name) out.push_back(e);
    }
    return out;
}

void FakeHost::clearRecords() {
    // Empties the records alone: the remote values and loaded ads a test has set keep answering.
    calls.clear();
    events.clear();
}

}  // namespace testsupport
