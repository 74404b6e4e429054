#pragma once
// The text format of the key-value store: one JSON object of key to value, where a value is a
// JSON integer (a 32-bit int), true/false (a bool) or a JSON string. Parsing is separate from
// the store so that the loader can be fuzzed and replayed on its own.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class KeyValueFile {
  public:
    using Value = std::variant<int32_t, bool, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    // Files above this are treated as broken, and the store never writes one.
    static constexpr size_t MAX_BYTES = 1024u * 1024u;

    // Nothing when the text is over the cap, holds a NUL byte, is not JSON, or its root is not
    // an object. Members of other types (null, arrays, objects, fractions, integers outside the
    // 32-bit range) are left out, as if absent (their keys go to `leftOut` when given). Of
    // duplicate keys the first counts.
    static std::optional<Entries> parse(std::string_view text, std::vector<std::string>* leftOut = nullptr);
    // Compact JSON, keys in byte order; parse(serialize(e)) gives back e.
    static std::string serialize(const Entries& entries);
    // The bytes one entry takes in serialize's text ("key":value, without a separating comma).
    static size_t entryBytes(std::string_view key, const Value& value);
    // The size of serialize(entries), from its parts.
    static size_t serializedBytes(const Entries& entries);
};

}  // namespace engine
