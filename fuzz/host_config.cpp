// Arbitrary bytes through one of the desktop host's readers (see DesktopFuzzTargets.h).

#include "fuzz/DesktopFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!desktopfuzz::hostConfig(data, size)) __builtin_trap();
    return 0;
}
