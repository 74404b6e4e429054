/*
 * Turns each logEvent call from the game into one line of JSON and appends it to the analytics
 * log. The name is written as an escaped string; the parameters go in unchanged when they are JSON
 * on a single line and are quoted otherwise.
 */
#include "desktop/host/AnalyticsHost.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/host/HostRegistry.h"

namespace desktop {

namespace {

std::string jsonString(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()), true);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// JSON text that fits on one line.
bool isJson(const std::string& text) {
    // A line break between tokens is legal JSON, but it would split the event over two lines of
    // the log.
    if (text.find_first_of("\r\n") != std::string::npos) return false;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !doc.HasParseError();
}

}  // namespace

std::string AnalyticsHost::lineFor(const std::string& name, const std::string& params) {
    // Parameters {"a":1} go in as they are, while abc becomes "abc" and empty text, which does not
    // parse, becomes "".
    return "{\"event\":" + jsonString(name) +
           ",\"params\":" + (isJson(params) ? params : jsonString(params)) + "}";
}

void AnalyticsHost::registerMethods() {
    engine::HostRegistry::getInstance().registerStatic(
        "com/zaf/ball/FirebaseHelper", "logEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
        [this](const std::vector<engine::HostValue>& args) {
            const std::string& name = args.size() > 0 ? args[0].asString() : std::string();
            const std::string& params = args.size() > 1 ? args[1].asString() : std::string();
            _log.append(lineFor(name, params));
            return engine::HostValue();
        });
}

}  // namespace desktop
