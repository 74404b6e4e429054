/*
 * Walks a printf format from left to right and lists the arguments it would consume, so that two
 * formats can be compared. argumentsOf steps over flags, width, precision, length and conversion
 * in the order printf expects, and gives up at the first thing it cannot accept. sameArguments
 * then compares the two lists.
 */
#include "game/services/FormatPlaceholders.h"

#include <cctype>

namespace FormatPlaceholders {

namespace {

bool isFlag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\'';
}

// Letters outside this list, 'n' among them, make argumentsOf reject the whole text.
bool isConversion(char c) {
    switch (c) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
        case 'c':
        case 's':
        case 'p':
            return true;
        default:
            return false;
    }
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads digits or a '*' at i; a '*' consumes an int argument. False when the digits ask for
// more than MAX_WIDTH characters.
bool readCount(std::string_view f, size_t& i, std::vector<std::string>& args) {
    if (i < f.size() && f[i] == '*') {
        args.emplace_back("*");
        ++i;
        return true;
    }
    int count = 0;
    for (; i < f.size() && isDigit(f[i]); ++i) {
        count = count * 10 + (f[i] - '0');
        // Checking after each digit also keeps count from overflowing: it can reach 649 at most
        // before the loop ends. 64 passes and 65 fails.
        if (count > MAX_WIDTH) return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> argumentsOf(std::string_view f) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < f.size()) {
        if (f[i] != '%') {
            ++i;
            continue;
        }
        ++i;
        if (i < f.size() && f[i] == '%') {
            ++i;
            continue;
        }
        // A positional argument ("%1$d") would let a text pick arguments in another order.
        size_t probe = i;
        while (probe < f.size() && isDigit(f[probe])) ++probe;
        // The probe leaves i alone, so digits not followed by '$' are read again below as flags
        // and width.
        if (probe > i && probe < f.size() && f[probe] == '$') return std::nullopt;

        while (i < f.size() && isFlag(f[i])) ++i;
        if (!readCount(f, i, args)) return std::nullopt;
        if (i < f.size() && f[i] == '.') {
            ++i;
            if (!readCount(f, i, args)) return std::nullopt;
        }
        std::string length;
        while (i < f.size() && (f[i] == 'h' || f[i] == 'l' || f[i] == 'L' || f[i] == 'q' || f[i] == 'j' ||
                                f[i] == 'z' || f[i] == 't')) {
            length += f[i];
            ++i;
        }
        // Two letters are enough for "hh" and "ll"; "%llld" is rejected.
        if (length.size() > 2) return std::nullopt;
        if (i >= f.size() || !isConversion(f[i])) return std::nullopt;
        // "%-5.*f" yields "*" and then "f": the flag and the written width consume nothing, the
        // star takes an int.
        args.push_back(length + f[i]);
        ++i;
    }
    return args;
}

// Flags and written widths do not count, so "%5d" matches "%d", but letters are compared as text,
// so "%i" does not match "%d". Two texts without placeholders give two empty lists and match.
bool sameArguments(std::string_view a, std::string_view b) {
    auto argsA = argumentsOf(a);
    auto argsB = argumentsOf(b);
    return argsA && argsB && *argsA == *argsB;
}

}  // namespace FormatPlaceholders
