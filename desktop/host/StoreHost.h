#pragma once
// The simulated store: billing set-up, purchases answered a frame later through the
// purchase-result entry point (order ids "DESKTOP-1", "DESKTOP-2", ...), and the store page.

#include <string>

#include "desktop/host/HostConfig.h"

namespace desktop {

class StoreHost {
  public:
    explicit StoreHost(const StoreSettings& settings) : _settings(settings) {}
    ~StoreHost();
    StoreHost(const StoreHost&) = delete;
    StoreHost& operator=(const StoreHost&) = delete;

    void registerMethods();

    void setPurchaseResultCode(int code) { _settings.purchaseResultCode = code; }
    void setStorePageOpens(bool opens) { _settings.storePageOpens = opens; }
    // The key the game handed to set-up ("" before it did).
    const std::string& publicKey() const { return _publicKey; }
    int storePageOpenings() const { return _storePageOpenings; }

    void purchase(const std::string& productId);
    // The purchase's JSON text as the store reports it.
    static std::string purchaseJson(const std::string& orderId, const std::string& productId);

  private:
    StoreSettings _settings;
    std::string _publicKey;
    unsigned _orders = 0;
    int _storePageOpenings = 0;
};

}  // namespace desktop
