/*
 * Pins how HostValue chooses its kind from the constructor argument, how it writes itself as JSON,
 * and that its readers never convert between kinds.
 */
#include "engine/host/HostValue.h"

#include <cmath>

#include <gtest/gtest.h>

using engine::HostValue;
using Kind = HostValue::Kind;

TEST(HostValue, ConstructorsPickTheKindCallersMean) {
    // A null of type const char* takes the text constructor rather than the nullptr one, yet must
    // still give Null.
    const char* nullText = nullptr;
    struct Case {
        HostValue value;
        Kind kind;
        const char* json;
    };
    // NaN keeps the kind Double but is written as null, since JSON has no NaN.
    const Case cases[] = {
        {HostValue(), Kind::Null, "null"},
        {HostValue(nullptr), Kind::Null, "null"},
        {HostValue(nullText), Kind::Null, "null"},
        {HostValue(true), Kind::Bool, "true"},
        {HostValue(42), Kind::Int, "42"},
        {HostValue(int64_t{-5'000'000'000}), Kind::Int, "-5000000000"},
        {HostValue(2.5), Kind::Double, "2.5"},
        {HostValue(std::nan("")), Kind::Double, "null"},
        {HostValue("id"), Kind::String, "\"id\""},
        {HostValue(std::string("a\"b\n")), Kind::String, "\"a\\\"b\\n\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.kind(), c.kind) << c.json;
        EXPECT_EQ(c.value.toJson(), c.json);
    }
}

TEST(HostValue, ReadersAnswerTheFallbackForOtherKinds) {
    // The text "1" is not parsed: the numeric readers return their fallback.
    HostValue text("1");
    EXPECT_FALSE(text.asBool());
    EXPECT_EQ(text.asInt(-1), -1);
    EXPECT_EQ(text.asDouble(0.5), 0.5);
    EXPECT_EQ(HostValue(1).asString(), "");
    EXPECT_EQ(HostValue(1).asBool(true), true);
    EXPECT_EQ(HostValue(false).asBool(true), false);
}
