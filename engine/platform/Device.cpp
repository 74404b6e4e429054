/*
 * Works out the game's language code and keeps in-memory records of vibration and URL requests.
 * The override and both record lists live in one static state object; its mutex is held just for
 * the access to them, and logging happens after it is released. Overrides and locale names go
 * through the same check, so both yield lowercase codes.
 */
#include "engine/platform/Device.h"

#include <cstdlib>
#include <mutex>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct DeviceState {
    std::mutex mutex;
    std::string languageOverride;
    std::vector<float> vibrations;
    std::vector<std::string> urls;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An empty result means "not a code": "PT" gives "pt", while "C" is too short and "e1" has a
// digit.
std::string languageCode(std::string_view text) {
    if (text.size() < 2 || text.size() > 3) return {};
    std::string code;
    for (char c : text) {
        if (!isAsciiLetter(c)) return {};
        code.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return code;
}

}  // namespace

std::string Device::languageOfLocale(std::string_view locale) {
    // Without a separator, end is npos and substr takes the whole name, so "de" works like
    // "de_DE".
    size_t end = locale.find_first_of("_.@-");
    return languageCode(locale.substr(0, end));
}

std::string Device::getLanguageCode() {
    {
        DeviceState& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.languageOverride.empty()) return s.languageOverride;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string code = languageOfLocale(value);
        // The first variable that is set ends the search even without a usable code: LC_ALL=C with
        // LANG=de_DE gives "en", not "de".
        return code.empty() ? "en" : code;
    }
    return "en";
}

bool Device::setLanguageOverride(std::string_view code) {
    std::string checked = languageCode(code);
    // Empty input also yields an empty result, so both are tested; an empty code passes on and
    // clears the override below.
    if (!code.empty() && checked.empty()) {
        log("Device", "ignoring language override that is not a language code");
        return false;
    }
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    s.languageOverride = std::move(checked);
    return true;
}

void Device::vibrate(float seconds) {
    {
        DeviceState& s = state();
        std::lock_guard lock(s.mutex);
        s.vibrations.push_back(seconds);
    }
    log("Device", "vibrate " + std::to_string(seconds) + " s");
}

void Device::openURL(const std::string& url) {
    {
        DeviceState& s = state();
        std::lock_guard lock(s.mutex);
        s.urls.push_back(url);
    }
    log("Device", "open URL " + url);
}

std::vector<float> Device::getVibrations() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    return s.vibrations;
}

std::vector<std::string> Device::getOpenedURLs() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    return s.urls;
}

void Device::clearRecords() {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    s.vibrations.clear();
    s.urls.clear();
}

}  // namespace engine
