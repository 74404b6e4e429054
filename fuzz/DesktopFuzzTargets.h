#pragma once
// The desktop host's readers as fuzz targets: the host configuration (remote values included) and
// an input script. Each answers whether the reader kept its promises (the libFuzzer programs trap
// on a false answer; the corpus replay test expects true).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "desktop/Script.h"
#include "desktop/host/HostConfig.h"
#include "desktop/host/RemoteConfigHost.h"
#include "game/monetization/Purchase.h"

namespace desktopfuzz {

inline std::string_view asText(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// host_config.json: a configuration that loads answers every remote key; a value written as an
// array or object goes to the game as text that is JSON again, and one written as text goes as
// that text.
inline bool hostConfig(const uint8_t* data, size_t size) {
    const std::string_view text = asText(data, size);
    if (text.size() > desktop::HostConfig::MAX_FILE_BYTES) return true;
    std::string error;
    auto config = desktop::HostConfig::parse(text, &error);
    if (!config) return !error.empty();
    desktop::RemoteConfigHost remote(*config);
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    auto section = doc.FindMember("remote_config");
    if (section == doc.MemberEnd() || !section->value.IsObject()) return config->remote.empty();
    for (const auto& m : section->value.GetObject()) {
        const std::string key(m.name.GetString(), m.name.GetStringLength());
        const std::string answer = remote.getString(key);
        remote.getBoolean(key);
        remote.getLong(key);
        if (config->remote.find(key) == config->remote.end()) return false;
        // Of duplicate keys the first counts; later ones are not checked.
        if (&m != &*section->value.FindMember(m.name)) continue;
        if (m.value.IsString() && answer != std::string(m.value.GetString(), m.value.GetStringLength()))
            return false;
        if (m.value.IsArray() || m.value.IsObject()) {
            rapidjson::Document again;
            again.Parse<rapidjson::kParseIterativeFlag>(answer.data(), answer.size());
            if (again.HasParseError() || again.IsArray() != m.value.IsArray()) return false;
        }
    }
    return true;
}

// A --script file: a script either parses into commands in frame order, each from a line of the
// file, or fails with a message naming the file and the line; the purchase texts it carries go
// through the purchase reader the game uses.
inline bool script(const uint8_t* data, size_t size) {
    const std::string text(asText(data, size));
    const desktop::ScriptParse parsed = desktop::parseScript(text, "fuzz.txt");
    if (!parsed.error.empty()) return parsed.commands.empty() && parsed.error.rfind("fuzz.txt:", 0) == 0;
    int lines = 1;
    for (char c : text) lines += c == '\n';
    for (size_t i = 0; i < parsed.commands.size(); ++i) {
        const desktop::ScriptCommand& command = parsed.commands[i];
        if (command.frame < 0 || command.line < 1 || command.line > lines) return false;
        if (i > 0 && parsed.commands[i - 1].frame > command.frame) return false;
        if (command.kind == desktop::ScriptCommand::Kind::Purchase) {
            Purchase purchase;
            purchase.setJsonStr(command.text);
            if (purchase.getOrderId().size() > Purchase::MAX_ORDER_ID_BYTES) return false;
        }
    }
    return true;
}

}  // namespace desktopfuzz
