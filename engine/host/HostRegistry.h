#pragma once
// The host classes as the bridge sees them: static methods registered by class path, method
// name and Java signature (the desktop host and tests register their stand-ins here). A call
// that names anything not registered, a signature included, is a failed lookup.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/host/HostValue.h"

namespace engine {

using HostHandler = std::function<HostValue(const std::vector<HostValue>& args)>;

// One call through the bridge, as reported to the observer.
struct HostCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<HostValue> args;
    HostValue result;     // what the handler answered; null when nothing was called
    bool called = false;  // false: the lookup or the argument check failed
};

using HostCallObserver = std::function<void(const HostCall& call)>;

class HostRegistry {
  public:
    enum class Lookup { Found, NoClass, NoMethod };

    static HostRegistry& getInstance();

    // Replaces a handler registered under the same three names.
    void registerStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                        HostHandler handler);
    void unregisterStatic(const std::string& classPath, const std::string& method,
                          const std::string& signature);
    // Every handler goes (the observer stays).
    void unregisterAll();

    // On Found, `handler` receives a copy of the handler (so it can run without the lock).
    Lookup find(const std::string& classPath, const std::string& method, const std::string& signature,
                HostHandler* handler) const;

    // Sees every call, failed ones included, after it returns. Empty removes it.
    void setCallObserver(HostCallObserver observer);
    void notifyObserver(const HostCall& call) const;

  private:
    HostRegistry() = default;
    using Key = std::tuple<std::string, std::string, std::string>;

    mutable std::mutex _mutex;
    std::map<Key, HostHandler> _handlers;
    HostCallObserver _observer;
};

}  // namespace engine
