#pragma once
// Store purchases of gold packs and of the flash-sale pack: a screen asks for a product, the host
// runs the store's flow and reports the result, and this grants the pack to the player state and
// reports the recharge. A result that carries an order id is granted once: the latest granted
// order ids are kept in the key-value store, so a repeated or replayed result of the same order
// grants nothing. A grant is one change of the store (the pack's values, the order id and the
// order's pending report together): it reaches the disk whole or not at all.
//
// Reports, exactly once per grant on disk: a grant's recharge is reported only after the grant
// is on disk, and then only once the disk no longer holds the order as unreported. So an order
// is kept in KEY_UNREPORTED_ORDERS from its grant on; once a store write has put the grant on
// disk, the order is taken out of that key, and the report goes out as soon as a write has put
// that removal on disk too (at once, or with whichever later write succeeds). A launch that
// finds orders in the key (their grant reached the disk, their report never went out) reports
// them the same way. A report therefore never goes out twice, even across relaunches; the only
// way to lose one is the process dying between the write of the removal and the report, a
// moment in which no I/O happens. Engine thread only.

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
    // The key-value store key of the granted orders whose recharge is not reported yet: a JSON
    // array of strings, each order as two of them, its order id then its product id.
    static constexpr const char* KEY_UNREPORTED_ORDERS = "UNREPORTED_ORDERS";

    static BillingManager* getInstance();
    // Drops the manager (tests start afresh).
    static void destroyInstance();

    void setup();
    void purchase(const std::string& productId, const std::string& viewName);
    void onPurchaseResult(int code, const std::string& message, const Purchase& purchase);
    // Grants by product id; answers whether the product was known. The grant is one change of
    // the store; the recharge is reported (when `report` is set) once it is on disk (see above).
    bool handlePurchaseResult(const Purchase& purchase, bool report);
    void reportRechargeResult(const std::string& productId, float cost, const std::string& tranId, int gold);

    const std::string& getPurchaseViewId() const { return purchaseViewId; }
    bool isOrderGranted(const std::string& orderId) const;
    // The granted order ids kept, oldest first.
    const std::vector<std::string>& getGrantedOrderIds() const { return grantedOrderIds; }

    BillingManager(const BillingManager&) = delete;
    BillingManager& operator=(const BillingManager&) = delete;
    ~BillingManager();

    struct Product;  // a pack of the product table

  private:
    struct Order {
        std::string orderId;
        std::string productId;
    };

    BillingManager();
    void loadGrantedOrders();
    void loadUnreportedOrders();
    void grant(const Purchase& purchase, const Product& product, bool report);
    // Adds the id (dropping the oldest beyond the bounds) and stores the list.
    void rememberOrder(const std::string& orderId);
    void dropOldestOrders();
    void storeUnreportedOrders();
    // Called after each store write, when everything the store holds is on disk.
    void onStoreWritten();
    void reportSettledOrders();

    std::unique_ptr<BillingHelper> billingHelper;
    std::string purchaseViewId;
    std::vector<std::string> grantedOrderIds;
    std::vector<Order> unreportedOrders;  // their grant is held; the key lists them
    std::vector<Order> settledOrders;     // taken out of the key; reported once that is on disk
    bool settling = false;
};
