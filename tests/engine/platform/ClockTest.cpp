/*
 * Checks the two modes of the static Clock, the system time and a manual time moved by `advance`,
 * and its conversion to calendar fields. The mode is shared by the whole process, so the fixture
 * returns to system time after each test; the time zone test likewise puts TZ back itself.
 */
#include "engine/platform/Clock.h"

#include <cmath>
#include <ctime>
#include <stdlib.h>
#include <string>
#include <time.h>

#include <gtest/gtest.h>

using engine::Clock;

namespace {

class ClockTest : public ::testing::Test {
  protected:
    void TearDown() override { Clock::setSystem(); }
};

}  // namespace

TEST_F(ClockTest, SystemModeFollowsTheCLibraryClock) {
    ASSERT_FALSE(Clock::isManual());
    int64_t before = static_cast<int64_t>(std::time(nullptr));
    // Bracketed by two readings of the C clock, so a second that ticks over in between does not
    // fail the test.
    int64_t now = Clock::now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, static_cast<int64_t>(std::time(nullptr)));
}

TEST_F(ClockTest, ManualModeCountsWholeSecondsOfAccumulatedFrames) {
    Clock::setManual(1'700'000'000);
    EXPECT_TRUE(Clock::isManual());
    EXPECT_EQ(Clock::now(), 1'700'000'000);
    for (int frame = 1; frame <= 59; ++frame) Clock::advance(1.0 / 60.0);
    EXPECT_EQ(Clock::now(), 1'700'000'000);
    // Sixty rounded values of 1/60 need not add up to exactly 1.0 in binary, yet the sixtieth
    // frame must complete the second.
    Clock::advance(1.0 / 60.0);
    EXPECT_EQ(Clock::now(), 1'700'000'001);
    for (int frame = 0; frame < 60 * 3600; ++frame) Clock::advance(1.0 / 60.0);
    EXPECT_EQ(Clock::now(), 1'700'003'601);

    // Leaves a fraction of 0.5 behind. Taking off 0.25 stays within the second; taking off 0.5
    // more gives -0.25, which rounds down to the second before.
    Clock::advance(86400.5);
    EXPECT_EQ(Clock::now(), 1'700'090'001);
    Clock::advance(-0.25);
    EXPECT_EQ(Clock::now(), 1'700'090'001);
    Clock::advance(-0.5);  // back over a whole second
    EXPECT_EQ(Clock::now(), 1'700'090'000);
    // Neither value may disturb the time already accumulated.
    Clock::advance(std::nan(""));
    Clock::advance(INFINITY);
    EXPECT_EQ(Clock::now(), 1'700'090'000);

    Clock::setSystem();
    EXPECT_FALSE(Clock::isManual());
    Clock::advance(1e6);  // no effect on the system clock
    EXPECT_LE(Clock::now(), static_cast<int64_t>(std::time(nullptr)));
}

TEST_F(ClockTest, ManualTimeSaturatesAtTheEndsOfItsRange) {
    Clock::setManual(INT64_MAX - 1);
    Clock::advance(1.5);
    // The time is already at the maximum, and signed overflow is undefined in C++, so the sum has
    // to be clamped.
    Clock::advance(1e9);
    EXPECT_EQ(Clock::now(), INT64_MAX);
    Clock::setManual(INT64_MIN + 1);
    Clock::advance(-2.5);
    EXPECT_EQ(Clock::now(), INT64_MIN);
}

TEST_F(ClockTest, LocalTimeGivesTheCalendarOfTheTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied because `setenv` may invalidate the pointer from `getenv`; `old` is later only tested
    // for null, which separates an unset TZ from an empty one.
    std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2024-03-01 13:45:00 UTC, a leap year: day of the year 60 counted from 0.
    std::tm t = Clock::localTime(1709300700);
    // `tm_year` counts from 1900.
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_yday, 60);
    EXPECT_EQ(t.tm_hour, 13);
    EXPECT_EQ(t.tm_min, 45);
    // Times before the epoch too (a stored 32-bit time read back sign-extended).
    EXPECT_EQ(Clock::localTime(-86400).tm_year, 69);
    ::setenv("TZ", "JST-9", 1);  // POSIX form: needs no zone database
    ::tzset();
    // POSIX offsets count westwards, so -9 means nine hours ahead of UTC: 13:45 becomes 22:45.
    EXPECT_EQ(Clock::localTime(1709300700).tm_hour, 22);
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(ClockTest, UnconvertibleTimeGivesAZeroCalendar) {
    // The year would not fit in the int field `tm_year`.
    std::tm t = Clock::localTime(INT64_MAX);
    EXPECT_EQ(t.tm_year, 0);
    EXPECT_EQ(t.tm_yday, 0);
    // Real dates have a day from 1 to 31, so 0 marks the failed conversion.
    EXPECT_EQ(t.tm_mday, 0);
}
