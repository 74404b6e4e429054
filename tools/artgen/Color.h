#pragma once
// Colours of the generated art: one shared palette so every screen reads as one game.

#include <cstdint>

namespace artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr Color mix(Color o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    constexpr Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
    constexpr Color darker(double t) const { return mix({0, 0, 0, a}, t); }
};

constexpr Color rgb(std::uint32_t hex, double alpha = 1.0) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

// The palette (hex values are listed in README.md for layout and effect authors).
namespace pal {
inline constexpr Color white = rgb(0xFFFFFF);
inline constexpr Color black = rgb(0x000000);
inline constexpr Color night = rgb(0x0F1330);       // deepest background
inline constexpr Color navy = rgb(0x1A2050);        // background
inline constexpr Color indigo = rgb(0x2A2266);      // background, lower half
inline constexpr Color plum = rgb(0x3A2478);        // background accent
inline constexpr Color panel = rgb(0x262E63);       // panel surface
inline constexpr Color panelLight = rgb(0x353F80);  // raised panel surface
inline constexpr Color panelEdge = rgb(0x5663B8);   // panel border
inline constexpr Color textMuted = rgb(0xC2B4E9);   // secondary text
inline constexpr Color green = rgb(0x34D27B);
inline constexpr Color blue = rgb(0x3D9BFF);
inline constexpr Color red = rgb(0xFF4D5E);
inline constexpr Color orange = rgb(0xFF9A2E);
inline constexpr Color gold = rgb(0xFFD23F);
inline constexpr Color goldDeep = rgb(0xE89B12);
inline constexpr Color cyan = rgb(0x4DE3FF);
inline constexpr Color pink = rgb(0xFF5FB4);
inline constexpr Color violet = rgb(0x9B6BFF);
inline constexpr Color grey = rgb(0x8A90B0);
inline constexpr Color shadow = rgb(0x070920, 0.55);
}  // namespace pal

// The faces of the buttons that carry a title: the palette's hues, deep enough that a white or
// light-gold title keeps a contrast of at least 4.5:1 against every pixel of the face, its soft
// gloss included (see TITLE_GLOSS). The bright palette stays for icons, badges and effects.
namespace titleTone {
inline constexpr Color green = rgb(0x0D6233);
inline constexpr Color blue = rgb(0x14569D);
inline constexpr Color red = rgb(0xB02330);
inline constexpr Color orange = rgb(0xA33100);
inline constexpr Color grey = rgb(0x4E5267);
inline constexpr Color violet = rgb(0x633CB5);
inline constexpr Color laser = rgb(0xAD2242);  // the laser-sight packs of the shop
}  // namespace titleTone

// The face of a titled button is lit less than a plain tile's, so that its title stands out.
inline constexpr double TITLE_FACE_LIGHT = 0.06;
inline constexpr double TITLE_GLOSS = 0.10;

}  // namespace artgen
