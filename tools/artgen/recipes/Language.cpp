// Pictures with words in them, one set per language ("lang/res/<code>/<name>").

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Motifs.h"
#include "Recipe.h"
#include "Text.h"

namespace artgen {
namespace {

// Registers four localised pictures for each row of one word table: two tags, a rating button and
// a lottery title. addLanguageRecipes walks the table and hands the book closures that hold their
// own copy of the words, so drawing needs nothing but a canvas. The draw functions derive their
// layout from the canvas size given at registration. wordsNote prints the same table, which keeps
// the note and the pictures in step.
struct Words {
    const char* code;
    const char* mostPopular;
    const char* bestValue;
    const char* rate;
    const char* spinAndWin;
};

// The code becomes a directory name in the output path, so it must be unique: two rows sharing one
// would register the same four paths.
constexpr Words kLanguages[] = {
    {"en", "MOST POPULAR", "BEST VALUE", "RATE US", "SPIN & WIN"},
    {"ja", "一番人気", "超お得", "評価する", "回して当てよう！"},
    {"pt", "MAIS POPULAR", "MELHOR OFERTA", "AVALIAR", "GIRE E GANHE"},
    {"ru", "ХИТ ПРОДАЖ", "ВЫГОДНО", "ОЦЕНИТЬ", "КРУТИ И ВЫИГРЫВАЙ"},
    {"es", "MÁS POPULAR", "MEJOR OFERTA", "VALORAR", "¡GIRA Y GANA!"},
    {"tr", "EN POPÜLER", "EN İYİ FİYAT", "DEĞERLENDİR", "ÇEVİR VE KAZAN"},
};

void drawTag(Canvas& c, const std::string& text, Color base) {
    cairo_t* cr = c.cr();
    const double w = c.width() - 8;
    const double h = c.height() - 12;
    // The box stops 8 px above the bottom edge but 4 px from the others, which leaves room for the
    // shadow that is shifted down by 3.
    c.blurredShape([&](cairo_t* m) { roundRect(m, 4, 4, w, h, 14); }, 0, 3, 5, pal::shadow);
    roundRect(cr, 4, 4, w, h, 14);
    fillLinear(cr, 0, 4, 0, 4 + h, base.lighter(0.18), base.darker(0.15));
    roundRect(cr, 9, 7, w - 10, h * 0.38, 9);
    fillColor(cr, pal::white.withAlpha(0.2));
    // The border comes after the gloss so that the translucent white does not lie over it.
    roundRect(cr, 4, 4, w, h, 14);
    strokeColor(cr, 2.5, pal::white.withAlpha(0.9));
    TextStyle t;
    t.size = 28;
    t.outline = 2.5;
    t.outlineColor = base.darker(0.5);
    t.maxWidth = w - 24;
    drawText(cr, text, c.cx(), 4 + h / 2, t);
}

void drawRateButton(Canvas& c, const std::string& text) {
    TileLook look;
    look.radius = 40;
    look.lip = 10;
    raisedTile(c, 8, 6, c.width() - 16, c.height() - 22, pal::green, look);
    // Centre of the tile's face without its 10 px lip: at height 116 the tile is 94 high, the face
    // 84, so the centre is 6 + 42 = 48.
    const double faceCy = 6 + (c.height() - 22 - 10) / 2.0;
    starShape(c.cr(), 60, faceCy, 30, pal::gold);
    TextStyle t;
    t.size = 40;
    t.outline = 3;
    t.outlineColor = pal::green.darker(0.5);
    // At width 360 the text gets 230 px around x = 220, so it runs from 105 to 335 and stays right
    // of the star at 60.
    t.maxWidth = c.width() - 130;
    drawText(c.cr(), text, (c.width() + 80) / 2.0, faceCy, t);
}

// A title that one line would shrink below 80% of its size breaks at the space nearest its
// middle into two lines, each as large as the longer one allows.
void drawTitle(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle t) {
    if (fittedSize(cr, text, t) >= 0.8 * t.size) {
        drawText(cr, text, cx, cy, t);
        return;
    }
    size_t best = std::string::npos;
    // Both distances are doubled to avoid halves, and offsets count bytes, not letters. On a tie
    // the earlier space wins: "SPIN & WIN" has 10 bytes and spaces at 4 and 6, both 2 away, so it
    // would break into "SPIN" and "& WIN".
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1))
        if (best == std::string::npos ||
            std::abs(double(at) * 2 - double(text.size())) < std::abs(double(best) * 2 - double(text.size())))
            best = at;
    // Without a space, as in the Japanese title, there is nowhere to break, so the text stays on
    // one line however small it gets.
    if (best == std::string::npos) {
        drawText(cr, text, cx, cy, t);
        return;
    }
    const std::string first = text.substr(0, best);
    const std::string second = text.substr(best + 1);
    // Both lines share the smaller size; the width limit is cleared only afterwards because these
    // measurements depend on it.
    t.size = std::min(fittedSize(cr, first, t), fittedSize(cr, second, t));
    t.maxWidth = 0;
    const double pitch = t.size * 0.9;
    drawText(cr, first, cx, cy - pitch / 2, t);
    drawText(cr, second, cx, cy + pitch / 2, t);
}

void drawSpinAndWin(Canvas& c, const std::string& text) {
    cairo_t* cr = c.cr();
    TextStyle t = goldTitle(70, 6);
    // Keeps 55 px free on either side, where the stars have their centres.
    t.maxWidth = c.width() - 110;
    drawTitle(cr, text, c.cx(), c.cy() - 2, t);
    starShape(cr, 28, c.cy() - 14, 18, pal::gold);
    starShape(cr, c.width() - 28, c.cy() + 10, 18, pal::gold);
    starShape(cr, 52, c.cy() + 26, 9, pal::pink);
    starShape(cr, c.width() - 52, c.cy() - 30, 9, pal::cyan);
}

std::string wordsNote() {
    std::ostringstream out;
    out << "| Code | mostpopular.png | bestvalue.png | pingfenanniu.png | spinandwin.png |\n"
        << "| --- | --- | --- | --- | --- |\n";
    for (const Words& w : kLanguages) {
        out << "| " << w.code << " | " << w.mostPopular << " | " << w.bestValue << " | " << w.rate << " | "
            << w.spinAndWin << " |\n";
    }
    return out.str();
}

}  // namespace

void addLanguageRecipes(RecipeBook& book) {
    for (const Words& w : kLanguages) {
        const std::string dir = std::string("lang/res/") + w.code + "/";
        const std::string lang = std::string(" (") + w.code + ")";
        // The closures capture these strings by value, so each keeps its words after the iteration
        // ends.
        const std::string popular = w.mostPopular;
        const std::string value = w.bestValue;
        const std::string rate = w.rate;
        const std::string spin = w.spinAndWin;
        book.add({dir + "mostpopular.png", 200, 64, "tag of the 7800 pack" + lang,
                  [popular](Canvas& c) { drawTag(c, popular, pal::pink); }});
        book.add({dir + "bestvalue.png", 200, 64, "tag of the 13500 pack" + lang,
                  [value](Canvas& c) { drawTag(c, value, pal::orange); }});
        book.add({dir + "pingfenanniu.png", 360, 116, "rating button, all three states" + lang,
                  [rate](Canvas& c) { drawRateButton(c, rate); }});
        book.add({dir + "spinandwin.png", 520, 170, "lottery title (\"Image_spinandwin\")" + lang,
                  [spin](Canvas& c) { drawSpinAndWin(c, spin); }});
    }
    book.note("Words in the localised pictures", wordsNote());
}

}  // namespace artgen
