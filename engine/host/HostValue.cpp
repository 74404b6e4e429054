#include "engine/host/HostValue.h"

#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {

HostValue::HostValue(const char* value) {
    if (value != nullptr) _value = std::string(value);
}

bool HostValue::asBool(bool fallback) const {
    const bool* b = std::get_if<bool>(&_value);
    return b ? *b : fallback;
}

int64_t HostValue::asInt(int64_t fallback) const {
    const int64_t* i = std::get_if<int64_t>(&_value);
    return i ? *i : fallback;
}

double HostValue::asDouble(double fallback) const {
    const double* d = std::get_if<double>(&_value);
    return d ? *d : fallback;
}

const std::string& HostValue::asString() const {
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&_value);
    return s ? *s : empty;
}

std::string HostValue::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    switch (kind()) {
        case Kind::Null:
            writer.Null();
            break;
        case Kind::Bool:
            writer.Bool(asBool());
            break;
        case Kind::Int:
            writer.Int64(asInt());
            break;
        case Kind::Double:
            // JSON has no NaN or infinity.
            if (std::isfinite(asDouble())) {
                writer.Double(asDouble());
            } else {
                writer.Null();
            }
            break;
        case Kind::String:
            writer.String(asString().data(), static_cast<rapidjson::SizeType>(asString().size()), true);
            break;
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace engine
