#pragma once
// The game's ad policy over the host's ad bridge: the placements' switches from the remote ad
// table, the native ads opened (so they can be closed again), the rewarded-ad flow with the
// 20-gold reward of a gold ad, the daily count of watched rewarded ads, and custom events for
// the host's ad callbacks. Banners and interstitials are never shown. Engine thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/monetization/AdConfig.h"

class AdPlayerManager {
  public:
    static constexpr const char* ID_NATIVE_AD_PAUSE_DIALOG = "NATIVE_AD_PAUSE_DIALOG";
    static constexpr const char* ID_NATIVE_AD_QUIT_DIALOG = "NATIVE_AD_QUIT_DIALOG";
    static constexpr const char* ID_NATIVE_AD_REVIVAL_PAGE = "NATIVE_AD_REVIVAL_PAGE";
    static constexpr const char* ID_NATIVE_AD_PROCESS_PAGE = "NATIVE_AD_PROCESS_PAGE";
    static constexpr const char* ID_NATIVE_AD_BANNER = "NATIVE_AD_BANNER";
    static constexpr const char* ID_INTERSTITIAL_AD_MAIN_PAGE_PLAY = "INTER_AD_PLAY";
    static constexpr const char* ID_INTERSTITIAL_AD_REVIVAL_PAGE = "INTER_AD_REVIVAL";
    static constexpr const char* ID_INTERSTITIAL_AD_FOREGROUND = "INTER_AD_FOREGROUND";
    static constexpr const char* ID_REWARD_AD_GIFT_DOUBLE = "REWARD_AD_GIFT_DOUBLE";
    static constexpr const char* ID_REWARD_AD_GIFT_LEVEL = "REWARD_AD_GIFT_LEVEL";
    static constexpr const char* ID_REWARD_AD_SHOP_GOLD = "REWARD_AD_SHOP_GOLD";
    static constexpr const char* ID_REWARD_AD_NOT_MORE_GOLD = "REWARD_AD_NOT_GOLD";
    static constexpr const char* ID_REWORD_AD_OPEN_TREASURE = "REWORD_AD_OPEN_TREASURE";
    static constexpr const char* ID_REWORD_AD_AGAIN_DRAWING = "REWORD_AD_AGAIN_DRAWING";
    static constexpr const char* ID_REWORD_AD_REVIVAL_ADD_GOLD = "REWORD_AD_REVIVAL_GOLD";

    static constexpr const char* KEY_AD_SETTING = "android_ad_setting";
    static constexpr const char* KEY_WATCHED_REWARD_AD_COUNTER = "WATCHED_REWARD_AD_COUNTER";
    static constexpr const char* KEY_LAST_WATCHED_REWARD_AD_DATE = "LAST_WATCHED_REWARD_AD_DATE";

    static constexpr const char* EVENT_REWARD_VIDEO_AD_REWARDED = "EVENT_REWARD_VIDEO_AD_REWARDED";
    static constexpr const char* EVENT_INTERSTITIAL_AD_LOAD = "EVENT_INTERSTITIAL_AD_LOAD";
    static constexpr const char* EVENT_WATCHED_REWARD_AD_COUNTER_UPDATE =
        "EVENT_WATCHED_REWARD_AD_COUNTER_UPDATE";

    // Gold paid by a rewarded gold ad.
    static constexpr int GOLD_AD_REWARD = 20;

    static AdPlayerManager* getInstance();
    // Drops the manager (tests start afresh).
    static void destroyInstance();

    void init();
    void loadAdConfig();
    bool isAdEnabled(const std::string& placementId) const;
    const AdConfig* getAdConfig(const std::string& placementId) const;

    void showNativeAd(const std::string& placementId);
    void hideNativeAd();
    void showDialogNativeAd(const std::string& placementId);
    void hideDialogNativeAd();
    void hideRevivalDialogNativeAd();
    void showBannerAd(const std::string& placementId);
    void hideBannerAd();
    // Interstitials are loaded at turn ends and never shown: these four do nothing.
    void loadInterstitialAd(const std::string& placementId);
    void loadBattleInterstitialAd();
    void showInterstitialAd(const std::string& placementId);
    void showBattleInterstitialAd();
    void checkLoadInterstitialAd();
    bool isShowPlayInterstitialAd() const { return showPlayInterstitialAd; }
    void setShowPlayInterstitialAd(bool on) { showPlayInterstitialAd = on; }
    bool isShowForegroundInterstitialAd() const { return showForegroundInterstitialAd; }
    void setShowForegroundInterstitialAd(bool on) { showForegroundInterstitialAd = on; }

    void loadRewardVideoAd(const std::string& placementId);
    bool isRewardAdLoaded(const std::string& placementId) const;
    void showGoldAd(const std::string& placementId);
    void showDoubleAd();
    void showLevelGiftAdd();
    void showHitTreasureAd(const std::string& placementId);
    void showAginDrawingAd();
    bool isGoldAdPending() const { return goldAdPending; }

    // Host callbacks.
    void onRewardAdReward(const std::string& placementId);
    void onInterstitialAdLoaded(const std::string& placementId);
    void onAdShowed(const std::string& placementId);
    void onAdClicked(const std::string& placementId);
    void onAdClosed(const std::string& placementId);

    void updateWatchRewardAdCounter();
    int getWatchedRewardAdCounter() const { return watchedRewardAdCounter; }
    int64_t getLastWatchedRewardAdDate() const { return lastWatchedRewardAdDate; }
    int getRewardAdGap() const { return rewardAdGap; }
    const std::string& getNativePlacement() const { return nativePlacement; }
    const std::string& getDialogNativePlacement() const { return dialogNativePlacement; }
    const std::string& getBannerPlacement() const { return bannerPlacement; }

    // The switch table's reader: elements that are not objects of four string members are
    // skipped; the first entry of an id wins.
    static std::vector<AdConfig> parseAdConfigs(std::string_view text);

    AdPlayerManager(const AdPlayerManager&) = delete;
    AdPlayerManager& operator=(const AdPlayerManager&) = delete;
    ~AdPlayerManager();

  private:
    AdPlayerManager() = default;
    void showRewarded(const std::string& placementId, bool goldAd);
    std::string addStatus(const std::string& placementId) const;

    std::map<std::string, AdConfig> adConfigs;
    bool goldAdPending = false;
    int64_t lastWatchedRewardAdDate = 0;
    int watchedRewardAdCounter = 0;
    std::string bannerPlacement;
    std::string nativePlacement;
    std::string dialogNativePlacement;
    std::string revivalDialogNativePlacement;
    bool showPlayInterstitialAd = false;
    bool showForegroundInterstitialAd = false;
    int rewardAdGap = 0;
};
