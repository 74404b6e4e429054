// Arbitrary bytes through one of the player state's loaders (see StateFuzzTargets.h).

#include "fuzz/StateFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!statefuzz::ballStatus(data, size)) __builtin_trap();
    return 0;
}
