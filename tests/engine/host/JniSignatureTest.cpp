/*
 * Checks how JniSignature::parse splits a method signature into argument types and a result, and
 * which values JniSignature::accepts takes for a type. The tests are independent tables of cases
 * and share no state. One table gives the expected split of well-formed text, one lists text that
 * must give an empty optional, and one pairs types with HostValues at the edges of their ranges.
 */
#include "engine/host/JniSignature.h"

#include <gtest/gtest.h>

using engine::HostValue;
using engine::JniSignature;
using Type = JniSignature::Type;

TEST(JniSignature, ReadsArgumentsAndResult) {
    struct Case {
        const char* text;
        std::vector<Type> args;
        Type result;
    };
    // The last row reads as three arguments: an array takes its element type with it, however
    // deep, and a class other than String counts as Object.
    const Case cases[] = {
        {"()V", {}, Type::Void},
        {"()Z", {}, Type::Boolean},
        {"(Ljava/lang/String;)J", {Type::String}, Type::Long},
        {"(Ljava/lang/String;)Ljava/lang/String;", {Type::String}, Type::String},
        {"(ILjava/lang/String;Ljava/lang/String;)V", {Type::Int, Type::String, Type::String}, Type::Void},
        {"(BCSIJFDZ)D",
         {Type::Byte, Type::Char, Type::Short, Type::Int, Type::Long, Type::Float, Type::Double,
          Type::Boolean},
         Type::Double},
        {"([I[[Ljava/lang/String;Landroid/app/Activity;)[B",
         {Type::Array, Type::Array, Type::Object},
         Type::Array},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<JniSignature> s = JniSignature::parse(c.text);
        // An assert, since the lines below dereference the optional.
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->arguments(), c.args);
        EXPECT_EQ(s->result(), c.result);
    }
}

TEST(JniSignature, RejectsMalformedText) {
    for (const char* text : {"", "V", "()", "(", ")V", "(V)V", "()VV", "(L;)V", "(Ljava/lang/String)V",
                             "([)V", "(Q)V", "()Ljava/lang/String", "(Ljava.lang.String;)V"}) {
        EXPECT_FALSE(JniSignature::parse(text).has_value()) << text;
    }
}

TEST(JniSignature, ChecksValuesAgainstTypes) {
    struct Case {
        Type type;
        HostValue value;
        bool accepted;
    };
    // Integer types are held to their range: 2147483647 fits Int and one more does not. Float
    // takes the integer 2, yet Long refuses 1.0. An empty HostValue passes for String and Object.
    const Case cases[] = {
        {Type::Boolean, true, true},   {Type::Boolean, 1, false},
        {Type::Int, 2147483647, true}, {Type::Int, int64_t{2147483648}, false},
        {Type::Byte, -128, true},      {Type::Byte, 128, false},
        {Type::Char, 65535, true},     {Type::Char, -1, false},
        {Type::Short, -32768, true},   {Type::Short, 40000, false},
        {Type::Long, INT64_MIN, true}, {Type::Long, 1.0, false},
        {Type::Double, 1.5, true},     {Type::Float, 2, true},
        {Type::String, "text", true},  {Type::String, HostValue(), true},
        {Type::String, 3, false},      {Type::Object, HostValue(), true},
        {Type::Object, "text", false}, {Type::Array, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JniSignature::accepts(c.type, c.value), c.accepted)
            << static_cast<int>(c.type) << " " << c.value.toJson();
    }
}
