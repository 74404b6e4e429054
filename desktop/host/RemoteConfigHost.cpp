/*
 * Answers remote-configuration lookups from an own copy of the host configuration. Registration
 * ties three static Java methods to lambdas that take the key from the first argument and call the
 * matching getter, which goes through one shared lookup. Values replaced while the game runs are
 * therefore seen by the next call.
 */
#include "desktop/host/RemoteConfigHost.h"

#include "engine/host/HostRegistry.h"

namespace desktop {

namespace {
const char* const kClassPath = "com/zaf/merlok/integration/quick_start/RemoteConfigHelper";
}  // namespace

const std::string& firstString(const std::vector<engine::HostValue>& args) {
    // Static, so the returned reference stays valid after the call when there is no argument.
    static const std::string none;
    return args.empty() ? none : args[0].asString();
}

const RemoteValue* RemoteConfigHost::find(const std::string& key) const {
    auto it = _config.remote.find(key);
    return it != _config.remote.end() ? &it->second : nullptr;
}

std::string RemoteConfigHost::getString(const std::string& key) const {
    const RemoteValue* v = find(key);
    return v ? v->text : std::string();
}

// A known key whose value has no boolean reading answers false, just like an unknown key.
bool RemoteConfigHost::getBoolean(const std::string& key) const {
    const RemoteValue* v = find(key);
    return v && v->boolean.value_or(false);
}

int64_t RemoteConfigHost::getLong(const std::string& key) const {
    const RemoteValue* v = find(key);
    return v ? v->integer.value_or(0) : 0;
}

// The lambdas hold this object's address, so it must stay alive and in place for as long as the
// registry can call them.
void RemoteConfigHost::registerMethods() {
    auto& registry = engine::HostRegistry::getInstance();
    registry.registerStatic(kClassPath, "getString", "(Ljava/lang/String;)Ljava/lang/String;",
                            [this](const std::vector<engine::HostValue>& args) {
                                return engine::HostValue(getString(firstString(args)));
                            });
    registry.registerStatic(kClassPath, "getBoolean", "(Ljava/lang/String;)Z",
                            [this](const std::vector<engine::HostValue>& args) {
                                return engine::HostValue(getBoolean(firstString(args)));
                            });
    registry.registerStatic(kClassPath, "getLong", "(Ljava/lang/String;)J",
                            [this](const std::vector<engine::HostValue>& args) {
                                return engine::HostValue(getLong(firstString(args)));
                            });
}

}  // namespace desktop
