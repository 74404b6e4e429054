#pragma once
// The host app as the player-state tests see it: remote configuration from maps, rewarded and
// interstitial ads loaded or not, every call recorded, and the analytics events decoded back
// into names and parameters.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/host/HostRegistry.h"

namespace testsupport {

struct LoggedEvent {
    std::string name;
    std::map<std::string, std::string> params;
};

class FakeHost {
  public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    std::map<std::string, std::string> strings;
    std::map<std::string, long long> longs;
    std::map<std::string, bool> bools;
    std::set<std::string> loadedRewardAds;
    std::set<std::string> loadedInterstitials;

    std::vector<engine::HostCall> calls;
    std::vector<LoggedEvent> events;

    // The arguments (first one) of every call of a method, in order.
    std::vector<std::string> argsOf(const std::string& method) const;
    // The events with this name, in order.
    std::vector<LoggedEvent> eventsNamed(const std::string& name) const;
    void clearRecords();
};

}  // namespace testsupport
