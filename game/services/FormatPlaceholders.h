#pragma once
// Reads the printf conversions of a text, so that a translated text can be checked against its
// English key before it is ever used as a format: a translation that would consume different
// arguments than the call site passes is not safe to format.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FormatPlaceholders {

// The widest field and the longest precision a text may ask for: a translation that pads a
// number to a billion characters would make formatting it take gigabytes.
inline constexpr int MAX_WIDTH = 64;

// The arguments a printf format consumes, one entry per argument: a '*' width or precision gives
// "*", a conversion gives its length modifier and conversion letter ("d", "ld", "s", "f", ...).
// "%%" consumes nothing. No value when the text is not a well-formed format of the kinds the game
// uses (a stray '%' at the end, an unknown conversion, positional "%1$d", "%n", which writes, or
// a written width or precision above MAX_WIDTH).
std::optional<std::vector<std::string>> argumentsOf(std::string_view format);

// True when both texts are well-formed formats consuming the same arguments in the same order.
bool sameArguments(std::string_view a, std::string_view b);

}  // namespace FormatPlaceholders
