#pragma once
// Small arithmetic of the player state: 32-bit stored times, saturating sums and ring slots.

#include <climits>
#include <cstdint>
#include <string>

namespace stateutil {

// Times are held as 64-bit seconds and stored through 32-bit int keys (read back sign-extended).
inline int32_t toStoredTime(int64_t seconds) {
    return static_cast<int32_t>(seconds);
}

inline int clampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Sums of counts that come from saved files must not overflow.
inline int saturatingAdd(int a, int b) {
    return clampToInt(int64_t{a} + b);
}

// Sums and differences of 64-bit numbers where one side is a remote value (any 64-bit number the
// host hands over): clamped to the 64-bit range instead of overflowing.
inline int64_t saturatingAdd64(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

inline int64_t saturatingSub64(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? INT64_MAX : INT64_MIN;
}

// Ring slot of any row index, negative ones included.
inline int ringSlot(int64_t row, int size = 8) {
    return static_cast<int>(((row % size) + size) % size);
}

// "%s/%s" of a directory and a name.
inline std::string joinPath(const std::string& dir, const char* name) {
    return dir + "/" + name;
}

}  // namespace stateutil
