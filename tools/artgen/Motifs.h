#pragma once
// The shapes the game's pictures are made of: raised tiles and buttons, coins, balls, chests,
// the prop symbols, white glyphs for icon buttons, glows. Recipes combine these so that the
// same object looks the same on every screen.

#include <string>

#include "Canvas.h"

namespace artgen {

struct TileLook {
    double radius = 24;
    double lip = 6;               // height of the darker edge under the face
    bool pressed = false;         // face pushed down onto its lip, a little darker
    bool shadow = true;           // soft drop shadow below the tile
    Color border = {0, 0, 0, 0};  // optional outer border
    double borderWidth = 0;
    double faceLight = 0.16;  // how much lighter the face starts at its top
    double gloss = 0.30;      // white over the upper part of the face, at its top
};

// A raised rounded block: the body of buttons, icon tiles and badges.
void raisedTile(Canvas& c, double x, double y, double w, double h, Color base, const TileLook& look);
// A flat panel: dark translucent surface with a light edge (dialog bodies, frames).
void panelBox(Canvas& c, double x, double y, double w, double h, double r, Color face, Color edge,
              double edgeWidth);
// A soft glow of `color` fading out from the shape over `spread` pixels.
void glowShape(Canvas& c, const PathFn& path, double spread, Color color);

// A capsule filled with `face` and outlined with `edge` (counters, tips, badges).
void pill(cairo_t* cr, double x, double y, double w, double h, Color face, Color edge, double edgeWidth);

void coin(cairo_t* cr, double cx, double cy, double r);
// The glossy spot at the upper left of every ball.
void ballHighlight(cairo_t* cr, double cx, double cy, double r, double alpha);
void ball(cairo_t* cr, double cx, double cy, double r, Color base);
// A treasure chest filling the box; `plate` draws a light label plate on the front
// (where the cell writes the chest's number) instead of a lock.
void chest(Canvas& c, double x, double y, double w, double h, bool plate);
void giftBox(Canvas& c, double cx, double cy, double size, Color box, Color ribbon);
void hammer(cairo_t* cr, double cx, double cy, double size, double angleDeg);
void starShape(cairo_t* cr, double cx, double cy, double r, Color fill);
void miniWheel(Canvas& c, double cx, double cy, double r);

// White symbols drawn centred on (cx, cy) and about `s` wide.
enum class Glyph {
    play,
    pause,
    musicOn,
    musicOff,
    close,
    check,
    back,
    home,
    cart,
    plus,
    rollback,
    reflection,
    laser,
    fastForward,
    lightning,
    restart,
    share,
    video,
    star
};
void glyph(Canvas& c, Glyph g, double cx, double cy, double s, Color color);

// A round or square raised tile with a white glyph: the icon buttons.
void iconButton(Canvas& c, Glyph g, Color base, bool pressed, bool round);

// A full-screen or panel background: vertical gradient with soft blobs and a sprinkle of dots.
void nightBackdrop(Canvas& c, Color top, Color bottom, unsigned seed, double dotDensity);

// Deterministic pseudo-random numbers for decorations (the same on every machine).
class Dice {
  public:
    explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    double next();  // in [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    unsigned state_;
};

}  // namespace artgen
