#pragma once
// Store purchases of gold packs and of the flash-sale pack: a screen asks for a product, the host
// runs the store's flow and reports the result, and this grants the pack to the player state and
// reports the recharge. A result that carries an order id is granted once: the latest granted
// order ids are kept in the key-value store, so a repeated or replayed result of the same order
// grants nothing. A recharge is reported only once its grant is on disk. Engine thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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
    // The key-value store key of the granted order ids (a JSON array of strings, oldest first).
    static constexpr const char* KEY_GRANTED_ORDER_IDS = "GRANTED_ORDER_IDS";
    // How many of the latest granted order ids are kept, and the most their array's text may take
    // (ids of escaped characters take more room than plain ones), so the store stays writable.
    static constexpr size_t MAX_GRANTED_ORDER_IDS = 1000;
    static constexpr size_t MAX_GRANTED_ORDER_TEXT_BYTES = 320u * 1024u;

    static BillingManager* getInstance();
    // Drops the manager (tests start afresh).
    static void destroyInstance();

    void setup();
    void purchase(const std::string& productId, const std::string& viewName);
    void onPurchaseResult(int code, const std::string& message, const Purchase& purchase);
    // Grants by product id; answers whether the product was known. The recharge is reported (when
    // `report` is set) only once the gold and the order id are stored.
    bool handlePurchaseResult(const Purchase& purchase, bool report);
    void reportRechargeResult(const std::string& productId, float cost, const std::string& tranId, int gold);

    const std::string& getPurchaseViewId() const { return purchaseViewId; }
    bool isOrderGranted(const std::string& orderId) const;
    // The granted order ids kept, oldest first.
    const std::vector<std::string>& getGrantedOrderIds() const { return grantedOrderIds; }

    BillingManager(const BillingManager&) = delete;
    BillingManager& operator=(const BillingManager&) = delete;
    ~BillingManager();

  private:
    BillingManager();
    void loadGrantedOrders();
    // Adds the id (dropping the oldest beyond the bounds); answers whether the store took the list.
    bool rememberOrder(const std::string& orderId);
    void dropOldestOrders();

    std::unique_ptr<BillingHelper> billingHelper;
    std::string purchaseViewId;
    std::vector<std::string> grantedOrderIds;
};
