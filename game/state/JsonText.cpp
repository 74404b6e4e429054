/*
 * Wraps the JSON library so that lookups check a type before reading it. Pointers returned by
 * member and stringMember point into the document and last no longer than it does.
 */
#include "game/state/JsonText.h"

#include <cctype>
#include <climits>
#include <cstdint>

namespace jsontext {

bool parse(std::string_view text, rapidjson::Document& doc) {
    // Refused before doc is touched, so a fresh doc carries no parse error for this case.
    if (text.size() > MAX_TEXT_BYTES) return false;
    // Iterative parsing keeps deeply nested text from using up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !doc.HasParseError();
}

std::optional<int> scanInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Growth stops once the value is past the int range, so long digit runs cannot overflow 64
        // bits; the remaining digits are still read and the result saturates.
        if (value <= int64_t{INT_MAX} + 1) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::optional<int> asInt(const rapidjson::Value& value) {
    if (!value.IsInt()) return std::nullopt;
    return value.GetInt();
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    // FindMember requires an object.
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const rapidjson::Value* stringMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* v = member(object, name);
    return v && v->IsString() ? v : nullptr;
}

}  // namespace jsontext
