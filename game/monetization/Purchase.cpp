/*
 * Takes an order id and a product id out of purchase JSON, checking sizes before it stores
 * anything. Both limits end in refuse, which empties the record and logs the reason, and the order
 * id is measured before either field is written.
 */
#include "game/monetization/Purchase.h"

#include "engine/platform/Log.h"
#include "game/state/JsonText.h"

namespace {

const char* const LOG_TAG = "billing";

}  // namespace

void Purchase::refuse(const std::string& why) {
    // Both fields are cleared because the object may still hold values from an earlier setJsonStr
    // call.
    orderId.clear();
    productId.clear();
    engine::log(LOG_TAG, why + "; the purchase is refused and grants nothing");
}

void Purchase::setJsonStr(std::string_view json) {
    if (json.size() > MAX_TEXT_BYTES) {
        refuse("purchase text of " + std::to_string(json.size()) + " bytes is over the limit of " +
               std::to_string(MAX_TEXT_BYTES));
        return;
    }
    rapidjson::Document doc;
    if (!jsontext::parse(json, doc) || !doc.IsObject()) return;
    const auto* order = jsontext::stringMember(doc, "orderId");
    // The limit is inclusive: an order id of 256 bytes passes and one of 257 is refused.
    if (order && order->GetStringLength() > MAX_ORDER_ID_BYTES) {
        refuse("purchase \"orderId\" of " + std::to_string(order->GetStringLength()) +
               " bytes is over the limit of " + std::to_string(MAX_ORDER_ID_BYTES));
        return;
    }
    if (order) orderId.assign(order->GetString(), order->GetStringLength());
    if (const auto* v = jsontext::stringMember(doc, "productId")) {
        productId.assign(v->GetString(), v->GetStringLength());
    }
}
