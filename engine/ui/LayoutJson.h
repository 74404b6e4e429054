#pragma once
// Type-checked reading of one layout file's JSON values: every getter leaves its output alone
// and answers false when the member is absent, and also logs a warning naming the file, the
// node and the member when the member has the wrong type or is out of range. Used by the
// layout reader for nodes and timelines.

#include <initializer_list>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/Types.h"

namespace engine::ui {

class LayoutJson {
  public:
    using Value = rapidjson::Value;

    explicit LayoutJson(std::string fileName) : _file(std::move(fileName)) {}
    const std::string& file() const { return _file; }

    // "<file>: <where>: <message>" on the log (tag "ui"). Errors and warnings are counted.
    void warn(const std::string& where, const std::string& message);
    void error(const std::string& where, const std::string& message);
    int warnings() const { return _warnings; }
    int errors() const { return _errors; }

    // The member, or null when it is absent (or `object` is not an object).
    static const Value* member(const Value& object, const char* key);

    bool getBool(const Value& object, const char* key, bool& out, const std::string& where);
    bool getFloat(const Value& object, const char* key, float& out, const std::string& where);
    // A whole number within [min, max].
    bool getInt(const Value& object, const char* key, int& out, const std::string& where, int min = INT32_MIN,
                int max = INT32_MAX);
    bool getString(const Value& object, const char* key, std::string& out, const std::string& where);
    // [x, y] numbers.
    bool getVec2(const Value& object, const char* key, Vec2& out, const std::string& where);
    // [w, h] numbers, neither negative.
    bool getSize(const Value& object, const char* key, Size& out, const std::string& where);
    // [x, y, w, h] numbers.
    bool getRect(const Value& object, const char* key, Rect& out, const std::string& where);
    // A number, or [sx, sy].
    bool getScale(const Value& object, const char* key, Vec2& out, const std::string& where);
    // [r, g, b] with each 0..255.
    bool getColor3(const Value& object, const char* key, Color3B& out, const std::string& where);
    // [r, g, b] or [r, g, b, a].
    bool getColor4(const Value& object, const char* key, Color4B& out, const std::string& where);
    // An object member (for nested groups such as "background").
    const Value* getObject(const Value& object, const char* key, const std::string& where);
    const Value* getArray(const Value& object, const char* key, const std::string& where);
    // One of the given words.
    bool getChoice(const Value& object, const char* key, std::initializer_list<const char*> choices,
                   int& index, const std::string& where);

    // The same checks on a bare value (array elements, keyframe values); `what` names it.
    bool asVec2(const Value& v, Vec2& out, const std::string& where, const std::string& what);
    bool asScale(const Value& v, Vec2& out, const std::string& where, const std::string& what);
    bool asColor3(const Value& v, Color3B& out, const std::string& where, const std::string& what);
    bool asColor4(const Value& v, Color4B& out, const std::string& where, const std::string& what);
    bool asFloat(const Value& v, float& out, const std::string& where, const std::string& what);

    // Warns about members that are not in the list (typos such as "positon").
    void checkMembers(const Value& object, const std::vector<const char*>& allowed, const std::string& where);

  private:
    void wrongType(const std::string& where, const std::string& what, const char* expected);
    std::string _file;
    int _warnings = 0;
    int _errors = 0;
};

}  // namespace engine::ui
