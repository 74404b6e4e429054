#pragma once
// What the host's callbacks do on the game's side. The native entry points (NativeEntryPoints.h)
// only convert their Java-side arguments and call these, on the calling thread, at once.
//
// Player state and monetization: these are the seams into AdPlayerManager, BillingManager and
// BattleStatusManager. Each forwards to the manager operation named beside it, unchanged:
//   onRewardAdReward        -> AdPlayerManager::onRewardAdReward(placementId)
//   onInterstitialAdLoaded  -> AdPlayerManager::onInterstitialAdLoaded(placementId)
//   onAdShowed              -> AdPlayerManager::onAdShowed(placementId)
//   onAdClosed              -> AdPlayerManager::onAdClosed(placementId)
//   onAdClicked             -> AdPlayerManager::onAdClicked(placementId)
//   onPurchaseResult        -> Purchase::setJsonStr(purchaseJson), then
//                              BillingManager::onPurchaseResult(code, message, purchase)
//   restoreBattleStatus     -> BattleStatusManager::restoreBattleStatus()
// The bodies live with the managers, in game/monetization/NativeCallbacks.cpp.

#include <string>

namespace NativeCallbacks {

void onRewardAdReward(const std::string& placementId);
void onInterstitialAdLoaded(const std::string& placementId);
void onAdShowed(const std::string& placementId);
void onAdClosed(const std::string& placementId);
void onAdClicked(const std::string& placementId);
void onPurchaseResult(int code, const std::string& message, const std::string& purchaseJson);
bool restoreBattleStatus();

}  // namespace NativeCallbacks
