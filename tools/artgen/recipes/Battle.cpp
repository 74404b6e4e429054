// The battle board: cells, pickups, props, speed buttons, banners and backgrounds.

#include <cmath>

#include "Motifs.h"
#include "Recipe.h"
#include "Text.h"

namespace artgen {
namespace {

// Shades of grey only: the cell multiplies the picture by its ramp colour, so the face must
// stay light (black numbers sit on it) and the bevel must come from lightness alone.
void drawBox(Canvas& c) {
    cairo_t* cr = c.cr();
    // The box keeps 1 pixel free on each side, so a 92x95 picture gives w = 90 and h = 93.
    const double w = c.width() - 2;
    const double h = c.height() - 2;
    const double r = 15;
    roundRect(cr, 1, 1, w, h, r);
    fillColor(cr, rgb(0xA9A9A9));
    // The face is 6 pixels shorter than the grey slab beneath it. With h = 93 it ends at y = 88
    // and the slab at 94, and the strip between them reads as the box's lower edge.
    roundRect(cr, 1, 1, w, h - 6, r);
    fillLinear(cr, 0, 1, 0, h - 5, rgb(0xFFFFFF), rgb(0xE6E6E6));
    // Inner bevel: a bright rim along the top, a soft darker rim along the bottom of the face.
    roundRect(cr, 4, 4, w - 6, h - 12, r - 3);
    strokeColor(cr, 3, pal::white);
    // The inner plate covers most of the bright rim stroked before it, so the order of these
    // layers matters. It runs from y = 9 to h - 11, the same ends as its gradient.
    roundRect(cr, 7, 9, w - 12, h - 20, r - 5);
    fillLinear(cr, 0, 9, 0, h - 11, rgb(0xF7F7F7), rgb(0xEDEDED));
    roundRect(cr, 10, 7, w - 18, 10, 5);
    fillColor(cr, pal::white.withAlpha(0.9));
}

// Offsets and radii are fixed for the 60x60 recipe; another picture size needs new numbers here.
void drawPickup(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    const double cy = c.cy();
    glowShape(
        c, [&](cairo_t* m) { circle(m, cx, cy, 22); }, 8, pal::cyan.withAlpha(0.55));
    // A ring of dashes: it reads as turning while the cell spins the sprite.
    for (int k = 0; k < 12; ++k) {
        // Twelve sectors of 30 degrees. The 0.08 and 0.12 radians left out make a gap of about 4.8
        // pixels at radius 24, and the round caps of a 4.5 wide line fill nearly all of it, so a
        // smaller gap would merge the dashes.
        const double a0 = k * M_PI / 6;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 24, a0 + 0.08, a0 + M_PI / 6 - 0.12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeColor(cr, 4.5, (k % 2 == 0 ? pal::cyan : pal::green).lighter(0.15));
    }
    ball(cr, cx, cy, 13, pal::white);
    // The plus badge sits on the ball's upper right, so it is drawn after the ball.
    circle(cr, cx + 15, cy - 15, 9);
    setColor(cr, pal::green);
    // Keeps the circle's path so that the white rim can be stroked on the same shape.
    cairo_fill_preserve(cr);
    strokeColor(cr, 2, pal::white);
    glyph(c, Glyph::plus, cx + 15, cy - 15, 14, pal::white);
}

// A prop button face; the inactive picture is the same, greyed out.
void drawProp(Canvas& c, Color base, Glyph g, bool hammerProp, bool active) {
    TileLook look;
    look.radius = 26;
    look.lip = 7;
    look.border = pal::white.withAlpha(0.9);
    look.borderWidth = 3;
    raisedTile(c, 9, 7, c.width() - 18, c.height() - 20, base, look);
    // Centres the symbol on the face above the lip. The last 7 is look.lip and has to change with
    // it; a 110 pixel picture gives 7 + 83 / 2 = 48.5.
    const double faceCy = 7 + (c.height() - 20 - 7) / 2.0;
    // The hammer has its own drawing, so g is ignored for it.
    if (hammerProp) {
        hammer(c.cr(), c.cx() + 2, faceCy + 4, 64, 40);
    } else {
        // A darker copy 2 pixels lower serves as the glyph's shadow and must come before the white
        // one.
        glyph(c, g, c.cx(), faceCy + 2, 58, base.darker(0.45).withAlpha(0.5));
        glyph(c, g, c.cx(), faceCy, 58, pal::white);
    }
    // Greying works on what is already drawn, so it has to be the last step.
    if (!active) c.greyOut(0.35);
}

void drawTopSpeed(Canvas& c, bool available) {
    iconButton(c, Glyph::fastForward, pal::orange, false, true);
    TextStyle t;
    t.size = 24;
    t.outline = 2.5;
    t.outlineColor = pal::orange.darker(0.45);
    // Drawn over the button's lower part, and before greyOut so that the label dims with the rest.
    drawText(c.cr(), "3x", c.cx(), c.height() - 30, t);
    if (!available) c.greyOut(0.4);
}

void drawCheckpoint(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    Dice dice(7);
    // Rays behind the banner, squeezed to an ellipse that fades out inside the picture.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Stretches x by w / h, so a circle of radius h / 2 becomes an ellipse that fits the picture.
    // For 620x240 the radius 120 reaches 310 sideways and 120 up and down.
    cairo_scale(cr, w / h, 1.0);
    for (int k = 0; k < 16; ++k) {
        // Sixteen rays start 22.5 degrees apart and are 11.25 wide, so rays and gaps are equal.
        const double a = k * M_PI / 8;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, h * 0.5, a, a + M_PI / 16);
        cairo_close_path(cr);
    }
    // Filled before the restore, so that the fading gradient is squeezed together with the rays
    // and reaches zero at their tips.
    fillRadial(cr, 0, 0, h * 0.5, pal::gold.withAlpha(0.45), pal::gold.withAlpha(0));
    cairo_restore(cr);
    // Ribbon with folded tails.
    const double rw = w * 0.86;
    const double rh = h * 0.42;
    const double rx = (w - rw) / 2;
    const double ry = h * 0.36;
    for (int side : {-1, 1}) {
        // ex is the tail's outer edge, 10 pixels beyond the ribbon, and ix its inner end, 40
        // pixels inside, where the ribbon drawn later hides it.
        const double ex = side < 0 ? rx - 10 : rx + rw + 10;
        const double ix = side < 0 ? rx + 40 : rx + rw - 40;
        cairo_move_to(cr, ix, ry + 14);
        cairo_line_to(cr, ex, ry + 14);
        // side * -22 points inwards on both sides and cuts the notch. At w = 620 the left tail's
        // edge is at 33.4 and its notch at 55.4.
        cairo_line_to(cr, ex + side * -22, ry + 14 + rh / 2);
        cairo_line_to(cr, ex, ry + 14 + rh);
        cairo_line_to(cr, ix, ry + 14 + rh);
        cairo_close_path(cr);
        fillColor(cr, pal::pink.darker(0.3));
    }
    // The shadow falls on the tails and has to precede the ribbon, or it would darken the ribbon's
    // face.
    c.blurredShape([&](cairo_t* m) { roundRect(m, rx, ry, rw, rh, 18); }, 0, 6, 10, pal::shadow);
    roundRect(cr, rx, ry, rw, rh, 18);
    fillLinear(cr, 0, ry, 0, ry + rh, pal::pink.lighter(0.2), pal::violet.darker(0.1));
    roundRect(cr, rx + 6, ry + 6, rw - 12, rh * 0.4, 12);
    fillColor(cr, pal::white.withAlpha(0.18));
    TextStyle t = goldTitle(86, 6);
    t.outlineColor = rgb(0x7A1E5E);
    t.shadowColor = rgb(0x3A0E38, 0.8);
    // Keeps the words 30 pixels clear of each ribbon end; drawText lowers the size from 86 if they
    // are wider than that.
    t.maxWidth = rw - 60;
    drawText(cr, "AWESOME!", w / 2, ry + rh / 2 - 4, t);
    for (int i = 0; i < 9; ++i) {
        const double sx = dice.between(0.06, 0.94) * w;
        // Even stars go above the ribbon and odd ones below. At h = 240 their centres lie between
        // 12 and 72 or between 196.8 and 232.8, while the ribbon spans 86.4 to 187.2.
        const double sy = i % 2 == 0 ? dice.between(0.05, 0.3) * h : dice.between(0.82, 0.97) * h;
        starShape(cr, sx, sy, dice.between(7, 15), pal::gold);
    }
}

void drawWarning(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    // Transparent at the top, so the warning has no visible upper edge over the board.
    fillLinear(cr, 0, 0, 0, h, pal::red.withAlpha(0), pal::red.withAlpha(0.55));
    cairo_rectangle(cr, 0, h - 8, w, 8);
    fillColor(cr, pal::red.lighter(0.2));
    // Hazard marks along the line.
    for (double x = 30; x < w; x += 150) {
        // A width of 750 gives five marks, at x = 30, 180, 330, 480 and 630. The tip at x + 22 is
        // midway between the base corners x - 4 and x + 48.
        cairo_move_to(cr, x + 22, h - 66);
        cairo_line_to(cr, x + 48, h - 20);
        cairo_line_to(cr, x - 4, h - 20);
        cairo_close_path(cr);
        setColor(cr, pal::gold);
        cairo_fill_preserve(cr);
        // The triangle is stroked in its own fill colour to round its corners, which needs the
        // round join set before the stroke.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        strokeColor(cr, 4, pal::gold);
        TextStyle t;
        t.size = 28;
        t.fill = rgb(0x5A1010);
        // Uses the tip's x, so the mark is centred in the triangle, and sits low, where the
        // triangle is wide enough for it.
        drawText(cr, "!", x + 22, h - 33, t);
    }
}

void drawStartMarker(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    const double base = c.height() - 6;
    for (int k = 0; k <= 10; ++k) {
        // Angles from pi to 2 pi give the upper half, since y grows downwards. Eleven dots result,
        // with k = 0, 5 and 10, the two ends and the top, drawn larger.
        const double a = M_PI + k * M_PI / 10;
        circle(cr, cx + 52 * std::cos(a), base + 52 * std::sin(a), k % 5 == 0 ? 4.5 : 3.2);
    }
    fillColor(cr, pal::white.withAlpha(0.85));
    cairo_rectangle(cr, cx - 58, base - 1.5, 116, 3);
    fillColor(cr, pal::cyan.withAlpha(0.7));
}

void drawBoardBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillLinear(cr, 0, 0, 0, h, pal::navy.withAlpha(0.55), pal::indigo.withAlpha(0.55));
    // Faint lanes under the seven columns of cells (x = 17 + 104 * column, 92 wide).
    for (int col = 0; col < 7; ++col) {
        // The last lane starts at 17 + 104 * 6 = 641 and ends at 733, leaving 17 pixels on the
        // right as on the left. These numbers fit a width of 750 and do not follow w.
        cairo_rectangle(cr, 17 + 104 * col, 0, 92, h);
        fillColor(cr, pal::white.withAlpha(0.025));
    }
    // Both walls are 3 pixels wide and stay 3 pixels from their edge: the right one starts at w -
    // 6 and ends at w - 3.
    for (double x : {3.0, w - 6}) {
        cairo_rectangle(cr, x, 0, 3, h);
        fillLinear(cr, 0, 0, 0, h, pal::cyan.withAlpha(0.0), pal::cyan.withAlpha(0.35));
    }
}

void drawBottomStrip(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillLinear(cr, 0, 0, 0, h, pal::panel, pal::night);
    // The bright line takes the first 4 rows because this edge is the ball line. The glow starts
    // right below it and fades out at y = 30, the end of its 26 pixel rectangle.
    cairo_rectangle(cr, 0, 0, w, 4);
    fillColor(cr, pal::cyan.withAlpha(0.9));
    cairo_rectangle(cr, 0, 4, w, 26);
    fillLinear(cr, 0, 4, 0, 30, pal::cyan.withAlpha(0.25), pal::cyan.withAlpha(0));
}

void drawTopStrip(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    // The bar is nearly opaque at its lower end, and the violet line goes over it to mark the
    // border.
    fillLinear(cr, 0, 0, 0, h, pal::night, pal::panel.withAlpha(0.92));
    cairo_rectangle(cr, 0, h - 3, w, 3);
    fillColor(cr, pal::violet.withAlpha(0.8));
}

void drawCountBadge(Canvas& c, Color base, bool plus) {
    cairo_t* cr = c.cr();
    // A 46 pixel badge gives r = 20, which leaves 3 pixels around it for the blurred shadow.
    const double r = c.width() / 2.0 - 3;
    c.blurredShape([&](cairo_t* m) { circle(m, c.cx(), c.cy() + 1, r); }, 0, 1, 3, pal::shadow);
    circle(cr, c.cx(), c.cy(), r);
    fillColor(cr, pal::white);
    // The coloured disc is 3 pixels smaller than the white one beneath, and that difference is the
    // visible ring.
    circle(cr, c.cx(), c.cy(), r - 3);
    fillLinear(cr, 0, c.cy() - r, 0, c.cy() + r, base.lighter(0.2), base.darker(0.1));
    if (plus) glyph(c, Glyph::plus, c.cx(), c.cy(), r * 1.3, pal::white);
}

void drawLaserBadge(Canvas& c) {
    cairo_t* cr = c.cr();
    const double h = c.height() - 8;
    pill(cr, 2, 4, c.width() - 4, h, pal::night.withAlpha(0.75), pal::red.lighter(0.2), 2.5);
    // The disc sits in the pill's left end. At a height of 56, h is 48, so its centre is x = 28
    // and its radius 20, and the space from x = 48 on is left for the text.
    circle(cr, 4 + h / 2, c.cy(), h / 2 - 4);
    fillColor(cr, pal::red);
    glyph(c, Glyph::laser, 4 + h / 2, c.cy(), h * 0.8, pal::white);
}

// The burst on top, and under it the dark plate that holds the sale's countdown.
void drawFlashSale(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.cx();
    // Fixed rather than taken from c.cy(), because the burst belongs to the upper part. Its radius
    // of 52 spans y = 6 to 110, and the plate starts at 116 in the 160 pixel picture.
    const double cy = 58;
    glowShape(
        c, [&](cairo_t* m) { starPath(m, cx, cy, 50, 40, 12); }, 10, pal::gold.withAlpha(0.7));
    starPath(cr, cx, cy, 52, 42, 12);
    fillLinear(cr, 0, cy - 52, 0, cy + 52, pal::red.lighter(0.15), pal::red.darker(0.2));
    circle(cr, cx, cy, 36);
    strokeColor(cr, 3, pal::white.withAlpha(0.6));
    glyph(c, Glyph::lightning, cx, cy, 58, pal::gold.lighter(0.3));
    // The plate runs from y = 116 to 156, so its middle is at 136, the 24 pixels above the bottom
    // edge that the recipe text gives for the countdown.
    pill(cr, 4, c.height() - 44, c.width() - 8, 40, pal::night.withAlpha(0.92), pal::red.darker(0.1), 3);
}

void drawStencilDisc(Canvas& c) {
    // The disc has to be opaque, as the recipe text describes a stencil cut by alpha. Its radius
    // of 76 in the 160 pixel picture sets the size of the hole.
    circle(c.cr(), c.cx(), c.cy(), c.width() / 2.0 - 4);
    fillColor(c.cr(), pal::white);
}

void drawGiftIcon(Canvas& c) {
    giftBox(c, c.cx(), c.cy() + 4, c.width() * 0.82, pal::pink, pal::gold);
}

void drawMiniWheel(Canvas& c) {
    miniWheel(c, c.cx(), c.cy() + 3, c.width() / 2.0 - 6);
}

void drawFallingChest(Canvas& c) {
    glowShape(
        c, [&](cairo_t* m) { circle(m, c.cx(), c.cy(), c.width() * 0.4); }, 8, pal::gold.withAlpha(0.6));
    chest(c, 7, 7, c.width() - 14, c.height() - 16, false);
}

void drawAimDot(Canvas& c) {
    circle(c.cr(), c.cx(), c.cy(), c.width() / 2.0 - 1);
    fillRadial(c.cr(), c.cx(), c.cy(), c.width() / 2.0 - 1, pal::white, pal::white.withAlpha(0.5));
}

void drawRecallButton(Canvas& c) {
    cairo_t* cr = c.cr();
    TileLook look;
    // Half the tile's width as corner radius turns the tile into a round button.
    look.radius = (c.width() - 12) / 2.0;
    look.lip = 5;
    raisedTile(c, 6, 3, c.width() - 12, c.height() - 14, pal::violet, look);
    const double cx = c.cx();
    // Middle of the face without the lip: 19 is the 14 taken off the height plus look.lip of 5. At
    // a height of 84 this gives 35.5.
    const double cy = 3 + (c.height() - 19) / 2.0;
    // Arrow head, shaft and the bar below it form one path, so a single stroke gives them the same
    // width and round ends.
    cairo_move_to(cr, cx - 16, cy - 12);
    cairo_line_to(cr, cx, cy + 4);
    cairo_line_to(cr, cx + 16, cy - 12);
    cairo_move_to(cr, cx, cy - 20);
    cairo_line_to(cr, cx, cy + 2);
    cairo_move_to(cr, cx - 18, cy + 16);
    cairo_line_to(cr, cx + 18, cy + 16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeColor(cr, 7, pal::white);
}

void drawTipPill(Canvas& c) {
    pill(c.cr(), 2, 2, c.width() - 4, c.height() - 4, pal::night.withAlpha(0.6),
         pal::panelEdge.withAlpha(0.8), 2);
}

void drawBattleBackground(Canvas& c) {
    nightBackdrop(c, pal::night, pal::indigo, 11, 1.2);
}

}  // namespace

// The sizes given here and the coordinates in the draw functions belong together, since many of
// those are plain pixel numbers. Changing a size means checking its function as well.
void addBattleRecipes(RecipeBook& book) {
    book.add({"battle/res/box.png", 92, 95,
              "board box, white with a grey bevel: the cell tints it along its colour ramp; also its halo",
              drawBox});
    book.add(
        {"battle/res/baoxiang_01.png", 92, 95,
         "board treasure chest (untinted), light plate in the middle for the black number; also its halo",
         [](Canvas& c) { chest(c, 5, 6, 82, 82, true); }});
    book.add({"battle/res/jiaqiu.png", 60, 60,
              "ball pickup: dashed ring, ball and plus; spun about its centre", drawPickup});
    book.add({"battle/res/baoxiang_diaoxia_01.png", 56, 52, "falling treasure chest (Treasure sprite)",
              drawFallingChest});
    struct Prop {
        const char* name;
        Color color;
        Glyph glyph;
        // When set, drawProp draws the hammer, and the glyph in the same row is a mere filler.
        bool isHammer;
        const char* what;
    };
    const Prop props[] = {
        {"chuizi", pal::red, Glyph::plus, true, "hammer"},
        {"tuihou", rgb(0x4CACEF), Glyph::rollback, false, "rollback"},
        {"yanchangxian", rgb(0xDC7238), Glyph::reflection, false, "reflection"},
    };
    for (const Prop& p : props) {
        // p is captured by value because props is a local array that is gone when the recipe is
        // drawn; a reference would dangle.
        book.add({std::string("battle/res/") + p.name + ".png", 110, 110,
                  std::string(p.what) + " prop icon, active (also the fly-in image)",
                  [p](Canvas& c) { drawProp(c, p.color, p.glyph, p.isHammer, true); }});
        // Same function and arguments apart from the active flag, so the two states of a prop
        // cannot drift apart in shape.
        book.add({std::string("battle/res/") + p.name + "_01.png", 110, 110,
                  std::string(p.what) + " prop icon, inactive (greyed)",
                  [p](Canvas& c) { drawProp(c, p.color, p.glyph, p.isHammer, false); }});
    }
    book.add({"battle/res/jiashu_3ji_01.png", 96, 96, "top-speed button image: available",
              [](Canvas& c) { drawTopSpeed(c, true); }});
    book.add({"battle/res/jiashu_3ji_02.png", 96, 96, "top-speed button image: off, or already at top speed",
              [](Canvas& c) { drawTopSpeed(c, false); }});
    book.add({"battle/res/xiaobaoxiang_01.png", 64, 64, "tip icon: level gift (revival and result screens)",
              drawGiftIcon});
    book.add({"battle/res/minizhuanpan.png", 64, 64, "tip icon: lottery wheel (revival and result screens)",
              drawMiniWheel});
    book.add(
        {"battle/res/xinshou_yidao_zhezhao_tu.png", 160, 160,
         "hammer-guide stencil: opaque disc = the hole in the dark mask (alpha threshold 0.01, inverted)",
         drawStencilDisc});
    book.add({"battle/res/battle_bg.png", 750, 1334, "battle screen background", drawBattleBackground});
    book.add({"battle/res/board_bg.png", 750, 880,
              "board background (\"Panel_box_bg\"): faint lanes under the 7 columns, glowing side walls",
              drawBoardBackground});
    book.add({"battle/res/bottom_bg.png", 750, 170,
              "strip under the board (\"Image_bottom\"); its top edge is the ball line", drawBottomStrip});
    book.add({"battle/res/top_bg.png", 750, 190, "battle top bar background", drawTopStrip});
    book.add(
        {"battle/res/banyuanxian.png", 120, 64,
         "launch-point marker (\"banyuanxian_1\"): dotted half circle; anchor (0.5, 0.1) on the ball line",
         drawStartMarker});
    book.add({"battle/res/warning.png", 750, 180,
              "danger warning (\"Image_warning\"): red glow rising from the line at its bottom edge",
              drawWarning});
    book.add({"battle/res/checkpoint.png", 620, 240, "board-cleared banner (\"checkpoint_1\"): AWESOME!",
              drawCheckpoint});
    book.add({"battle/res/shuliangdikuang.png", 46, 46, "prop count badge (\"shuliangdikuang_9\")",
              [](Canvas& c) { drawCountBadge(c, pal::red, false); }});
    book.add({"battle/res/jiahao.png", 46, 46, "\"+\" badge of a prop with none left (\"Image_add\")",
              [](Canvas& c) { drawCountBadge(c, pal::green, true); }});
    book.add({"battle/res/stop_ball.png", 84, 84, "recall-volley button (\"Button_stop_ball\")",
              drawRecallButton});
    book.add({"battle/res/stop_ball_disabled.png", 84, 84,
              "recall-volley button while no volley flies: greyed and dimmed", [](Canvas& c) {
                  // Builds on the enabled button, so changes to drawRecallButton reach this
                  // picture too.
                  drawRecallButton(c);
                  c.greyOut(0.4);
              }});
    book.add({"battle/res/pause.png", 84, 84, "pause button (\"Button_paused\")",
              [](Canvas& c) { iconButton(c, Glyph::pause, pal::violet, false, true); }});
    book.add({"battle/res/laser_badge.png", 180, 56,
              "laser-sight countdown badge (\"Sprite_reflections\"); text to the right of the icon",
              drawLaserBadge});
    book.add({"battle/res/flash_sale.png", 132, 160,
              "flash-sale badge (\"Image_flash_sale\"), battle and main menu: burst, and the countdown's "
              "plate along the bottom (text centred 24 px above the bottom edge)",
              drawFlashSale});
    book.add({"battle/res/aim_dot.png", 16, 16,
              "plain aim dot (the aim line itself uses the skin icon at 0.6)", drawAimDot});
    // The pill is 48 high inside 2 pixel margins, so its round ends reach 2 + 24 = 26 pixels in,
    // which matches the cap of 26. These insets make drawAll write tip_pill.slice.json beside the
    // picture; if the height changes, they must change too.
    book.add({"battle/res/tip_pill.png",
              240,
              52,
              "top-bar tip background (gift, lottery, triumph tips)",
              drawTipPill,
              {26, 24, 26, 24}});
}

}  // namespace artgen
