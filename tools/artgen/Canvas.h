#pragma once
// One RGBA image being drawn with cairo, plus the few raster effects cairo lacks
// (blurred shadows and glows, greying out).

#include <functional>
#include <string>

#include <cairo.h>

#include "Color.h"

namespace artgen {

// Adds a path to the context; used where a shape is needed twice (shadow, then body).
using PathFn = std::function<void(cairo_t*)>;

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    double cx() const { return width_ / 2.0; }
    double cy() const { return height_ / 2.0; }

    // Paints the shape, blurred by about `blur` pixels and moved by (dx, dy), in `color`.
    void blurredShape(const PathFn& path, double dx, double dy, double blur, Color color);
    // Turns the image grey and dims it: the look of a control that cannot be used now.
    void greyOut(double dim);

    bool writePng(const std::string& file) const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Small path and paint helpers shared by every recipe.
void setColor(cairo_t* cr, Color c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDeg = 0);
void fillColor(cairo_t* cr, Color c);
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Color from, Color to);
void fillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer);
void strokeColor(cairo_t* cr, double width, Color c);

}  // namespace artgen
