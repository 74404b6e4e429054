#pragma once
// A language file's text as a fuzz target: whatever loads, the texts it gives for keys with
// placeholders format safely with the arguments those keys take (a translation that would read
// other arguments than its key must have been refused at load).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/LanguageManager.h"

namespace languagefuzz {

inline bool languageFile(const uint8_t* data, size_t size) {
    LanguageManager* texts = LanguageManager::getInstance();
    texts->loadTextMapFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    // The keys of the game that take arguments, each called as the game calls it.
    std::string shown = texts->getText("%d more to get", 3) + texts->getText("Need %d more coins", 120) +
                        texts->getText("Next Free %02d:%02d:%02d", 1, 2, 3) + texts->getText("x %d00%%", 2) +
                        texts->getText("You will unlock the highest speed in LV %d", 100) +
                        texts->getText("BEST %d", 42) + texts->getText("BEST");
    return !shown.empty();
}

}  // namespace languagefuzz
