/*
 * Watches the host registry for as long as the object lives and appends each reported call to the
 * log as one JSON object, with its arguments in call order.
 */
#include "desktop/host/HostCallLog.h"

#include "engine/host/HostValue.h"

namespace desktop {

HostCallLog::HostCallLog(const std::string& path) : _log(path) {
    engine::HostRegistry::getInstance().setCallObserver(
        [this](const engine::HostCall& call) { _log.append(lineFor(call)); });
}

HostCallLog::~HostCallLog() {
    // The observer captures this object, so it is removed before the log file is closed.
    engine::HostRegistry::getInstance().setCallObserver(nullptr);
}

std::string HostCallLog::lineFor(const engine::HostCall& call) {
    std::string line = "{\"class\":" + engine::HostValue(call.classPath).toJson() +
                       ",\"method\":" + engine::HostValue(call.method).toJson() + ",\"args\":[";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) line += ",";
        line += call.args[i].toJson();
    }
    return line + "]}";
}

}  // namespace desktop
