// Shared interface pieces: buttons, frames, dialogs, ribbons, coins, icon buttons, plain fills.

#include "Motifs.h"
#include "Recipe.h"

namespace artgen {
namespace {

// Button faces leave room around the tile for the shadow; the insets keep corners and lip whole.
constexpr int kButtonW = 260;
constexpr int kButtonH = 108;
// The tile starts at x 8 with a corner radius of 30, so its corners end at x 38, inside the 44 px
// side insets. That leaves a middle of 172x24 px to stretch.
constexpr Insets kButtonInsets{44, 36, 44, 48};

// On the 260x108 image the tile is given 244x88 px, leaving 8 px at each side, 6 above and 14
// below. Moving the tile or changing its radius means checking kButtonInsets again.
void drawButton(Canvas& c, Color base, bool pressed) {
    TileLook look;
    look.radius = 30;
    look.lip = 9;
    look.pressed = pressed;
    look.faceLight = TITLE_FACE_LIGHT;
    look.gloss = TITLE_GLOSS;
    raisedTile(c, 8, 6, c.width() - 16, c.height() - 20, base, look);
}

// The panel keeps 6 px free at the sides, 4 above and 8 below. Its 32 px corners end at x 38 and y
// 36, within the uniform inset of 46 used by its recipe.
void drawToastFrame(Canvas& c) {
    const double w = c.width() - 12;
    const double h = c.height() - 12;
    panelBox(c, 6, 4, w, h, 32, pal::night.withAlpha(0.9), pal::panelEdge.withAlpha(0.95), 3);
}

// Only the blurred shape is painted, with no sharp body on top. A blur of 10 spreads by at most 9
// px, so the glow fades out inside the 10 px margin instead of being cut at the image edge.
void drawPressedHighlight(Canvas& c) {
    const double m = 10;
    c.blurredShape([&](cairo_t* cr) { roundRect(cr, m, m, c.width() - 2 * m, c.height() - 2 * m, 24); }, 0, 0,
                   10, pal::white.withAlpha(0.42));
}

// At 200x200 the panel covers x 16 to 184 and y 12 to 180, and the well inside it starts at (38,
// 34). The well's 28 px corners end at x 66 and y 62, so an inset of 76 keeps both sets of corners
// unstretched.
void drawDialogFrame(Canvas& c) {
    const double m = 16;
    panelBox(c, m, m - 4, c.width() - 2 * m, c.height() - 2 * m, 44, pal::panel, pal::panelEdge, 5);
    cairo_t* cr = c.cr();
    // A lighter inner well for the content.
    roundRect(cr, m + 22, m + 18, c.width() - 2 * m - 44, c.height() - 2 * m - 44, 28);
    // The night colour is darker than the panel face, so this translucent layer deepens the
    // content area.
    fillColor(cr, pal::night.withAlpha(0.35));
}

// For 560x120 the band is 74.4 px high and starts at y 14.4, which puts its middle at about y 52,
// where the recipe says the title goes. The tails are painted first because the band and its
// shadow must lie over their inner ends.
void drawRibbon(Canvas& c, Color base) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    const double bandH = h * 0.62;
    const double top = h * 0.12;
    for (int side : {-1, 1}) {
        const double outer = side < 0 ? 4 : w - 4;
        // The tails run in to x 70 and w - 70 while the band starts at 40, so 30 px of each tail
        // is tucked under it and no gap shows.
        const double inner = side < 0 ? 70 : w - 70;
        cairo_move_to(cr, inner, top + 18);
        cairo_line_to(cr, outer, top + 18);
        // Multiplying by `side` makes the notch point inwards on both tails: from x 4 to 28 on the
        // left, and from w - 4 to w - 28 on the right.
        cairo_line_to(cr, outer - side * 24, top + 18 + bandH / 2);
        cairo_line_to(cr, outer, top + 18 + bandH);
        cairo_line_to(cr, inner, top + 18 + bandH);
        cairo_close_path(cr);
        fillColor(cr, base.darker(0.35));
    }
    c.blurredShape([&](cairo_t* m) { roundRect(m, 40, top, w - 80, bandH, 14); }, 0, 5, 8, pal::shadow);
    roundRect(cr, 40, top, w - 80, bandH, 14);
    fillLinear(cr, 0, top, 0, top + bandH, base.lighter(0.2), base.darker(0.12));
    roundRect(cr, 48, top + 5, w - 96, bandH * 0.36, 10);
    fillColor(cr, pal::white.withAlpha(0.2));
    roundRect(cr, 46, top + 6, w - 92, bandH - 12, 10);
    const double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    strokeColor(cr, 2, pal::white.withAlpha(0.35));
    // The dash pattern stays in the context after the stroke, so it is cleared here to keep later
    // strokes solid.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// On the 120x120 panels the 28 px corners end at x 34 and y 32, within their inset of 40.
// drawDayCover repeats this rectangle and radius, so the two must change together.
void drawPanel(Canvas& c, Color face, Color edge) {
    panelBox(c, 6, 4, c.width() - 12, c.height() - 12, 28, face, edge, 3);
}

// The radius is half the height, which makes the ends round. At 220x74 the body is 64 px high, so
// each 32 px end plus its 4 px margin fills the 36 px side inset exactly.
void drawPill(Canvas& c, Color face, Color edge) {
    cairo_t* cr = c.cr();
    const double h = c.height() - 10;
    c.blurredShape([&](cairo_t* m) { roundRect(m, 4, 3, c.width() - 8, h, h / 2); }, 0, 3, 5, pal::shadow);
    pill(cr, 4, 3, c.width() - 8, h, face, edge, 3);
}

// Sizes follow from the image width, which lets one function serve the 36, 64 and 140 px icons. At
// 64 px the radius is 29 and the centre sits 1.45 px above the middle.
void drawCoin(Canvas& c) {
    const double r = c.width() / 2.0 - 3;
    coin(c.cr(), c.cx(), c.cy() - r * 0.05, r);
}

// At 28 px the white disc has radius 12 and the red one 9, which leaves a white rim of 3 px.
void drawRedDot(Canvas& c) {
    cairo_t* cr = c.cr();
    circle(cr, c.cx(), c.cy(), c.width() / 2.0 - 2);
    fillColor(cr, pal::white);
    circle(cr, c.cx(), c.cy(), c.width() / 2.0 - 5);
    fillColor(cr, pal::red);
}

void drawWhite(Canvas& c) {
    cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
    fillColor(c.cr(), pal::white);
}

// There is no margin, so the straight edges touch the image border; the recipe's inset of 24 just
// clears the 22 px corners.
void drawWhiteRound(Canvas& c) {
    roundRect(c.cr(), 0, 0, c.width(), c.height(), 22);
    fillColor(c.cr(), pal::white);
}

void drawWhiteDisc(Canvas& c) {
    circle(c.cr(), c.cx(), c.cy(), c.width() / 2.0);
    fillColor(c.cr(), pal::white);
}

void drawDayPanel(Canvas& c) {
    drawPanel(c, pal::panelLight, pal::panelEdge);
}

// This uses the same rectangle and radius as drawPanel, and its recipe has the size of the day
// panel, so the cover lines up with the panel beneath.
void drawDayCover(Canvas& c) {
    cairo_t* cr = c.cr();
    roundRect(cr, 6, 4, c.width() - 12, c.height() - 12, 28);
    fillColor(cr, pal::night.withAlpha(0.65));
}

void drawGotIt(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 6;
    c.blurredShape([&](cairo_t* m) { circle(m, c.cx(), c.cy(), r); }, 0, 3, 6, pal::shadow);
    circle(cr, c.cx(), c.cy(), r);
    fillLinear(cr, 0, c.cy() - r, 0, c.cy() + r, pal::green.lighter(0.2), pal::green.darker(0.15));
    // The fill has used up the circle path, so the ring needs a new one. It sits 5 px inside the
    // edge and leaves a green rim around it.
    circle(cr, c.cx(), c.cy(), r - 5);
    strokeColor(cr, 3, pal::white.withAlpha(0.8));
    glyph(c, Glyph::check, c.cx(), c.cy(), r * 1.2, pal::white);
}

void drawSmallProp(Canvas& c, Color base, Glyph g) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 3;
    circle(cr, c.cx(), c.cy(), r);
    fillLinear(cr, 0, c.cy() - r, 0, c.cy() + r, base.lighter(0.2), base.darker(0.15));
    circle(cr, c.cx(), c.cy(), r);
    strokeColor(cr, 2.5, pal::white);
    // Glyph has no hammer value, so `plus` selects the hammer drawing here and cannot produce a
    // plus sign through this function.
    if (g == Glyph::plus) {
        hammer(cr, c.cx(), c.cy() + 2, r * 1.25, 40);
    } else {
        glyph(c, g, c.cx(), c.cy(), r * 1.2, pal::white);
    }
}

}  // namespace

// Each add only stores an entry, and the drawing functions run later. The order of the calls is
// also the order of the rows in the manifest.
void addCommonRecipes(RecipeBook& book) {
    book.add({"common/res/tishi_kuang.png", 140, 104,
              "toast background, nine-slice (the toast sizes it to text + (120, 92), at least 378x124)",
              drawToastFrame, uniform(46)});
    book.add({"common/res/anniuxiaoguo.png", 96, 96,
              "pressed-state highlight: soft translucent white, stretched over a pressed button",
              drawPressedHighlight, uniform(34)});
    struct Tint {
        const char* name;
        Color color;
    };
    const Tint buttons[] = {{"green", titleTone::green}, {"blue", titleTone::blue},
                            {"red", titleTone::red},     {"orange", titleTone::orange},
                            {"grey", titleTone::grey},   {"violet", titleTone::violet}};
    for (const Tint& t : buttons) {
        const std::string base = std::string("common/res/btn_") + t.name;
        // The lambda captures t by value because the table is local and gone by the time the
        // button is drawn. The "green" row yields btn_green.png and, below, btn_green_pressed.png
        // with the same size and insets, so the two states can be swapped without a shift in
        // layout.
        book.add({base + ".png", kButtonW, kButtonH,
                  std::string(t.name) + " button, nine-slice; title centred 6 px above the middle",
                  [t](Canvas& c) { drawButton(c, t.color, false); }, kButtonInsets});
        book.add({base + "_pressed.png", kButtonW, kButtonH, std::string(t.name) + " button, pressed",
                  [t](Canvas& c) { drawButton(c, t.color, true); }, kButtonInsets});
    }
    book.add(
        {"common/res/dialog_frame.png", 200, 200, "dialog body, nine-slice", drawDialogFrame, uniform(76)});
    // No insets are given, so nineSlice stays all zero and the manifest shows "-" for this image.
    book.add({"common/res/title_ribbon.png", 560, 120, "dialog title ribbon (title text centred at y 52)",
              [](Canvas& c) { drawRibbon(c, pal::pink); }});
    book.add({"common/res/title_ribbon_blue.png", 560, 120, "dialog title ribbon, blue",
              [](Canvas& c) { drawRibbon(c, pal::blue); }});
    book.add({"common/res/panel.png", 120, 120, "inner panel, nine-slice",
              [](Canvas& c) { drawPanel(c, pal::night.withAlpha(0.7), pal::panelEdge.withAlpha(0.7)); },
              uniform(40)});
    book.add({"common/res/panel_light.png", 120, 120, "raised panel, nine-slice",
              [](Canvas& c) { drawPanel(c, pal::panelLight, pal::panelEdge); }, uniform(40)});
    book.add(
        {"common/res/gold_panel.png",
         220,
         74,
         "gold counter background (\"Panel_gold\", \"jinbi_dikuang_12\"), coin at the left end, nine-slice",
         [](Canvas& c) { drawPill(c, pal::night.withAlpha(0.75), pal::gold.withAlpha(0.85)); },
         {36, 34, 36, 36}});
    book.add({"common/res/pill.png",
              220,
              74,
              "dark pill for counters and timers, nine-slice",
              [](Canvas& c) { drawPill(c, pal::night.withAlpha(0.7), pal::panelEdge); },
              {36, 34, 36, 36}});
    book.add({"common/res/coin.png", 64, 64, "gold coin icon", drawCoin});
    book.add({"common/res/coin_small.png", 36, 36, "small gold coin (prices, counters)", drawCoin});
    book.add({"common/res/coin_big.png", 140, 140,
              "big gold coin (gift and treasure rewards, \"Sprite_coin\")", drawCoin});
    book.add({"common/res/icon_rollback.png", 56, 56, "small rollback icon (counters, gift \"Sprite_back\")",
              [](Canvas& c) { drawSmallProp(c, rgb(0x4CACEF), Glyph::rollback); }});
    book.add({"common/res/icon_reflection.png", 56, 56,
              "small reflection icon (counters, gift \"Sprite_physic\")",
              [](Canvas& c) { drawSmallProp(c, rgb(0xDC7238), Glyph::reflection); }});
    book.add({"common/res/icon_hammer.png", 56, 56, "small hammer icon",
              [](Canvas& c) { drawSmallProp(c, pal::red, Glyph::plus); }});
    book.add({"common/res/icon_laser.png", 56, 56, "small laser-sight icon",
              [](Canvas& c) { drawSmallProp(c, pal::red.darker(0.1), Glyph::laser); }});
    book.add({"common/res/red_dot.png", 28, 28, "notification dot (\"Sprite_redbot\")", drawRedDot});
    // A row supplies the file name, symbol, face colour and manifest purpose of one 96x96 button.
    // The loop below draws them all round and unpressed.
    struct Icon {
        const char* name;
        Glyph glyph;
        Color color;
        const char* what;
    };
    const Icon icons[] = {
        {"close", Glyph::close, pal::red, "close button"},
        {"back", Glyph::back, pal::blue, "back button"},
        {"home", Glyph::home, pal::blue, "main-menu button"},
        {"shop", Glyph::cart, pal::orange, "shop button"},
        {"music_on", Glyph::musicOn, pal::green, "sound on button (\"Button_music\")"},
        {"music_off", Glyph::musicOff, pal::grey, "sound off button (\"Button_music_disable\")"},
        {"restart", Glyph::restart, pal::green, "restart button"},
        {"share", Glyph::share, pal::blue, "share button"},
        {"video", Glyph::video, pal::violet, "watch-ad button"},
        {"rate", Glyph::star, pal::gold.darker(0.1), "rate button (main menu)"},
        {"play_small", Glyph::play, pal::green, "small play / continue button"},
    };
    for (const Icon& icon : icons) {
        book.add({std::string("common/res/") + icon.name + ".png", 96, 96, icon.what,
                  [icon](Canvas& c) { iconButton(c, icon.glyph, icon.color, false, true); }});
    }
    book.add({"common/res/white.png", 8, 8, "plain white (code-made panels, tinted)", drawWhite});
    book.add({"common/res/white_round.png", 64, 64, "white rounded rectangle (radius 22), nine-slice",
              drawWhiteRound, uniform(24)});
    book.add({"common/res/white_disc.png", 64, 64, "white disc", drawWhiteDisc});
    book.add(
        {"common/res/day_panel.png", 150, 180, "login-reward day panel (\"Panel_day_%d\")", drawDayPanel});
    book.add({"common/res/day_cover.png", 150, 180, "login-reward taken-day cover (\"Image_cover\")",
              drawDayCover});
    book.add({"common/res/gotit.png", 96, 96, "login-reward taken mark (\"gotit_tu_11\")", drawGotIt});
}

}  // namespace artgen
