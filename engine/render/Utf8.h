#pragma once
// Small UTF-8 helpers for text layout.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The code point at byte `i`, moving `i` past it; a broken sequence counts as one U+FFFD.
uint32_t nextCodePoint(std::string_view s, size_t& i);
// Scripts written without spaces, where a line may break between any two characters.
bool isCjkCodePoint(uint32_t cp);

}  // namespace engine
