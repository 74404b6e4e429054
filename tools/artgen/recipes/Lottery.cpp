// The lottery wheel: two faces (main menu, battle) with their rims and lights, the pointer,
// the centre pictures and the spin counter digits.

#include <cmath>
#include <sstream>
#include <string>

#include "Motifs.h"
#include "Recipe.h"
#include "Text.h"

namespace artgen {
namespace {

// Draws the parts of a prize wheel and registers them as recipes. The prize table decides the
// colour, symbol and label of each sector and also fills the table in the note, while sectorMiddle
// fixes where a sector lies. The rim and its light overlays are separate pictures that fit only
// because they share bulbAngle, the bulb radius and the canvas size. Most shapes are measured from
// the canvas, so the sizes in addLotteryRecipes are part of the geometry.
enum class Prize { Rollback, Reflection, Gold };

// The kind selects colour and symbol and the count goes into the label; the key is only printed in
// the note's table.
struct WheelPrize {
    Prize kind;
    const char* key;
    int count;
};

// Sector k holds prize k of the wheel's prize list; the sector pictures the dialog shows while
// spinning come in the same groups (rollback 0, 3, 7; reflection 1, 5, 8; gold 2, 4, 6).
constexpr WheelPrize kWheel[9] = {
    {Prize::Rollback, "PROPS_ROLLBACK", 1},
    {Prize::Reflection, "PROPS_REFLECTION", 1},
    {Prize::Gold, "GOLD", 20},
    {Prize::Rollback, "PROPS_ROLLBACK", 2},
    {Prize::Gold, "GOLD", 50},
    {Prize::Reflection, "PROPS_REFLECTION", 2},
    {Prize::Gold, "GOLD", 100},
    {Prize::Rollback, "PROPS_ROLLBACK", 3},
    {Prize::Reflection, "PROPS_REFLECTION", 3},
};

// One colour per prize kind plus two for the rim, so both wheels share all drawing code and differ
// only in the theme passed in.
struct WheelTheme {
    Color rollback, reflection, gold;
    Color rim, rimDark;
};

constexpr WheelTheme kMainTheme{rgb(0x3D9BFF), rgb(0xFF8A3D), rgb(0x8E5BFF), rgb(0xFFD23F), rgb(0xD88A10)};
constexpr WheelTheme kBattleTheme{rgb(0x22C7B8), rgb(0xFF5FB4), rgb(0x4B63FF), rgb(0xD6E4FF), rgb(0x7F93C8)};

// Gold is the fallback here, while prizeSymbol falls back to the reflection glyph, so a new kind
// needs its own case in both.
Color sectorColor(const WheelTheme& t, Prize p) {
    return p == Prize::Rollback ? t.rollback : p == Prize::Reflection ? t.reflection : t.gold;
}

// Screen angle (cairo radians) of the middle of sector k in the unrotated picture. The pointer
// sits at twelve o'clock and a positive sprite rotation turns clockwise, so the sector under
// the pointer at rotation r is (r mod 360) / 40: sector k is centred 40k + 20 degrees
// counter-clockwise from the top.
double sectorMiddle(int k) {
    // Sector 0 gives -110 degrees and sector 1 gives -150. Turning the picture clockwise by 60
    // brings sector 1 to -90, the top, and 60 / 40 = 1 agrees. Changing the sign or the offset
    // here would make the wheel stop on a different prize from the one shown.
    return (-90.0 - (40.0 * k + 20.0)) * M_PI / 180.0;
}

// Leaves 8 px to the edge of the 560 px face picture. The rim derives its inner edge from this
// value too, so the two stay matched.
constexpr double kFaceRadius = 272;

// Draws around the current origin, so the caller has to translate to the wanted place first.
void prizeSymbol(Canvas& c, Prize p, double size, Color sector) {
    cairo_t* cr = c.cr();
    if (p == Prize::Gold) {
        coin(cr, 0, 0, size * 0.42);
        return;
    }
    circle(cr, 0, 0, size * 0.46);
    fillColor(cr, sector.darker(0.3).withAlpha(0.6));
    glyph(c, p == Prize::Rollback ? Glyph::rollback : Glyph::reflection, 0, 0, size * 0.78, pal::white);
}

std::string prizeLabel(const WheelPrize& prize) {
    return (prize.kind == Prize::Gold ? std::string("+") : std::string("x")) + std::to_string(prize.count);
}

// Works in separate passes over the sectors: with a single one, the next wedge would paint over
// half of the divider just drawn. The hub comes last and hides the inner ends of the dividers.
void drawFace(Canvas& c, const WheelTheme& theme) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    const double cy = c.cy();
    const double R = kFaceRadius;
    for (int k = 0; k < 9; ++k) {
        const double mid = sectorMiddle(k);
        const double half = 20.0 * M_PI / 180.0;
        const Color base = sectorColor(theme, kWheel[k].kind);
        cairo_move_to(cr, cx, cy);
        // Cairo joins the centre to the start of the arc by itself, and closing the path adds the
        // other side. Sector 0 spans -130 to -90 degrees.
        cairo_arc(cr, cx, cy, R, mid - half, mid + half);
        cairo_close_path(cr);
        fillRadial(cr, cx, cy, R, base.darker(0.25), base.lighter(0.12));
    }
    for (int k = 0; k < 9; ++k) {
        // Only the clockwise edge is drawn, since the other one belongs to the neighbour; nine
        // sectors thus give nine dividers. They start at 0.2 R, inside the hub's 0.25 R, so no gap
        // shows.
        const double edge = sectorMiddle(k) + 20.0 * M_PI / 180.0;
        cairo_move_to(cr, cx + R * 0.2 * std::cos(edge), cy + R * 0.2 * std::sin(edge));
        cairo_line_to(cr, cx + R * std::cos(edge), cy + R * std::sin(edge));
        strokeColor(cr, 5, pal::white.withAlpha(0.85));
        circle(cr, cx + R * 0.93 * std::cos(edge), cy + R * 0.93 * std::sin(edge), 6);
        fillColor(cr, pal::white);
    }
    for (int k = 0; k < 9; ++k) {
        const double mid = sectorMiddle(k);
        // The transform accumulates, so it is saved and restored for each sector; otherwise each
        // symbol would be placed relative to the previous one.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, mid + M_PI / 2);  // the picture's "up" points at the rim
        // Moves outward along the turned axis: 0.56 × 272 is about 152 px from the centre. The
        // label goes another 0.23 R up, to about 215 px, where the sector is wider than its 110 px
        // limit.
        cairo_translate(cr, 0, -R * 0.56);
        prizeSymbol(c, kWheel[k].kind, 84, sectorColor(theme, kWheel[k].kind));
        TextStyle t;
        t.size = 38;
        t.outline = 3;
        t.outlineColor = sectorColor(theme, kWheel[k].kind).darker(0.5);
        t.maxWidth = 110;
        drawText(cr, prizeLabel(kWheel[k]), 0, -R * 0.23, t);
        cairo_restore(cr);
    }
    circle(cr, cx, cy, R);
    strokeColor(cr, 6, theme.rimDark);
    // Hub: the centre pictures (question mark, sector prize) sit here.
    circle(cr, cx, cy, R * 0.25);
    fillLinear(cr, 0, cy - R * 0.25, 0, cy + R * 0.25, theme.rim.lighter(0.2), theme.rimDark);
    // Radius 57 inside the hub's 68 leaves a metal ring of about 11 px. The centre pictures have a
    // circle of radius 58, which just covers this dark disc at equal scale.
    circle(cr, cx, cy, R * 0.21);
    fillColor(cr, pal::night);
}

// Bulb 0 is at the top and the count runs clockwise, opposite to the sectors; 18 steps of 20
// degrees close the circle.
double bulbAngle(int i) {
    return (-90.0 + i * 20.0) * M_PI / 180.0;
}

void drawRim(Canvas& c, const WheelTheme& theme) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    const double cy = c.cy();
    // Reaches 6 px inside the face's radius, so the rim covers the face's edge while it turns
    // underneath.
    const double inner = kFaceRadius - 6;
    // At 620 px this is 298, leaving 12 px for the shadow.
    const double outer = c.width() / 2.0 - 12;
    c.blurredShape(
        [&](cairo_t* m) {
            circle(m, cx, cy, outer);
            // Both circles run in the same direction, so only the even-odd rule leaves the hole
            // open. The mask has its own context and needs the rule set separately.
            cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
            circle(m, cx, cy, inner);
        },
        0, 8, 12, pal::shadow);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle(cr, cx, cy, outer);
    circle(cr, cx, cy, inner);
    fillLinear(cr, 0, cy - outer, 0, cy + outer, theme.rim.lighter(0.3), theme.rimDark);
    // A narrower ring, from 272 to 292, with the gradient reversed; the 6 px left on either side
    // reads as a bevel.
    circle(cr, cx, cy, outer - 6);
    circle(cr, cx, cy, inner + 6);
    fillLinear(cr, 0, cy - outer, 0, cy + outer, theme.rimDark, theme.rim);
    // The fill rule stays in the context until changed, so it is put back before the simple shapes
    // that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const double bulbR = (inner + outer) / 2;
    for (int i = 0; i < 18; ++i) {
        const double a = bulbAngle(i);
        circle(cr, cx + bulbR * std::cos(a), cy + bulbR * std::sin(a), 8);
        fillColor(cr, theme.rimDark.darker(0.3));
        circle(cr, cx + bulbR * std::cos(a), cy + bulbR * std::sin(a), 6);
        fillColor(cr, rgb(0xFFF6D8));
    }
    circle(cr, cx, cy, inner + 1);
    strokeColor(cr, 3, pal::night.withAlpha(0.5));
}

// The lit bulbs of the rim, for the light animation to alternate (even or odd bulbs).
void drawLights(Canvas& c, int parity) {
    const double cx = c.cx();
    const double cy = c.cy();
    // Must equal bulbR in drawRim: (266 + 298) / 2 = 282 at 620 px. A different canvas size or
    // margin would shift the glow off the bulbs.
    const double bulbR = (kFaceRadius - 6 + c.width() / 2.0 - 12) / 2;
    // Parity 0 lights bulbs 0 to 16 and parity 1 lights 1 to 17, nine each. As 18 is even, the
    // alternation also holds where the circle closes.
    for (int i = parity; i < 18; i += 2) {
        const double x = cx + bulbR * std::cos(bulbAngle(i));
        const double y = cy + bulbR * std::sin(bulbAngle(i));
        glowShape(
            c, [&](cairo_t* m) { circle(m, x, y, 9); }, 12, pal::gold.lighter(0.3));
        circle(c.cr(), x, y, 6);
        fillColor(c.cr(), pal::white);
    }
}

void drawPointer(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    // The centre of the head is the pivot: 36 of 120 px from the top is 0.7 of the height measured
    // from the bottom. Moving it or resizing the picture changes the anchor quoted in the recipe
    // and the note.
    const double top = 36;
    const auto shape = [&](cairo_t* m) {
        // The end angle is smaller than the start, so cairo adds a full turn and the arc runs from
        // lower left over the top to lower right. The line then goes down to the tip.
        cairo_arc(m, cx, top, 30, M_PI * 0.85, M_PI * 0.15);
        cairo_line_to(m, cx, c.height() - 8);
        cairo_close_path(m);
    };
    c.blurredShape(shape, 0, 4, 6, pal::shadow);
    shape(cr);
    setColor(cr, pal::white);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    // Keeps the path for the fill below, which covers the inner half of the 8 px stroke and leaves
    // a 4 px white border.
    cairo_stroke_preserve(cr);
    fillLinear(cr, 0, 0, 0, c.height(), pal::red.lighter(0.2), pal::red.darker(0.2));
    circle(cr, cx, top, 12);
    fillLinear(cr, 0, top - 12, 0, top + 12, pal::gold.lighter(0.4), pal::goldDeep);
}

void drawQuestion(Canvas& c) {
    cairo_t* cr = c.cr();
    // Same radius as in drawPrizePicture, so swapping the idle picture for a prize does not change
    // the size of the disc.
    const double r = c.width() / 2.0 - 4;
    circle(cr, c.cx(), c.cy(), r);
    fillLinear(cr, 0, c.cy() - r, 0, c.cy() + r, pal::violet.lighter(0.2), pal::plum);
    TextStyle t;
    t.size = 80;
    t.fill = pal::gold.lighter(0.4);
    t.fillBottom = pal::gold;
    t.outline = 4;
    t.outlineColor = pal::plum.darker(0.3);
    t.shadowY = 4;
    drawText(cr, "?", c.cx(), c.cy(), t);
}

void drawPrizePicture(Canvas& c, Prize p) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 4;
    // Uses the main wheel's colours whatever wheel is showing, as there is just one set of these
    // pictures.
    const Color base = sectorColor(kMainTheme, p);
    circle(cr, c.cx(), c.cy(), r);
    fillRadial(cr, c.cx(), c.cy(), r, base.lighter(0.35), base.darker(0.2));
    cairo_save(cr);
    cairo_translate(cr, c.cx(), c.cy());
    if (p == Prize::Gold) {
        coin(cr, -16, 10, 26);
        coin(cr, 16, 6, 26);
        // Drawn last so that the top coin overlaps the two behind it.
        coin(cr, 0, -14, 28);
    } else {
        glyph(c, p == Prize::Rollback ? Glyph::rollback : Glyph::reflection, 0, 0, r * 1.3, pal::white);
    }
    cairo_restore(cr);
    circle(cr, c.cx(), c.cy(), r);
    strokeColor(cr, 4, pal::white.withAlpha(0.9));
}

void drawDigit(Canvas& c, int digit) {
    drawText(c.cr(), std::to_string(digit), c.cx(), c.cy(), goldTitle(64, 4));
}

void drawCounterFrame(Canvas& c) {
    panelBox(c, 6, 4, c.width() - 12, c.height() - 12, 26, pal::night.withAlpha(0.8),
             pal::gold.withAlpha(0.9), 3);
}

void drawStand(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_move_to(cr, w * 0.36, 0);
    cairo_line_to(cr, w * 0.64, 0);
    cairo_line_to(cr, w * 0.84, h - 30);
    cairo_line_to(cr, w * 0.16, h - 30);
    cairo_close_path(cr);
    fillLinear(cr, 0, 0, 0, h, pal::plum.lighter(0.15), pal::plum.darker(0.3));
    // The base bar starts 14 px above the foot of the trapezoid and hides its lower edge.
    roundRect(cr, 8, h - 44, w - 16, 36, 18);
    fillLinear(cr, 0, h - 44, 0, h - 8, pal::gold.lighter(0.2), pal::goldDeep);
}

// Only the table follows kWheel. The angles, picture sizes and anchor in the text are typed by
// hand and have to be updated along with the drawing code.
std::string wheelNote() {
    std::ostringstream out;
    out << "Sector k of both wheel faces shows prize k of the prize list (remote \"vip_lottery_setting\"): "
           "the\n"
        << "pointer is at twelve o'clock, so sector k is centred 40k + 20 degrees counter-clockwise from the "
           "top\n"
        << "of the unrotated picture, and it is under the pointer while ((int) rotation mod 360) / 40 = k. "
           "A\n"
        << "layout rotation of 20 starts in the middle of sector 0. The shipped prize list must match:\n\n"
        << "| Sector | key | count | sector picture |\n| --- | --- | --- | --- |\n";
    for (int k = 0; k < 9; ++k) {
        // These names must agree with the prize kinds registered under them in addLotteryRecipes.
        const char* picture = kWheel[k].kind == Prize::Rollback     ? "jiangpin_03.png"
                              : kWheel[k].kind == Prize::Reflection ? "jiangpin_02.png"
                                                                    : "jiangpin_04.png";
        out << "| " << k << " | \"" << kWheel[k].key << "\" | " << kWheel[k].count << " | " << picture
            << " |\n";
    }
    out << "\nThe rims (\"zhuanpan_03\", \"zhuanpan_06\", not rotated) are 620x620 and centred on the faces\n"
        << "(560x560); the pointer's pivot is its round head: anchor (0.5, 0.7).\n";
    return out.str();
}

}  // namespace

// Faces are 560 px and rims and lights 620 px, all drawn around their own centres, so they line up
// when stacked centre on centre. The sector numbers in the descriptions are plain text and do not
// follow kWheel.
void addLotteryRecipes(RecipeBook& book) {
    book.add({"lottery/res/zhuanpan_02.png", 560, 560,
              "main-menu wheel face, 9 sectors (table below); rotated",
              [](Canvas& c) { drawFace(c, kMainTheme); }});
    book.add({"lottery/res/zhuanpan_03.png", 620, 620,
              "main-menu wheel rim with bulbs (over the face, not rotated)",
              [](Canvas& c) { drawRim(c, kMainTheme); }});
    book.add({"lottery/res/zhuanpan_05.png", 560, 560, "battle wheel face, same sectors, cool colours",
              [](Canvas& c) { drawFace(c, kBattleTheme); }});
    book.add({"lottery/res/zhuanpan_06.png", 620, 620, "battle wheel rim",
              [](Canvas& c) { drawRim(c, kBattleTheme); }});
    book.add({"lottery/res/lights_a.png", 620, 620, "wheel light animation part: even bulbs lit",
              [](Canvas& c) { drawLights(c, 0); }});
    book.add({"lottery/res/lights_b.png", 620, 620, "wheel light animation part: odd bulbs lit",
              [](Canvas& c) { drawLights(c, 1); }});
    book.add({"lottery/res/zhuanpan_04.png", 84, 120, "wheel pointer (\"zhuanpan_04_24\"), anchor (0.5, 0.7)",
              drawPointer});
    book.add({"lottery/res/choujiangwenhao.png", 124, 124, "idle centre picture (\"choujiangwenhao_41\")",
              drawQuestion});
    book.add({"lottery/res/jiangpin_02.png", 124, 124,
              "centre picture while spinning: reflection sectors 1, 5, 8",
              [](Canvas& c) { drawPrizePicture(c, Prize::Reflection); }});
    book.add({"lottery/res/jiangpin_03.png", 124, 124,
              "centre picture while spinning: rollback sectors 0, 3, 7",
              [](Canvas& c) { drawPrizePicture(c, Prize::Rollback); }});
    book.add({"lottery/res/jiangpin_04.png", 124, 124, "centre picture while spinning: gold sectors 2, 4, 6",
              [](Canvas& c) { drawPrizePicture(c, Prize::Gold); }});
    // Only the digits 1 to 5 get a picture, and the path's fixed "0" assumes a single digit. The
    // lambda copies the digit because the loop variable moves on.
    for (int digit = 1; digit <= 5; ++digit) {
        book.add({"lottery/res/cishu_0" + std::to_string(digit) + ".png", 56, 72,
                  "spin counter digit " + std::to_string(digit) + " (\"cishu_01_2\")",
                  [digit](Canvas& c) { drawDigit(c, digit); }});
    }
    // The last argument gives the nine-slice margins, so the rounded corners in drawCounterFrame
    // have to stay inside them or they would be stretched.
    book.add({"lottery/res/cishudikuang.png",
              150,
              96,
              "spin counter frame (\"cishudikuang_1\"), nine-slice",
              drawCounterFrame,
              {40, 36, 40, 40}});
    book.add({"lottery/res/wheel_stand.png", 360, 150, "stand under the wheel", drawStand});
    book.note("Lottery wheel", wheelNote());
}

}  // namespace artgen
