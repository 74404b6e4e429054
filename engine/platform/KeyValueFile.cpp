/*
 * Turns the store's JSON text into a typed map and back, and works out how many bytes that text
 * takes. Parsing checks the whole text before it builds the first entry, then sorts members by
 * type. Writing and measuring share writeEntry, so a size computed from the parts matches what
 * serialize produces.
 */
#include "engine/platform/KeyValueFile.h"

#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {

std::optional<KeyValueFile::Entries> KeyValueFile::parse(std::string_view text,
                                                         std::vector<std::string>* leftOut) {
    if (text.size() > MAX_BYTES) return std::nullopt;
    // A raw NUL would end RapidJSON's input early; our writer escapes it, so one means damage.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) return std::nullopt;
    rapidjson::Document doc;
    // The iterative parser keeps its stack on the heap, so deeply nested arrays or objects cannot
    // overflow the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    Entries entries;
    // Counted rather than compared with MemberEnd(): that comparison is ambiguous in C++20.
    auto it = doc.MemberBegin();
    for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i, ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& value = it->value;
        if (value.IsBool()) {
            // emplace leaves an existing key alone, which is what makes the first of duplicate
            // keys count.
            entries.emplace(std::move(key), value.GetBool());
        } else if (value.IsInt()) {
            entries.emplace(std::move(key), static_cast<int32_t>(value.GetInt()));
        } else if (value.IsString()) {
            entries.emplace(std::move(key), std::string(value.GetString(), value.GetStringLength()));
        } else if (leftOut != nullptr) {
            // Appended without clearing the list or looking at the entries: {"a":null,"a":1} gives
            // the entry a = 1 and still lists a here.
            leftOut->push_back(std::move(key));
        }
    }
    return entries;
}

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeEntry(Writer& writer, std::string_view key, const KeyValueFile::Value& value) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()), true);
    if (const bool* b = std::get_if<bool>(&value)) {
        writer.Bool(*b);
    } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
        writer.Int(*i);
    } else {
        const std::string& s = std::get<std::string>(value);
        writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()), true);
    }
}

}  // namespace

std::string KeyValueFile::serialize(const Entries& entries) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : entries) writeEntry(writer, key, value);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

size_t KeyValueFile::entryBytes(std::string_view key, const Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    // The writer accepts a key only inside an object, so the entry is wrapped in braces that are
    // subtracted below.
    writer.StartObject();
    writeEntry(writer, key, value);
    writer.EndObject();
    return buffer.GetSize() - 2;  // without the braces
}

size_t KeyValueFile::serializedBytes(const Entries& entries) {
    // With no entries, size() - 1 would wrap around. For {"a":5,"b":true} the sum is 2 + 1 + 5 + 8
    // = 16.
    size_t bytes = 2 + (entries.empty() ? 0 : entries.size() - 1);  // braces and commas
    for (const auto& [key, value] : entries) bytes += entryBytes(key, value);
    return bytes;
}

}  // namespace engine
