/*
 * Serialises event parameters with RapidJSON and sends the text to the Java analytics class beside
 * the event name.
 */
#include "game/bridge/EventReporter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "game/bridge/HostCall.h"

namespace {
const char* const CLASS_NAME = "com/zaf/ball/FirebaseHelper";
}

std::string EventReporter::toJsonText(const std::map<std::string, std::string>& params) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : params) {
        // Explicit lengths keep text with an embedded NUL whole, and the writer escapes as it
        // goes: a=1 and b=x"y give {"a":"1","b":"x\"y"}.
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()), true);
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()), true);
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void EventReporter::logEvent(const std::string& name,
                             const std::map<std::string, std::string>& params) const {
    HostCall::callVoid(CLASS_NAME, "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                       {name, toJsonText(params)});
}
