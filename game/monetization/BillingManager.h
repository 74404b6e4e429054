#pragma once
// Store purchases of gold packs and of the flash-sale pack: a screen asks for a product, the host
// runs the store's flow and reports the result, and this grants the pack to the player state and
// reports the recharge. A result that carries an order id is granted once: the granted order ids
// are kept in the key-value store, so a repeated or replayed result of the same order grants
// nothing. Engine thread only.

#include <memory>
#include <set>
#include <string>

#include "game/monetization/Purchase.h"

class BillingHelper;

class BillingManager {
  public:
    static constexpr const char* SKU_GOLD_600 = "com.quarvelo.gold_600";
    static constexpr const char* SKU_GOLD_1200 = "com.quarvelo.gold_1200";
    static constexpr const char* SKU_GOLD_1650 = "com.quarvelo.gold_1650";
    static constexpr const char* SKU_GOLD_2300 = "com.quarvelo.gold_2300";
    static constexpr const char* SKU_GOLD_3600 = "com.quarvelo.gold_3600";
    static constexpr const char* SKU_GOLD_7800 = "com.quarvelo.gold_7800";
    static constexpr const char* SKU_GOLD_13500 = "com.quarvelo.gold_13500";
    static constexpr const char* SKU_FLASH_SALE_7800 = "com.quarvelo.flash_sale_7800";

    // Result codes of the host's purchase callback that grant.
    static constexpr int CODE_OK = 0;
    static constexpr int CODE_GRANT_SILENTLY = -2000;
    // The key-value store key of the granted order ids (a JSON array of strings).
    static constexpr const char* KEY_GRANTED_ORDER_IDS = "GRANTED_ORDER_IDS";

    static BillingManager* getInstance();
    // Drops the manager (tests start afresh).
    static void destroyInstance();

    void setup();
    void purchase(const std::string& productId, const std::string& viewName);
    void onPurchaseResult(int code, const std::string& message, const Purchase& purchase);
    // Grants by product id; answers whether the product was known.
    bool handlePurchaseResult(const Purchase& purchase, bool report);
    void reportRechargeResult(const std::string& productId, float cost, const std::string& tranId, int gold);

    const std::string& getPurchaseViewId() const { return purchaseViewId; }
    bool isOrderGranted(const std::string& orderId) const;

    BillingManager(const BillingManager&) = delete;
    BillingManager& operator=(const BillingManager&) = delete;
    ~BillingManager();

  private:
    BillingManager();
    void loadGrantedOrders();
    void rememberOrder(const std::string& orderId);

    std::unique_ptr<BillingHelper> billingHelper;
    std::string purchaseViewId;
    std::set<std::string> grantedOrderIds;
};
