// Arbitrary bytes through one of the engine's resource loaders (see EngineFuzzTargets.h).

#include "fuzz/EngineFuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enginefuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!enginefuzz::armature(data, size)) __builtin_trap();
    return 0;
}
