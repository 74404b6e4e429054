/*
 * Reads remote configuration with one host call per lookup; nothing is cached on this side.
 */
#include "game/bridge/RemoteConfigHelper.h"

#include "game/bridge/HostCall.h"

std::string RemoteConfigHelper::getString(const std::string& key) {
    return HostCall::callString(CLASS_NAME, "getString", "(Ljava/lang/String;)Ljava/lang/String;", {key});
}

bool RemoteConfigHelper::getBoolean(const std::string& key) {
    return HostCall::callBool(CLASS_NAME, "getBoolean", "(Ljava/lang/String;)Z", {key});
}

// J is Java's 64-bit long, which fits int64_t exactly; a configured 0 looks the same as no answer.
int64_t RemoteConfigHelper::getLong(const std::string& key) {
    return HostCall::callLong(CLASS_NAME, "getLong", "(Ljava/lang/String;)J", {key});
}
