// The game's side of the host callbacks: each goes straight to its manager, on the calling thread.

#include "game/bridge/NativeCallbacks.h"

#include "game/monetization/AdPlayerManager.h"
#include "game/monetization/BillingManager.h"
#include "game/monetization/Purchase.h"
#include "game/state/BattleStatusManager.h"

namespace NativeCallbacks {

void onRewardAdReward(const std::string& placementId) {
    // getInstance creates the manager if needed, so a callback that comes before init meets one
    // with no gold ad pending and pays no gold.
    AdPlayerManager::getInstance()->onRewardAdReward(placementId);
}

void onInterstitialAdLoaded(const std::string& placementId) {
    AdPlayerManager::getInstance()->onInterstitialAdLoaded(placementId);
}

void onAdShowed(const std::string& placementId) {
    AdPlayerManager::getInstance()->onAdShowed(placementId);
}

void onAdClosed(const std::string& placementId) {
    // The manager's handler is empty, so closing an ad changes nothing there.
    AdPlayerManager::getInstance()->onAdClosed(placementId);
}

void onAdClicked(const std::string& placementId) {
    AdPlayerManager::getInstance()->onAdClicked(placementId);
}

void onPurchaseResult(int code, const std::string& message, const std::string& purchaseJson) {
    // Lives only for this call, so the manager must copy whatever it wants to keep, as it does
    // with the order id.
    Purchase purchase;
    purchase.setJsonStr(purchaseJson);
    BillingManager::getInstance()->onPurchaseResult(code, message, purchase);
}

bool restoreBattleStatus() {
    // The result is handed back to the host unchanged.
    return BattleStatusManager::getInstance()->restoreBattleStatus();
}

}  // namespace NativeCallbacks
