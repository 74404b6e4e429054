#include "game/services/FormatPlaceholders.h"

#include <gtest/gtest.h>

namespace {

struct SameCase {
    const char* key;
    const char* translation;
    bool safe;
};

void PrintTo(const SameCase& c, std::ostream* os) {
    *os << c.key;
}

class SameArgumentsTest : public testing::TestWithParam<SameCase> {};

TEST_P(SameArgumentsTest, ComparesWhatEachTextConsumes) {
    const SameCase& c = GetParam();
    EXPECT_EQ(FormatPlaceholders::sameArguments(c.key, c.translation), c.safe)
        << c.key << " / " << c.translation;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SameArgumentsTest,
    testing::Values(SameCase{"BEST", "MEILLEUR", true}, SameCase{"BEST %d", "%d MEJOR", true},
                    SameCase{"x %d00%%", "x %d00 %%", true},
                    SameCase{"Next Free %02d:%02d:%02d", "Gratis %2d:%02d:%d", true},
                    SameCase{"Awesome %d levels %d balls", "%d niveles %d bolas", true},
                    SameCase{"BEST %d", "MEJOR", false},               // count
                    SameCase{"BEST", "MEJOR %d", false},               // count
                    SameCase{"%d of %s", "%s de %d", false},           // order
                    SameCase{"BEST %d", "MEJOR %s", false},            // conversion
                    SameCase{"BEST %d", "MEJOR %ld", false},           // length
                    SameCase{"BEST %d", "MEJOR %n", false},            // writes through an argument
                    SameCase{"BEST %d", "MEJOR %1$d", false},          // positional
                    SameCase{"BEST %d", "MEJOR %d %", false},          // stray percent at the end
                    SameCase{"BEST %d", "MEJOR %*d", false},           // '*' consumes an int
                    SameCase{"100%% sure", "100% seguro", false},      // "% s" would read a string
                    SameCase{"BEST %d", "MEJOR %64d", true},           // the widest field allowed
                    SameCase{"BEST %d", "MEJOR %.64d", true},          // the longest precision allowed
                    SameCase{"BEST %d", "MEJOR %65d", false},          // wider than the bound
                    SameCase{"BEST %d", "MEJOR %1000000000d", false},  // a gigabyte of padding
                    SameCase{"BEST %d", "MEJOR %-099999999999999999999d", false},  // beyond any int
                    SameCase{"BEST %d", "MEJOR %.1000000000d", false}));           // a precision as wide

TEST(FormatPlaceholders, ListsTheArgumentsInOrder) {
    auto args = FormatPlaceholders::argumentsOf("%d and %-5.2f, %%, %s, %.*s");
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, (std::vector<std::string>{"d", "f", "s", "*", "s"}));
}

}  // namespace
