/*
 * Passes store set-up and purchase requests to the Java billing class as void calls, so neither
 * reports failure to its caller.
 */
#include "game/bridge/BillingHelper.h"

#include "game/bridge/HostCall.h"
#include "game/bridge/StorePublicKey.h"

void BillingHelper::setup() const {
    HostCall::callVoid(CLASS_NAME, "setup", "(Ljava/lang/String;)V", {STORE_PUBLIC_KEY});
}

void BillingHelper::purchase(const std::string& productId) const {
    HostCall::callVoid(CLASS_NAME, "purchase", "(Ljava/lang/String;)V", {productId});
}
