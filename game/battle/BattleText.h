#pragma once
// Numbers as the battle shows them ("%d", "x%d", "+%d").

#include <cstdio>
#include <string>

inline std::string formatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
