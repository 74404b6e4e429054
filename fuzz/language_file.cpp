// Arbitrary bytes as a language file.

#include "fuzz/LanguageFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!languagefuzz::languageFile(data, size)) __builtin_trap();
    return 0;
}
