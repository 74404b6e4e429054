#include "engine/host/HostRegistry.h"

namespace engine {

HostRegistry& HostRegistry::getInstance() {
    static HostRegistry registry;
    return registry;
}

void HostRegistry::registerStatic(const std::string& classPath, const std::string& method,
                                  const std::string& signature, HostHandler handler) {
    std::lock_guard lock(_mutex);
    _handlers[Key{classPath, method, signature}] = std::move(handler);
}

void HostRegistry::unregisterStatic(const std::string& classPath, const std::string& method,
                                    const std::string& signature) {
    std::lock_guard lock(_mutex);
    _handlers.erase(Key{classPath, method, signature});
}

void HostRegistry::unregisterAll() {
    std::lock_guard lock(_mutex);
    _handlers.clear();
}

HostRegistry::Lookup HostRegistry::find(const std::string& classPath, const std::string& method,
                                        const std::string& signature, HostHandler* handler) const {
    std::lock_guard lock(_mutex);
    auto it = _handlers.find(Key{classPath, method, signature});
    if (it != _handlers.end() && it->second) {
        if (handler != nullptr) *handler = it->second;
        return Lookup::Found;
    }
    // Keys sort by class path first: the first key not below (classPath, "", "") tells.
    auto first = _handlers.lower_bound(Key{classPath, std::string(), std::string()});
    bool classKnown = first != _handlers.end() && std::get<0>(first->first) == classPath;
    return classKnown ? Lookup::NoMethod : Lookup::NoClass;
}

void HostRegistry::setCallObserver(HostCallObserver observer) {
    std::lock_guard lock(_mutex);
    _observer = std::move(observer);
}

void HostRegistry::notifyObserver(const HostCall& call) const {
    HostCallObserver observer;
    {
        std::lock_guard lock(_mutex);
        observer = _observer;
    }
    if (observer) observer(call);
}

}  // namespace engine
