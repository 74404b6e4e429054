/*
 * Checks how a map of string parameters becomes the JSON text of an event, by comparing the whole
 * output for each row of a table. Values stay quoted strings even when they look like numbers, and
 * no spaces are written. Quotes, backslashes and control characters are escaped in keys and values
 * alike, while slashes and UTF-8 bytes pass through.
 */
#include "game/bridge/EventReporter.h"

#include <gtest/gtest.h>

namespace {

struct JsonCase {
    const char* name;
    // The map sorts keys by byte value, so "B" (0x42) comes before "_a" (0x5F) and "b" (0x62),
    // whatever order a row lists them in.
    std::map<std::string, std::string> params;
    std::string json;
};

// GoogleTest finds this by argument lookup and prints the name in failures.
void PrintTo(const JsonCase& c, std::ostream* os) {
    *os << c.name;
}

class EventReporterJsonTest : public testing::TestWithParam<JsonCase> {};

TEST_P(EventReporterJsonTest, WritesCompactObjectOfStrings) {
    EXPECT_EQ(EventReporter::toJsonText(GetParam().params), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventReporterJsonTest,
    testing::Values(JsonCase{"empty", {}, "{}"},
                    JsonCase{
                        "byteOrder", {{"b", "1"}, {"B", "2"}, {"_a", "3"}}, R"({"B":"2","_a":"3","b":"1"})"},
                    JsonCase{"goldBeforePlaceId",
                             {{"placeId", "REWARD_AD_SHOP_GOLD"}, {"gold", "20"}},
                             R"({"gold":"20","placeId":"REWARD_AD_SHOP_GOLD"})"},
                    JsonCase{"quoteBackslashNewline", {{"id", "a\"b\\c\nd"}}, R"({"id":"a\"b\\c\nd"})"},
                    JsonCase{"controlCharacters",
                             {{"k", std::string("\b\f\r\t\x01\x1f", 6)}},
                             R"({"k":"\b\f\r\t\u0001\u001F"})"},
                    JsonCase{"embeddedNul", {{"k", std::string("a\0b", 3)}}, R"({"k":"a\u0000b"})"},
                    JsonCase{"utf8Unchanged",
                             {{"name", "Jos\xC3\xA9 \xE3\x81\x82"}},
                             "{\"name\":\"Jos\xC3\xA9 \xE3\x81\x82\"}"},
                    JsonCase{"slashNotEscaped", {{"path", "a/b"}}, R"({"path":"a/b"})"},
                    JsonCase{"escapedKey", {{"k\"", ""}}, R"({"k\"":""})"}),
    [](const testing::TestParamInfo<JsonCase>& info) { return info.param.name; });

}  // namespace
