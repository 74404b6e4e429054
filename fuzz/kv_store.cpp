// Arbitrary bytes as the key-value store's file, through the loader the store itself uses.
// Whatever loads must also survive a write and a second load unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/KeyValueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::KeyValueFile::Entries> entries = engine::KeyValueFile::parse(text);
    if (entries) {
        std::optional<engine::KeyValueFile::Entries> again =
            engine::KeyValueFile::parse(engine::KeyValueFile::serialize(*entries));
        if (!again || *again != *entries) __builtin_trap();
    }
    return 0;
}
