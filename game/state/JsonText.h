#pragma once
// Safe reading of the JSON texts the player state gets from outside (configuration files,
// remote tables, saves, purchase texts): bounded size, iterative parsing, typed lookups that
// never read a value as a type it is not.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace jsontext {

// Larger texts are refused whole; nothing the game reads comes near this.
inline constexpr size_t MAX_TEXT_BYTES = 1u << 20;

// Parses text into doc. False when the text is too large or is not one JSON value.
bool parse(std::string_view text, rapidjson::Document& doc);

// Reads a decimal integer the way "%d" scans: leading blanks, an optional sign, then digits up to
// the first other character. Values outside the int range saturate. Empty when no digit leads.
std::optional<int> scanInt(std::string_view text);

// The value as a 32-bit int, only when it is a JSON integer that fits.
std::optional<int> asInt(const rapidjson::Value& value);

// A member that must be a JSON string; null when absent or of another type.
const rapidjson::Value* stringMember(const rapidjson::Value& object, const char* name);

// A member of any type; null when absent.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name);

}  // namespace jsontext
