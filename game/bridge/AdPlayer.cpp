/*
 * Forwards each ad request to a static method of the Java ad class, with the placement id as its
 * single string argument. The public methods differ only in the Java name they pass and in whether
 * they go through call, which returns nothing, or ask, which returns a boolean. No ad state is
 * kept here, so each loaded check is a fresh host call.
 */
#include "game/bridge/AdPlayer.h"

#include "game/bridge/HostCall.h"

namespace {

// The signature is part of the method lookup: V means a void result and Z a boolean one, so a Java
// method that changes its parameters or result needs a matching change here.
const char* const SIG_STRING_VOID = "(Ljava/lang/String;)V";
const char* const SIG_STRING_BOOL = "(Ljava/lang/String;)Z";

void call(const char* method, const std::string& placementId) {
    HostCall::callVoid(AdPlayer::CLASS_NAME, method, SIG_STRING_VOID, {placementId});
}

// A failed lookup also comes back as false, so callers cannot tell an ad that is not loaded from a
// host method that was not found.
bool ask(const char* method, const std::string& placementId) {
    return HostCall::callBool(AdPlayer::CLASS_NAME, method, SIG_STRING_BOOL, {placementId});
}

}  // namespace

AdPlayer* AdPlayer::getInstance() {
    static AdPlayer* instance = new AdPlayer();
    return instance;
}

void AdPlayer::showRewardVideoAd(const std::string& placementId) const {
    call("showRewardedVideoAd", placementId);
}
void AdPlayer::loadRewardVideoAd(const std::string& placementId) const {
    call("loadRewardedVideoAd", placementId);
}
bool AdPlayer::isRewardAdLoaded(const std::string& placementId) const {
    return ask("isRewardAdLoaded", placementId);
}
bool AdPlayer::isInterstitialAdLoaded(const std::string& placementId) const {
    return ask("isInterstitialAdLoaded", placementId);
}
void AdPlayer::loadInterstitialAd(const std::string& placementId) const {
    call("loadInterstitialAd", placementId);
}
void AdPlayer::showInterstitialAd(const std::string& placementId) const {
    call("showInterstitialAd", placementId);
}
void AdPlayer::showBannerAd(const std::string& placementId) const {
    call("showBannerAd", placementId);
}
void AdPlayer::hideBannerAd(const std::string& placementId) const {
    call("hideBannerAd", placementId);
}
void AdPlayer::showNativeAd(const std::string& placementId) const {
    call("showNativeAd", placementId);
}
void AdPlayer::hideNativeAd(const std::string& placementId) const {
    call("hideNativeAd", placementId);
}
void AdPlayer::showDialogNativeAd(const std::string& placementId) const {
    call("showDialogNativeAd", placementId);
}
void AdPlayer::hideDialogNativeAd(const std::string& placementId) const {
    call("hideDialogNativeAd", placementId);
}
void AdPlayer::hideRevivalDialogNativeAd(const std::string& placementId) const {
    call("hideRevivalDialogNativeAd", placementId);
}
