/*
 * Turns the device's language into a table from English source text to translated text, and looks
 * texts and images up through it. init picks the language code, reads that language's JSON file
 * and passes its content to loadTextMapFromText, which keeps just the entries it can use. getText
 * and getImgPath then read the table and the chosen code without changing them. A failed load
 * leaves the table empty, which is still a working state because getText falls back to its key.
 */
#include "game/services/LanguageManager.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "game/services/FormatPlaceholders.h"

namespace {

// Language files hold a few hundred short texts; anything far larger is not one.
constexpr size_t MAX_TEXT_FILE_BYTES = 4u * 1024u * 1024u;

// Formats in two passes: the first measures, the second writes. "Need %d more coins" with 35
// measures 18 characters, so the buffer gets 19 bytes for the closing null, which the returned
// string leaves out.
std::string format(const char* pattern, va_list args) {
    va_list probe;
    // A va_list is used up by the call that reads it, so measuring works on a copy and leaves args
    // fresh for the second pass.
    va_copy(probe, args);
    int length = std::vsnprintf(nullptr, 0, pattern, probe);
    va_end(probe);
    // A negative length is a formatting error and zero is an empty result; both give an empty
    // string.
    if (length <= 0) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

LanguageManager* LanguageManager::getInstance() {
    static LanguageManager instance;
    return &instance;
}

void LanguageManager::init() {
    loadTextMap();
}

std::string LanguageManager::textFilePath(const std::string& code) {
    return "lang/" + code + "_text.json";
}

void LanguageManager::loadTextMap() {
    textMap.clear();
    auto& files = engine::FileUtils::getInstance();
    language = engine::Device::getLanguageCode();
    std::string path = textFilePath(language);
    if (!files.isFileExist(path)) {
        // The stored code changes along with the path, so getImgPath and getLanguage follow the
        // fallback too.
        language = LANGUAGE_DEFAULT;
        path = textFilePath(language);
    }
    const std::string full = files.fullPathForFilename(path);
    const std::optional<std::string> text =
        full.empty() ? std::nullopt : engine::FileUtils::readWholeFile(full, MAX_TEXT_FILE_BYTES);
    if (!text) {
        engine::log("language", "cannot read the language file " + path +
                                    " (missing, unreadable or over its size cap); the texts' keys show");
        return;
    }
    loadTextMapFromText(*text, path);
}

size_t LanguageManager::loadTextMapFromText(std::string_view text, const std::string& name) {
    textMap.clear();
    rapidjson::Document document;
    // The iterative parser keeps its state on the heap, so deeply nested input cannot exhaust the
    // call stack.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(),
                                                                                           text.size());
    if (document.HasParseError() || !document.IsArray()) {
        const std::string why = !document.HasParseError() ? std::string("not an array")
                                : document.GetParseError() == rapidjson::kParseErrorStringInvalidEncoding
                                    ? "not valid UTF-8"
                                    : std::string(rapidjson::GetParseError_En(document.GetParseError()));
        engine::log("language", "ignoring the language file " + name + ": " + why + " (at byte " +
                                    std::to_string(document.GetErrorOffset()) + "); the texts' keys show");
        return 0;
    }
    for (const auto& element : document.GetArray()) {
        // One malformed entry is skipped by itself; the rest of the array still loads.
        if (!element.IsObject()) continue;
        auto key = element.FindMember("key");
        auto content = element.FindMember("content");
        if (key == element.MemberEnd() || content == element.MemberEnd() || !key->value.IsString() ||
            !content->value.IsString()) {
            continue;
        }
        std::string keyText(key->value.GetString(), key->value.GetStringLength());
        std::string contentText(content->value.GetString(), content->value.GetStringLength());
        // The text becomes a printf format for arguments chosen by the key: one that would read
        // other arguments is left out, so the key's own text shows.
        if (!FormatPlaceholders::sameArguments(keyText, contentText)) continue;
        // emplace does not overwrite, so the first entry of a repeated key wins and the returned
        // size counts distinct keys.
        textMap.emplace(std::move(keyText), std::move(contentText));
    }
    return textMap.size();
}

std::string LanguageManager::getText(const char* key, ...) const {
    if (key == nullptr) return std::string();
    auto found = textMap.find(key);
    // The key is itself used as a format when it has no translation, so a literal percent sign in
    // a key must be written "%%".
    const char* pattern = found != textMap.end() ? found->second.c_str() : key;
    va_list args;
    va_start(args, key);
    std::string result = format(pattern, args);
    va_end(args);
    return result;
}

std::string LanguageManager::getImgPath(const std::string& name) const {
    std::string path = "lang/res/" + language + "/" + name;
    // The check is made for one image at a time, so a language may supply only some of them. The
    // English path is returned without a check.
    if (engine::FileUtils::getInstance().isFileExist(path)) return path;
    return std::string("lang/res/") + LANGUAGE_DEFAULT + "/" + name;
}
