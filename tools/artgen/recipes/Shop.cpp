// The shop: skin cell frames, gold pack buttons and their coin piles, laser-sight packs.

#include <cmath>
#include <string>

#include "Motifs.h"
#include "Recipe.h"

namespace artgen {
namespace {

// Size shared by the gold pack button, its pressed form and the shine stencil. Their drawing code
// reads these constants instead of the canvas size, so the recipes must register them with the
// same values.
constexpr int kPackW = 220;
constexpr int kPackH = 260;
constexpr double kPackRadius = 30;

// Builds the path without painting it, so one outline serves the shadow, the gold face, the
// pressed tint and the stencil. It covers x 6 to 214 and y 4 to 250, which leaves more room below
// for the shadow.
void packFace(cairo_t* cr) {
    roundRect(cr, 6, 4, kPackW - 12, kPackH - 14, kPackRadius);
}

// The glow is painted before the panel, so it shows around the edge. Size and position do not
// depend on the arguments, so the for-sale, selected and owned frames can replace one another
// without a jump.
void drawCell(Canvas& c, Color face, Color edge, bool glow) {
    if (glow)
        glowShape(
            c, [&](cairo_t* m) { roundRect(m, 8, 6, c.width() - 16, c.height() - 16, 28); }, 10, edge);
    panelBox(c, 8, 6, c.width() - 16, c.height() - 18, 28, face, edge, 4);
}

void drawTick(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 3;
    circle(cr, c.cx(), c.cy(), r);
    fillColor(cr, pal::white);
    circle(cr, c.cx(), c.cy(), r - 3);
    fillLinear(cr, 0, c.cy() - r, 0, c.cy() + r, pal::green.lighter(0.15), pal::green.darker(0.15));
    // The mark scales with the disc: at 52 wide r is 23, the green disc 20 and the glyph size
    // 28.75.
    glyph(c, Glyph::check, c.cx(), c.cy(), r * 1.25, pal::white);
}

void drawPriceTag(Canvas& c) {
    cairo_t* cr = c.cr();
    const double h = c.height() - 6;
    pill(cr, 3, 3, c.width() - 6, h, pal::night.withAlpha(0.8), pal::gold.withAlpha(0.8), 2);
    // The coin is placed from the height alone, so it stays in the left rounded end whatever the
    // width. At 48 high the pill is 42 high and the coin has its centre at (24, 24) and radius 16,
    // 5 inside the pill.
    coin(cr, 3 + h / 2, 3 + h / 2, h / 2 - 5);
}

void drawPackButton(Canvas& c, bool pressed) {
    cairo_t* cr = c.cr();
    // The shadow belongs to the raised state. Pressed, it is left out and the whole drawing moves
    // down 3 instead, so the face ends at 253, still inside the 260-high canvas.
    if (!pressed) c.blurredShape(packFace, 0, 6, 10, pal::shadow);
    cairo_save(cr);
    if (pressed) cairo_translate(cr, 0, 3);
    packFace(cr);
    fillLinear(cr, 0, 4, 0, kPackH - 10, pal::gold.lighter(0.2), pal::goldDeep);
    // Inset by 5 on all four sides, which leaves the gold face visible as a border. The radius
    // shrinks by the same 5, to 25, so the border keeps its width round the corners.
    roundRect(cr, 11, 9, kPackW - 22, kPackH - 24, kPackRadius - 5);
    fillLinear(cr, 0, 9, 0, kPackH - 15, pal::panelLight.lighter(0.08), pal::panel.darker(0.15));
    // Light pool behind the coins in the upper part.
    circle(cr, kPackW / 2.0, 100, 80);
    fillRadial(cr, kPackW / 2.0, 100, 80, pal::gold.withAlpha(0.35), pal::gold.withAlpha(0));
    // Price bar along the bottom, in the deep green of the titled buttons: the price reads on it.
    roundRect(cr, 20, kPackH - 74, kPackW - 40, 50, 25);
    fillLinear(cr, 0, kPackH - 74, 0, kPackH - 24, titleTone::green.lighter(TITLE_FACE_LIGHT + TITLE_GLOSS),
               titleTone::green.darker(0.1));
    if (pressed) {
        // Drawn last and inside the moved coordinates, so the tint darkens border, panel and price
        // bar alike and still fits the shifted face.
        packFace(cr);
        fillColor(cr, pal::black.withAlpha(0.15));
    }
    cairo_restore(cr);
}

// Opaque outside the pack's rounded face, clear inside: with an inverted clip at alpha
// threshold 0.9 the shine then shows on the face only.
void drawPackStencil(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    fillColor(cr, pal::white);
    // With the CLEAR operator a fill erases colour and alpha inside the path, whatever the source
    // colour is. Painting a transparent colour with the default operator would leave the white
    // untouched.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    packFace(cr);
    cairo_fill(cr);
    // OVER is cairo's default; setting it back keeps later drawing on this context from erasing.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Coins stacked in a triangle, `rows` high; bigger packs have taller piles.
void drawCoinPile(Canvas& c, int rows) {
    cairo_t* cr = c.cr();
    // The radius is capped at 26 and otherwise shrinks to fit the rows across the width. At 170
    // wide, 2 rows would allow 37.5 and get 26, 3 rows get 25 and 6 rows get 12.5.
    const double r = std::min(26.0, (c.width() - 20) / (2.0 * rows));
    const double baseY = c.height() - r - 8;
    circle(cr, c.cx(), baseY + r * 0.7, c.width() * 0.4);
    fillRadial(cr, c.cx(), baseY + r * 0.7, c.width() * 0.4, pal::gold.withAlpha(0.3),
               pal::gold.withAlpha(0));
    for (int row = 0; row < rows; ++row) {
        // Each row has one coin fewer than the row below, ending with a single coin: 3 rows make 3
        // + 2 + 1 = 6 coins. Going from the bottom up lets upper coins cover lower ones, since
        // rows are 1.45 radii apart, less than a diameter.
        const int count = rows - row;
        const double y = baseY - row * r * 1.45;
        for (int i = 0; i < count; ++i) {
            // Centres the row. Four coins get offsets -1.5, -0.5, 0.5 and 1.5, three get -1, 0 and
            // 1, so neighbouring rows interlock. The 2.0 matters: integer division would push rows
            // with an even count off centre.
            const double x = c.cx() + (i - (count - 1) / 2.0) * r * 1.9;
            coin(cr, x, y, r);
        }
    }
}

void drawAdPack(Canvas& c) {
    cairo_t* cr = c.cr();
    TileLook look;
    look.radius = 26;
    raisedTile(c, 30, 14, 100, 90, pal::violet, look);
    glyph(c, Glyph::video, 80, 55, 56, pal::white);
    // Drawn last so that it overlaps the tile's lower right corner at (130, 104). All coordinates
    // here are fixed for the 170 x 130 canvas, the size the coin piles use too.
    coin(cr, 122, 92, 22);
}

void drawLaserPack(Canvas& c, bool pressed) {
    TileLook look;
    look.radius = 26;
    look.lip = 8;
    look.pressed = pressed;
    look.faceLight = TITLE_FACE_LIGHT;
    look.gloss = TITLE_GLOSS;
    raisedTile(c, 8, 6, c.width() - 16, c.height() - 20, titleTone::laser, look);
}

void drawLaserIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    glowShape(
        c, [&](cairo_t* m) { circle(m, c.cx(), c.cy(), 30); }, 12, pal::red.withAlpha(0.8));
    cairo_move_to(cr, 8, c.height() - 12);
    // The beam runs from the lower left to the centre. The glyph is drawn afterwards and covers
    // its inner end.
    cairo_line_to(cr, c.cx(), c.cy());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeColor(cr, 5, pal::red.lighter(0.35));
    glyph(c, Glyph::laser, c.cx(), c.cy(), 70, pal::white);
}

void drawSectionBar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double h = c.height() - 8;
    roundRect(cr, 4, 4, c.width() - 8, h, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(4, 0, c.width() - 4, 0);
    // Colour stays the same at all four stops and alpha alone changes, so the bar fades out at
    // both ends. At 700 wide it is at full strength from about x 142 to 558.
    cairo_pattern_add_color_stop_rgba(p, 0, pal::violet.r, pal::violet.g, pal::violet.b, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.2, pal::violet.r, pal::violet.g, pal::violet.b, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.8, pal::violet.r, pal::violet.g, pal::violet.b, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, pal::violet.r, pal::violet.g, pal::violet.b, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawShopTopBar(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    fillLinear(cr, 0, 0, 0, c.height(), pal::plum.darker(0.2), pal::panel);
    // The gold line lies over the last 4 rows of the gradient, y 136 to 140 on the registered
    // canvas.
    cairo_rectangle(cr, 0, c.height() - 4, c.width(), 4);
    fillColor(cr, pal::gold.withAlpha(0.8));
}

}  // namespace

void addShopRecipes(RecipeBook& book) {
    // The ball list asks for "res/shop/res/..." while the search path is "res": both names are shipped.
    const auto both = [](const std::string& name) {
        // For "dikuang.png" this gives "res/shop/res/dikuang.png" and "shop/res/dikuang.png". One
        // recipe is registered for both paths, so the two names share one drawing.
        return std::vector<std::string>{"res/shop/res/" + name, "shop/res/" + name};
    };
    book.addAt(both("dikuang.png"), {"", 210, 230, "skin cell frame: for sale",
                                     [](Canvas& c) { drawCell(c, pal::panel, pal::panelEdge, false); }});
    book.addAt(both("dikuang_xuanzhong.png"),
               {"", 210, 230, "skin cell frame: selected (green glow)",
                [](Canvas& c) { drawCell(c, pal::panelLight, pal::green, true); }});
    book.addAt(both("dikuang_yiyong.png"), {"", 210, 230, "skin cell frame: owned", [](Canvas& c) {
                                                drawCell(c, pal::panelLight, pal::blue, false);
                                            }});
    book.add({"shop/res/selected_tick.png", 52, 52, "selected mark in a skin cell (\"Image_selected\")",
              drawTick});
    book.add({"shop/res/price_bg.png",
              150,
              48,
              "price tag of a skin cell (\"Panel_price\"): coin left, text right",
              drawPriceTag,
              {44, 20, 24, 20}});
    // Uses the same size and outline as the unpressed pack button, so the two line up pixel for
    // pixel. A change to the outline must reach both pictures.
    book.add({"shop/res/shangdian_goumai_txzz_tu.png", kPackW, kPackH,
              "7800-pack shine stencil: opaque outside the pack's face (alpha threshold 0.9, inverted)",
              drawPackStencil});
    book.add({"shop/res/pack_bg.png", kPackW, kPackH,
              "gold pack button (shop header, gold dialog): coins in the upper part, price on the green bar",
              [](Canvas& c) { drawPackButton(c, false); }});
    book.add({"shop/res/pack_bg_pressed.png", kPackW, kPackH, "gold pack button, pressed",
              [](Canvas& c) { drawPackButton(c, true); }});
    const int piles[] = {2, 3, 4, 5, 6};
    const char* packs[] = {"600", "1650", "3600", "7800", "13500"};
    // The two arrays run in parallel and the file number is the index plus one: i = 3 gives
    // coins_4.png for the 7800 pack with 5 rows. A new pack needs an entry in both arrays and a
    // higher loop limit.
    for (int i = 0; i < 5; ++i) {
        const int rows = piles[i];
        book.add({"shop/res/coins_" + std::to_string(i + 1) + ".png", 170, 130,
                  std::string("coin pile of the ") + packs[i] + " pack",
                  [rows](Canvas& c) { drawCoinPile(c, rows); }});
    }
    book.add(
        {"shop/res/ad_pack.png", 170, 130, "free-gold ad pack picture (\"Button_gold_ad\")", drawAdPack});
    book.add({"shop/res/laser_pack.png",
              220,
              150,
              "laser-sight pack button (\"Button_guideline_*\"), nine-slice",
              [](Canvas& c) { drawLaserPack(c, false); },
              {40, 36, 40, 44}});
    // Size and the four closing numbers repeat those of the unpressed button; keep them equal so
    // that both states stretch in the same way.
    book.add({"shop/res/laser_pack_pressed.png",
              220,
              150,
              "laser-sight pack button, pressed",
              [](Canvas& c) { drawLaserPack(c, true); },
              {40, 36, 40, 44}});
    book.add({"shop/res/laser_icon.png", 96, 96, "laser-sight icon (shop packs, tips)", drawLaserIcon});
    book.add({"shop/res/section_bar.png",
              700,
              64,
              "section title bar (\"Text_laser_sight\", \"Text_ball\")",
              drawSectionBar,
              {40, 0, 40, 0}});
    book.add({"shop/res/shop_bg.png", 750, 1334, "shop background",
              [](Canvas& c) { nightBackdrop(c, pal::plum.darker(0.3), pal::night, 23, 0.8); }});
    book.add({"shop/res/top_bar.png", 750, 140, "shop top bar (\"Panel_top\")", drawShopTopBar});
}

}  // namespace artgen
