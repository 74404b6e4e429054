/*
 * Simulates purchases: each one takes the next number from a counter file, builds the purchase
 * JSON from it and schedules a single later call to the game's purchase-result entry point. The
 * counter lives on disk so that order ids go on rising from one run to the next. When it cannot be
 * read or stored, the purchase is answered with an error code and empty purchase text. Requests
 * for the store page are counted and answered from the settings.
 */
#include "desktop/host/StoreHost.h"

#include <filesystem>
#include <limits>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "desktop/host/RemoteConfigHost.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/host/HostActivity.h"
#include "engine/host/HostRegistry.h"
#include "engine/host/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "game/bridge/NativeEntryPoints.h"

namespace desktop {

namespace {

const char* const kBillingClass = "com/zaf/ball/billing/BillingHelper";
const char* const kLastOrderKey = "lastOrder";
// The longest counter text, with a 20-digit number, is 34 bytes, so this leaves ample room.
constexpr size_t kCounterFileBytes = 4096;

// The counter file's text: {"lastOrder":N}.
std::optional<uint64_t> decodeLastOrder(std::string_view text) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    auto it = doc.FindMember(kLastOrderKey);
    // A negative number, a fraction or a quoted number is refused like a missing member.
    if (it == doc.MemberEnd() || !it->value.IsUint64()) return std::nullopt;
    return it->value.GetUint64();
}

std::string encodeLastOrder(uint64_t number) {
    return std::string("{\"") + kLastOrderKey + "\":" + std::to_string(number) + "}";
}

// Handed to the file helpers as their test of valid content. lastOrderNumber dereferences the
// number decoded from a backup without a check of its own, so this test must accept nothing that
// decodeLastOrder refuses.
bool isCounterText(std::string_view text) {
    return decodeLastOrder(text).has_value();
}

}  // namespace

StoreHost::~StoreHost() {
    // The waiting callbacks hold copies of their data but are filed under this object as their
    // target. Removing them means that a purchase still waiting gets no answer.
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

// The writer escapes both ids, so a quote in a product id cannot break the JSON.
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

std::optional<uint64_t> StoreHost::lastOrderNumber() const {
    namespace fs = std::filesystem;
    using engine::FileUtils;
    const FileUtils::ReadResult read =
        FileUtils::readFileWithBackup(_orderCounterPath, isCounterText, kCounterFileBytes);
    const std::optional<uint64_t> stored = decodeLastOrder(read.text);
    // If the main file held 7, its backup holds 6. With the main file unusable, 6 + 1 gives 7
    // again and the next order becomes 8.
    if (read.origin == FileUtils::Origin::Main) return stored;
    // The backup is the file as it was before its last replacement, which added one.
    if (read.origin == FileUtils::Origin::Backup && *stored < std::numeric_limits<uint64_t>::max())
        return *stored + 1;
    std::error_code ec;
    // Counting starts from 0 only when both files are known to be absent. An error while looking
    // counts as unknown, because starting over could give out old order ids again.
    const bool none = !fs::exists(_orderCounterPath, ec) && !ec &&
                      !fs::exists(FileUtils::backupPathFor(_orderCounterPath), ec) && !ec;
    if (none) return 0;
    return std::nullopt;
}

std::optional<uint64_t> StoreHost::takeOrderNumber() {
    const std::optional<uint64_t> last = lastOrderNumber();
    // At the largest value, adding one would wrap round to 0 and start repeating ids.
    if (!last || *last == std::numeric_limits<uint64_t>::max()) {
        engine::log("store", "the last order number in " + _orderCounterPath +
                                 " cannot be read; the purchase fails rather than reuse an order id");
        return std::nullopt;
    }
    const uint64_t next = *last + 1;
    // Stored before the number is used, so a run that dies right after this skips a number instead
    // of giving it out twice.
    if (!engine::FileUtils::writeFileAtomically(_orderCounterPath, encodeLastOrder(next), isCounterText)) {
        engine::log("store",
                    "the order number cannot be stored in " + _orderCounterPath + "; the purchase fails");
        return std::nullopt;
    }
    return next;
}

void StoreHost::purchase(const std::string& productId) {
    // The number is taken before the configured result code is looked at, so a purchase set to
    // answer with another code still uses up a number.
    const std::optional<uint64_t> order = takeOrderNumber();
    // A failed store hands over no purchase.
    std::string json = order ? purchaseJson("DESKTOP-" + std::to_string(*order), productId) : std::string();
    int code = order ? _settings.purchaseResultCode : CODE_STORE_ERROR;
    // The real store answers after its own flow, never inside the purchase call.
    engine::Director::getInstance()->getScheduler()->schedule(
        [code, json](float) {
            // The strings are created inside the callback because JNI local references are not
            // meant to outlive the native call that made them.
            jstring message = engine::JniHelper::newStringUTF("");
            jstring purchase = engine::JniHelper::newStringUTF(json);
            Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(engine::JniHelper::getEnv(),
                                                                           nullptr, code, message, purchase);
            engine::JniHelper::deleteLocalRef(message);
            engine::JniHelper::deleteLocalRef(purchase);
        },
        this, 0.0f, 0, 0.0f, false, "desktop-purchase-" + std::to_string(++_purchases));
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
                                // Counted even when the settings make the answer false.
                                ++_storePageOpenings;
                                return engine::HostValue(_settings.storePageOpens);
                            });
}

}  // namespace desktop
