/*
 * Builds pictures on a cairo context in layers from back to front: a step lays a path, a fill or
 * stroke paints it, and the next step covers part of it. Most measures are fractions of the
 * radius, width or size passed in, so a shape keeps its proportions when scaled, apart from a few
 * insets and shadows in fixed pixels. Path, colour, line style and transform live in the shared
 * context, so the order of calls decides the result. The larger motifs build on the smaller ones:
 * iconButton lays a raisedTile and sets a glyph on its face twice, ball ends with ballHighlight,
 * and nightBackdrop takes its positions from Dice.
 */
#include "Motifs.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Angles are in radians. With y growing downwards, as in cairo's default axes, they increase
// clockwise on screen: 0 is right, half of kPi is down, 1.5 kPi is up.
constexpr double kPi = M_PI;

// Strokes the path laid before the call. The round cap and join stay set on the context
// afterwards; glyph, which makes these calls, drops them with its own save and restore.
void roundStroke(cairo_t* cr, double width, Color c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeColor(cr, width, c);
}

// Starts with a move, so several calls in a row collect separate segments in one path. Stroking
// them together paints a crossing once, which matters for translucent colours.
void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// A rounded rectangle with only its top corners rounded (chest lids).
void topRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y + h);
    // cairo_arc first draws a straight line from the current point to the start of the arc. That
    // line is the left side here, and the top edge in the next call.
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_arc(cr, x + w - r, y + r, r, 1.5 * kPi, 2 * kPi);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
}

// A thick arc with an arrow head at its end: the rollback (counter-clockwise on screen) and
// restart (clockwise) symbols. The arc leaves a gap at the bottom.
void curvedArrow(cairo_t* cr, double cx, double cy, double s, bool clockwise, Color color) {
    const double r = s * 0.3;
    // Both directions sweep 1.5 kPi over the top. Clockwise runs from lower left (0.75 kPi) to
    // lower right (2.25 kPi, the same place as 0.25 kPi); the other runs from lower right to lower
    // left.
    const double start = clockwise ? 0.75 * kPi : 0.25 * kPi;
    const double end = clockwise ? 2.25 * kPi : -1.25 * kPi;
    cairo_new_path(cr);
    if (clockwise) {
        // Stops 0.2 radians early, about 0.06 s along the arc, so that the round cap of the stroke
        // ends underneath the arrow head instead of showing past it.
        cairo_arc(cr, cx, cy, r, start, end - 0.2);
    } else {
        // Falling angles need the negative variant. Plain cairo_arc would add a full turn to the
        // end angle and draw the short way across the bottom, where the gap belongs.
        cairo_arc_negative(cr, cx, cy, r, start, end + 0.2);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeColor(cr, s * 0.13, color);
    // The head sits at the end of the arc and points along the direction of travel.
    const double hx = cx + r * std::cos(end);
    const double hy = cy + r * std::sin(end);
    // The unit tangent of the circle at the end angle, with its sign flipped for the
    // counter-clockwise case. Clockwise it is about (-0.71, 0.71), down and left;
    // counter-clockwise it is (0.71, 0.71), down and right.
    const double tx = clockwise ? -std::sin(end) : std::sin(end);
    const double ty = clockwise ? std::cos(end) : -std::cos(end);
    const double len = s * 0.22;
    cairo_new_path(cr);
    // The tip lies 0.8 len ahead of the end point along the tangent. The two back corners lie 0.4
    // len behind it and 0.7 len to either side, along the normal (-ty, tx). The head is thus about
    // 0.26 s long and 0.31 s wide.
    cairo_move_to(cr, hx + tx * len * 0.8, hy + ty * len * 0.8);
    cairo_line_to(cr, hx - tx * len * 0.4 - ty * len * 0.7, hy - ty * len * 0.4 + tx * len * 0.7);
    cairo_line_to(cr, hx - tx * len * 0.4 + ty * len * 0.7, hy - ty * len * 0.4 - tx * len * 0.7);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, color);
    // Keeps the path, so that the thin stroke with round joins can soften the corners of the same
    // triangle.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
}

// Coordinates are relative to (cx, cy) after the translate. The left note sits 0.1 u lower than
// the right one, at the head and at the top of the stem, which gives the beam its slant.
void musicNote(cairo_t* cr, double cx, double cy, double s, Color color) {
    const double u = s;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (double hx : {-0.2, 0.26}) {
        const double hy = hx < 0 ? 0.3 : 0.2;
        cairo_save(cr);
        cairo_translate(cr, hx * u, hy * u);
        cairo_rotate(cr, -0.4);
        cairo_scale(cr, 1.0, 0.74);
        circle(cr, 0, 0, 0.14 * u);
        // The path is not part of cairo's saved state, so the tilted, flattened head survives this
        // restore while the transform goes back to the note's own axes.
        cairo_restore(cr);
        fillColor(cr, color);
        // Both stems come out 0.5 u long: the left runs from -0.2 to 0.3, the right from -0.3 to
        // 0.2, ending at the middle of the head. They span x from -0.13 to -0.06 and from 0.33 to
        // 0.40, and the beam below uses the outer two of these edges.
        cairo_rectangle(cr, hx * u + 0.07 * u, -0.3 * u + (hx < 0 ? 0.1 : 0.0) * u, 0.07 * u,
                        (hy + 0.3 - (hx < 0 ? 0.1 : 0.0)) * u);
        fillColor(cr, color);
    }
    // The beam joining the two stems.
    cairo_move_to(cr, -0.13 * u, -0.2 * u);
    cairo_line_to(cr, 0.4 * u, -0.36 * u);
    cairo_line_to(cr, 0.4 * u, -0.22 * u);
    cairo_line_to(cr, -0.13 * u, -0.06 * u);
    cairo_close_path(cr);
    fillColor(cr, color);
    cairo_restore(cr);
}

}  // namespace

// A xorshift generator: three shifts and xors advance the state, so a result depends on how many
// numbers were taken before it. Adding or removing a draw changes everything drawn later from the
// same Dice. A zero state would stay zero, and the constructor's added 1 keeps seed 0 off it.
double Dice::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The remainder is at most 1000002, so the result stays below 1. Seed 0 starts at state 1,
    // which becomes 270369 and returns about 0.27.
    return (state_ % 1000003u) / 1000003.0;
}

// The height h includes the lip. Lower edge and face have the same height, h minus lip, and the
// edge is drawn lower, so a strip of it shows under the face. With h 100 and lip 6 both are 94
// high; unpressed, the strip is 6 pixels, and pressed the face drops 4.2 and leaves 1.8.
void raisedTile(Canvas& c, double x, double y, double w, double h, Color base, const TileLook& look) {
    cairo_t* cr = c.cr();
    const double r = look.radius;
    const double faceH = h - look.lip;
    const double drop = look.pressed ? look.lip * 0.7 : 0;
    if (look.shadow) {
        c.blurredShape([&](cairo_t* m) { roundRect(m, x, y + look.lip, w, faceH, r); }, 0,
                       look.pressed ? 2 : 4, 8, pal::shadow);
    }
    // The border lies outside the given box by its own width, so the caller has to leave room for
    // it. It is painted before edge and face, which cover its inside. Adding the width to the
    // radius keeps the corners concentric.
    if (look.borderWidth > 0) {
        const double b = look.borderWidth;
        roundRect(cr, x - b, y - b, w + 2 * b, h + 2 * b, r + b);
        fillColor(cr, look.border);
    }
    // Only the face darkens when pressed; the lower edge below keeps its colour from base.
    const Color face = look.pressed ? base.darker(0.1) : base;
    roundRect(cr, x, y + look.lip, w, faceH, r);
    fillColor(cr, base.darker(0.38));
    roundRect(cr, x, y + drop, w, faceH, r);
    fillLinear(cr, 0, y + drop, 0, y + drop + faceH, face.lighter(look.faceLight), face.darker(0.05));
    // Gloss over the upper part of the face.
    roundRect(cr, x + 5, y + drop + 4, w - 10, faceH * 0.45, std::max(2.0, r - 4));
    // The ratio ties the faint end of the gloss to its strong end: the default 0.30 fades to 0.04,
    // and another gloss value scales both.
    fillLinear(cr, 0, y + drop + 4, 0, y + drop + 4 + faceH * 0.45, pal::white.withAlpha(look.gloss),
               pal::white.withAlpha(look.gloss * (0.04 / 0.30)));
    // A stroke 2 wide on a path inset by 1.5 covers 0.5 to 2.5 pixels inside the face, so this
    // light rim does not spill over its outline. The radius is held at 1 or more for small
    // corners.
    roundRect(cr, x + 1.5, y + drop + 1.5, w - 3, faceH - 3, std::max(1.0, r - 1.5));
    strokeColor(cr, 2, pal::white.withAlpha(0.16));
}

// The edge is a full rounded rectangle, and the face is laid over it inset by edgeWidth, which
// leaves a ring. A translucent face therefore also lets the edge colour shine through. Box sides
// must exceed twice the edge width plus 3 for the innermost outline to have a size.
void panelBox(Canvas& c, double x, double y, double w, double h, double r, Color face, Color edge,
              double edgeWidth) {
    cairo_t* cr = c.cr();
    c.blurredShape([&](cairo_t* m) { roundRect(m, x, y, w, h, r); }, 0, 6, 14, pal::shadow);
    roundRect(cr, x, y, w, h, r);
    fillLinear(cr, 0, y, 0, y + h, edge.lighter(0.15), edge.darker(0.1));
    const double e = edgeWidth;
    roundRect(cr, x + e, y + e, w - 2 * e, h - 2 * e, std::max(1.0, r - e));
    fillLinear(cr, 0, y + e, 0, y + h - e, face.lighter(0.07), face.darker(0.1));
    roundRect(cr, x + e + 1.5, y + e + 1.5, w - 2 * e - 3, h - 2 * e - 3, std::max(1.0, r - e - 1.5));
    strokeColor(cr, 1.5, pal::white.withAlpha(0.10));
}

// Makes the same call as the drop shadows but with zero for both offsets, so the glow spreads
// evenly around the path.
void glowShape(Canvas& c, const PathFn& path, double spread, Color color) {
    c.blurredShape(path, 0, 0, spread, color);
}

// A radius of half the height turns the ends into semicircles, so w should be at least h. The
// outline is centred on the path and reaches half of edgeWidth beyond the box.
void pill(cairo_t* cr, double x, double y, double w, double h, Color face, Color edge, double edgeWidth) {
    roundRect(cr, x, y, w, h, h / 2);
    setColor(cr, face);
    cairo_fill_preserve(cr);
    strokeColor(cr, edgeWidth, edge);
}

// The spot is a tilted ellipse about 0.53 r from the centre with a long radius of 0.26 r, so it
// stays inside the ball. The transform is undone before filling; the path keeps its shape.
void ballHighlight(cairo_t* cr, double cx, double cy, double r, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx - 0.34 * r, cy - 0.4 * r);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.62);
    circle(cr, 0, 0, 0.26 * r);
    cairo_restore(cr);
    fillColor(cr, pal::white.withAlpha(alpha));
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    const Color rim = pal::goldDeep.darker(0.12);
    // A darker disc shifted down shows as the coin's thickness. The drawing therefore reaches 1.09
    // r below the centre.
    circle(cr, cx, cy + r * 0.09, r);
    fillColor(cr, rim.darker(0.15));
    circle(cr, cx, cy, r);
    fillLinear(cr, 0, cy - r, 0, cy + r, pal::gold.lighter(0.25), pal::goldDeep);
    circle(cr, cx, cy, r * 0.76);
    // The gradient still runs over the whole coin and not just this inner disc, so the disc shows
    // its middle part.
    fillLinear(cr, 0, cy - r, 0, cy + r, pal::gold, pal::gold.mix(pal::goldDeep, 0.4));
    circle(cr, cx, cy, r * 0.76);
    strokeColor(cr, r * 0.07, rim.withAlpha(0.7));
    starPath(cr, cx, cy + r * 0.02, r * 0.42, r * 0.19, 5);
    fillColor(cr, pal::goldDeep.withAlpha(0.85));
    // Drops any current point, since cairo_arc would draw a line from it to the start of the
    // shine. The arc runs along the middle of the rim, from the left to just past the top.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.88, 1.1 * kPi, 1.55 * kPi);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeColor(cr, r * 0.1, pal::white.withAlpha(0.6));
}

void ball(cairo_t* cr, double cx, double cy, double r, Color base) {
    circle(cr, cx, cy, r);
    // The small circle lies up and left inside the large one, so the gradient covers the whole
    // ball with its light off centre. The outer radius of 1.05 r keeps the darkest stop just
    // beyond the ball's edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.35 * r, cy - 0.4 * r, r * 0.05, cx, cy, r * 1.05);
    const Color stops[] = {base.lighter(0.5), base, base.darker(0.28)};
    const double at[] = {0.0, 0.55, 1.0};
    for (int i = 0; i < 3; ++i)
        cairo_pattern_add_color_stop_rgba(p, at[i], stops[i].r, stops[i].g, stops[i].b, stops[i].a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Gives up this function's reference; the context holds its own for as long as the pattern is
    // its source.
    cairo_pattern_destroy(p);
    // A stroke of 0.08 r centred on 0.96 r covers 0.92 r to 1.00 r and so ends exactly at the
    // ball's edge.
    circle(cr, cx, cy, r * 0.96);
    strokeColor(cr, r * 0.08, base.darker(0.35).withAlpha(0.45));
    ballHighlight(cr, cx, cy, r, 0.8);
}

void chest(Canvas& c, double x, double y, double w, double h, bool plate) {
    cairo_t* cr = c.cr();
    const Color body = rgb(0xFFF1D2);
    const Color bodyShade = rgb(0xF0D49A);
    const Color trim = rgb(0xFFBA2E);
    const Color trimDark = rgb(0xC9770C);
    const Color outline = rgb(0x7C4310);
    // With a plate the lid is lower, so its band shows above the plate.
    const double lidH = h * (plate ? 0.33 : 0.42);
    const double lidR = w * 0.2;
    const auto silhouette = [&](cairo_t* m) {
        // The extra pixel of lid overlaps the body, so no seam opens between the two parts of the
        // shadow.
        topRoundRect(m, x, y, w, lidH + 1, lidR);
        roundRect(m, x, y + lidH, w, h - lidH, w * 0.1);
    };
    c.blurredShape(silhouette, 0, 3, 6, pal::shadow);
    // Outline: the silhouette grown by two pixels.
    topRoundRect(cr, x - 2, y - 2, w + 4, lidH + 3, lidR + 2);
    // Lid and body outlines form one path and one fill. The outline reaches two pixels outside the
    // given box, so the caller needs that margin.
    roundRect(cr, x - 2, y + lidH - 2, w + 4, h - lidH + 4, w * 0.1 + 2);
    fillColor(cr, outline);
    roundRect(cr, x, y + lidH, w, h - lidH, w * 0.1);
    fillLinear(cr, 0, y + lidH, 0, y + h, body, bodyShade);
    topRoundRect(cr, x, y, w, lidH, lidR);
    fillLinear(cr, 0, y, 0, y + lidH, body.lighter(0.4), body);
    // The band where the lid closes.
    cairo_rectangle(cr, x, y + lidH - h * 0.05, w, h * 0.1);
    fillLinear(cr, 0, y + lidH - h * 0.05, 0, y + lidH + h * 0.05, trim, trimDark);
    // Two straps over lid and body.
    const double strapW = w * 0.12;
    // The right strap is placed by its right edge, which mirrors the left one: for w 100 they
    // cover 13 to 25 and 75 to 87. They come after the band so that they cross over it.
    for (double sx : {x + w * 0.13, x + w * 0.87 - strapW}) {
        cairo_rectangle(cr, sx, y + lidH * 0.12, strapW, h - lidH * 0.12 - 1);
        fillLinear(cr, sx, 0, sx + strapW, 0, trim.lighter(0.2), trimDark);
    }
    // Lid sheen.
    topRoundRect(cr, x + w * 0.28, y + 4, w * 0.44, lidH * 0.35, lidR * 0.5);
    fillColor(cr, pal::white.withAlpha(0.45));
    if (plate) {
        const double pw = w * 0.66;
        const double ph = h * 0.36;
        roundRect(cr, x + (w - pw) / 2, y + h * 0.52 - ph / 2, pw, ph, ph * 0.3);
        setColor(cr, rgb(0xFFFCF2));
        cairo_fill_preserve(cr);
        strokeColor(cr, 2, trimDark);
    } else {
        const double lw = w * 0.2;
        const double lh = h * 0.26;
        // The lock straddles the closing line, with 0.4 of its height on the lid and the rest on
        // the body.
        roundRect(cr, x + (w - lw) / 2, y + lidH - lh * 0.4, lw, lh, lw * 0.25);
        setColor(cr, trim);
        cairo_fill_preserve(cr);
        strokeColor(cr, 1.5, trimDark);
        circle(cr, x + w / 2, y + lidH + lh * 0.05, lw * 0.16);
        fillColor(cr, outline);
    }
}

// Everything hangs from top, the upper edge of the lid. Lid and box together end 0.53 size below
// cy, and the bow rises above top, so the picture is not centred by its box alone.
void giftBox(Canvas& c, double cx, double cy, double size, Color box, Color ribbon) {
    cairo_t* cr = c.cr();
    const double bw = size * 0.76;
    const double bh = size * 0.48;
    const double lw = size * 0.86;
    const double lh = size * 0.17;
    const double top = cy - size * 0.12;
    const double bandW = size * 0.15;
    c.blurredShape([&](cairo_t* m) { roundRect(m, cx - lw / 2, top, lw, lh + bh, size * 0.06); }, 0, 3, 6,
                   pal::shadow);
    // Bow: two loops and a knot above the lid.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * size * 0.15, top - size * 0.1);
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, 1.0, 0.62);
        circle(cr, 0, 0, size * 0.15);
        // Restoring before the stroke keeps the outline equally thick all round; under the 0.62
        // scale it would be thinner at top and bottom.
        cairo_restore(cr);
        setColor(cr, ribbon);
        cairo_fill_preserve(cr);
        strokeColor(cr, size * 0.02, ribbon.darker(0.3));
    }
    // The box starts 0.6 lh down, under the lid, and is 0.4 lh taller to make up for it. Its
    // rounded upper corners are then hidden by the lid drawn next.
    roundRect(cr, cx - bw / 2, top + lh * 0.6, bw, bh + lh * 0.4, size * 0.06);
    fillLinear(cr, 0, top, 0, top + lh + bh, box.lighter(0.1), box.darker(0.18));
    roundRect(cr, cx - lw / 2, top, lw, lh, size * 0.05);
    fillLinear(cr, 0, top, 0, top + lh, box.lighter(0.3), box);
    cairo_rectangle(cr, cx - bandW / 2, top, bandW, lh + bh);
    fillLinear(cr, cx - bandW / 2, 0, cx + bandW / 2, 0, ribbon.lighter(0.25), ribbon.darker(0.15));
    // The knot is drawn after loops and ribbon because it covers the places where they meet.
    circle(cr, cx, top - size * 0.06, size * 0.07);
    fillColor(cr, ribbon.darker(0.1));
    roundRect(cr, cx - lw / 2 + 4, top + 3, lw * 0.3, lh * 0.35, 3);
    fillColor(cr, pal::white.withAlpha(0.35));
}

// The point (cx, cy) lies on the handle just below the head and is the centre of rotation;
// positive degrees turn clockwise. Gradients are set in the rotated axes, so the shading turns
// with the hammer. The head is painted later and hides the top of the handle.
void hammer(cairo_t* cr, double cx, double cy, double size, double angleDeg) {
    const double s = size;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angleDeg * kPi / 180.0);
    // Handle, with a darker grip near its end.
    roundRect(cr, -0.065 * s, -0.12 * s, 0.13 * s, 0.6 * s, 0.06 * s);
    fillLinear(cr, -0.065 * s, 0, 0.065 * s, 0, rgb(0xF0A463), rgb(0xA85A28));
    roundRect(cr, -0.075 * s, 0.3 * s, 0.15 * s, 0.18 * s, 0.06 * s);
    fillLinear(cr, -0.075 * s, 0, 0.075 * s, 0, rgb(0x8A4E9E), rgb(0x5A2D6E));
    // Head: a steel block with darker striking faces.
    roundRect(cr, -0.32 * s, -0.36 * s, 0.64 * s, 0.28 * s, 0.06 * s);
    fillLinear(cr, 0, -0.36 * s, 0, -0.08 * s, rgb(0xE4EAFF), rgb(0x8D97C4));
    // These are left edges: the faces cover -0.36 to -0.26 and 0.26 to 0.36, standing out 0.04 s
    // beyond the block at either end.
    for (double fx : {-0.36, 0.26}) {
        roundRect(cr, fx * s, -0.39 * s, 0.1 * s, 0.34 * s, 0.04 * s);
        fillLinear(cr, 0, -0.39 * s, 0, -0.05 * s, rgb(0xB8C1E6), rgb(0x5E6796));
    }
    roundRect(cr, -0.22 * s, -0.33 * s, 0.44 * s, 0.06 * s, 0.03 * s);
    fillColor(cr, pal::white.withAlpha(0.7));
    cairo_restore(cr);
}

void starShape(cairo_t* cr, double cx, double cy, double r, Color fill) {
    starPath(cr, cx, cy, r, r * 0.5, 5);
    fillLinear(cr, 0, cy - r, 0, cy + r, fill.lighter(0.35), fill.darker(0.05));
    // The star is laid a second time because the fill has used up the first path.
    starPath(cr, cx, cy, r, r * 0.5, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeColor(cr, std::max(1.0, r * 0.08), fill.darker(0.3));
}

void miniWheel(Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    c.blurredShape([&](cairo_t* m) { circle(m, cx, cy, r); }, 0, 3, 6, pal::shadow);
    circle(cr, cx, cy, r);
    fillLinear(cr, 0, cy - r, 0, cy + r, pal::gold.lighter(0.2), pal::goldDeep);
    const Color sectors[] = {pal::blue, pal::orange, pal::violet};
    const double inner = r * 0.82;
    // Nine sectors of 40 degrees start at twelve o'clock and run clockwise. Nine is a multiple of
    // the three colours, so the last sector (violet) also differs from the first (blue) where the
    // circle closes.
    for (int k = 0; k < 9; ++k) {
        const double a0 = -kPi / 2 + k * 2 * kPi / 9;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, inner, a0, a0 + 2 * kPi / 9);
        cairo_close_path(cr);
        fillColor(cr, sectors[k % 3]);
        line(cr, cx, cy, cx + inner * std::cos(a0), cy + inner * std::sin(a0));
        strokeColor(cr, std::max(1.0, r * 0.04), pal::white.withAlpha(0.85));
    }
    for (int k = 0; k < 9; ++k) {
        // The half step puts a stud in the middle of its sector, which leaves twelve o'clock free
        // for the pointer. At 0.91 r it sits halfway between the sectors' edge and the rim.
        const double a = -kPi / 2 + (k + 0.5) * 2 * kPi / 9;
        circle(cr, cx + r * 0.91 * std::cos(a), cy + r * 0.91 * std::sin(a), r * 0.045);
        fillColor(cr, pal::white);
    }
    circle(cr, cx, cy, r * 0.2);
    fillLinear(cr, 0, cy - r * 0.2, 0, cy + r * 0.2, pal::gold.lighter(0.4), pal::goldDeep);
    // Pointer at twelve o'clock.
    cairo_move_to(cr, cx - r * 0.18, cy - r * 1.02);
    cairo_line_to(cr, cx + r * 0.18, cy - r * 1.02);
    cairo_line_to(cr, cx, cy - r * 0.7);
    cairo_close_path(cr);
    setColor(cr, pal::red);
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeColor(cr, std::max(1.0, r * 0.04), pal::white);
}

void glyph(Canvas& c, Glyph g, double cx, double cy, double s, Color color) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Drawn in a group of its own, so that cut-outs (a door, the gap along a slash) cut the
    // symbol and not what lies under it.
    cairo_push_group(cr);
    // Without this, a path left over by the caller would be painted along with the symbol's first
    // part.
    cairo_new_path(cr);
    const double w = s * 0.14;  // stroke width of line symbols
    switch (g) {
        case Glyph::play:
            cairo_move_to(cr, cx - 0.26 * s, cy - 0.36 * s);
            cairo_line_to(cr, cx + 0.38 * s, cy);
            cairo_line_to(cr, cx - 0.26 * s, cy + 0.36 * s);
            cairo_close_path(cr);
            setColor(cr, color);
            // Filled symbols keep their path for a thin stroke in the same colour, which rounds
            // the corners and grows the shape by half the stroke width.
            cairo_fill_preserve(cr);
            roundStroke(cr, s * 0.08, color);
            break;
        case Glyph::pause:
            // dx is the middle of a bar and 0.09 half its width, so the bars cover -0.26 to -0.08
            // and 0.08 to 0.26.
            for (double dx : {-0.17, 0.17})
                roundRect(cr, cx + (dx - 0.09) * s, cy - 0.32 * s, 0.18 * s, 0.64 * s, 0.06 * s);
            fillColor(cr, color);
            break;
        case Glyph::musicOn:
            musicNote(cr, cx, cy, s, color);
            break;
        case Glyph::musicOff:
            musicNote(cr, cx, cy, s, color);
            line(cr, cx - 0.38 * s, cy - 0.38 * s, cx + 0.38 * s, cy + 0.38 * s);
            // The slash is stroked twice: first wide with the clear operator, which erases the
            // note along it whatever the colour, then narrower in colour. For s 100 the widths are
            // 30.8 and 14, leaving a gap of 8.4 on both sides. The operator has to go back to over
            // in between, or the second stroke would erase too.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            roundStroke(cr, w * 2.2, color);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            line(cr, cx - 0.38 * s, cy - 0.38 * s, cx + 0.38 * s, cy + 0.38 * s);
            roundStroke(cr, w, color);
            break;
        case Glyph::close:
            line(cr, cx - 0.28 * s, cy - 0.28 * s, cx + 0.28 * s, cy + 0.28 * s);
            line(cr, cx + 0.28 * s, cy - 0.28 * s, cx - 0.28 * s, cy + 0.28 * s);
            roundStroke(cr, w * 1.2, color);
            break;
        case Glyph::check:
            cairo_move_to(cr, cx - 0.34 * s, cy + 0.02 * s);
            cairo_line_to(cr, cx - 0.1 * s, cy + 0.26 * s);
            cairo_line_to(cr, cx + 0.36 * s, cy - 0.24 * s);
            roundStroke(cr, w * 1.3, color);
            break;
        case Glyph::back:
            line(cr, cx + 0.32 * s, cy, cx - 0.3 * s, cy);
            cairo_move_to(cr, cx - 0.02 * s, cy - 0.3 * s);
            cairo_line_to(cr, cx - 0.32 * s, cy);
            cairo_line_to(cr, cx - 0.02 * s, cy + 0.3 * s);
            roundStroke(cr, w * 1.2, color);
            break;
        case Glyph::home:
            cairo_move_to(cr, cx - 0.4 * s, cy - 0.02 * s);
            cairo_line_to(cr, cx, cy - 0.38 * s);
            cairo_line_to(cr, cx + 0.4 * s, cy - 0.02 * s);
            roundStroke(cr, w, color);
            roundRect(cr, cx - 0.27 * s, cy - 0.08 * s, 0.54 * s, 0.44 * s, 0.05 * s);
            fillColor(cr, color);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            // The door reaches 0.37 s down and the wall 0.36 s, so the cut opens through the
            // bottom edge.
            roundRect(cr, cx - 0.08 * s, cy + 0.1 * s, 0.16 * s, 0.27 * s, 0.03 * s);
            cairo_fill(cr);
            break;
        case Glyph::cart:
            cairo_move_to(cr, cx - 0.42 * s, cy - 0.3 * s);
            cairo_line_to(cr, cx - 0.28 * s, cy - 0.3 * s);
            cairo_line_to(cr, cx - 0.16 * s, cy + 0.14 * s);
            cairo_line_to(cr, cx + 0.3 * s, cy + 0.14 * s);
            cairo_line_to(cr, cx + 0.4 * s, cy - 0.18 * s);
            cairo_line_to(cr, cx - 0.24 * s, cy - 0.18 * s);
            roundStroke(cr, w * 0.8, color);
            for (double wx : {-0.1, 0.24}) circle(cr, cx + wx * s, cy + 0.3 * s, 0.075 * s);
            fillColor(cr, color);
            break;
        case Glyph::plus:
            line(cr, cx - 0.3 * s, cy, cx + 0.3 * s, cy);
            line(cr, cx, cy - 0.3 * s, cx, cy + 0.3 * s);
            roundStroke(cr, w * 1.5, color);
            break;
        case Glyph::rollback:
            curvedArrow(cr, cx, cy, s, false, color);
            break;
        case Glyph::restart:
            curvedArrow(cr, cx, cy, s, true, color);
            break;
        case Glyph::reflection: {
            // Dotted shot bouncing off a wall on the right.
            roundRect(cr, cx + 0.34 * s, cy - 0.44 * s, 0.1 * s, 0.88 * s, 0.04 * s);
            // Multiplying by the colour's own alpha keeps a translucent copy translucent: 0.5
            // becomes 0.375.
            fillColor(cr, color.withAlpha(0.75 * color.a));
            const double pts[][2] = {{-0.3, 0.38}, {0.3, -0.02}, {-0.24, -0.38}};
            for (int seg = 0; seg < 2; ++seg) {
                for (int i = 0; i < 5; ++i) {
                    // t stops at 0.8, so the bounce point is drawn once, as the first dot of the
                    // second segment. The end of the path gets the larger ball below instead.
                    const double t = i / 5.0;
                    const double x = pts[seg][0] + (pts[seg + 1][0] - pts[seg][0]) * t;
                    const double y = pts[seg][1] + (pts[seg + 1][1] - pts[seg][1]) * t;
                    // The dots shrink by 0.003 s from one to the next across both segments, from
                    // 0.055 s to 0.028 s.
                    circle(cr, cx + x * s, cy + y * s, s * (0.055 - 0.006 * (seg * 5 + i) * 0.5));
                }
            }
            fillColor(cr, color);
            circle(cr, cx - 0.24 * s, cy - 0.38 * s, 0.1 * s);
            fillColor(cr, color);
            break;
        }
        case Glyph::laser:
            circle(cr, cx, cy, 0.28 * s);
            strokeColor(cr, w * 0.8, color);
            for (int k = 0; k < 4; ++k) {
                const double a = k * kPi / 2;
                line(cr, cx + 0.16 * s * std::cos(a), cy + 0.16 * s * std::sin(a),
                     cx + 0.44 * s * std::cos(a), cy + 0.44 * s * std::sin(a));
            }
            roundStroke(cr, w * 0.7, color);
            circle(cr, cx, cy, 0.07 * s);
            // The centre dot stays red whatever colour the caller passes.
            fillColor(cr, pal::red.lighter(0.2));
            break;
        case Glyph::fastForward:
            // Both triangles share one path. The first ends at -0.02 s, exactly where the second
            // begins, so they touch.
            for (double dx : {-0.22, 0.14}) {
                cairo_move_to(cr, cx + (dx - 0.16) * s, cy - 0.3 * s);
                cairo_line_to(cr, cx + (dx + 0.2) * s, cy);
                cairo_line_to(cr, cx + (dx - 0.16) * s, cy + 0.3 * s);
                cairo_close_path(cr);
            }
            setColor(cr, color);
            cairo_fill_preserve(cr);
            roundStroke(cr, s * 0.06, color);
            break;
        case Glyph::lightning:
            cairo_move_to(cr, cx + 0.1 * s, cy - 0.46 * s);
            cairo_line_to(cr, cx - 0.26 * s, cy + 0.06 * s);
            cairo_line_to(cr, cx - 0.02 * s, cy + 0.06 * s);
            cairo_line_to(cr, cx - 0.12 * s, cy + 0.46 * s);
            cairo_line_to(cr, cx + 0.28 * s, cy - 0.08 * s);
            cairo_line_to(cr, cx + 0.03 * s, cy - 0.08 * s);
            cairo_close_path(cr);
            setColor(cr, color);
            cairo_fill_preserve(cr);
            roundStroke(cr, s * 0.04, color);
            break;
        case Glyph::share:
            line(cr, cx + 0.24 * s, cy - 0.24 * s, cx - 0.22 * s, cy);
            line(cr, cx - 0.22 * s, cy, cx + 0.24 * s, cy + 0.24 * s);
            roundStroke(cr, w * 0.6, color);
            // The discs come after the lines and cover their ends.
            circle(cr, cx + 0.24 * s, cy - 0.24 * s, 0.12 * s);
            circle(cr, cx - 0.22 * s, cy, 0.12 * s);
            circle(cr, cx + 0.24 * s, cy + 0.24 * s, 0.12 * s);
            fillColor(cr, color);
            break;
        case Glyph::video:
            roundRect(cr, cx - 0.42 * s, cy - 0.24 * s, 0.56 * s, 0.48 * s, 0.1 * s);
            fillColor(cr, color);
            cairo_move_to(cr, cx + 0.18 * s, cy - 0.04 * s);
            cairo_line_to(cr, cx + 0.42 * s, cy - 0.22 * s);
            cairo_line_to(cr, cx + 0.42 * s, cy + 0.22 * s);
            cairo_line_to(cr, cx + 0.18 * s, cy + 0.04 * s);
            cairo_close_path(cr);
            setColor(cr, color);
            cairo_fill_preserve(cr);
            roundStroke(cr, s * 0.05, color);
            break;
        case Glyph::star:
            starPath(cr, cx, cy, 0.46 * s, 0.22 * s, 5);
            setColor(cr, color);
            cairo_fill_preserve(cr);
            roundStroke(cr, s * 0.06, color);
            break;
    }
    // Popping the group also restores the state saved by the push, so the clear operator left set
    // by the home symbol does not affect the paint that follows.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The tile leaves 6 pixels free on both sides, 3 above and 11 below, the larger space being where
// the shadow falls.
void iconButton(Canvas& c, Glyph g, Color base, bool pressed, bool round) {
    const double w = c.width() - 12;
    const double h = c.height() - 14;
    TileLook look;
    look.radius = round ? std::min(w, h) / 2 : std::min(w, h) * 0.28;
    look.pressed = pressed;
    look.lip = std::max(4.0, h * 0.07);
    raisedTile(c, 6, 3, w, h, base, look);
    // Repeats raisedTile's arithmetic, so its 0.7 must change together with the one there or the
    // symbol will slip on a pressed button. For a height of 100, h is 86 and the lip 6.02, which
    // puts the centre at about 43, or 47.2 when pressed.
    const double faceCy = 3 + (h - look.lip) / 2 + (pressed ? look.lip * 0.7 : 0);
    const double s = std::min(w, h) * 0.52;
    // A faint dark copy under the symbol lifts it off the face.
    glyph(c, g, c.cx(), faceCy + 2, s, base.darker(0.45).withAlpha(0.5));
    glyph(c, g, c.cx(), faceCy, s, pal::white);
}

void nightBackdrop(Canvas& c, Color top, Color bottom, unsigned seed, double dotDensity) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillLinear(cr, 0, 0, 0, h, top, bottom);
    Dice dice(seed);
    const Color blobs[] = {pal::plum, pal::violet, pal::blue};
    for (int i = 0; i < 6; ++i) {
        // Position and radius are drawn in separate statements, which fixes the order in which
        // they take numbers from the dice. The radius is a share of the width even on tall
        // canvases.
        const double bx = dice.between(0, w);
        const double by = dice.between(0, h);
        const double br = dice.between(0.25, 0.55) * w;
        circle(cr, bx, by, br);
        // Fading to the same colour at zero alpha leaves no visible rim around the blob.
        fillRadial(cr, bx, by, br, blobs[i % 3].withAlpha(0.22), blobs[i % 3].withAlpha(0.0));
    }
    // The density counts dots per 10000 square pixels, an area of 100 by 100, and the result is
    // rounded down. A canvas of 400 by 300 with density 2 gets 24 dots; a very small one may get
    // none.
    const int dots = static_cast<int>(w * h * dotDensity / 10000.0);
    for (int i = 0; i < dots; ++i) {
        circle(cr, dice.between(0, w), dice.between(0, h), dice.between(0.8, 2.6));
        fillColor(cr, pal::white.withAlpha(dice.between(0.04, 0.28)));
    }
}

}  // namespace artgen
