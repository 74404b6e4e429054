#pragma once
// Device services: the language code, vibration and opening a web page. On the desktop the
// last two are only recorded (tests read the records) and logged; nothing is ever run.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Device {
  public:
    // The override when one is set; else the language of the environment's locale (the
    // first of LC_ALL, LC_MESSAGES, LANG that is set and not empty decides, as in POSIX);
    // else "en". A locale gives its language part ("pt_BR.UTF-8" -> "pt"), lowercased, when
    // that part is two or three ASCII letters; "C", "POSIX" or anything else gives "en".
    static std::string getLanguageCode();
    // The code is checked the same way (two or three ASCII letters, lowercased): it ends up
    // in resource paths. Answers false and keeps the override as it was for anything else.
    // An empty code clears the override.
    static bool setLanguageOverride(std::string_view code);

    static void vibrate(float seconds);
    static void openURL(const std::string& url);

    static std::vector<float> getVibrations();
    static std::vector<std::string> getOpenedURLs();
    static void clearRecords();

    // The language part of a locale name, or "" when it is not a language code.
    static std::string languageOfLocale(std::string_view locale);
};

}  // namespace engine
