#include "game/monetization/Purchase.h"

#include "game/state/JsonText.h"

void Purchase::setJsonStr(std::string_view json) {
    rapidjson::Document doc;
    if (!jsontext::parse(json, doc) || !doc.IsObject()) return;
    if (const auto* v = jsontext::stringMember(doc, "orderId"))
        orderId.assign(v->GetString(), v->GetStringLength());
    if (const auto* v = jsontext::stringMember(doc, "productId")) {
        productId.assign(v->GetString(), v->GetStringLength());
    }
}
