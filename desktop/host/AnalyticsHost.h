#pragma once
// The simulated analytics class: every event becomes one line {"event":NAME,"params":PARAMS}
// of the analytics log, PARAMS being the parameter text exactly as the game passed it.

#include <memory>
#include <string>

#include "desktop/host/JsonLinesFile.h"

namespace desktop {

class AnalyticsHost {
  public:
    explicit AnalyticsHost(const std::string& logPath) : _log(logPath) {}
    void registerMethods();

    // The line written for one event. Parameters that are not JSON text (the game never sends
    // such) are written as a JSON string, so that every line stays one JSON value.
    static std::string lineFor(const std::string& name, const std::string& params);
    const std::string& logPath() const { return _log.path(); }

  private:
    JsonLinesFile _log;
};

}  // namespace desktop
