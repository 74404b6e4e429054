/*
 * Puts the simulated host together from its configuration and data folder, and keeps the one
 * installed instance behind three free functions.
 */
#include "desktop/host/DesktopHost.h"

#include <cstdio>
#include <filesystem>

#include "engine/host/HostRegistry.h"

namespace desktop {

namespace {

std::string inDataDir(const std::string& dataDir, const char* name) {
    return (std::filesystem::path(dataDir.empty() ? "." : dataDir) / name).string();
}

HostConfig loadConfig(const std::string& path, std::string& error) {
    HostConfig config = HostConfig::load(path, &error);
    if (!error.empty()) std::fprintf(stderr, "tivok: %s; the host answers no remote values\n", error.c_str());
    return config;
}

// Left alive at exit on purpose: its log lines are already on disk, and the registries it would
// unregister from may be gone by then.
DesktopHost* g_host = nullptr;

}  // namespace

// Members are initialised in the order of their declaration: _configError must exist before
// loadConfig writes to it, and _config must be filled before the ads and the store are given their
// parts of it.
DesktopHost::DesktopHost(const HostOptions& options)
    : _config(loadConfig(options.hostConfigPath, _configError)),
      _remoteConfig(_config),
      _ads(_config.ads),
      _store(_config.store, inDataDir(options.dataDir, "store_orders.json")),
      _analytics(options.analyticsLogPath.empty() ? inDataDir(options.dataDir, "analytics.jsonl")
                                                  : options.analyticsLogPath),
      _callLog(inDataDir(options.dataDir, "host.jsonl")) {
    engine::HostRegistry::getInstance().unregisterAll();
    _remoteConfig.registerMethods();
    _ads.registerMethods();
    _store.registerMethods();
    _analytics.registerMethods();
}

DesktopHost::~DesktopHost() {
    // The handlers point into the members, so they leave the registry before the members are
    // destroyed.
    engine::HostRegistry::getInstance().unregisterAll();
}

DesktopHost& installHost(const HostOptions& options) {
    // The old host must go first: its destructor empties the whole registry, and run later it
    // would remove the new host's methods too.
    uninstallHost();
    g_host = new DesktopHost(options);
    return *g_host;
}

void uninstallHost() {
    delete g_host;
    g_host = nullptr;
}

DesktopHost* installedHost() {
    return g_host;
}

}  // namespace desktop
