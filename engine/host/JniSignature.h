#pragma once
// A Java method signature such as "(Ljava/lang/String;)Z", read into argument and result types,
// so that a host call can be checked against the method it names before it is made.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/host/HostValue.h"

namespace engine {

class JniSignature {
  public:
    enum class Type { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, String, Object, Array };

    // Nothing for a malformed signature.
    static std::optional<JniSignature> parse(std::string_view signature);

    const std::vector<Type>& arguments() const { return _arguments; }
    Type result() const { return _result; }

    // Whether a value can be passed where the type is expected: a bool for Z; an integer that
    // fits for B, C, S, I, J; a number for F, D; a string or null for a Java string; only null
    // for other objects and arrays (the bridge has no way to make them).
    static bool accepts(Type type, const HostValue& value);
    bool acceptsArguments(const std::vector<HostValue>& args) const;

  private:
    std::vector<Type> _arguments;
    Type _result = Type::Void;
};

}  // namespace engine
