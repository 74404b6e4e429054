#pragma once
// The game's side of the host billing class: store set-up and purchases by product id. The
// outcome of a purchase comes back later through the purchase-result entry point.

#include <string>

class BillingHelper {
  public:
    static constexpr const char* CLASS_NAME = "com/zaf/ball/billing/BillingHelper";
    // The store's public key is deployment data, not code: it is read from the host's remote
    // configuration under this key when the billing is set up.
    static constexpr const char* KEY_STORE_PUBLIC_KEY = "store_public_key";

    // Hands the host the store public key.
    void setup() const;
    void purchase(const std::string& productId) const;
};
