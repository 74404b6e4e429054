// Whole screens and their centrepieces: main menu, revival (and its drawing), sale, rating.

#include <cmath>
#include <string>

#include "Motifs.h"
#include "Recipe.h"
#include "Text.h"

namespace artgen {
namespace {

// A few entries of the board's colour ramp, so the menu shows the same boxes as the battle.
constexpr Color kRamp[] = {rgb(0x80C2AE), rgb(0x76BD80), rgb(0xC3DB81), rgb(0xDED676),
                           rgb(0xD98D4D), rgb(0xD4694F), rgb(0xC94057)};

// Draws around the centre (x, y): the origin moves there before the turn, so the box spins about
// its own middle. The full square in the darker tint goes first and the lighter face covers its
// top 92%, which leaves a dark strip below. At size 104 that strip is about 8.3 high. The cairo
// state is restored at the end, so callers keep their own transform.
void tintedBox(Canvas& c, double x, double y, double size, double angle, Color tint, double alpha) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    roundRect(cr, -size / 2, -size / 2, size, size, size * 0.17);
    fillColor(cr, tint.darker(0.25).withAlpha(alpha));
    roundRect(cr, -size / 2, -size / 2, size, size * 0.92, size * 0.17);
    fillLinear(cr, 0, -size / 2, 0, size / 2, tint.lighter(0.15).withAlpha(alpha), tint.withAlpha(alpha));
    cairo_restore(cr);
}

void drawMainBackground(Canvas& c) {
    nightBackdrop(c, pal::night, pal::plum.darker(0.15), 5, 1.4);
    Dice dice(17);
    // Loose boxes drifting in the lower part of the screen.
    for (int i = 0; i < 14; ++i) {
        // Position is drawn before size, angle and alpha. On the 750 x 1334 canvas y runs from
        // about 734 down to 1334. These are box centres, so a box near an edge is partly cut off
        // by the canvas.
        const double x = dice.between(0, c.width());
        const double y = dice.between(c.height() * 0.55, c.height());
        // Fourteen boxes over seven ramp colours use each colour twice.
        tintedBox(c, x, y, dice.between(50, 96), dice.between(-0.5, 0.5), kRamp[i % 7],
                  dice.between(0.25, 0.5));
    }
}

void drawLogo(Canvas& c) {
    cairo_t* cr = c.cr();
    const char* letters[] = {"T", "I", "V", "O", "K"};
    const double size = 104;
    const double gap = 10;
    // Box centres are size + gap = 114 apart, with the third box on the canvas centre. At 620 wide
    // they fall at 82, 196, 310, 424 and 538, so the unrotated row spans 30 to 590, the same span
    // as the glow shape below.
    const double x0 = c.cx() - 2 * (size + gap);
    glowShape(
        c, [&](cairo_t* m) { roundRect(m, 30, 70, c.width() - 60, 150, 60); }, 30,
        pal::violet.withAlpha(0.6));
    for (int i = 0; i < 5; ++i) {
        const double x = x0 + i * (size + gap);
        // Even boxes sit 8 above the row line and odd ones 8 below it: 132 and 148 on the 300-high
        // canvas. The tilt fans out from -0.12 to 0.12 radians, and the middle box stays straight.
        const double y = c.cy() - 10 + (i % 2 == 0 ? -8 : 8);
        const double angle = (i - 2) * 0.06;
        c.blurredShape(
            [&](cairo_t* m) {
                // The shadow path is built on the context passed in, so it needs the box's move
                // and turn again, here 8 lower. Restoring before the path is used is fine: cairo
                // does not keep the path in the saved state, and its points are already
                // transformed.
                cairo_save(m);
                cairo_translate(m, x, y + 8);
                cairo_rotate(m, angle);
                roundRect(m, -size / 2, -size / 2, size, size, 18);
                cairo_restore(m);
            },
            0, 0, 10, pal::shadow);
        // The step of 3 through the ramp picks entries 1, 4, 0, 3 and 6, so no two letters share a
        // colour and neighbours contrast.
        tintedBox(c, x, y, size, angle, kRamp[(i * 3 + 1) % 7], 1.0);
        cairo_save(cr);
        // The letter is centred on the light face instead of the whole box: the face runs from -52
        // to about 43.7, so its middle lies about 4 above the box centre.
        cairo_translate(cr, x, y - 4);
        cairo_rotate(cr, angle);
        TextStyle t;
        t.size = 78;
        t.outline = 5;
        t.outlineColor = rgb(0x2A1650);
        t.shadowY = 4;
        t.shadowColor = rgb(0x2A1650, 0.7);
        drawText(cr, letters[i], 0, 0, t);
        cairo_restore(cr);
    }
    // Balls flying off the last letter.
    const Color balls[] = {pal::white, pal::cyan, pal::pink};
    // The squared term bends the trail: from right to left the balls sit at (550, 56), (504, 68)
    // and (458, 68), with radii 15, 13 and 11.
    for (int i = 0; i < 3; ++i)
        ball(cr, c.width() - 70 - i * 46, 56 + i * 18 - i * i * 6, 15 - i * 2, balls[i]);
}

void drawPlayButton(Canvas& c, bool pressed) {
    TileLook look;
    look.radius = 56;
    look.lip = 12;
    look.pressed = pressed;
    look.border = pal::white.withAlpha(0.9);
    look.borderWidth = 4;
    raisedTile(c, 14, 10, c.width() - 28, c.height() - 32, pal::green, look);
    // Finds the middle of the face without its lip, so the 10, 32 and 12 must stay equal to the
    // top, height reduction and lip given to the tile above. At 170 high the face is 126 tall and
    // its middle is at 73; pressed, the glyph moves down 8.4 to 81.4.
    const double faceCy = 10 + (c.height() - 32 - 12) / 2.0 + (pressed ? 12 * 0.7 : 0);
    // The dark copy goes first and 3 lower, so it shows as a shadow under the white glyph.
    glyph(c, Glyph::play, c.cx(), faceCy + 3, 80, pal::green.darker(0.45).withAlpha(0.5));
    glyph(c, Glyph::play, c.cx(), faceCy, 80, pal::white);
}

void drawLaserMarker(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 4;
    circle(cr, c.cx(), c.cy(), r);
    fillColor(cr, pal::white);
    // The smaller disc leaves a 3-wide white rim. At 64 wide the outer radius is 28 and the
    // coloured one 25.
    circle(cr, c.cx(), c.cy(), r - 3);
    fillLinear(cr, 0, c.cy() - r, 0, c.cy() + r, pal::red.lighter(0.15), pal::red.darker(0.2));
    glyph(c, Glyph::laser, c.cx(), c.cy(), r * 1.5, pal::white);
}

void drawLotteryEntry(Canvas& c) {
    glowShape(
        c, [&](cairo_t* m) { circle(m, c.cx(), c.cy(), c.width() * 0.4); }, 14, pal::gold.withAlpha(0.55));
    miniWheel(c, c.cx(), c.cy() + 4, c.width() * 0.38);
}

void drawScoreRing(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 20;
    // The glow radius r + 6 meets the outer edge of the ring: the 12-wide stroke is centred on r,
    // so at 320 wide it covers radii 134 to 146.
    glowShape(
        c, [&](cairo_t* m) { circle(m, c.cx(), c.cy(), r + 6); }, 16, pal::violet.withAlpha(0.7));
    circle(cr, c.cx(), c.cy(), r);
    fillRadial(cr, c.cx(), c.cy(), r, pal::plum, pal::night);
    circle(cr, c.cx(), c.cy(), r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c.cy() - r, 0, c.cy() + r);
    cairo_pattern_add_color_stop_rgba(p, 0, pal::pink.r, pal::pink.g, pal::pink.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, pal::violet.r, pal::violet.g, pal::violet.b, 1);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // Releases the reference held here. The context took its own in cairo_set_source, so this is
    // needed to avoid a leak.
    cairo_pattern_destroy(p);
}

// Both sides of the card use the same tile geometry and differ in face colour and content, so
// swapping one picture for the other does not move the outline.
void drawCard(Canvas& c, bool converted) {
    cairo_t* cr = c.cr();
    const Color face = converted ? pal::panelLight.lighter(0.1) : pal::pink;
    TileLook look;
    look.radius = 24;
    look.lip = 8;
    raisedTile(c, 8, 6, c.width() - 16, c.height() - 20, face, look);
    if (converted) {
        // A round well for the prize icon, upper part; the text goes below it.
        circle(cr, c.cx(), 66, 44);
        fillColor(cr, pal::night.withAlpha(0.45));
        circle(cr, c.cx(), 66, 44);
        strokeColor(cr, 3, pal::cyan.withAlpha(0.8));
    } else {
        giftBox(c, c.cx(), c.cy() - 8, 96, pal::white.mix(pal::pink, 0.2), pal::gold);
    }
}

void drawCardHighlight(Canvas& c) {
    cairo_t* cr = c.cr();
    const auto frame = [&](cairo_t* m) { roundRect(m, 12, 12, c.width() - 24, c.height() - 24, 26); };
    // Under the even-odd rule the area inside both rectangles counts as outside, so a fill covers
    // just the 6-wide ring between insets 9 and 15. That is the same ring the 6-wide stroke on
    // inset 12 paints, and the radii 29, 26 and 23 keep the corners parallel.
    const auto band = [&](cairo_t* m) {
        cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
        roundRect(m, 9, 9, c.width() - 18, c.height() - 18, 29);
        roundRect(m, 15, 15, c.width() - 30, c.height() - 30, 23);
    };
    glowShape(c, band, 12, pal::gold);
    frame(cr);
    strokeColor(cr, 6, pal::gold.lighter(0.4));
}

void drawMysteryBall(Canvas& c) {
    ball(c.cr(), c.cx(), c.cy(), c.width() / 2.0 - 5, pal::violet);
    TextStyle t;
    t.size = 52;
    t.outline = 3;
    t.outlineColor = pal::plum.darker(0.3);
    drawText(c.cr(), "?", c.cx(), c.cy() + 2, t);
}

void drawSaleArt(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    const double cy = c.cy();
    for (int k = 0; k < 18; ++k) {
        // Rays start 20 degrees apart and are 10 degrees wide, so the gaps are as wide as the
        // rays. All 18 are collected in one path and filled together below, which lets one radial
        // fade run across them.
        const double a = k * M_PI / 9;
        // Starting at the centre makes cairo_arc add the straight edge out to the arc; closing the
        // path adds the edge back.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, c.width() * 0.5, a, a + M_PI / 18);
        cairo_close_path(cr);
    }
    fillRadial(cr, cx, cy, c.width() * 0.5, pal::gold.withAlpha(0.45), pal::gold.withAlpha(0));
    for (int row = 0; row < 3; ++row) {
        // Rows hold 4, 3 and 2 coins. Each row starts 28 further right, half the 56 spacing, so
        // its coins sit over the gaps of the row below and, being drawn later, overlap it.
        for (int i = 0; i < 4 - row; ++i) coin(cr, cx - 60 + row * 28 + i * 56, cy + 70 - row * 42, 30);
    }
    TileLook look;
    look.radius = 22;
    raisedTile(c, cx - 230, cy - 20, 100, 100, rgb(0x4CACEF), look);
    // The tile starts at cx - 230 and is 100 wide, so its middle is cx - 180; the right-hand tile
    // mirrors this at cx + 180.
    glyph(c, Glyph::rollback, cx - 180, cy + 24, 60, pal::white);
    raisedTile(c, cx + 130, cy - 20, 100, 100, rgb(0xDC7238), look);
    glyph(c, Glyph::reflection, cx + 180, cy + 24, 60, pal::white);
    glyph(c, Glyph::lightning, cx, cy - 80, 90, pal::gold.lighter(0.3));
}

void drawStars(Canvas& c) {
    const double r = c.height() / 2.0 - 6;
    for (int i = 0; i < 5; ++i) {
        // The star radius comes from the height and the spacing from the width. At 420 x 90 the
        // radius is 39 and the centres run from 45 to 375 in steps of 82.5, which leaves 6 free at
        // both ends and 4.5 between neighbouring stars.
        const double x = r + 6 + i * (c.width() - 2 * r - 12) / 4.0;
        c.blurredShape([&](cairo_t* m) { starPath(m, x, c.cy() + 3, r, r * 0.5, 5); }, 0, 0, 6, pal::shadow);
        starShape(c.cr(), x, c.cy(), r, pal::gold);
    }
}

}  // namespace

// The sizes given here and the drawing functions belong together: several functions use fixed
// coordinates, such as the logo's glow at y 70 to 220, so changing a size means checking its
// function too.
void addScreenRecipes(RecipeBook& book) {
    book.add({"main/res/main_bg.png", 750, 1334, "main menu background", drawMainBackground});
    book.add({"main/res/logo.png", 620, 300, "game logo: TIVOK on five ramp-coloured boxes", drawLogo});
    book.add(
        {"main/res/play.png", 400, 170, "main \"Button_play\"", [](Canvas& c) { drawPlayButton(c, false); }});
    book.add({"main/res/play_pressed.png", 400, 170, "main \"Button_play\", pressed",
              [](Canvas& c) { drawPlayButton(c, true); }});
    const Color balls[] = {pal::pink, pal::cyan, pal::gold};
    for (int i = 0; i < 3; ++i) {
        // The colour is copied and captured by value, so the callback does not depend on the array
        // or the loop once this function returns.
        const Color color = balls[i];
        book.add({"main/res/qiu_" + std::to_string(i + 1) + ".png", 80, 80,
                  "decorative bouncing ball \"qiu_" + std::to_string(i + 1) + "\" (circle body, radius 40)",
                  [color](Canvas& c) { ball(c.cr(), c.cx(), c.cy(), 39, color); }});
    }
    book.add({"main/res/laser_marker.png", 64, 64, "laser-sight marker (\"fangshexian_biaoshi\")",
              drawLaserMarker});
    book.add({"main/res/lottery_entry.png", 140, 140, "lottery entry (\"Panel_lottery\")", drawLotteryEntry});
    book.add({"revival/res/revival_bg.png", 750, 1334, "revival and result screen background",
              [](Canvas& c) { nightBackdrop(c, pal::night, pal::indigo.darker(0.2), 31, 1.0); }});
    book.add({"revival/res/score_ring.png", 320, 320, "score ring behind \"Text_score\"", drawScoreRing});
    book.add({"revival/res/qiukuang.png", 150, 180,
              "revival drawing: box turned over (icon in the well, text below)",
              [](Canvas& c) { drawCard(c, true); }});
    book.add({"revival/res/choujiangkuang.png", 150, 180, "revival drawing: closed box (\"Lottery_box_%d\")",
              [](Canvas& c) { drawCard(c, false); }});
    // The canvas is 20 larger than the card both ways. Centred on the card, the frame's inner edge
    // at 15 lies just outside the card's tile, whose side starts at 8 + 10 = 18.
    book.add({"revival/res/highlight.png", 170, 200,
              "revival drawing: running light (\"Sprite_highlight_%d\")", drawCardHighlight});
    book.add({"revival/res/unknowball.png", 90, 90, "revival drawing: mystery ball prize", drawMysteryBall});
    book.add({"sale/res/sale_art.png", 520, 300, "flash-sale picture: coins, rollbacks, reflections",
              drawSaleArt});
    book.add({"sale/res/countdown_frame.png",
              280,
              70,
              "flash-sale countdown frame (\"daojishikuang_01_13\")",
              [](Canvas& c) {
                  // The panel is 58 high on the 70-high canvas, so a radius of 26 leaves a
                  // straight stretch of 6 at each end.
                  panelBox(c, 6, 4, c.width() - 12, c.height() - 12, 26, pal::night.withAlpha(0.85),
                           pal::red.withAlpha(0.9), 3);
              },
              {36, 32, 36, 36}});
    book.add({"guide/res/stars.png", 420, 90, "rating offer: five stars", drawStars});
}

}  // namespace artgen
