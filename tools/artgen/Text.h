#pragma once
// Text drawn into images with the game's own font, falling back to the CJK font for the
// characters the main font lacks (so Japanese labels render like the game's texts will).

#include <string>

#include <cairo.h>

#include "Color.h"

namespace artgen {

struct TextStyle {
    double size = 32;
    Color fill = pal::white;
    Color fillBottom = {0, 0, 0, -1};  // a vertical gradient towards this colour, if set
    double outline = 0;                // stroke width around the glyphs
    Color outlineColor = pal::black;
    double shadowY = 0;  // a hard drop shadow below the glyphs
    Color shadowColor = pal::shadow;
    double maxWidth = 0;  // shrink the size until the text fits (0 = no limit)
};

// The look of titles and numbers drawn into pictures: light gold, dark plum outline, drop shadow.
TextStyle goldTitle(double size, double outline);

// Loads the two fonts once; every later call draws with them. Returns false with a message
// on stderr when a font file cannot be read.
bool loadFonts(const std::string& mainFont, const std::string& cjkFont);

// The size drawText would use for one line of text (the style's size, or less to fit maxWidth).
double fittedSize(cairo_t* cr, const std::string& utf8, const TextStyle& style);

// Draws one line of text with its ink box centred on (cx, cy); returns the size used.
double drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style);

}  // namespace artgen
