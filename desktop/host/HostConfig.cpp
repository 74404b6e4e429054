/*
 * Turns the JSON text of the host configuration into plain settings. A syntax error or a root that
 * is not an object rejects the whole text, while a known member of the wrong kind is logged and
 * keeps its default. Remote values are converted once, during parsing, into the text, boolean and
 * integer forms that the getters answer with. Loading from a file falls back to the defaults, so a
 * caller gets a usable configuration either way and learns of a failure from the error text.
 */
#include "desktop/host/HostConfig.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace desktop {

namespace {

// Gives a number only when strtoll uses up the whole text: "14400" gives 14400, while "12a" and
// "1.5" give nothing. A number too large for the type sets errno and gives nothing as well.
// Leading spaces are accepted, because strtoll skips them.
std::optional<int64_t> wholeInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtoll leaves errno alone on success, so an old error would otherwise look like an
    // overflow.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return static_cast<int64_t>(value);
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// An array or object being written, and the index of its next element or member.
struct OpenContainer {
    // Points into the parsed document, which must outlive the walk.
    const rapidjson::Value* value;
    rapidjson::SizeType next;
};

// Writes a scalar whole; opens an array or object (its elements follow from the caller's loop).
void writeOrOpen(const rapidjson::Value& v, Writer& writer, std::vector<OpenContainer>& open) {
    if (v.IsArray()) {
        writer.StartArray();
        open.push_back({&v, 0});
    } else if (v.IsObject()) {
        writer.StartObject();
        open.push_back({&v, 0});
    } else if (v.IsString()) {
        writer.String(v.GetString(), v.GetStringLength());
    } else if (v.IsBool()) {
        writer.Bool(v.GetBool());
    } else if (v.IsInt()) {
        // A number is written in the type the parser gave it, so large whole numbers keep all
        // their digits and 1.0 does not turn into 1.
        writer.Int(v.GetInt());
    } else if (v.IsUint()) {
        writer.Uint(v.GetUint());
    } else if (v.IsInt64()) {
        writer.Int64(v.GetInt64());
    } else if (v.IsUint64()) {
        writer.Uint64(v.GetUint64());
    } else if (v.IsDouble()) {
        writer.Double(v.GetDouble());
    } else {
        writer.Null();
    }
}

// The value as compact JSON text. The file sets how deep the value nests, so the walk keeps its
// own stack instead of recursing (RapidJSON's Accept recurses once per level).
std::string compactJson(const rapidjson::Value& root) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    std::vector<OpenContainer> open;
    // A scalar root is complete after this call: it leaves the stack empty and the loop does not
    // run.
    writeOrOpen(root, writer, open);
    while (!open.empty()) {
        // This refers to the value in the document, not to the stack entry, so it stays valid when
        // writeOrOpen pushes and the vector moves its entries. The index is advanced beforehand
        // for the same reason, and so that the walk resumes at the next element once a nested
        // container is closed.
        const rapidjson::Value& container = *open.back().value;
        const rapidjson::SizeType index = open.back().next++;
        if (container.IsArray()) {
            // For [10, 15] the passes with index 0 and 1 write the numbers, and the pass with
            // index 2 equals the size and closes the array.
            if (index == container.Size()) {
                writer.EndArray();
                open.pop_back();
            } else {
                writeOrOpen(container[index], writer, open);
            }
        } else if (index == container.MemberCount()) {
            writer.EndObject();
            open.pop_back();
        } else {
            const auto& member = *(container.MemberBegin() + index);
            writer.Key(member.name.GetString(), member.name.GetStringLength());
            writeOrOpen(member.value, writer, open);
        }
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

RemoteValue remoteValue(const rapidjson::Value& v) {
    // Strings take the same path as plain text, so a quoted "14400" also gets an integer and a
    // quoted "true" a boolean.
    if (v.IsString()) return HostConfig::remoteValueFromText(std::string(v.GetString(), v.GetStringLength()));
    RemoteValue r;
    // A null value still makes an entry, with empty text and no boolean or integer.
    if (v.IsNull()) return r;
    r.text = compactJson(v);
    if (v.IsBool()) r.boolean = v.GetBool();
    // A fraction such as 1.5, or a number beyond the signed 64-bit range, keeps just its text.
    if (v.IsInt64()) r.integer = v.GetInt64();
    return r;
}

// A member present with a value of the wrong kind keeps its default, with one line saying so.
void ignoredMember(const char* name, const char* wanted) {
    engine::log("host", std::string("host configuration: \"") + name + "\" is not " + wanted +
                            "; it keeps its default");
}

void readBool(const rapidjson::Value& object, const char* name, bool& out) {
    auto m = object.FindMember(name);
    if (m == object.MemberEnd()) return;
    if (m->value.IsBool()) {
        out = m->value.GetBool();
    } else {
        ignoredMember(name, "true or false");
    }
}

void readInt(const rapidjson::Value& object, const char* name, int& out) {
    auto m = object.FindMember(name);
    if (m == object.MemberEnd()) return;
    // RapidJSON reads 1.0 as a double, so it is refused here even though its value is whole.
    if (m->value.IsInt()) {
        out = m->value.GetInt();
    } else {
        ignoredMember(name, "a 32-bit integer");
    }
}

void readSeconds(const rapidjson::Value& object, const char* name, double& out) {
    auto m = object.FindMember(name);
    if (m == object.MemberEnd()) return;
    // The kind is tested first because GetDouble may not be called on a value that is not a
    // number. Both bounds are accepted.
    if (m->value.IsNumber() && m->value.GetDouble() >= 0.0 && m->value.GetDouble() <= 3600.0) {
        out = m->value.GetDouble();
    } else {
        ignoredMember(name, "a number of seconds from 0 to 3600");
    }
}

// Null means either that the member is absent or that it is of the wrong kind, and just the second
// case is logged. The pointer is valid as long as the document.
const rapidjson::Value* objectMember(const rapidjson::Value& object, const char* name) {
    auto m = object.FindMember(name);
    if (m == object.MemberEnd()) return nullptr;
    if (!m->value.IsObject()) {
        ignoredMember(name, "an object");
        return nullptr;
    }
    return &m->value;
}

}  // namespace

RemoteValue HostConfig::remoteValueFromText(const std::string& text) {
    RemoteValue r;
    r.text = text;
    r.integer = wholeInteger(text);
    // The exact lower-case words alone count; "True" and "1" leave the boolean unset.
    if (text == "true") r.boolean = true;
    if (text == "false") r.boolean = false;
    return r;
}

std::optional<HostConfig> HostConfig::parse(std::string_view text, std::string* error) {
    rapidjson::Document doc;
    // The iterative parser keeps deep nesting off the call stack. Encoding validation is off by
    // default in RapidJSON, and without it broken UTF-8 would pass into the remote values.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(),
                                                                                      text.size());
    // Tested before the general case, so that the reason names the encoding.
    if (doc.HasParseError() && doc.GetParseError() == rapidjson::kParseErrorStringInvalidEncoding) {
        if (error) *error = "the host configuration is not valid UTF-8";
        return std::nullopt;
    }
    if (doc.HasParseError() || !doc.IsObject()) {
        if (error) *error = "the host configuration is not a JSON object";
        return std::nullopt;
    }
    HostConfig config;
    if (const rapidjson::Value* remote = objectMember(doc, "remote_config")) {
        for (const auto& m : remote->GetObject()) {
            // emplace does not overwrite, so the first of two members with the same name wins.
            config.remote.emplace(std::string(m.name.GetString(), m.name.GetStringLength()),
                                  remoteValue(m.value));
        }
    }
    if (const rapidjson::Value* ads = objectMember(doc, "ads")) {
        readBool(*ads, "rewarded_loaded", config.ads.rewardedLoaded);
        readBool(*ads, "reward_pays", config.ads.rewardPays);
        readSeconds(*ads, "reward_delay_seconds", config.ads.rewardDelaySeconds);
        readBool(*ads, "interstitial_loads", config.ads.interstitialLoads);
    }
    if (const rapidjson::Value* store = objectMember(doc, "store")) {
        readInt(*store, "purchase_result_code", config.store.purchaseResultCode);
        readBool(*store, "store_page_opens", config.store.storePageOpens);
    }
    return config;
}

// The error text is written on failure and left untouched on success, so a caller that tests it
// must pass it in empty.
HostConfig HostConfig::load(const std::string& path, std::string* error) {
    auto text = path.empty() ? std::nullopt : engine::FileUtils::readWholeFile(path, MAX_FILE_BYTES);
    if (!text) {
        if (error) *error = "cannot read the host configuration '" + path + "'";
        return HostConfig();
    }
    auto config = parse(*text, error);
    return config ? std::move(*config) : HostConfig();
}

}  // namespace desktop
