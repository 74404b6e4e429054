#pragma once
// The simulated remote-configuration class: answers string, boolean and long values by key
// from the host configuration, and what an unknown key gets from the real service ("", false, 0).

#include <vector>

#include "desktop/host/HostConfig.h"
#include "engine/host/HostValue.h"

namespace desktop {

// The first argument of a host call as a string ("" when there is none).
const std::string& firstString(const std::vector<engine::HostValue>& args);

class RemoteConfigHost {
  public:
    explicit RemoteConfigHost(const HostConfig& config) : _config(config) {}
    void registerMethods();

    std::string getString(const std::string& key) const;
    bool getBoolean(const std::string& key) const;
    int64_t getLong(const std::string& key) const;
    // Tests change values while the game runs.
    void set(const std::string& key, const RemoteValue& value) { _config.remote[key] = value; }

  private:
    const RemoteValue* find(const std::string& key) const;
    HostConfig _config;
};

}  // namespace desktop
