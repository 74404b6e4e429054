#pragma once
// The analytics reports that the shop and the gold dialog share.

#include <string>

namespace shopreport {

// "EVENT_CLICK_RECHARGE_BTN" with the page, the product id, the price ("%f") and the gold.
void reportClickRecharge(const std::string& page, const std::string& productId, float price);

// A price as "%f" shows it: 29.99f gives "29.990000".
std::string priceText(float price);

}  // namespace shopreport
