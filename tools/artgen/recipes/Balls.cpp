// Ball skins: the 40x40 ball the battle flies (and the shop and revival prize show), and a
// larger picture of each for shop cells.

#include <cmath>
#include <sstream>
#include <string>

#include "Motifs.h"
#include "Recipe.h"
#include "Text.h"

namespace artgen {
namespace {

enum class Pattern { Plain, Soccer, Basket, Eight, Rainbow, Star, Tennis };

// The name points to a string literal, so a Skin can be copied into a recipe without any ownership
// to track.
struct Skin {
    const char* name;
    Color color;
    Pattern pattern;
    int price;
};

// The position in this table is the skin's id, counted from 1: "Soccer" is tenth and becomes
// ball_10.png. Inserting or moving an entry renumbers the files and the rows of the note, so new
// skins belong at the end.
constexpr Skin kSkins[] = {
    {"White", rgb(0xFFFFFF), Pattern::Plain, 0},        {"Cherry", rgb(0xFF4D5E), Pattern::Plain, 200},
    {"Tangerine", rgb(0xFF9A2E), Pattern::Plain, 200},  {"Sun", rgb(0xFFD23F), Pattern::Plain, 300},
    {"Mint", rgb(0x34D27B), Pattern::Plain, 300},       {"Ice", rgb(0x4DE3FF), Pattern::Plain, 400},
    {"Ocean", rgb(0x3D9BFF), Pattern::Plain, 400},      {"Grape", rgb(0x9B6BFF), Pattern::Plain, 500},
    {"Bubblegum", rgb(0xFF5FB4), Pattern::Plain, 500},  {"Soccer", rgb(0xF4F6FF), Pattern::Soccer, 800},
    {"Hoop", rgb(0xF07A2A), Pattern::Basket, 800},      {"Eight", rgb(0x23243A), Pattern::Eight, 1000},
    {"Rainbow", rgb(0xFFFFFF), Pattern::Rainbow, 1200}, {"Starry", rgb(0x26307A), Pattern::Star, 1200},
    {"Tennis", rgb(0xD7F23C), Pattern::Tennis, 1500},
};

// The clip stays in force until the caller's cairo_restore, so call this between a save and a
// restore.
void clipToBall(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    cairo_clip(cr);
}

// Paints just the markings, trimmed to the ball. The base disc must already be filled, and the
// shading comes afterwards.
void pattern(Canvas& c, const Skin& skin, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    clipToBall(cr, cx, cy, r);
    switch (skin.pattern) {
        case Pattern::Plain:
            break;
        case Pattern::Soccer: {
            const Color dark = rgb(0x23243A, 0.9);
            cairo_new_path(cr);
            for (int i = 0; i < 5; ++i) {
                // With y growing downwards, -pi/2 is the top of the ball, so the pentagon stands
                // on a flat side. Corners follow every 72 degrees.
                const double a = -M_PI / 2 + i * 2 * M_PI / 5;
                cairo_line_to(cr, cx + r * 0.34 * std::cos(a), cy + r * 0.34 * std::sin(a));
            }
            cairo_close_path(cr);
            for (int i = 0; i < 5; ++i) {
                // The half step places these spots between the pentagon's corners. At r = 40 they
                // sit 40.8 from the centre with radius 12, so the clip cuts them off at the ball's
                // edge.
                const double a = -M_PI / 2 + (i + 0.5) * 2 * M_PI / 5;
                circle(cr, cx + r * 1.02 * std::cos(a), cy + r * 1.02 * std::sin(a), r * 0.3);
            }
            fillColor(cr, dark);
            break;
        }
        case Pattern::Basket:
            cairo_move_to(cr, cx - r, cy);
            cairo_line_to(cr, cx + r, cy);
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx, cy + r);
            // Without a new sub-path cairo_arc would join the arc to the previous point with a
            // straight line.
            cairo_new_sub_path(cr);
            // The circle is centred outside the ball and reaches in to 1.25r - 0.95r = 0.3r from
            // the middle. The arc's ends lie beyond the rim, so the seam runs from edge to edge.
            cairo_arc(cr, cx - r * 1.25, cy, r * 0.95, -M_PI / 2.6, M_PI / 2.6);
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + r * 1.25, cy, r * 0.95, M_PI - M_PI / 2.6, M_PI + M_PI / 2.6);
            strokeColor(cr, r * 0.09, rgb(0x3A1A0A, 0.85));
            break;
        case Pattern::Eight:
            circle(cr, cx, cy, r * 0.46);
            fillColor(cr, pal::white);
            break;
        case Pattern::Rainbow: {
            const Color bands[] = {pal::red, pal::orange, pal::gold, pal::green, pal::blue, pal::violet};
            for (int i = 0; i < 6; ++i) {
                // Six bands of r / 3 add up to the diameter 2r. The extra half pixel lets
                // neighbours overlap, so no antialiased seam shows between them.
                cairo_rectangle(cr, cx - r, cy - r + i * r / 3, 2 * r, r / 3 + 0.5);
                fillColor(cr, bands[i].withAlpha(0.85));
            }
            break;
        }
        case Pattern::Star:
            starShape(cr, cx, cy, r * 0.55, pal::gold);
            break;
        case Pattern::Tennis:
            cairo_new_sub_path(cr);
            // The same idea as the basketball's side seams: the curves come within 0.3r of the
            // centre and end outside the ball.
            cairo_arc(cr, cx - r * 1.1, cy, r * 0.8, -M_PI / 2, M_PI / 2);
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + r * 1.1, cy, r * 0.8, M_PI / 2, 3 * M_PI / 2);
            strokeColor(cr, r * 0.12, pal::white.withAlpha(0.95));
            break;
    }
    cairo_restore(cr);
    // The digit goes on after the restore, in the middle of the white spot. Its size follows the
    // ball: 11.8 at r = 19 and 24.8 at r = 40.
    if (skin.pattern == Pattern::Eight) {
        TextStyle t;
        t.size = r * 0.62;
        t.fill = rgb(0x23243A);
        drawText(cr, "8", cx, cy, t);
    }
}

// Shading over the pattern: the same highlight and rim as a plain ball.
void shade(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    // The gradient is centred up and to the left, so the darkening gathers towards the lower
    // right.
    fillRadial(cr, cx - 0.3 * r, cy - 0.35 * r, r * 1.4, pal::white.withAlpha(0.0),
               pal::black.withAlpha(0.28));
    // A stroke 0.08r wide on a radius of 0.96r covers 0.92r to 1.0r, so the rim ends exactly at
    // the ball's edge.
    circle(cr, cx, cy, r * 0.96);
    strokeColor(cr, r * 0.08, pal::black.withAlpha(0.18));
    ballHighlight(cr, cx, cy, r, 0.75);
}

void drawSkin(Canvas& c, const Skin& skin, double r, bool withShadow) {
    const double cx = c.cx();
    // The ball moves up 3 pixels to leave room for the shadow, whose circle lies 4 pixels below
    // the ball's centre.
    const double cy = withShadow ? c.cy() - 3 : c.cy();
    if (withShadow) c.blurredShape([&](cairo_t* m) { circle(m, cx, cy + 4, r); }, 0, 0, 6, pal::shadow);
    // ball() gives plain skins their whole look. The others are built up as disc, pattern and
    // shading, in that order, so that the shading lies over the markings.
    if (skin.pattern == Pattern::Plain) {
        ball(c.cr(), cx, cy, r, skin.color);
        return;
    }
    circle(c.cr(), cx, cy, r);
    fillColor(c.cr(), skin.color);
    pattern(c, skin, cx, cy, r);
    shade(c.cr(), cx, cy, r);
}

std::string skinsNote() {
    std::ostringstream out;
    out << "Suggested \"config/BallsSetting.json\" entries (file order = shop order; skin \"1\" must "
           "exist):\n\n"
        << "| id | name | icon | price |\n| --- | --- | --- | --- |\n";
    // Counts in step with addBallRecipes; both must walk kSkins from 1 or the listed icons would
    // name the wrong files.
    int id = 1;
    for (const Skin& s : kSkins) {
        out << "| \"" << id << "\" | \"" << s.name << "\" | \"balls/ball_" << id << ".png\" | \"" << s.price
            << "\" |\n";
        ++id;
    }
    out << "\nThe shop cell may show the larger \"balls/shop/ball_<id>.png\" instead of scaling the icon.\n";
    return out.str();
}

}  // namespace

void addBallRecipes(RecipeBook& book) {
    int id = 1;
    for (const Skin& skin : kSkins) {
        // One number serves both pictures of a skin, so the increment happens once per entry.
        const std::string n = std::to_string(id++);
        // The lambda keeps its own copy of the skin, because it runs later, when drawAll reaches
        // the recipe. Radius 19 leaves a 1 pixel margin in the 40 pixel picture.
        book.add({"balls/ball_" + n + ".png", 40, 40, std::string("ball skin ") + n + ": " + skin.name,
                  [skin](Canvas& c) { drawSkin(c, skin, 19, false); }});
        book.add({"balls/shop/ball_" + n + ".png", 100, 100, std::string("shop picture of skin ") + n,
                  [skin](Canvas& c) { drawSkin(c, skin, 40, true); }});
    }
    book.note("Ball skins", skinsNote());
}

}  // namespace artgen
