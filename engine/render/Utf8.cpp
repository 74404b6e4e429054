/*
 * Decodes UTF-8 and decides where text lines may break. nextCodePoint is the base: lastCodePoint
 * backs up to a lead byte and decodes from there, and mayBreakBetween compares the two code points
 * that meet at a break with the character tables. shownLine works on bytes alone. Nothing here
 * keeps state.
 */
#include "engine/render/Utf8.h"

namespace engine {

// Needs i < s.size(). The lead byte gives the number of continuation bytes, and each of those adds
// six bits: E3 81 82 starts with 3, becomes 0xC1, then 0x3042.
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
    // i + extra is the last byte of the sequence; checking it here keeps the loop below inside the
    // text.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<uint8_t>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it: E3 41 gives U+FFFD, and the next
            // call reads 'A'.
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

std::string shownLine(std::string_view line) {
    constexpr std::string_view kSoftHyphen = "\xC2\xAD";
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        // Comparing bytes is enough, since C2 is a lead byte and cannot occur inside another valid
        // character. "co", soft hyphen, "op" shows as "coop"; "co", soft hyphen shows as "co-".
        if (line.substr(i, kSoftHyphen.size()) == kSoftHyphen) {
            i += kSoftHyphen.size();
            if (i == line.size()) out += '-';
            continue;
        }
        out += line[i++];
    }
    return out;
}

uint32_t lastCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    // Steps back over at most three continuation bytes, as a sequence has four bytes at most.
    size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<uint8_t>(s[start]) & 0xC0) == 0x80) --start;
    size_t i = start;
    return nextCodePoint(s, i);
}

// Holds ASCII, general and full-width or half-width forms side by side, so a character added in
// one form may need its other forms too.
bool isNoLineStart(uint32_t cp) {
    switch (cp) {
        case '!':
        case ')':
        case ',':
        case '.':
        case ':':
        case ';':
        case '?':
        case ']':
        case '}':
        case 0x2019:
        case 0x201D:
        case 0x2026:
        case 0x3001:
        case 0x3002:
        case 0x3005:
        case 0x3009:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3015:
        case 0x3017:
        case 0x3019:
        case 0x301F:
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:
        case 0x309B:
        case 0x309C:
        case 0x309D:
        case 0x309E:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:
        case 0x30FB:
        case 0x30FC:
        case 0x30FD:
        case 0x30FE:
        case 0xFF01:
        case 0xFF09:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF1F:
        case 0xFF3D:
        case 0xFF5D:
        case 0xFF61:
        case 0xFF63:
        case 0xFF64:
        case 0xFF65:
        case 0xFF70:
            return true;
        default:
            return (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF67 && cp <= 0xFF6F);
    }
}

bool isNoLineEnd(uint32_t cp) {
    switch (cp) {
        case '(':
        case '[':
        case '{':
        case 0x2018:
        case 0x201C:
        case 0x3008:
        case 0x300A:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x3014:
        case 0x3016:
        case 0x3018:
        case 0x301D:
        case 0xFF08:
        case 0xFF3B:
        case 0xFF5B:
        case 0xFF62:
            return true;
        default:
            return false;
    }
}

bool mayBreakBetween(std::string_view before, std::string_view after) {
    if (before.empty() || after.empty()) return true;
    size_t i = 0;
    const uint32_t first = nextCodePoint(after, i);
    const uint32_t last = lastCodePoint(before);
    // The tables count only when one side is CJK: a CJK character followed by U+3002 must stay
    // together, while "a" and "," may be parted. An ASCII "(" before a CJK character also forbids
    // the break.
    if (!isCjkCodePoint(first) && !isCjkCodePoint(last)) return true;
    return !isNoLineStart(first) && !isNoLineEnd(last);
}

}  // namespace engine
