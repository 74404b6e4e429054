#pragma once
// The simulated store: billing set-up, purchases answered a frame later through the
// purchase-result entry point, and the store page.
//
// Order ids are "DESKTOP-1", "DESKTOP-2", ... counted across launches, as a real store's are
// unique for good: the last number given is kept in a file of the data folder (one game runs on
// a folder at a time), stored before the purchase is answered. A purchase whose number cannot be
// stored, or whose last number cannot be read, fails with the store's error code instead of
// handing out a number that may already have been granted.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "desktop/host/HostConfig.h"

namespace desktop {

class StoreHost {
  public:
    static constexpr int CODE_STORE_ERROR = 6;  // the store's own failure: nothing was bought

    // `orderCounterPath` is the file that keeps the last order number.
    StoreHost(const StoreSettings& settings, std::string orderCounterPath)
        : _settings(settings), _orderCounterPath(std::move(orderCounterPath)) {}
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
    // The next order's number, stored before it is handed out; nothing when it cannot be.
    std::optional<uint64_t> takeOrderNumber();
    // The last number given, from the counter file (0 when there is none); nothing when the
    // file is there but holds no number that can be trusted.
    std::optional<uint64_t> lastOrderNumber() const;

    StoreSettings _settings;
    std::string _orderCounterPath;
    std::string _publicKey;
    unsigned _purchases = 0;  // this launch's, for naming the scheduled answers
    int _storePageOpenings = 0;
};

}  // namespace desktop
