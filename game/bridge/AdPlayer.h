#pragma once
// The game's side of the host ad class: banner, native, interstitial and rewarded ads, each
// asked for by placement id. Used only on the engine's thread.

#include <string>

class AdPlayer {
  public:
    static constexpr const char* CLASS_NAME = "com/zaf/ball/ad/AdPlayer";

    // Created on first use and kept for the life of the process.
    static AdPlayer* getInstance();

    void showRewardVideoAd(const std::string& placementId) const;
    void loadRewardVideoAd(const std::string& placementId) const;
    bool isRewardAdLoaded(const std::string& placementId) const;
    bool isInterstitialAdLoaded(const std::string& placementId) const;
    void loadInterstitialAd(const std::string& placementId) const;
    void showInterstitialAd(const std::string& placementId) const;
    void showBannerAd(const std::string& placementId) const;
    void hideBannerAd(const std::string& placementId) const;
    void showNativeAd(const std::string& placementId) const;
    void hideNativeAd(const std::string& placementId) const;
    void showDialogNativeAd(const std::string& placementId) const;
    void hideDialogNativeAd(const std::string& placementId) const;
    void hideRevivalDialogNativeAd(const std::string& placementId) const;

  private:
    AdPlayer() = default;
};
