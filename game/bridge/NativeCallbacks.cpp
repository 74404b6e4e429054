// Interim bodies of the host callbacks: see NativeCallbacks.h. Each is replaced by its forward
// into AdPlayerManager, BillingManager or BattleStatusManager once those exist.
#include "game/bridge/NativeCallbacks.h"

#include "game/monetization/Purchase.h"

namespace NativeCallbacks {

void onRewardAdReward(const std::string&) {}
void onInterstitialAdLoaded(const std::string&) {}
void onAdShowed(const std::string&) {}
void onAdClosed(const std::string&) {}
void onAdClicked(const std::string&) {}

void onPurchaseResult(int, const std::string&, const std::string& purchaseJson) {
    Purchase purchase;
    purchase.setJsonStr(purchaseJson);
}

bool restoreBattleStatus() { return false; }

}  // namespace NativeCallbacks
