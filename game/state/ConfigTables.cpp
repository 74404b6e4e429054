/*
 * Turns JSON texts into config records and integer lists. Each record parser hands forEachElement
 * a callback that checks an element's members, converts the number texts and appends a record; the
 * parsed document lives only for that pass, so the texts are copied out of it. The integer readers
 * work on real JSON numbers instead of texts. The two extend functions lengthen a loaded table
 * through walkTail, which repeats its last step.
 */
#include "game/state/ConfigTables.h"

#include <climits>
#include <cstdint>
#include <string>

#include "game/state/JsonText.h"

namespace configtables {
namespace {

// Every named member must be a string, else the element is skipped.
bool allStrings(const rapidjson::Value& element, std::initializer_list<const char*> names) {
    if (!element.IsObject()) return false;
    for (const char* name : names) {
        if (!jsontext::stringMember(element, name)) return false;
    }
    return true;
}

std::string text(const rapidjson::Value& element, const char* name) {
    const rapidjson::Value* v = jsontext::stringMember(element, name);
    return v ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

// Scans like jsontext::scanInt, so "12abc" gives 12 and only a text without a readable number
// gives the fallback.
int numberText(const rapidjson::Value& element, const char* name, int fallback) {
    return jsontext::scanInt(text(element, name)).value_or(fallback);
}

template <class F>
void forEachElement(std::string_view source, F&& f) {
    rapidjson::Document doc;
    if (!jsontext::parse(source, doc) || !doc.IsArray()) return;
    for (const auto& element : doc.GetArray()) f(element);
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
    // Taken in 64 bits, as the difference of two ints can overflow an int.
    const int64_t step = int64_t{last} - previous;
    // A step of zero or less would never climb past the limit.
    if (step <= 0 || last > TAIL_LIMIT) return;
    int64_t level = last;
    // The test sees the level before the step, so the first level above the limit is still
    // appended: 9000 then 9400 adds 9800 and 10200 and stops.
    for (size_t n = 1; level <= TAIL_LIMIT && n <= MAX_TAIL_ENTRIES; ++n) {
        level += step;
        // A huge step can carry the level beyond INT_MAX, hence the clamp.
        append(clampToInt(level), n);
    }
}

}  // namespace

std::vector<BallConfig> parseBallConfigs(std::string_view source) {
    std::vector<BallConfig> out;
    forEachElement(source, [&](const rapidjson::Value& e) {
        if (!allStrings(e, {"id", "name", "icon", "price", "particle"})) return;
        out.emplace_back(text(e, "id"), text(e, "name"), text(e, "icon"), text(e, "particle"),
                         numberText(e, "price", 0));
    });
    return out;
}

std::vector<StartLevelConfig> parseStartLevelConfigs(std::string_view source) {
    std::vector<StartLevelConfig> out;
    forEachElement(source, [&](const rapidjson::Value& e) {
        if (!allStrings(e, {"id", "level", "balls", "firstAnim", "notFirstAnim"})) return;
        out.emplace_back(numberText(e, "id", 0), numberText(e, "level", 0), numberText(e, "balls", 0),
                         text(e, "firstAnim"), text(e, "notFirstAnim"));
    });
    return out;
}

std::vector<GiftConfig> parseGiftConfigs(std::string_view source) {
    std::vector<GiftConfig> out;
    forEachElement(source, [&](const rapidjson::Value& e) {
        if (!allStrings(e, {"id", "level", "gifttype", "giftnumber", "gold", "ad", "multiple"})) return;
        // An ad text with no number gives -1, which stays distinct from a real 0; the other
        // numbers fall back to 0.
        out.emplace_back(numberText(e, "id", 0), numberText(e, "level", 0), numberText(e, "gifttype", 0),
                         numberText(e, "giftnumber", 0), numberText(e, "gold", 0), numberText(e, "ad", -1),
                         numberText(e, "multiple", 0));
    });
    return out;
}

std::vector<LotteryConfig> parseLotteryConfigs(std::string_view source) {
    std::vector<LotteryConfig> out;
    forEachElement(source, [&](const rapidjson::Value& e) {
        if (!allStrings(e, {"id", "key", "count", "probability"})) return;
        out.emplace_back(text(e, "id"), text(e, "key"), numberText(e, "count", 0),
                         numberText(e, "probability", 0));
    });
    return out;
}

std::optional<std::vector<std::optional<int>>> parseIntElements(std::string_view source) {
    rapidjson::Document doc;
    if (!jsontext::parse(source, doc) || !doc.IsArray()) return std::nullopt;
    std::vector<std::optional<int>> out;
    out.reserve(doc.Size());
    // An element that is no integer keeps its place as an empty entry: [100,"x",3] gives 100,
    // empty, 3.
    for (const auto& element : doc.GetArray()) out.push_back(jsontext::asInt(element));
    return out;
}

std::optional<std::vector<int>> parseIntArray(std::string_view source) {
    auto elements = parseIntElements(source);
    if (!elements) return std::nullopt;
    std::vector<int> out;
    for (const auto& v : *elements) {
        // Dropping the empty entries closes the gaps, so positions may differ from the source:
        // [100,"x",3] gives 100, 3.
        if (v) out.push_back(*v);
    }
    return out;
}

std::optional<int> parseIntValue(std::string_view source) {
    rapidjson::Document doc;
    if (!jsontext::parse(source, doc)) return std::nullopt;
    // The root itself must be the integer: 80 is read, while [80] and 80.5 give nothing.
    return jsontext::asInt(doc);
}

void extendGiftTail(std::vector<GiftConfig>& gifts) {
    if (gifts.size() < 2) return;
    // Copies, not references, because emplace_back in the callback can move the vector's storage.
    const GiftConfig last = gifts.back();
    const GiftConfig previous = gifts[gifts.size() - 2];
    walkTail(previous.getLevel(), last.getLevel(), [&](int level, size_t n) {
        // Ids count on from the last one: after id 12 come 13, 14 and so on, held at INT_MAX.
        gifts.emplace_back(clampToInt(int64_t{last.getId()} + static_cast<int64_t>(n)), level,
                           last.getGiftType(), last.getGiftNumber(), last.getGold(), last.getAdds(),
                           last.getMultiple());
    });
}

void extendLevelTail(std::vector<int>& levels) {
    if (levels.size() < 2) return;
    const int last = levels.back();
    const int previous = levels[levels.size() - 2];
    walkTail(previous, last, [&](int level, size_t) { levels.push_back(level); });
}

}  // namespace configtables
