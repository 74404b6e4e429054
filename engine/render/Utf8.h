#pragma once
// Small UTF-8 helpers for text layout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The code point at byte `i`, moving `i` past it; a broken sequence counts as one U+FFFD.
uint32_t nextCodePoint(std::string_view s, size_t& i);
// Scripts written without spaces, where a line may break between any two characters.
bool isCjkCodePoint(uint32_t cp);
// A line as it shows: its soft hyphens (U+00AD, where a word may break) are dropped, except one
// that ends the line, which shows as "-".
std::string shownLine(std::string_view line);
// The last code point of a text (0 for an empty one).
uint32_t lastCodePoint(std::string_view s);

// The Japanese line-breaking rules: characters that never start a line (closing brackets and
// punctuation, the prolonged sound mark, iteration marks, small kana) and characters that never
// end one (opening brackets).
bool isNoLineStart(uint32_t cp);
bool isNoLineEnd(uint32_t cp);
// Whether a line may break between two adjacent pieces of text. Around CJK text (either side of
// the break is a CJK character) not before a character that never starts a line, nor after one
// that never ends one; elsewhere always (Latin punctuation stays as the words carry it).
bool mayBreakBetween(std::string_view before, std::string_view after);

}  // namespace engine
