/*
 * Checks that Random stays within its bounds, reaches both ends and repeats its sequence for a
 * given seed. The generator is shared static state, so each test seeds it first and gets the same
 * draws on every run.
 */
#include "engine/platform/Random.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using engine::Random;

TEST(Random, DrawsCoverBothEndsAndStayInside) {
    Random::seed(7);
    struct Range {
        int lo;
        int hi;
    };
    for (Range r : {Range{0, 6}, Range{1, 100}, Range{2, 4}, Range{-3, 3}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = Random::uniformInt(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            seen.insert(v);
        }
        // A full set proves each value was drawn: -3..3 needs 7 distinct ones.
        EXPECT_EQ(seen.size(), static_cast<size_t>(r.hi - r.lo + 1)) << r.lo << ".." << r.hi;
    }
}

TEST(Random, SingleValueReversedAndFullRanges) {
    Random::seed(11);
    EXPECT_EQ(Random::uniformInt(5, 5), 5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::uniformInt(4, 2);  // drawn from [2, 4]
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    for (int i = 0; i < 100; ++i) {
        int v = Random::uniformInt(INT_MIN, INT_MAX);
        (void)v;  // every int is possible: only the arithmetic must hold (UBSan watches)
        // Reversed bounds one short of the full range: the width must be computed without
        // overflowing int.
        int w = Random::uniformInt(INT_MAX, INT_MIN + 1);
        EXPECT_GE(w, INT_MIN + 1);
    }
}

TEST(Random, SeedRepeatsTheSequence) {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(Random::uniformInt(0, 1000000));
        return values;
    };
    Random::seed(42);
    std::vector<int> first = draw();
    Random::seed(42);
    EXPECT_EQ(draw(), first);
    Random::seed(43);
    EXPECT_NE(draw(), first);
    // Our own range mapping: the same numbers with any standard library.
    Random::seed(1);
    // Pins the mapping to a plain remainder: 1791095845 % 100 is 45.
    EXPECT_EQ(Random::uniformInt(0, 99), static_cast<int>(1791095845u % 100u));
}
