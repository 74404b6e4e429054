#pragma once
// The game's side of the host billing class: store set-up and purchases by product id. The
// outcome of a purchase comes back later through the purchase-result entry point.

#include <string>

class BillingHelper {
  public:
    static constexpr const char* CLASS_NAME = "com/zaf/ball/billing/BillingHelper";

    // Hands the host the store public key built into the game (set when the build is
    // configured); nothing is asked of the host first.
    void setup() const;
    void purchase(const std::string& productId) const;
};
