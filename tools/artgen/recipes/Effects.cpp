// Textures for particles and parts for skeletal animations. Most are white so that emitters
// and slots can colour them; the object parts (coins, chests, hammer) keep their colours.

#include <cmath>

#include "Motifs.h"
#include "Recipe.h"
#include "Text.h"

namespace artgen {
namespace {

// Paints particle textures and animation parts with cairo and lists them in the recipe book.
// Several functions take their measures from the canvas, so one of them can fill pictures of
// different sizes, as this soft dot does at 24, 32 and 256 px; others use fixed coordinates that
// suit one size. Where a sharp figure has a glow or shadow, that is laid down first, since later
// paint covers earlier paint. Clip, transform and compositing operator live in the cairo context,
// so the functions that change them put them back before returning.
void drawSoftDot(Canvas& c) {
    const double r = c.width() / 2.0;
    circle(c.cr(), c.cx(), c.cy(), r);
    cairo_pattern_t* p = cairo_pattern_create_radial(c.cx(), c.cy(), 0, c.cx(), c.cy(), r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    // A straight fade would be at 0.65 here; 0.7 keeps the core slightly fuller. The last stop
    // reaches zero at the circle's edge, so the dot shows no rim even though it touches the canvas
    // border.
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    // cairo_set_source holds its own reference to the pattern, so this releases the one returned
    // by the create call; without it the pattern would leak.
    cairo_pattern_destroy(p);
}

// The glow star is a little smaller than the sharp one, 0.4 against 0.42 of the width, so what
// shows around the star is its blur. At 32 px the points reach 13.4 px from the centre.
void drawWhiteStar(Canvas& c) {
    glowShape(
        c, [&](cairo_t* m) { starPath(m, c.cx(), c.cy(), c.width() * 0.4, c.width() * 0.18, 5); },
        c.width() * 0.1, pal::white.withAlpha(0.7));
    starPath(c.cr(), c.cx(), c.cy(), c.width() * 0.42, c.width() * 0.19, 5);
    fillColor(c.cr(), pal::white);
}

// The corners are fractions of the canvas and deliberately uneven, so the same shard works at 24
// and at 30 px.
void drawShard(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, c.width() * 0.15, c.height() * 0.3);
    cairo_line_to(cr, c.width() * 0.7, c.height() * 0.1);
    cairo_line_to(cr, c.width() * 0.9, c.height() * 0.65);
    cairo_line_to(cr, c.width() * 0.35, c.height() * 0.9);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, pal::white);
    // Preserving the path lets the stroke reuse it. With round joins, the 2 px line softens the
    // four corners and grows the shard by 1 px, which the 10 percent margin at the nearest edges
    // absorbs.
    cairo_fill_preserve(cr);
    strokeColor(cr, 2, pal::white);
}

// Four long and four short arms: the burst of snow where a ball hits a box.
void drawSparkle(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    const double cy = c.cy();
    const double r = c.width() / 2.0;
    glowShape(
        c, [&](cairo_t* m) { circle(m, cx, cy, r * 0.3); }, r * 0.3, pal::white.withAlpha(0.8));
    // The loop opens with cairo_line_to, which acts as a move when there is no current point.
    // Clearing the path ensures that, so no stray line runs in from an earlier shape.
    cairo_new_path(cr);
    // Each turn adds one tip and one inner point half a step further on, giving a 16-point
    // outline. Even steps make long arms on the axes and odd steps short ones on the diagonals: at
    // 64 px they are 30.4 and 16 px long, with inner points 4.5 px from the centre.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const double len = (i % 2 == 0 ? 0.95 : 0.5) * r;
        cairo_line_to(cr, cx + len * std::cos(a), cy + len * std::sin(a));
        const double b = a + M_PI / 8;
        cairo_line_to(cr, cx + r * 0.14 * std::cos(b), cy + r * 0.14 * std::sin(b));
    }
    cairo_close_path(cr);
    fillColor(cr, pal::white);
}

// The unnamed namespace keeps this apart from the function of the same name in Common.cpp, which
// uses other margins. Here a 32 px canvas gives radius 14, raised by about 1 px.
void drawCoin(Canvas& c) {
    coin(c.cr(), c.cx(), c.cy() - c.width() * 0.03, c.width() / 2.0 - 2);
}

void drawConfetti(Canvas& c) {
    roundRect(c.cr(), 1, 1, c.width() - 2, c.height() - 2, 3);
    fillColor(c.cr(), pal::white);
}

void drawRing(Canvas& c) {
    cairo_t* cr = c.cr();
    // The 12 percent margin leaves room for the glow: half the glow band takes 2.5 percent and the
    // blur another 6.
    const double r = c.width() / 2.0 - c.width() * 0.12;
    glowShape(
        c,
        [&](cairo_t* m) {
            // Even-odd filling turns the inner circle into a hole. Under the default winding rule
            // two circles drawn in the same direction would fill as one disc, and the glow would
            // flood the middle.
            cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
            circle(m, c.cx(), c.cy(), r + c.width() * 0.025);
            circle(m, c.cx(), c.cy(), r - c.width() * 0.025);
        },
        c.width() * 0.06, pal::white);
    circle(cr, c.cx(), c.cy(), r);
    strokeColor(cr, c.width() * 0.02, pal::white);
}

// Twelve wedges stand 30 degrees apart and are 0.2 radians, about 11.5 degrees, wide, so the gaps
// are wider than the rays.
void drawRays(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0;
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        cairo_move_to(cr, c.cx(), c.cy());
        cairo_arc(cr, c.cx(), c.cy(), r, a - 0.1, a + 0.1);
        cairo_close_path(cr);
    }
    // The wedges are gathered in one path and filled once, so the centre where they meet is not
    // painted repeatedly. The fade to zero at the radius hides their curved ends.
    fillRadial(cr, c.cx(), c.cy(), r, pal::white.withAlpha(0.9), pal::white.withAlpha(0));
}

// The ray widens from a fifth of the canvas at the bottom, 12.8 px of 64, to its full width at the
// top. The gradient runs upwards, so the narrow end is the bright one.
void drawRay(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, c.cx() - c.width() * 0.1, c.height());
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, c.width(), 0);
    cairo_line_to(cr, c.cx() + c.width() * 0.1, c.height());
    cairo_close_path(cr);
    fillLinear(cr, 0, c.height(), 0, 0, pal::white.withAlpha(0.9), pal::white.withAlpha(0));
}

// The slanted band is 55 percent of the width at any height. Its gradient follows the canvas and
// not the slant: it peaks in the middle column and vanishes at the far corners, x 0 and x w.
void drawSweep(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, c.width() * 0.45, 0);
    cairo_line_to(cr, c.width(), 0);
    cairo_line_to(cr, c.width() * 0.55, c.height());
    cairo_line_to(cr, 0, c.height());
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.width(), 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The three chevrons start at x 20, 46 and 72 and grow more opaque, 0.45, 0.70 and 0.95, which
// suggests motion to the right. The last tip is at 96, leaving the space around x 150 for the
// label. These positions are fixed for the 220x120 canvas.
void drawSpeed(Canvas& c, const char* label) {
    cairo_t* cr = c.cr();
    const double cy = c.cy();
    for (int i = 0; i < 3; ++i) {
        const double x = 20 + i * 26;
        cairo_move_to(cr, x, cy - 30);
        cairo_line_to(cr, x + 24, cy);
        cairo_line_to(cr, x, cy + 30);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        strokeColor(cr, 10, pal::cyan.withAlpha(0.45 + 0.25 * i));
    }
    TextStyle t = goldTitle(72, 5);
    t.fillBottom = pal::orange;
    drawText(cr, label, 150, cy, t);
}

// Upper or lower part of a big chest, cut just under the lid's band, for the opening animation.
void drawChestPart(Canvas& c, bool lid) {
    cairo_t* cr = c.cr();
    const double w = 170;
    const double h = 150;
    const double top = 8;
    // With these sizes the cut lies at 8 + 150 * 0.47 = 78.5, which fits above the bottom of the
    // 90 px lid picture.
    const double split = top + h * 0.47;
    cairo_save(cr);
    if (lid) {
        cairo_rectangle(cr, 0, 0, c.width(), split);
    } else {
        // Moves the chest up so that the cut lands at y 4 of the body picture. The translation
        // must come before the clip rectangle, which is given in the chest's own coordinates; the
        // chest's foot then ends at 158 - 74.5 = 83.5.
        cairo_translate(cr, 0, 4 - split);
        cairo_rectangle(cr, 0, split, c.width(), h);
    }
    cairo_clip(cr);
    // Both parts draw the same complete chest and let the clip discard the rest, so their cut
    // edges match when the animation puts them together.
    chest(c, (c.width() - w) / 2, top, w, h, false);
    cairo_restore(cr);
}

void drawHand(Canvas& c) {
    cairo_t* cr = c.cr();
    const Color skin = rgb(0xFFE0C4);
    const Color edge = rgb(0xB5774E);
    // The outline is kept in a lambda because the shadow and the figure need the same three
    // overlapping rectangles. The coordinates are fixed for the 100x120 canvas and do not scale.
    const auto hand = [&](cairo_t* m) {
        roundRect(m, 38, 6, 24, 70, 12);   // pointing finger
        roundRect(m, 24, 50, 60, 60, 20);  // palm and folded fingers
        roundRect(m, 12, 58, 24, 34, 12);  // thumb
    };
    c.blurredShape(hand, 0, 4, 6, pal::shadow);
    hand(cr);
    setColor(cr, edge);
    cairo_set_line_width(cr, 6);
    // The stroke comes before the fill on purpose. It also traces the edges where finger, palm and
    // thumb overlap; filling the preserved path afterwards hides those lines and leaves the outer
    // 3 px as the outline.
    cairo_stroke_preserve(cr);
    fillColor(cr, skin);
    roundRect(cr, 38, 6, 24, 70, 12);
    fillColor(cr, skin);
    for (double y : {66.0, 80.0, 94.0}) {
        cairo_move_to(cr, 64, y);
        cairo_line_to(cr, 80, y);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeColor(cr, 2.5, edge.withAlpha(0.6));
}

// The selected sector: a 40 degree wedge pointing up from the wheel's centre.
void drawSectorGlow(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    // The tip sits 8 px above the bottom and the radius is 16 px less than the height, so 8 px
    // stay free at the top as well. At 220x300 the arc is about 97 px to either side of the
    // middle, within the 110 available.
    const double cy = c.height() - 8;
    const double r = c.height() - 16;
    // Cairo's y axis points down, so -90 degrees is straight up; 20 degrees to each side gives the
    // width of one of the wheel's nine sectors.
    const double a0 = (-90 - 20) * M_PI / 180;
    const double a1 = (-90 + 20) * M_PI / 180;
    const auto wedge = [&](cairo_t* m) {
        cairo_move_to(m, cx, cy);
        cairo_arc(m, cx, cy, r, a0, a1);
        cairo_close_path(m);
    };
    glowShape(c, wedge, 8, pal::white.withAlpha(0.8));
    wedge(cr);
    // The fill is faint at the tip and stronger towards the rim, so the middle of the wheel stays
    // readable under the glow.
    fillRadial(cr, cx, cy, r, pal::white.withAlpha(0.1), pal::white.withAlpha(0.65));
    wedge(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeColor(cr, 5, pal::white);
}

void drawButtonGlow(Canvas& c) {
    c.blurredShape([&](cairo_t* m) { roundRect(m, 24, 24, c.width() - 48, c.height() - 48, 34); }, 0, 0, 16,
                   pal::white.withAlpha(0.9));
}

// The same glow with the button's face left clear: stretched over a button the way the glow is
// (25 points around it), it lights the edges and keeps off the title.
void drawButtonHalo(Canvas& c) {
    drawButtonGlow(c);
    cairo_t* cr = c.cr();
    // From here painting erases: DEST_OUT removes what is already on the canvas in proportion to
    // the alpha of the new shape, so the white passed below has no effect as a colour.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    // The hole starts 46 px from the sides and 42 from top and bottom, while the glow's rectangle
    // starts at 24, so a lit band 22 and 18 px wide remains.
    c.blurredShape([&](cairo_t* m) { roundRect(m, 46, 42, c.width() - 92, c.height() - 84, 22); }, 0, 0, 5,
                   pal::white);
    // Back to normal painting, as the operator stays set in the context and anything drawn later
    // would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void drawBigRollback(Canvas& c) {
    glowShape(
        c, [&](cairo_t* m) { circle(m, c.cx(), c.cy(), c.width() * 0.34); }, 12, rgb(0x4CACEF, 0.8));
    glyph(c, Glyph::rollback, c.cx(), c.cy(), c.width() * 0.9, pal::white);
}

void drawTrophy(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    glowShape(
        c, [&](cairo_t* m) { circle(m, cx, 62, 50); }, 16, pal::gold.withAlpha(0.6));
    // The handles are full rings drawn before the cup. They reach from 28 to 68 px off the centre
    // line and the cup is 52 px wide on each side at the top, so it covers their inner parts.
    for (int side : {-1, 1}) {
        circle(cr, cx + side * 48, 52, 20);
        strokeColor(cr, 9, pal::goldDeep);
    }
    cairo_move_to(cr, cx - 52, 18);
    cairo_line_to(cr, cx + 52, 18);
    cairo_curve_to(cr, cx + 52, 90, cx + 20, 104, cx, 104);
    cairo_curve_to(cr, cx - 20, 104, cx - 52, 90, cx - 52, 18);
    cairo_close_path(cr);
    fillLinear(cr, cx - 52, 0, cx + 52, 0, pal::gold.lighter(0.35), pal::goldDeep);
    // The stem overlaps the cup by 4 px and the foot by 2 px, so no seam shows between the parts.
    cairo_rectangle(cr, cx - 9, 100, 18, 24);
    fillColor(cr, pal::goldDeep);
    roundRect(cr, cx - 36, 122, 72, 22, 6);
    fillLinear(cr, 0, 122, 0, 144, pal::plum.lighter(0.2), pal::plum.darker(0.2));
    starShape(cr, cx, 56, 20, pal::white.mix(pal::gold, 0.3));
}

}  // namespace

// Before giving a function a new size, check how it measures: the dot, sparkle, shard and ring
// scale with the canvas, whereas the hand, speed sign and trophy keep fixed positions and would be
// cut off or sit off-centre.
void addEffectRecipes(RecipeBook& book) {
    book.add({"common/particles/spark.png", 32, 32, "particle: soft round white spark", drawSoftDot});
    book.add({"common/particles/star.png", 32, 32, "particle: white star", drawWhiteStar});
    book.add(
        {"common/particles/shard.png", 24, 24, "particle: white box shard (tint it to the box)", drawShard});
    book.add({"common/particles/snow.png", 32, 32, "particle: white snow sparkle (ball hits)", drawSparkle});
    book.add({"common/particles/coin.png", 32, 32, "particle: gold coin", drawCoin});
    book.add(
        {"common/particles/confetti.png", 16, 24, "particle: white confetti strip (tint it)", drawConfetti});
    book.add({"common/fx/coin.png", 64, 64, "animation part: gold coin", drawCoin});
    book.add({"common/fx/star.png", 64, 64, "animation part: gold star",
              [](Canvas& c) { starShape(c.cr(), c.cx(), c.cy() + 2, 28, pal::gold); }});
    book.add({"common/fx/sparkle.png", 64, 64, "animation part: white sparkle", drawSparkle});
    book.add({"common/fx/light_dot.png", 24, 24, "animation part: small soft light", drawSoftDot});
    book.add({"common/fx/glow_soft.png", 256, 256, "animation part: big soft white glow", drawSoftDot});
    book.add({"common/fx/glow_ring.png", 256, 256, "animation part: glowing white ring (pulses, prop glows)",
              drawRing});
    book.add(
        {"common/fx/rays.png", 400, 400, "animation part: white sunburst (rewards, prize burst)", drawRays});
    book.add({"common/fx/ray.png", 64, 320, "animation part: one light ray, bright at the bottom", drawRay});
    book.add({"common/fx/shine_sweep.png", 80, 260,
              "animation part: diagonal shine swept over buttons and packs", drawSweep});
    book.add(
        {"common/fx/button_glow.png", 320, 150, "animation part: soft glow around a button", drawButtonGlow});
    book.add({"common/fx/button_halo.png", 320, 150,
              "animation part: the button glow with the face clear (stretched like it, 25 points around a "
              "button)",
              drawButtonHalo});
    book.add({"common/fx/flash.png", 128, 128, "animation part: white impact flash", drawSparkle});
    book.add({"common/fx/hammer.png", 160, 160, "animation part: hammer (pivot near the grip, head up-left)",
              [](Canvas& c) { hammer(c.cr(), c.cx(), c.cy(), 150, -35); }});
    book.add({"common/fx/speed_2x.png", 220, 120, "animation part: speed-up 2x",
              [](Canvas& c) { drawSpeed(c, "2x"); }});
    book.add({"common/fx/speed_3x.png", 220, 120, "animation part: speed-up 3x",
              [](Canvas& c) { drawSpeed(c, "3x"); }});
    book.add({"common/fx/chest_lid.png", 190, 90, "animation part: big chest lid (cut edge at the bottom)",
              [](Canvas& c) { drawChestPart(c, true); }});
    book.add({"common/fx/chest_base.png", 190, 100, "animation part: big chest body (cut edge at the top)",
              [](Canvas& c) { drawChestPart(c, false); }});
    book.add({"common/fx/gift_box.png", 170, 170, "animation part: gift box",
              [](Canvas& c) { giftBox(c, c.cx(), c.cy() + 8, 150, pal::pink, pal::gold); }});
    book.add({"common/fx/hand.png", 100, 120,
              "animation part: pointing hand (hammer guide), fingertip at top", drawHand});
    book.add({"common/fx/sector_glow.png", 220, 300,
              "animation part: selected wheel sector, 40 degree wedge; its tip (wheel centre) at the bottom "
              "middle",
              drawSectorGlow});
    book.add({"common/fx/rollback_big.png", 160, 160, "animation part: big rollback arrow", drawBigRollback});
    book.add({"common/fx/trophy.png", 160, 160, "animation part: trophy (start-level bonus)", drawTrophy});
    book.add({"common/fx/ball_white.png", 64, 64, "animation part: white ball",
              [](Canvas& c) { ball(c.cr(), c.cx(), c.cy(), 30, pal::white); }});
    book.add({"common/fx/box_piece.png", 30, 30, "animation part: white box fragment (tint it)", drawShard});
}

}  // namespace artgen
