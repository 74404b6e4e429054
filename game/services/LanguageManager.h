#pragma once
// Chooses the game's language once at launch and answers the text to show for an English
// source text (which is also its key, printf placeholders included) and the path of a
// localised image. A key without a translation shows the key itself.

#include <map>
#include <string>
#include <string_view>

class LanguageManager {
  public:
    static constexpr const char* LANGUAGE_DEFAULT = "en";

    static LanguageManager* getInstance();

    // Picks the device's language (English when it has no text file) and loads its texts.
    void init();

    // The text for the key, formatted printf-style with the arguments. The formatting always
    // runs, so "%%" shows as "%". Translations consuming other arguments than their key were
    // refused at load, so the arguments checked against the key fit the text used.
    std::string getText(const char* key, ...) const __attribute__((format(printf, 2, 3)));

    // The image in the current language when it exists, else the English one.
    std::string getImgPath(const std::string& name) const;

    const std::string& getLanguage() const { return language; }

    // Replaces the texts with those of a language file's content; a text that is not a JSON
    // array of valid UTF-8 leaves no texts, with one log line naming `name` and why. Answers the
    // number of entries kept.
    size_t loadTextMapFromText(std::string_view text, const std::string& name = "(text)");

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

  private:
    LanguageManager() = default;
    void loadTextMap();
    static std::string textFilePath(const std::string& language);

    std::string language;
    std::map<std::string, std::string> textMap;
};
