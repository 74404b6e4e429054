#include "engine/host/JniSignature.h"

#include <limits>

namespace engine {
namespace {

using Type = JniSignature::Type;

// Reads one field type at `pos` (moving past it); nothing when malformed.
std::optional<Type> readType(std::string_view s, size_t& pos, bool allowVoid) {
    if (pos >= s.size()) return std::nullopt;
    char c = s[pos++];
    switch (c) {
        case 'V':
            if (!allowVoid) return std::nullopt;
            return Type::Void;
        case 'Z':
            return Type::Boolean;
        case 'B':
            return Type::Byte;
        case 'C':
            return Type::Char;
        case 'S':
            return Type::Short;
        case 'I':
            return Type::Int;
        case 'J':
            return Type::Long;
        case 'F':
            return Type::Float;
        case 'D':
            return Type::Double;
        case 'L': {
            size_t end = s.find(';', pos);
            if (end == std::string_view::npos || end == pos) return std::nullopt;
            std::string_view name = s.substr(pos, end - pos);
            if (name.find_first_of("()[.") != std::string_view::npos) return std::nullopt;
            pos = end + 1;
            return name == "java/lang/String" ? Type::String : Type::Object;
        }
        case '[':
            if (!readType(s, pos, false)) return std::nullopt;
            return Type::Array;
        default:
            return std::nullopt;
    }
}

bool fits(int64_t value, int64_t lo, int64_t hi) {
    return value >= lo && value <= hi;
}

}  // namespace

std::optional<JniSignature> JniSignature::parse(std::string_view signature) {
    size_t pos = 0;
    if (signature.empty() || signature[pos++] != '(') return std::nullopt;
    JniSignature result;
    while (pos < signature.size() && signature[pos] != ')') {
        std::optional<Type> type = readType(signature, pos, false);
        if (!type) return std::nullopt;
        result._arguments.push_back(*type);
    }
    if (pos >= signature.size()) return std::nullopt;
    ++pos;  // ')'
    std::optional<Type> type = readType(signature, pos, true);
    if (!type || pos != signature.size()) return std::nullopt;
    result._result = *type;
    return result;
}

bool JniSignature::accepts(Type type, const HostValue& value) {
    const int64_t i = value.asInt();
    switch (type) {
        case Type::Boolean:
            return value.isBool();
        case Type::Byte:
            return value.isInt() &&
                   fits(i, std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max());
        case Type::Char:
            return value.isInt() && fits(i, 0, std::numeric_limits<uint16_t>::max());
        case Type::Short:
            return value.isInt() &&
                   fits(i, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
        case Type::Int:
            return value.isInt() &&
                   fits(i, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        case Type::Long:
            return value.isInt();
        case Type::Float:
        case Type::Double:
            return value.isDouble() || value.isInt();
        case Type::String:
            return value.isString() || value.isNull();
        case Type::Object:
        case Type::Array:
            return value.isNull();
        case Type::Void:
            return false;
    }
    return false;
}

bool JniSignature::acceptsArguments(const std::vector<HostValue>& args) const {
    if (args.size() != _arguments.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!accepts(_arguments[i], args[i])) return false;
    }
    return true;
}

}  // namespace engine
