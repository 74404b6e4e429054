#pragma once
// The simulated ad class. Rewarded ads count as loaded (or not, as configured); a shown one
// reports itself shown, pays out and closes a short while later, through the native entry
// points on the engine thread. Interstitials load on request and report it; banners and
// native ads are only remembered.

#include <set>
#include <string>

#include "desktop/host/HostConfig.h"

namespace desktop {

class AdHost {
  public:
    explicit AdHost(const AdSettings& settings) : _settings(settings) {}
    ~AdHost();
    AdHost(const AdHost&) = delete;
    AdHost& operator=(const AdHost&) = delete;

    void registerMethods();

    void setRewardedLoaded(bool loaded) { _settings.rewardedLoaded = loaded; }
    void setRewardPays(bool pays) { _settings.rewardPays = pays; }
    void setRewardDelaySeconds(double seconds) { _settings.rewardDelaySeconds = seconds; }
    void setInterstitialLoads(bool loads) { _settings.interstitialLoads = loads; }
    const AdSettings& settings() const { return _settings; }

    // Native and banner placements on screen now.
    const std::set<std::string>& shownNativeAds() const { return _shownNative; }
    const std::set<std::string>& loadedInterstitials() const { return _loadedInterstitials; }

    void showRewardedVideoAd(const std::string& placementId);
    void loadInterstitialAd(const std::string& placementId);
    void showInterstitialAd(const std::string& placementId);

  private:
    void later(double seconds, void (AdHost::*work)(const std::string&), const std::string& placementId);
    void finishRewarded(const std::string& placementId);
    void finishInterstitialLoad(const std::string& placementId);
    void finishInterstitialShow(const std::string& placementId);

    AdSettings _settings;
    std::set<std::string> _shownNative;
    std::set<std::string> _loadedInterstitials;
    unsigned _nextTimer = 0;
};

}  // namespace desktop
