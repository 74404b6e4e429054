/*
 * Reads JSON members into typed values, reporting what does not fit and carrying on. The get
 * methods find the member through member() and return quietly when it is absent; those with an as
 * counterpart leave the type check to it, so array elements and keyframe values meet the same
 * rules. Results are built in locals or checked in full before the output is written, so a caller
 * can preset a default and ignore the answer. Problems pass through warn or error, which count
 * them for the caller to query.
 */
#include "engine/ui/LayoutJson.h"

#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"

namespace engine::ui {

namespace {

std::string quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

// IsInt is false for a number written with a decimal point, so 255.0 is refused. It also has to
// come first, since GetInt requires an int.
bool isByte(const rapidjson::Value& v) {
    return v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= 255;
}

}  // namespace

void LayoutJson::warn(const std::string& where, const std::string& message) {
    ++_warnings;
    log("ui", _file + ": " + where + ": " + message);
}

void LayoutJson::error(const std::string& where, const std::string& message) {
    ++_errors;
    log("ui", _file + ": " + where + ": error: " + message);
}

// Goes through warn, so a wrong type raises the warning count and not the error count.
void LayoutJson::wrongType(const std::string& where, const std::string& what, const char* expected) {
    warn(where, what + " should be " + expected + "; ignored");
}

// The object test comes first because FindMember may only be called on an object. The result
// points into the document and is valid only while that lives unchanged.
const LayoutJson::Value* LayoutJson::member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Only true and false are accepted; 0 and 1 count as a wrong type.
bool LayoutJson::getBool(const Value& object, const char* key, bool& out, const std::string& where) {
    const Value* v = member(object, key);
    if (!v) return false;
    if (!v->IsBool()) {
        wrongType(where, quoted(key), "true or false");
        return false;
    }
    out = v->GetBool();
    return true;
}

bool LayoutJson::asFloat(const Value& v, float& out, const std::string& where, const std::string& what) {
    // The limit is tested on the double, before narrowing. 1e7 itself passes, and since it is
    // below 2^24, whole numbers within the limit stay exact as floats. A value beyond the limit
    // gets the same message as a non-number.
    if (!v.IsNumber() || !std::isfinite(v.GetDouble()) || std::fabs(v.GetDouble()) > 1e7) {
        wrongType(where, what, "a number");
        return false;
    }
    out = static_cast<float>(v.GetDouble());
    return true;
}

bool LayoutJson::getFloat(const Value& object, const char* key, float& out, const std::string& where) {
    const Value* v = member(object, key);
    // An absent member ends the expression here, so it gives false without a warning.
    return v && asFloat(*v, out, where, quoted(key));
}

bool LayoutJson::getInt(const Value& object, const char* key, int& out, const std::string& where, int min,
                        int max) {
    const Value* v = member(object, key);
    if (!v) return false;
    // Both bounds are inclusive. A number written as 3.0 is not an int and is refused.
    if (!v->IsInt() || v->GetInt() < min || v->GetInt() > max) {
        warn(where, quoted(key) + " should be a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max) + "; ignored");
        return false;
    }
    out = v->GetInt();
    return true;
}

bool LayoutJson::getString(const Value& object, const char* key, std::string& out, const std::string& where) {
    const Value* v = member(object, key);
    if (!v) return false;
    if (!v->IsString()) {
        wrongType(where, quoted(key), "a string");
        return false;
    }
    // Copies by length, so a string with an embedded zero character is kept whole.
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool LayoutJson::asVec2(const Value& v, Vec2& out, const std::string& where, const std::string& what) {
    float x = 0, y = 0;
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) {
        wrongType(where, what, "[x, y] numbers");
        return false;
    }
    // Both parts go to locals first: for [5, 2e7] x is read, y fails, and the output still has its
    // old value.
    if (!asFloat(v[0], x, where, what) || !asFloat(v[1], y, where, what)) return false;
    out = Vec2(x, y);
    return true;
}

bool LayoutJson::getVec2(const Value& object, const char* key, Vec2& out, const std::string& where) {
    const Value* v = member(object, key);
    return v && asVec2(*v, out, where, quoted(key));
}

bool LayoutJson::getSize(const Value& object, const char* key, Size& out, const std::string& where) {
    const Value* v = member(object, key);
    if (!v) return false;
    // Read into a local so that a negative pair can still be refused without touching the output.
    // Zero is allowed: [0, 50] passes, [-1, 50] does not.
    Vec2 p;
    if (!asVec2(*v, p, where, quoted(key))) return false;
    if (p.x < 0 || p.y < 0) {
        warn(where, quoted(key) + " should not be negative; ignored");
        return false;
    }
    out = Size(p.x, p.y);
    return true;
}

bool LayoutJson::getRect(const Value& object, const char* key, Rect& out, const std::string& where) {
    const Value* v = member(object, key);
    if (!v) return false;
    // Collected here first, so a bad fourth number does not leave a half-written rectangle.
    float f[4];
    if (!v->IsArray() || v->Size() != 4) {
        wrongType(where, quoted(key), "[x, y, w, h] numbers");
        return false;
    }
    for (rapidjson::SizeType i = 0; i < 4; ++i)
        if (!asFloat((*v)[i], f[i], where, quoted(key))) return false;
    out = Rect(f[0], f[1], f[2], f[3]);
    return true;
}

// A single number scales both axes, so 0.5 gives (0.5, 0.5). An array is handed to asVec2, which
// logs its own warning.
bool LayoutJson::asScale(const Value& v, Vec2& out, const std::string& where, const std::string& what) {
    if (v.IsNumber()) {
        float s = 1;
        if (!asFloat(v, s, where, what)) return false;
        out = Vec2(s, s);
        return true;
    }
    if (v.IsArray()) return asVec2(v, out, where, what);
    wrongType(where, what, "a number or [sx, sy]");
    return false;
}

bool LayoutJson::getScale(const Value& object, const char* key, Vec2& out, const std::string& where) {
    const Value* v = member(object, key);
    return v && asScale(*v, out, where, quoted(key));
}

bool LayoutJson::asColor3(const Value& v, Color3B& out, const std::string& where, const std::string& what) {
    // The order matters: the elements may be indexed only once the value is known to be an array
    // of three.
    if (!v.IsArray() || v.Size() != 3 || !isByte(v[0]) || !isByte(v[1]) || !isByte(v[2])) {
        wrongType(where, what, "[r, g, b] whole numbers 0..255");
        return false;
    }
    out = Color3B(static_cast<uint8_t>(v[0].GetInt()), static_cast<uint8_t>(v[1].GetInt()),
                  static_cast<uint8_t>(v[2].GetInt()));
    return true;
}

bool LayoutJson::getColor3(const Value& object, const char* key, Color3B& out, const std::string& where) {
    const Value* v = member(object, key);
    return v && asColor3(*v, out, where, quoted(key));
}

bool LayoutJson::asColor4(const Value& v, Color4B& out, const std::string& where, const std::string& what) {
    bool ok = v.IsArray() && (v.Size() == 3 || v.Size() == 4);
    // Testing ok first keeps Size() from being called on a value that is not an array, and ends
    // the loop at the first bad element.
    for (rapidjson::SizeType i = 0; ok && i < v.Size(); ++i) ok = isByte(v[i]);
    if (!ok) {
        wrongType(where, what, "[r, g, b] or [r, g, b, a] whole numbers 0..255");
        return false;
    }
    auto byte = [&](rapidjson::SizeType i) { return static_cast<uint8_t>(v[i].GetInt()); };
    // Three numbers mean fully opaque: [255, 0, 0] gets alpha 255.
    out = Color4B(byte(0), byte(1), byte(2), v.Size() == 4 ? byte(3) : 255);
    return true;
}

bool LayoutJson::getColor4(const Value& object, const char* key, Color4B& out, const std::string& where) {
    const Value* v = member(object, key);
    return v && asColor4(*v, out, where, quoted(key));
}

// Null stands for both absent and wrong type; only the latter is logged. The document keeps
// ownership of the result.
const LayoutJson::Value* LayoutJson::getObject(const Value& object, const char* key,
                                               const std::string& where) {
    const Value* v = member(object, key);
    if (!v) return nullptr;
    if (!v->IsObject()) {
        wrongType(where, quoted(key), "an object");
        return nullptr;
    }
    return v;
}

const LayoutJson::Value* LayoutJson::getArray(const Value& object, const char* key,
                                              const std::string& where) {
    const Value* v = member(object, key);
    if (!v) return nullptr;
    if (!v->IsArray()) {
        wrongType(where, quoted(key), "an array");
        return nullptr;
    }
    return v;
}

// The answer is the word's position in choices, so reordering that list changes what index means
// to the caller: with "a", "b" the word "b" gives 1. The match is exact, including case.
bool LayoutJson::getChoice(const Value& object, const char* key, std::initializer_list<const char*> choices,
                           int& index, const std::string& where) {
    std::string word;
    if (!getString(object, key, word, where)) return false;
    int i = 0;
    std::string list;
    for (const char* c : choices) {
        if (word == c) {
            index = i;
            return true;
        }
        // Gathers the words passed over, so that after a failed search the warning can name all
        // the choices.
        list += (i ? ", " : "") + std::string("\"") + c + "\"";
        ++i;
    }
    warn(where, quoted(key) + " \"" + word + "\" is not one of " + list + "; ignored");
    return false;
}

// Only reports: unknown members stay in the object and reading goes on. Each one adds a warning. A
// value that is not an object is passed over quietly, as its members cannot be iterated.
void LayoutJson::checkMembers(const Value& object, const std::vector<const char*>& allowed,
                              const std::string& where) {
    if (!object.IsObject()) return;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const char* name = it->name.GetString();
        bool known = false;
        for (const char* a : allowed)
            if (std::strcmp(a, name) == 0) known = true;
        if (!known) warn(where, "unknown member \"" + std::string(name) + "\"; ignored");
    }
}

}  // namespace engine::ui
