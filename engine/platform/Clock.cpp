/*
 * Serves the time either from the C library or from a manual count of seconds and nanoseconds,
 * held in one static object behind one mutex. setManual starts that count, advance moves it,
 * setSystem drops it, and now picks the source on each call.
 */
#include "engine/platform/Clock.h"

#include <cmath>
#include <cstdint>
#include <mutex>

namespace engine {
namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;

struct ManualTime {
    bool active = false;
    int64_t seconds = 0;
    int64_t nanos = 0;  // always in [0, kNanosPerSecond)
};

std::mutex& clockMutex() {
    static std::mutex mutex;
    return mutex;
}

ManualTime& manual() {
    static ManualTime time;
    return time;
}

// Saturates instead of overflowing: a clock pushed past the end of time stays there.
void addSeconds(ManualTime& m, int64_t seconds) {
    // The builtin stores the wrapped sum even when it reports overflow, so the limit has to be
    // written over it.
    if (__builtin_add_overflow(m.seconds, seconds, &m.seconds)) {
        m.seconds = seconds > 0 ? INT64_MAX : INT64_MIN;
    }
}

}  // namespace

int64_t Clock::now() {
    {
        std::lock_guard lock(clockMutex());
        if (manual().active) return manual().seconds;
    }
    return static_cast<int64_t>(std::time(nullptr));
}

std::tm Clock::localTime(int64_t secondsSinceEpoch) {
    std::tm result{};
    std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    if (static_cast<int64_t>(t) != secondsSinceEpoch || localtime_r(&t, &result) == nullptr) {
        return std::tm{};
    }
    return result;
}

void Clock::setManual(int64_t start) {
    std::lock_guard lock(clockMutex());
    manual() = ManualTime{true, start, 0};
}

void Clock::advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    std::lock_guard lock(clockMutex());
    ManualTime& m = manual();
    if (!m.active) return;
    double whole = std::trunc(seconds);
    // Far beyond any real use; keeps the conversions below defined.
    if (std::fabs(whole) > 1e15) return;
    addSeconds(m, static_cast<int64_t>(whole));
    // Rounding 1/60 s gives 16,666,667 ns, so sixty advances sum to 1,000,000,020 ns: one second
    // carried and 20 ns kept.
    m.nanos += std::llround((seconds - whole) * static_cast<double>(kNanosPerSecond));
    if (m.nanos >= kNanosPerSecond) {
        m.nanos -= kNanosPerSecond;
        addSeconds(m, 1);
    } else if (m.nanos < 0) {
        // Borrowing keeps nanos non-negative: going back 0.25 s from 10 s leaves 9 s and
        // 750,000,000 ns, so now() answers 9.
        m.nanos += kNanosPerSecond;
        addSeconds(m, -1);
    }
}

void Clock::setSystem() {
    std::lock_guard lock(clockMutex());
    manual() = ManualTime{};
}

bool Clock::isManual() {
    std::lock_guard lock(clockMutex());
    return manual().active;
}

}  // namespace engine
