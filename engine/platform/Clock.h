#pragma once
// Wall-clock time of the game: seconds since the epoch and the local calendar. A manual mode
// replaces the system clock for tests and for the headless driver, which advances it by one
// frame's time per frame so that runs are repeatable.

#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
  public:
    // Whole seconds since the epoch (the manual time rounded down while manual).
    static int64_t now();
    // The local calendar for a time (tm_yday, tm_year, tm_hour...). A time the C library
    // cannot convert gives a zero-filled tm.
    static std::tm localTime(int64_t secondsSinceEpoch);

    // From now on time stands at `start` and moves only through advance().
    static void setManual(int64_t start);
    // Moves manual time on (or back, for a negative amount); fractions accumulate exactly
    // to the nanosecond, so 60 advances of 1/60 s make one second. No effect on the system
    // clock or for a non-finite amount.
    static void advance(double seconds);
    // Back to the system clock.
    static void setSystem();
    static bool isManual();
};

}  // namespace engine
