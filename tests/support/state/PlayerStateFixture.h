#pragma once
// A fresh engine, key-value store, writable directory, fake host and manual clock per test, with
// the small configuration files of tests/fixtures/state as the resources. The player state and
// the ad and billing managers are built on first use and dropped at the end; relaunch() drops
// them (writing the store out) so that the next use reads everything back as a new launch would.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventListener.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/monetization/BillingManager.h"
#include "game/state/BattleStatusManager.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"
#include "support/state/FakeHost.h"

namespace testsupport {

// 2023-11-14 22:13:20 UTC: well inside 32-bit time.
constexpr int64_t T0 = 1700000000;

class PlayerStateFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    BattleStatusManager* state() { return BattleStatusManager::getInstance(); }
    AdPlayerManager* ads() { return AdPlayerManager::getInstance(); }
    BillingManager* billing() { return BillingManager::getInstance(); }
    // Ends the "process" and starts it again on the same files and store.
    void relaunch();
    // Points the resources at another fixture folder (before the player state is built).
    void useResources(const std::string& fixtureFolder);

    std::string writable() const { return store->dir().path(); }
    void writeFile(const std::string& name, const std::string& text) const;
    std::string readFile(const std::string& name) const;
    bool fileExists(const std::string& name) const;

    // How to read an event's data while it is dispatched.
    enum class Data { None, Int, Text, Props };
    struct Heard {
        int count = 0;
        bool hadData = false;
        int number = 0;       // Int: the int pointed at; Props: the type
        int propsNumber = 0;  // Props: the number
        std::string text;     // Text: the character string
    };
    // Records the custom events posted under a name from now on.
    void listen(const std::string& event, Data data = Data::None);
    Heard heard(const std::string& event) const;

    FakeHost host;
    std::unique_ptr<ScratchStore> store;

  private:
    std::map<std::string, Heard> heardEvents;
    std::vector<engine::EventListenerCustom*> listeners;
};

}  // namespace testsupport
