/*
 * Answers the game's ad calls without showing anything: each handler registered here reads a
 * setting, changes a set of placement ids, or queues a one-shot timer on the engine's scheduler.
 * When a timer fires, one of the finish methods calls the game's native entry points, so the
 * callbacks come after the host call has returned. An interstitial has to be loaded before it can
 * be shown, and the set of loaded ids carries that state from one step to the other.
 */
#include "desktop/host/AdHost.h"

#include "desktop/host/RemoteConfigHost.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/JniHelper.h"
#include "game/bridge/NativeEntryPoints.h"

namespace desktop {

namespace {

const char* const kClassPath = "com/zaf/ball/ad/AdPlayer";
const char* const kSigVoid = "(Ljava/lang/String;)V";
const char* const kSigBool = "(Ljava/lang/String;)Z";

using Entry = void (*)(JNIEnv*, jclass, jstring);

// The id is a local reference that is released as soon as the entry returns, so an entry that
// needs the text later must copy it. The class argument is null, so an entry must not use it.
void callEntry(Entry entry, const std::string& placementId) {
    jstring id = engine::JniHelper::newStringUTF(placementId);
    entry(engine::JniHelper::getEnv(), nullptr, id);
    engine::JniHelper::deleteLocalRef(id);
}

}  // namespace

AdHost::~AdHost() {
    // Waiting timers capture this object, so they have to go before it does.
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

void AdHost::later(double seconds, void (AdHost::*work)(const std::string&), const std::string& placementId) {
    // Each timer gets its own key (desktop-ad-0, then desktop-ad-1), so that several ads can wait
    // at once under the same target.
    std::string key = "desktop-ad-" + std::to_string(_nextTimer++);
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, work, placementId](float) { (this->*work)(placementId); }, this, 0.0f, 0,
        static_cast<float>(seconds), false, key);
}

void AdHost::showRewardedVideoAd(const std::string& placementId) {
    // When rewarded ads are set as not loaded, the show is dropped and no callback follows, not
    // even a close. The delay is read here, so changing it later does not move an ad that is
    // already waiting.
    if (_settings.rewardedLoaded) later(_settings.rewardDelaySeconds, &AdHost::finishRewarded, placementId);
}

void AdHost::finishRewarded(const std::string& placementId) {
    callEntry(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdShowed, placementId);
    // Read when the ad finishes, so setRewardPays still affects an ad that is waiting. Without a
    // payout the game still gets the shown and closed calls.
    if (_settings.rewardPays) callEntry(Java_com_zaf_ball_ad_AdPlayer_nativeOnRewardAdReward, placementId);
    callEntry(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClosed, placementId);
}

void AdHost::loadInterstitialAd(const std::string& placementId) {
    if (_settings.interstitialLoads) later(0.0, &AdHost::finishInterstitialLoad, placementId);
}

void AdHost::finishInterstitialLoad(const std::string& placementId) {
    // Recorded before the entry runs, so game code that shows the ad from inside the loaded
    // callback finds it loaded.
    _loadedInterstitials.insert(placementId);
    callEntry(Java_com_zaf_ball_ad_AdPlayer_nativeOnInterstitialAdLoaded, placementId);
}

void AdHost::showInterstitialAd(const std::string& placementId) {
    // A show uses up the load: a second show of the same id without a new load erases nothing and
    // is dropped without a callback.
    if (_loadedInterstitials.erase(placementId) > 0) later(0.0, &AdHost::finishInterstitialShow, placementId);
}

void AdHost::finishInterstitialShow(const std::string& placementId) {
    callEntry(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdShowed, placementId);
    callEntry(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClosed, placementId);
}

void AdHost::registerMethods() {
    auto& registry = engine::HostRegistry::getInstance();
    using Args = std::vector<engine::HostValue>;
    auto onVoid = [&registry](const char* method, std::function<void(const std::string&)> act) {
        registry.registerStatic(kClassPath, method, kSigVoid, [act](const Args& args) {
            act(firstString(args));
            return engine::HostValue();
        });
    };
    onVoid("showRewardedVideoAd", [this](const std::string& id) { showRewardedVideoAd(id); });
    onVoid("loadRewardedVideoAd", [](const std::string&) {});
    onVoid("loadInterstitialAd", [this](const std::string& id) { loadInterstitialAd(id); });
    onVoid("showInterstitialAd", [this](const std::string& id) { showInterstitialAd(id); });
    // Banner, native and dialog placements share one set, so an id shown twice is gone after one
    // hide, whichever of the hide methods is used.
    onVoid("showBannerAd", [this](const std::string& id) { _shownNative.insert(id); });
    onVoid("hideBannerAd", [this](const std::string& id) { _shownNative.erase(id); });
    onVoid("showNativeAd", [this](const std::string& id) { _shownNative.insert(id); });
    onVoid("hideNativeAd", [this](const std::string& id) { _shownNative.erase(id); });
    onVoid("showDialogNativeAd", [this](const std::string& id) { _shownNative.insert(id); });
    onVoid("hideDialogNativeAd", [this](const std::string& id) { _shownNative.erase(id); });
    onVoid("hideRevivalDialogNativeAd", [this](const std::string& id) { _shownNative.erase(id); });
    registry.registerStatic(kClassPath, "isRewardAdLoaded", kSigBool,
                            [this](const Args&) { return engine::HostValue(_settings.rewardedLoaded); });
    registry.registerStatic(kClassPath, "isInterstitialAdLoaded", kSigBool, [this](const Args& args) {
        return engine::HostValue(_loadedInterstitials.count(firstString(args)) > 0);
    });
}

}  // namespace desktop
