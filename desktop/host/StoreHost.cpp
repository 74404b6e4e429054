/*
 * Stands in for billing and the store page by registering static host methods. A purchase does not
 * answer its caller directly: it builds the order's JSON and schedules a callback, which passes
 * the result code and the JSON to the game's native entry point. The scheduled work is keyed to
 * this object, and the destructor cancels whatever is still waiting.
 */
#include "desktop/host/StoreHost.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "desktop/host/RemoteConfigHost.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/host/HostActivity.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/JniHelper.h"
#include "game/bridge/NativeEntryPoints.h"

namespace desktop {

namespace {
const char* const kBillingClass = "com/zaf/ball/billing/BillingHelper";
}

StoreHost::~StoreHost() {
    // Without a director there is no scheduler left to clean up.
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

// Builds text such as {"orderId":"DESKTOP-1","productId":"gems"}. The writer escapes quotes and
// control characters, and explicit lengths keep embedded zero bytes.
std::string StoreHost::purchaseJson(const std::string& orderId, const std::string& productId) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("orderId");
    writer.String(orderId.data(), static_cast<rapidjson::SizeType>(orderId.size()), true);
    writer.Key("productId");
    writer.String(productId.data(), static_cast<rapidjson::SizeType>(productId.size()), true);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void StoreHost::purchase(const std::string& productId) {
    // The number rises for each purchase, whatever result code is set, and also makes the schedule
    // key below distinct.
    std::string json = purchaseJson("DESKTOP-" + std::to_string(++_orders), productId);
    // Copied now, so a later change of the result code does not affect a purchase already waiting.
    int code = _settings.purchaseResultCode;
    // The real store answers after its own flow, never inside the purchase call.
    engine::Director::getInstance()->getScheduler()->schedule(
        [code, json](float) {
            jstring message = engine::JniHelper::newStringUTF("");
            jstring purchase = engine::JniHelper::newStringUTF(json);
            Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(engine::JniHelper::getEnv(),
                                                                           nullptr, code, message, purchase);
            engine::JniHelper::deleteLocalRef(message);
            engine::JniHelper::deleteLocalRef(purchase);
        },
        this, 0.0f, 0, 0.0f, false, "desktop-purchase-" + std::to_string(_orders));
}

void StoreHost::registerMethods() {
    auto& registry = engine::HostRegistry::getInstance();
    using Args = std::vector<engine::HostValue>;
    registry.registerStatic(kBillingClass, "setup", "(Ljava/lang/String;)V", [this](const Args& args) {
        _publicKey = firstString(args);
        return engine::HostValue();
    });
    registry.registerStatic(kBillingClass, "purchase", "(Ljava/lang/String;)V", [this](const Args& args) {
        purchase(firstString(args));
        return engine::HostValue();
    });
    registry.registerStatic(engine::HOST_ACTIVITY_CLASS_PATH, "gotoGooglePlayAppDetail", "()Z",
                            [this](const Args&) {
                                // Counts requests, including those answered with false.
                                ++_storePageOpenings;
                                return engine::HostValue(_settings.storePageOpens);
                            });
}

}  // namespace desktop
