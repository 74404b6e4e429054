/*
 * Passes event names and parameters unchanged to the single EventReporter that the singleton
 * creates and owns.
 */
#include "game/services/EventReportManager.h"

#include "game/bridge/EventReporter.h"

EventReportManager* EventReportManager::getInstance() {
    static EventReportManager instance;
    return &instance;
}

EventReportManager::EventReportManager() : reporter(std::make_unique<EventReporter>()) {}

// Defined here because deleting the reporter needs the complete EventReporter type.
EventReportManager::~EventReportManager() = default;

void EventReportManager::logEvent(std::string name, std::map<std::string, std::string> params) {
    reporter->logEvent(name, params);
}
