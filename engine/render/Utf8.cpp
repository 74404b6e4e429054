/*
 * Reads UTF-8 text one code point at a time and tells which code points allow a line break beside
 * them, with no state but the caller's index.
 */
#include "engine/render/Utf8.h"

namespace engine {

// The index must be below s.size(), as the first byte is read unchecked. Every path moves it by at
// least one, so a loop over the text ends.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto c = static_cast<uint8_t>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c >> 5) == 0x6) {
        extra = 1;
        cp = c & 0x1Fu;
    } else if ((c >> 4) == 0xE) {
        extra = 2;
        cp = c & 0x0Fu;
    } else if ((c >> 3) == 0x1E) {
        extra = 3;
        cp = c & 0x07u;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A three-byte lead at index 4 of 6 bytes gives 6 >= 6: it is cut short, and only the lead is
    // consumed.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<uint8_t>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Stops on the offending byte, which may itself start the next character.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

bool isCjkCodePoint(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

}  // namespace engine
