#pragma once
// One argument or result of a host call: null, a bool, a 64-bit integer, a double or a UTF-8
// string — the values the Java side of the bridge deals in.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class HostValue {
  public:
    enum class Kind { Null, Bool, Int, Double, String };

    HostValue() = default;
    HostValue(std::nullptr_t) {}
    HostValue(bool value) : _value(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) HostValue(T value) : _value(static_cast<int64_t>(value)) {}
    template <std::floating_point T>
    HostValue(T value) : _value(static_cast<double>(value)) {}
    HostValue(std::string value) : _value(std::move(value)) {}
    HostValue(std::string_view value) : _value(std::string(value)) {}
    // A null pointer is a null value, as a null Java string would be.
    HostValue(const char* value);

    Kind kind() const { return static_cast<Kind>(_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isString() const { return kind() == Kind::String; }

    // Each answers the fallback when the value is of another kind.
    bool asBool(bool fallback = false) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    // "" for anything but a string.
    const std::string& asString() const;

    // The value as JSON text (null, true, 42, 1.5, "text"), for call logs.
    std::string toJson() const;

    bool operator==(const HostValue& other) const = default;

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string> _value;
};

}  // namespace engine
