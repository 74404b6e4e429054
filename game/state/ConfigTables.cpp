/*
 * Turns JSON configuration texts into records or integers, and continues level tables past their
 * last entry. The record parsers share one path: forEachElement parses the text and walks the
 * array, allStrings rejects elements of the wrong shape, and numberText converts the number texts.
 * The integer readers instead demand real JSON integers and report failure through an empty
 * optional, which lets callers tell an unusable text from an empty array. Bad input is logged and
 * never thrown as an exception by the code here; an empty text is passed over silently. No state
 * is kept between calls.
 */
#include "game/state/ConfigTables.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Log.h"
#include "game/state/JsonText.h"

namespace configtables {
namespace {

// The table being read and the element at hand, for the line that says why a value fell back.
struct Where {
    const char* table;
    // Zero-based position in the source array, counting skipped elements too.
    size_t element = 0;
};

void fellBack(const Where& where, const std::string& why) {
    engine::log("config",
                std::string(where.table) + " table, element " + std::to_string(where.element) + ": " + why);
}

// Every named member must be a string, else the element is skipped.
bool allStrings(const Where& where, const rapidjson::Value& element,
                std::initializer_list<const char*> names) {
    // Has to come before the member lookups, which are meaningful only on a JSON object.
    if (!element.IsObject()) {
        fellBack(where, "not an object; skipped");
        return false;
    }
    // Stops at the first bad member, so an element with several of them gets one log line.
    for (const char* name : names) {
        if (!jsontext::stringMember(element, name)) {
            fellBack(where, std::string("\"") + name + "\" is missing or not a string; skipped");
            return false;
        }
    }
    return true;
}

std::string text(const rapidjson::Value& element, const char* name) {
    const rapidjson::Value* v = jsontext::stringMember(element, name);
    // The explicit length keeps a text with an embedded NUL whole.
    return v ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

// Whether the text's leading integer (as scanInt reads it) fits in an int.
bool fitsInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops long before the 64-bit value could overflow, however many digits follow. One more
        // than INT_MAX is let through here because it is valid with a minus sign.
        if (value > int64_t{INT_MAX} + 1) return false;
    }
    // So "-2147483648" fits and "2147483648" does not.
    return negative ? -value >= INT_MIN : value <= INT_MAX;
}

// Always gives a number, so a bad number text does not drop its record: "12abc" gives 12 without a
// log line, "abc" gives the fallback, and "99999999999" gives 2147483647. The last two are logged.
int numberText(const Where& where, const rapidjson::Value& element, const char* name, int fallback) {
    const std::string value = text(element, name);
    const std::optional<int> number = jsontext::scanInt(value);
    if (!number) {
        fellBack(where,
                 std::string("\"") + name + "\" holds no number; taken as " + std::to_string(fallback));
        return fallback;
    }
    if (!fitsInt(value))
        fellBack(where, std::string("\"") + name + "\" is out of the int range; taken as " +
                            std::to_string(*number));
    return *number;
}

template <class F>
void forEachElement(std::string_view source, const char* table, F&& f) {
    // Owns the elements handed to f, so f must copy what it wants to keep; references to them end
    // with this call.
    rapidjson::Document doc;
    Where where{table};
    if (!jsontext::parse(source, doc) || !doc.IsArray()) {
        // An empty text is a table the host does not supply, not a broken one.
        if (!source.empty())
            engine::log("config", std::string(table) + " table: not a JSON array; left empty");
        return;
    }
    for (const auto& element : doc.GetArray()) {
        f(where, element);
        // Advances after the callback even when that skipped the element, which keeps logged
        // positions in line with the source text.
        ++where.element;
    }
}

int clampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Walks the rising tail: calls append(level, n) for n = 1, 2, ... with level = last + n * step
// while the previous level is at most TAIL_LIMIT.
template <class F>
void walkTail(int previous, int last, F&& append) {
    // Taken in 64 bits because the difference of two ints, such as 9999 and INT_MIN, may not fit
    // in one.
    const int64_t step = int64_t{last} - previous;
    // Without this, a step of zero or less would never carry the level past the limit, and the
    // loop would run to MAX_TAIL_ENTRIES.
    if (step <= 0 || last > TAIL_LIMIT) return;
    int64_t level = last;
    // The test looks at the level before the step, so the first one above the limit is still
    // appended: 9000 then 9400 continues with 9800 and 10200, and stops.
    for (size_t n = 1; level <= TAIL_LIMIT && n <= MAX_TAIL_ENTRIES; ++n) {
        level += step;
        append(clampToInt(level), n);
    }
}

// A short description of a remote value for a log line: a scalar with its value, a container by
// its kind (never walked: its depth is the sender's).
std::string describe(const rapidjson::Value& value) {
    constexpr size_t kShown = 40;
    if (value.IsString()) {
        std::string text(value.GetString(), std::min<size_t>(value.GetStringLength(), kShown));
        return "the string \"" + text + (value.GetStringLength() > kShown ? "...\"" : "\"");
    }
    // The integer forms are tried before the double so that whole numbers are printed exactly,
    // including those too large for a signed 64-bit value.
    if (value.IsInt64()) return "the number " + std::to_string(value.GetInt64());
    if (value.IsUint64()) return "the number " + std::to_string(value.GetUint64());
    if (value.IsNumber()) return "the number " + std::to_string(value.GetDouble());
    if (value.IsBool()) return value.GetBool() ? "true" : "false";
    if (value.IsNull()) return "null";
    return value.IsObject() ? "an object" : "an array";
}

// The same for a whole text, which may not even parse.
std::string describe(std::string_view source, const rapidjson::Document& doc) {
    // Checked before the document, which cannot name the size as the reason.
    if (source.size() > jsontext::MAX_TEXT_BYTES)
        return "over " + std::to_string(jsontext::MAX_TEXT_BYTES) + " bytes";
    if (doc.HasParseError()) return "not JSON";
    return describe(doc);
}

}  // namespace

std::vector<BallConfig> parseBallConfigs(std::string_view source) {
    std::vector<BallConfig> out;
    forEachElement(source, "ball", [&](const Where& w, const rapidjson::Value& e) {
        if (!allStrings(w, e, {"id", "name", "icon", "price", "particle"})) return;
        // The particle text is passed before the price, unlike the order in the list of names
        // above.
        out.emplace_back(text(e, "id"), text(e, "name"), text(e, "icon"), text(e, "particle"),
                         numberText(w, e, "price", 0));
    });
    return out;
}

std::vector<StartLevelConfig> parseStartLevelConfigs(std::string_view source) {
    std::vector<StartLevelConfig> out;
    forEachElement(source, "start level", [&](const Where& w, const rapidjson::Value& e) {
        if (!allStrings(w, e, {"id", "level", "balls", "firstAnim", "notFirstAnim"})) return;
        out.emplace_back(numberText(w, e, "id", 0), numberText(w, e, "level", 0),
                         numberText(w, e, "balls", 0), text(e, "firstAnim"), text(e, "notFirstAnim"));
    });
    return out;
}

std::vector<GiftConfig> parseGiftConfigs(std::string_view source) {
    std::vector<GiftConfig> out;
    forEachElement(source, "gift", [&](const Where& w, const rapidjson::Value& e) {
        if (!allStrings(w, e, {"id", "level", "gifttype", "giftnumber", "gold", "ad", "multiple"})) return;
        // The fallback for "ad" is -1, while the other numbers fall back to 0.
        out.emplace_back(numberText(w, e, "id", 0), numberText(w, e, "level", 0),
                         numberText(w, e, "gifttype", 0), numberText(w, e, "giftnumber", 0),
                         numberText(w, e, "gold", 0), numberText(w, e, "ad", -1),
                         numberText(w, e, "multiple", 0));
    });
    return out;
}

std::vector<LotteryConfig> parseLotteryConfigs(std::string_view source) {
    std::vector<LotteryConfig> out;
    forEachElement(source, "lottery", [&](const Where& w, const rapidjson::Value& e) {
        if (!allStrings(w, e, {"id", "key", "count", "probability"})) return;
        // The key text is taken as it is, without comparing it with the KEY_ constants of
        // LotteryConfig.
        out.emplace_back(text(e, "id"), text(e, "key"), numberText(w, e, "count", 0),
                         numberText(w, e, "probability", 0));
    });
    return out;
}

// Keeps positions for callers that pair tables or read fixed places: [5,"x",7] gives 5, empty, 7.
// A quoted number such as "5" is a JSON string and counts as empty too.
std::optional<std::vector<std::optional<int>>> parseIntElements(std::string_view key,
                                                                std::string_view source) {
    rapidjson::Document doc;
    if (!jsontext::parse(source, doc) || !doc.IsArray()) {
        if (!source.empty())
            engine::log("config",
                        std::string(key) + ": not a JSON array (" + describe(source, doc) + "); not used");
        return std::nullopt;
    }
    std::vector<std::optional<int>> out;
    out.reserve(doc.Size());
    for (const auto& element : doc.GetArray()) {
        out.push_back(jsontext::asInt(element));
        // One entry is pushed per element, so size - 1 is the position of the element just read.
        if (!out.back())
            engine::log("config", std::string(key) + ", element " + std::to_string(out.size() - 1) + " (" +
                                      describe(element) + "): not a 32-bit integer; skipped");
    }
    return out;
}

std::optional<std::vector<int>> parseIntArray(std::string_view key, std::string_view source) {
    auto elements = parseIntElements(key, source);
    if (!elements) return std::nullopt;
    std::vector<int> out;
    for (const auto& v : *elements) {
        // Later integers move forward over a skipped element: [5,"x",7] gives 5, 7. Where the
        // index has a meaning, as in the doubling tables, 7 then serves index 1.
        if (v) out.push_back(*v);
    }
    return out;
}

std::optional<int> parseIntValue(std::string_view key, std::string_view source) {
    rapidjson::Document doc;
    const bool parsed = jsontext::parse(source, doc);
    // The document is read only after a successful parse. The text 80 gives 80, while 80.5 or a
    // quoted "80" gives nothing.
    std::optional<int> value = parsed ? jsontext::asInt(doc) : std::nullopt;
    if (!value && !source.empty())
        engine::log("config", std::string(key) + " (" + describe(source, doc) +
                                  "): not a 32-bit JSON integer; not used");
    return value;
}

void extendGiftTail(std::vector<GiftConfig>& gifts) {
    if (gifts.size() < 2) return;
    // Copies, not references: the appends below may reallocate the vector while these values are
    // still in use.
    const GiftConfig last = gifts.back();
    const GiftConfig previous = gifts[gifts.size() - 2];
    walkTail(previous.getLevel(), last.getLevel(), [&](int level, size_t n) {
        // Ids count on from the last gift. If the table ends with level 150, then id 12 at level
        // 200, the tail starts with id 13 at 250 and id 14 at 300, and ends at level 10000.
        gifts.emplace_back(clampToInt(int64_t{last.getId()} + static_cast<int64_t>(n)), level,
                           last.getGiftType(), last.getGiftNumber(), last.getGold(), last.getAdds(),
                           last.getMultiple());
    });
}

void extendLevelTail(std::vector<int>& levels) {
    if (levels.size() < 2) return;
    // Held by value for the same reason as in extendGiftTail: push_back may move the storage.
    const int last = levels.back();
    const int previous = levels[levels.size() - 2];
    walkTail(previous, last, [&](int level, size_t) { levels.push_back(level); });
}

}  // namespace configtables
