/*
 * Turns a store result into gold and later into one recharge report. A result passes the code and
 * duplicate checks, finds its row in the product table and is granted inside one store change. The
 * report does not follow from the grant directly: the store's written listener drives it, moving
 * orders from unreportedOrders to settledOrders and then out as events. Both lists and the key
 * behind the first must therefore change in the order used here. Loading the lists at construction
 * lets an earlier run's orders continue along the same path.
 */
#include "game/monetization/BillingManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/BillingHelper.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/SavedBattle.h"

struct BillingManager::Product {
    const char* id;
    int gold;
    float cost;
    bool flashSale;
};

namespace {

using Product = BillingManager::Product;

// The cost is used only for the recharge report. The gold of a flash-sale row is likewise only
// reported, because its grant goes through buyFlashSale7800 instead of addGold.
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

// Compares the text of the ids; null means the table has no such product, and callers then grant
// or report nothing.
const Product* findProduct(const std::string& productId) {
    for (const Product& product : PRODUCTS) {
        if (productId == product.id) return &product;
    }
    return nullptr;
}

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

// The lists are loaded before the listener is registered, so a store write can't reach
// onStoreWritten while they are still empty.
BillingManager::BillingManager() : billingHelper(std::make_unique<BillingHelper>()) {
    loadGrantedOrders();
    loadUnreportedOrders();
    engine::UserDefault::setWrittenListener([this] { onStoreWritten(); });
}

// The listener captures this, so it has to be gone before the object is.
BillingManager::~BillingManager() {
    engine::UserDefault::setWrittenListener(nullptr);
}

void BillingManager::setup() {
    billingHelper->setup();
    // Orders of an earlier run whose grant is on disk and whose report never went out.
    if (!unreportedOrders.empty()) onStoreWritten();
}

void BillingManager::purchase(const std::string& productId, const std::string& viewName) {
    // Set before the helper runs, so a result that arrives during the call already finds its
    // screen. It stays set until the next purchase.
    purchaseViewId = viewName;
    billingHelper->purchase(productId);
}

void BillingManager::onPurchaseResult(int code, const std::string&, const Purchase& purchase) {
    // Both codes grant, but only CODE_OK leads to a recharge report. A result without an order id
    // can't be recognised as a repeat, so each one grants.
    if (code != CODE_OK && code != CODE_GRANT_SILENTLY) return;
    const std::string& orderId = purchase.getOrderId();
    // The store may deliver the same order again (a restore, a retried callback): grant it once.
    if (!orderId.empty() && isOrderGranted(orderId)) return;
    handlePurchaseResult(purchase, code == CODE_OK);
}

bool BillingManager::handlePurchaseResult(const Purchase& purchase, bool report) {
    const Product* product = findProduct(purchase.getProductId());
    // An unknown product leaves the order id unremembered, so a later delivery of the same order
    // is not taken for a duplicate.
    if (product == nullptr) return false;
    grant(purchase, *product, report);
    return true;
}

void BillingManager::grant(const Purchase& purchase, const Product& product, bool report) {
    const std::string& orderId = purchase.getOrderId();
    const std::string what = std::string("the grant of ") + product.id + " (order \"" + orderId + "\")";
    // A full copy, since remembering the new id may also drop old ones from the front, which
    // removing the last entry would not bring back.
    const std::vector<std::string> grantedBefore = grantedOrderIds;
    BattleStatusManager* state = BattleStatusManager::getInstance();
    engine::UserDefault::CommitResult result;
    {
        engine::UserDefault::Change change(engine::UserDefault::getInstance());
        if (!orderId.empty()) rememberOrder(orderId);
        if (report) {
            // Must come before the commit: a write that succeeds there runs onStoreWritten, which
            // reports only what it finds in this list.
            unreportedOrders.push_back({orderId, product.id});
            storeUnreportedOrders();
        }
        if (product.flashSale)
            state->buyFlashSale7800();
        else
            state->addGold(product.gold, true);
        // A write that succeeds here has already reported the recharge (onStoreWritten), or, among
        // a batch of saves, reports it once the batch's folder sync has put it on disk.
        result = change.commit();
    }
    switch (result) {
        case engine::UserDefault::CommitResult::Stored:
            break;
        case engine::UserDefault::CommitResult::Pending:
            engine::log("billing", what + " is not on disk yet; its recharge is reported once it is");
            break;
        case engine::UserDefault::CommitResult::Refused:
            // The store put every key back; the player state and the lists follow it.
            grantedOrderIds = grantedBefore;
            // This order was added last, so removing the last entry takes back exactly this one.
            if (report) unreportedOrders.pop_back();
            state->rereadPackValues();
            engine::log("billing", what + " does not fit in the store; nothing of it is kept");
            break;
    }
}

void BillingManager::onStoreWritten() {
    // The flush below can call this listener again. The nested call returns here, and the outer
    // one does the reporting after the flush.
    if (settling) return;  // the writes made below
    settling = true;
    reportSettledOrders();  // the write has put the removal of their mark on disk
    if (!unreportedOrders.empty()) {
        // Their grants are on disk now: take them out of the key, and report once that is too.
        settledOrders.insert(settledOrders.end(), unreportedOrders.begin(), unreportedOrders.end());
        // Example: the write that stores order A1 moves it to settledOrders and deletes the key.
        // If the flush succeeds, A1 is reported at once; if it fails, A1 waits in settledOrders
        // and the next successful write reports it at the top of this method.
        unreportedOrders.clear();
        engine::UserDefault& store = engine::UserDefault::getInstance();
        store.deleteValueForKey(KEY_UNREPORTED_ORDERS);
        if (store.flush()) reportSettledOrders();
    }
    settling = false;
}

void BillingManager::reportSettledOrders() {
    // Works on a local list with the member already emptied, so nothing reached from the reporting
    // can find the same orders again.
    std::vector<Order> orders = std::move(settledOrders);
    settledOrders.clear();
    for (const Order& order : orders) {
        if (const Product* product = findProduct(order.productId))
            reportRechargeResult(product->id, product->cost, order.orderId, product->gold);
    }
}

void BillingManager::reportRechargeResult(const std::string& productId, float cost, const std::string& tranId,
                                          int gold) {
    std::map<std::string, std::string> params;
    // Names the screen of the latest purchase call in this run. An order left over from an earlier
    // run has none until a purchase is started, and the parameter is then omitted.
    if (!purchaseViewId.empty()) params["viewId"] = purchaseViewId;
    params["id"] = productId;
    params["tranId"] = tranId;
    char costText[64];
    // Six decimals, so 1.99f is sent as "1.990000".
    std::snprintf(costText, sizeof costText, "%f", static_cast<double>(cost));
    params["cost"] = costText;
    params["addGold"] = std::to_string(gold);
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // The balance at the time of the report, which may be later than the grant; addGold above is
    // the pack's own amount.
    params["gold"] = std::to_string(state->getGold());
    state->reportBattleStatus(EventReportManager::EVENT_RECHARGE_FINISH, params);
}

bool BillingManager::isOrderGranted(const std::string& orderId) const {
    return std::find(grantedOrderIds.begin(), grantedOrderIds.end(), orderId) != grantedOrderIds.end();
}

void BillingManager::loadGrantedOrders() {
    const std::string text = engine::UserDefault::getInstance().getStringForKey(KEY_GRANTED_ORDER_IDS, "");
    // Text that can't be decoded leaves the list empty. The trimming after it changes only the
    // list in memory; the key is rewritten with the next remembered order.
    if (auto ids = decodeIdList(text)) grantedOrderIds = std::move(*ids);
    dropOldestOrders();
}

void BillingManager::loadUnreportedOrders() {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    const std::string text = store.getStringForKey(KEY_UNREPORTED_ORDERS, "");
    if (text.empty()) return;
    const auto items = decodeIdList(text);
    // Rounds down to whole pairs: five items give 4, so two orders are read and the odd item is
    // left out.
    const size_t known = items ? items->size() / 2 * 2 : 0;
    for (size_t i = 0; i < known; i += 2) {
        if (findProduct((*items)[i + 1]) != nullptr)
            unreportedOrders.push_back({(*items)[i], (*items)[i + 1]});
    }
    // The last test catches unknown products: with two pairs of which one is unknown, one order is
    // kept and 1 * 2 differs from 4.
    if (!items || known != items->size() || unreportedOrders.size() * 2 != known)
        engine::log("billing", std::string("ignoring what of \"") + KEY_UNREPORTED_ORDERS +
                                   "\" is not pairs of an order id and a known product id");
}

void BillingManager::rememberOrder(const std::string& orderId) {
    // Goes to the end because the list runs oldest first and trimming takes from the front.
    grantedOrderIds.push_back(orderId);
    dropOldestOrders();
    engine::UserDefault::getInstance().setStringForKey(KEY_GRANTED_ORDER_IDS, encodeIdList(grantedOrderIds));
}

void BillingManager::storeUnreportedOrders() {
    std::vector<std::string> items;
    for (const Order& order : unreportedOrders) {
        items.push_back(order.orderId);
        items.push_back(order.productId);
    }
    engine::UserDefault::getInstance().setStringForKey(KEY_UNREPORTED_ORDERS, encodeIdList(items));
}

void BillingManager::dropOldestOrders() {
    // Counted from the latest: each id takes its encoded string and, after the first, a comma.
    size_t keep = 0;
    // The two brackets of the array. With ids A1 and A2, A2 adds 4 bytes for its quoted text and
    // A1 adds 5 with the comma, giving 11, the length of ["A1","A2"].
    size_t bytes = 2;
    for (auto id = grantedOrderIds.rbegin(); id != grantedOrderIds.rend() && keep < MAX_GRANTED_ORDER_IDS;
         ++id) {
        const size_t idBytes = encodeIdList({*id}).size() - 2 + (keep > 0 ? 1 : 0);
        // Stops at the first id that doesn't fit instead of skipping it, so what stays is an
        // unbroken run of the latest orders.
        if (bytes + idBytes > MAX_GRANTED_ORDER_TEXT_BYTES) break;
        bytes += idBytes;
        ++keep;
    }
    grantedOrderIds.erase(grantedOrderIds.begin(), grantedOrderIds.end() - static_cast<std::ptrdiff_t>(keep));
}
