#pragma once
// The simulated host app of the desktop build: remote configuration, ads, the store, the store
// page and analytics, registered as the host classes that the game's bridge calls, plus a log
// of every host call. main() installs it once, before the game's app-init entry runs.

#include <memory>
#include <string>

#include "desktop/host/AdHost.h"
#include "desktop/host/AnalyticsHost.h"
#include "desktop/host/HostCallLog.h"
#include "desktop/host/HostConfig.h"
#include "desktop/host/RemoteConfigHost.h"
#include "desktop/host/StoreHost.h"

namespace desktop {

struct HostOptions {
    std::string dataDir;           // host.jsonl goes here
    std::string hostConfigPath;    // the host configuration JSON file
    std::string analyticsLogPath;  // default: <dataDir>/analytics.jsonl
};

class DesktopHost {
  public:
    explicit DesktopHost(const HostOptions& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    RemoteConfigHost& remoteConfig() { return _remoteConfig; }
    AdHost& ads() { return _ads; }
    StoreHost& store() { return _store; }
    AnalyticsHost& analytics() { return _analytics; }
    // Why the configuration could not be used ("" when it was).
    const std::string& configError() const { return _configError; }

  private:
    std::string _configError;
    HostConfig _config;
    RemoteConfigHost _remoteConfig;
    AdHost _ads;
    StoreHost _store;
    AnalyticsHost _analytics;
    HostCallLog _callLog;
};

// Replaces any host installed before (its registrations go) and answers the new one, which
// lives until the next install or uninstallHost().
DesktopHost& installHost(const HostOptions& options);
void uninstallHost();
// The installed host, or null.
DesktopHost* installedHost();

}  // namespace desktop

#include "desktop/Options.h"

namespace desktop {

// The command line's host options.
inline DesktopHost& installDesktopHost(const Options& options) {
    return installHost(HostOptions{options.dataDir, options.hostConfigPath, options.analyticsLogPath});
}

}  // namespace desktop
