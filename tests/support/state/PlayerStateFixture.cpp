/*
 * Sets up each test around singletons: the engine starts first, then the clock, the random seed
 * and the scratch store get fixed values, and the managers appear when a test first asks for them.
 * Teardown undoes this in the opposite direction. Listeners added through listen() copy event data
 * into a map that heard() reads later.
 */
#include "support/state/PlayerStateFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"

namespace testsupport {

void PlayerStateFixture::SetUp() {
    EngineFixture::SetUp();
    engine::Clock::setManual(T0);
    engine::Random::seed(12345);
    store = std::make_unique<ScratchStore>();
    useResources("state");
}

void PlayerStateFixture::useResources(const std::string& fixtureFolder) {
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(std::string(TIVOK_FIXTURES_DIR) + "/" + fixtureFolder);
    files.addSearchPath("res");
}

// Listeners go first, while the dispatcher still exists, because their callbacks write into this
// fixture. The managers go before the store they were used with.
void PlayerStateFixture::TearDown() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto* l : listeners) dispatcher->removeEventListener(l);
    listeners.clear();
    BattleStatusManager::destroyInstance();
    AdPlayerManager::destroyInstance();
    BillingManager::destroyInstance();
    store.reset();
    engine::Clock::setSystem();
    EngineFixture::TearDown();
}

// Clock, random sequence, fake host and listeners carry over, so event counts keep growing across
// a relaunch.
void PlayerStateFixture::relaunch() {
    BattleStatusManager::destroyInstance();
    AdPlayerManager::destroyInstance();
    BillingManager::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::forgetUnreadableFiles();  // a new process
}

void PlayerStateFixture::writeFile(const std::string& name, const std::string& text) const {
    std::ofstream out(writable() + name, std::ios::binary | std::ios::trunc);
    out << text;
}

// A missing file reads as an empty string; fileExists() tells the two apart.
std::string PlayerStateFixture::readFile(const std::string& name) const {
    std::ifstream in(writable() + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool PlayerStateFixture::fileExists(const std::string& name) const {
    return std::filesystem::exists(writable() + name);
}

void PlayerStateFixture::listen(const std::string& event, Data data) {
    // Listening starts from zero, even for a name heard before.
    heardEvents[event] = {};
    auto* l = engine::EventListenerCustom::create(event, [this, event, data](engine::EventCustom* e) {
        Heard& h = heardEvents[event];
        ++h.count;
        void* p = e->getUserData();
        h.hadData = p != nullptr;
        // A post without data is counted but leaves the number and text of the previous one.
        if (!p) return;
        // The cast is unchecked, so the Data kind given to listen() must match what the event
        // really carries.
        if (data == Data::Int) h.number = *static_cast<int*>(p);
        if (data == Data::Text) h.text = static_cast<const char*>(p);
        if (data == Data::Props) {
            h.number = static_cast<PropsFlyAnimData*>(p)->type;
            h.propsNumber = static_cast<PropsFlyAnimData*>(p)->number;
        }
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 2);
    listeners.push_back(l);
}

PlayerStateFixture::Heard PlayerStateFixture::heard(const std::string& event) const {
    auto it = heardEvents.find(event);
    return it == heardEvents.end() ? Heard{} : it->second;
}

}  // namespace testsupport
