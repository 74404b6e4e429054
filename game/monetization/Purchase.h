#pragma once
// One store purchase as the host reports it: order and product, read from its JSON text.

#include <string>
#include <string_view>

class Purchase {
  public:
    Purchase() = default;

    // Fills the record from the purchase's JSON text; a text that is not a JSON object leaves it
    // empty, and members that are absent or not strings leave their field as it was.
    void setJsonStr(std::string_view json);

    const std::string& getOrderId() const { return orderId; }
    const std::string& getProductId() const { return productId; }

  private:
    std::string orderId;
    std::string productId;
};
