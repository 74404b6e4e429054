#pragma once
// One store purchase as the host reports it: order and product, read from its JSON text.

#include <cstddef>
#include <string>
#include <string_view>

class Purchase {
  public:
    // A purchase text is a small JSON object and an order id a short token; anything larger is
    // not a purchase the store made, and is refused whole.
    static constexpr size_t MAX_TEXT_BYTES = 64u * 1024u;
    static constexpr size_t MAX_ORDER_ID_BYTES = 256;

    Purchase() = default;

    // Fills the record from the purchase's JSON text; a text that is not a JSON object leaves it
    // empty, and members that are absent or not strings leave their field as it was. A text over
    // MAX_TEXT_BYTES or an order id over MAX_ORDER_ID_BYTES empties the whole record (so the
    // purchase grants nothing), with one log line saying why.
    void setJsonStr(std::string_view json);

    const std::string& getOrderId() const { return orderId; }
    const std::string& getProductId() const { return productId; }

  private:
    void refuse(const std::string& why);

    std::string orderId;
    std::string productId;
};
