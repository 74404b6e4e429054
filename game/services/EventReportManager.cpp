#include "game/services/EventReportManager.h"

#include "engine/platform/FileUtils.h"
#include "game/bridge/EventReporter.h"

EventReportManager* EventReportManager::getInstance() {
    static EventReportManager instance;
    return &instance;
}

EventReportManager::EventReportManager() : reporter(std::make_unique<EventReporter>()) {}

// Defined here because deleting the reporter needs the complete EventReporter type.
EventReportManager::~EventReportManager() = default;

void EventReportManager::logEvent(std::string name, std::map<std::string, std::string> params) {
    // A report made among a group of saves (a turn end's) describes them: it waits for their sync.
    engine::FileUtils::afterDirectorySyncs(
        [this, name = std::move(name), params = std::move(params)] { reporter->logEvent(name, params); });
}
