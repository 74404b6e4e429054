/*
 * Turns UTF-8 text into filled and outlined glyph paths, using FreeType faces wrapped for cairo.
 * loadFonts fills the file-level library and font state and has to succeed before anything is
 * drawn; without a main font, fittedSize and drawText return 0. Both split the text into runs by
 * font, measure its ink and shrink the size to the style's width limit, and drawText then centres
 * the ink and paints shadow, outline and fill in that order.
 */
#include "Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <vector>

#include "Canvas.h"

namespace artgen {
namespace {

struct Font {
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
};

FT_Library library = nullptr;
Font mainFont;
Font cjkFont;
// Only the address of this key matters: cairo uses it to identify the attached data.
const cairo_user_data_key_t faceKey{};

bool openFont(const std::string& file, Font& font) {
    if (FT_New_Face(library, file.c_str(), 0, &font.face) != 0) {
        std::fprintf(stderr, "artgen: cannot read font %s\n", file.c_str());
        return false;
    }
    font.cairoFace = cairo_ft_font_face_create_for_ft_face(font.face, 0);
    // The FreeType face must live as long as cairo keeps the font face.
    cairo_font_face_set_user_data(font.cairoFace, &faceKey, font.face,
                                  [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
    return true;
}

// Decodes one UTF-8 character starting at i; advances i. Bad bytes decode as U+FFFD.
char32_t nextCodepoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The lead byte tells how many continuation bytes follow, and the mask below keeps its payload
    // bits. For E2 82 AC, extra is 2 and the lead gives 2, then 0x82 and 0xAC bring the result to
    // 0x20AC.
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    ++i;
    for (; extra > 0; --extra, ++i) {
        // i stays on the offending byte, so the next call starts there. At least the lead byte has
        // been consumed, which keeps the loop in splitRuns moving.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    return cp;
}

struct Run {
    cairo_font_face_t* face;
    std::string text;
};

// Splits the text into runs of the main font and runs of the CJK fallback.
std::vector<Run> splitRuns(const std::string& utf8) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = nextCodepoint(utf8, i);
        // Glyph index 0 means that the main font lacks the character. With no CJK font loaded,
        // everything goes to the main font.
        const bool useMain = cjkFont.face == nullptr || FT_Get_Char_Index(mainFont.face, cp) != 0;
        cairo_font_face_t* face = useMain ? mainFont.cairoFace : cjkFont.cairoFace;
        if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
        runs.back().text.append(utf8, start, i - start);
    }
    return runs;
}

// Fixed rendering options, so the output does not depend on the machine's font settings.
void applyFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void appendTextPath(cairo_t* cr, const std::vector<Run>& runs, double size) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    for (const Run& run : runs) {
        cairo_set_font_face(cr, run.face);
        cairo_set_font_size(cr, size);
        // cairo leaves the current point after the last glyph's advance, so the next run continues
        // on the same baseline.
        cairo_text_path(cr, run.text.c_str());
    }
}

struct Ink {
    double x1, y1, x2, y2;
};

// Measures at the origin with no transform, so the box is relative to the start of the baseline
// and y1 is normally negative. It clears the context's current path, which cairo_save does not
// preserve.
Ink measure(cairo_t* cr, const std::vector<Run>& runs, double size) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    appendTextPath(cr, runs, size);
    Ink ink{};
    cairo_fill_extents(cr, &ink.x1, &ink.y1, &ink.x2, &ink.y2);
    cairo_new_path(cr);
    cairo_restore(cr);
    return ink;
}

// Leaves the glyph path set after stroking its outline (if any), ready to be filled.
void outlinedPath(cairo_t* cr, const std::vector<Run>& runs, double size, double outline, Color color) {
    appendTextPath(cr, runs, size);
    if (outline <= 0) return;
    setColor(cr, color);
    // A stroke is centred on the glyph edge and the later fill hides its inner half, so an outline
    // of 3 needs a line width of 6.
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
}

}  // namespace

TextStyle goldTitle(double size, double outline) {
    TextStyle t;
    t.size = size;
    t.fill = rgb(0xFFF6B0);
    t.fillBottom = pal::gold.darker(0.06);
    t.outline = outline;
    t.outlineColor = pal::plum.darker(0.35);
    t.shadowY = outline;
    t.shadowColor = rgb(0x120830, 0.75);
    return t;
}

bool loadFonts(const std::string& mainFile, const std::string& cjkFile) {
    if (library == nullptr && FT_Init_FreeType(&library) != 0) return false;
    if (!openFont(mainFile, mainFont)) return false;
    // An empty CJK file name is accepted and leaves the fallback unset.
    return cjkFile.empty() || openFont(cjkFile, cjkFont);
}

double fittedSize(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
    if (mainFont.face == nullptr || utf8.empty()) return 0;
    const std::vector<Run> runs = splitRuns(utf8);
    cairo_save(cr);
    applyFontOptions(cr);
    const Ink ink = measure(cr, runs, style.size);
    cairo_restore(cr);
    const double inkWidth = ink.x2 - ink.x1 + style.outline;
    // Ink of 196 plus an outline of 4 counts as 200, so a limit of 150 turns size 40 into 30.
    // drawText repeats this calculation, and the two must stay in step.
    if (style.maxWidth > 0 && inkWidth > style.maxWidth) return style.size * style.maxWidth / inkWidth;
    return style.size;
}

double drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style) {
    if (mainFont.face == nullptr || utf8.empty()) return 0;
    const std::vector<Run> runs = splitRuns(utf8);
    cairo_save(cr);
    applyFontOptions(cr);
    double size = style.size;
    Ink ink = measure(cr, runs, size);
    const double inkWidth = ink.x2 - ink.x1 + style.outline;
    if (style.maxWidth > 0 && inkWidth > style.maxWidth) {
        size *= style.maxWidth / inkWidth;
        // Centring needs the ink box at the final size, so it is measured again after shrinking.
        ink = measure(cr, runs, size);
    }
    cairo_translate(cr, cx - (ink.x1 + ink.x2) / 2, cy - (ink.y1 + ink.y2) / 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadowY != 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, style.shadowY);
        outlinedPath(cr, runs, size, style.outline, style.shadowColor);
        fillColor(cr, style.shadowColor);
        cairo_restore(cr);
    }
    outlinedPath(cr, runs, size, style.outline, style.outlineColor);
    // A negative alpha in fillBottom marks it as unset; the gradient then has the same colour at
    // both ends. Otherwise it runs from the top to the bottom of the ink.
    fillLinear(cr, 0, ink.y1, 0, ink.y2, style.fill, style.fillBottom.a < 0 ? style.fill : style.fillBottom);
    cairo_restore(cr);
    return size;
}

}  // namespace artgen
