/*
 * Turns calls with string arguments into calls of the engine's JNI helper. Each public function
 * picks the result kind, goes through the shared call and unwraps the optional answer into a plain
 * value.
 */
#include "game/bridge/HostCall.h"

#include "engine/host/JniHelper.h"

namespace HostCall {

namespace {

// The kind has to agree with the return type that ends the signature, such as Boolean with Z or
// Long with J; nothing here compares the two.
std::optional<engine::HostValue> call(const char* classPath, const char* method, const char* signature,
                                      engine::JniHelper::ResultKind kind,
                                      const std::vector<std::string>& args) {
    // Makes one host value per string, in order, so the signature may name only String parameters,
    // and an empty list goes with "()".
    std::vector<engine::HostValue> values(args.begin(), args.end());
    return engine::JniHelper::call(classPath, method, signature, kind, std::move(values));
}

}  // namespace

void callVoid(const char* classPath, const char* method, const char* signature,
              const std::vector<std::string>& args) {
    call(classPath, method, signature, engine::JniHelper::ResultKind::Void, args);
}

bool callBool(const char* classPath, const char* method, const char* signature,
              const std::vector<std::string>& args) {
    auto result = call(classPath, method, signature, engine::JniHelper::ResultKind::Boolean, args);
    // The optional is tested first, because reading through an empty one is undefined.
    return result && result->asBool(false);
}

int64_t callLong(const char* classPath, const char* method, const char* signature,
                 const std::vector<std::string>& args) {
    auto result = call(classPath, method, signature, engine::JniHelper::ResultKind::Long, args);
    return result ? result->asInt(0) : 0;
}

std::string callString(const char* classPath, const char* method, const char* signature,
                       const std::vector<std::string>& args) {
    auto result = call(classPath, method, signature, engine::JniHelper::ResultKind::String, args);
    return result ? result->asString() : std::string();
}

}  // namespace HostCall
