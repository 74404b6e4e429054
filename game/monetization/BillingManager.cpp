/*
 * Turns store results into gold and remembers which orders have been paid. onPurchaseResult
 * filters by code and by known order id, then handlePurchaseResult finds the product, records the
 * order, adds the gold and flushes both together. The report goes out only if all of that was
 * stored. The order ids live in grantedOrderIds, oldest first, and are written back to the
 * key-value store as one text, trimmed from the old end.
 */
#include "game/monetization/BillingManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/BillingHelper.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/PlayerKeys.h"
#include "game/state/SavedBattle.h"

namespace {

struct Product {
    const char* id;
    int gold;
    float cost;
    bool flashSale;
};

// In the flash-sale row the gold is only the amount reported, since buyFlashSale7800 makes that
// grant; in the other rows it is also the amount added.
constexpr Product PRODUCTS[] = {
    {BillingManager::SKU_GOLD_600, 600, 1.99f, false},
    {BillingManager::SKU_GOLD_1200, 1200, 3.99f, false},
    {BillingManager::SKU_GOLD_1650, 1650, 4.99f, false},
    {BillingManager::SKU_GOLD_2300, 2300, 6.99f, false},
    {BillingManager::SKU_GOLD_3600, 3600, 9.99f, false},
    {BillingManager::SKU_GOLD_7800, 7800, 19.99f, false},
    {BillingManager::SKU_GOLD_13500, 13500, 29.99f, false},
    {BillingManager::SKU_FLASH_SALE_7800, 7800, 9.99f, true},
};

std::unique_ptr<BillingManager>& instanceSlot() {
    static std::unique_ptr<BillingManager> instance;
    return instance;
}

}  // namespace

BillingManager* BillingManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new BillingManager());
    return slot.get();
}

void BillingManager::destroyInstance() {
    instanceSlot().reset();
}

BillingManager::BillingManager() : billingHelper(std::make_unique<BillingHelper>()) {
    // Loaded on construction, so a result arriving before setup is still checked against earlier
    // orders.
    loadGrantedOrders();
}

// Defined here because the header only declares BillingHelper, and unique_ptr needs the complete
// type to delete it.
BillingManager::~BillingManager() = default;

void BillingManager::setup() {
    billingHelper->setup();
}

void BillingManager::purchase(const std::string& productId, const std::string& viewName) {
    // Set before the host is called, so a result delivered during the call is reported with the
    // right screen.
    purchaseViewId = viewName;
    billingHelper->purchase(productId);
}

void BillingManager::onPurchaseResult(int code, const std::string&, const Purchase& purchase) {
    // Any other code grants nothing. CODE_GRANT_SILENTLY grants like CODE_OK but skips the
    // recharge report.
    if (code != CODE_OK && code != CODE_GRANT_SILENTLY) return;
    const std::string& orderId = purchase.getOrderId();
    // The store may deliver the same order again (a restore, a retried callback): grant it once.
    if (!orderId.empty() && isOrderGranted(orderId)) return;
    handlePurchaseResult(purchase, code == CODE_OK);
}

bool BillingManager::handlePurchaseResult(const Purchase& purchase, bool report) {
    for (const Product& product : PRODUCTS) {
        // An unknown product falls through to false before its order is remembered, so the same
        // order can still be granted later.
        if (purchase.getProductId() != product.id) continue;
        // Written without a flush: the grant below flushes the store, so the order id and the
        // gold land on disk in the same write.
        const bool orderKept = purchase.getOrderId().empty() || rememberOrder(purchase.getOrderId());
        BattleStatusManager* state = BattleStatusManager::getInstance();
        if (product.flashSale)
            state->buyFlashSale7800();
        else
            state->addGold(product.gold, true);
        // The store holds the new gold (the default ~gold can never equal it, so an absent key
        // does not count) and the flush has put everything it holds on disk.
        engine::UserDefault& store = engine::UserDefault::getInstance();
        // With 620 gold the default is -621.
        const bool goldKept = store.getIntegerForKey(PlayerKeys::GOLD, ~state->getGold()) == state->getGold();
        if (!store.flush() || !orderKept || !goldKept) {
            engine::log("billing", std::string("the grant of ") + product.id + " (order \"" +
                                       purchase.getOrderId() +
                                       "\") is not stored yet; the recharge is not reported");
            // The gold is already added in memory, so the product still counts as known and
            // handled.
            return true;
        }
        if (report) reportRechargeResult(product.id, product.cost, purchase.getOrderId(), product.gold);
        return true;
    }
    return false;
}

void BillingManager::reportRechargeResult(const std::string& productId, float cost, const std::string& tranId,
                                          int gold) {
    std::map<std::string, std::string> params;
    // The screen of the latest purchase call; left out if there has been none.
    if (!purchaseViewId.empty()) params["viewId"] = purchaseViewId;
    params["id"] = productId;
    params["tranId"] = tranId;
    char costText[64];
    // Six decimals, so 1.99 is sent as "1.990000".
    std::snprintf(costText, sizeof costText, "%f", static_cast<double>(cost));
    params["cost"] = costText;
    params["addGold"] = std::to_string(gold);
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // The balance after the grant, while addGold is the size of the pack.
    params["gold"] = std::to_string(state->getGold());
    state->reportBattleStatus(EventReportManager::EVENT_RECHARGE_FINISH, params);
}

bool BillingManager::isOrderGranted(const std::string& orderId) const {
    return std::find(grantedOrderIds.begin(), grantedOrderIds.end(), orderId) != grantedOrderIds.end();
}

void BillingManager::loadGrantedOrders() {
    const std::string text = engine::UserDefault::getInstance().getStringForKey(KEY_GRANTED_ORDER_IDS, "");
    // Text that cannot be decoded leaves the list empty.
    if (auto ids = decodeIdList(text)) grantedOrderIds = std::move(*ids);
    dropOldestOrders();
}

bool BillingManager::rememberOrder(const std::string& orderId) {
    grantedOrderIds.push_back(orderId);
    dropOldestOrders();
    return engine::UserDefault::getInstance().setStringForKey(KEY_GRANTED_ORDER_IDS,
                                                              encodeIdList(grantedOrderIds));
}

void BillingManager::dropOldestOrders() {
    // Counted from the latest: each id takes its encoded string and, after the first, a comma.
    size_t keep = 0;
    // The two brackets of the array. Ids abc and abd then take 5 bytes with their quotes and 6
    // with the comma, 13 in all, the length of ["abc","abd"].
    size_t bytes = 2;
    for (auto id = grantedOrderIds.rbegin(); id != grantedOrderIds.rend() && keep < MAX_GRANTED_ORDER_IDS;
         ++id) {
        const size_t idBytes = encodeIdList({*id}).size() - 2 + (keep > 0 ? 1 : 0);
        // Stops at the first id that does not fit instead of skipping it, so what is kept is an
        // unbroken run of the latest orders.
        if (bytes + idBytes > MAX_GRANTED_ORDER_TEXT_BYTES) break;
        bytes += idBytes;
        ++keep;
    }
    grantedOrderIds.erase(grantedOrderIds.begin(), grantedOrderIds.end() - static_cast<std::ptrdiff_t>(keep));
}
