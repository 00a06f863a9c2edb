// Small drawing words over cairo shared by the families: colours, shapes, fills.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(uint32_t v) {
    return Rgb{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb darker(Rgb c, double f = 0.6);
Rgb lighter(Rgb c, double f = 0.4);

void set(cairo_t* cr, Rgb c, double alpha = 1.0);
void fill(cairo_t* cr, Rgb c, double alpha = 1.0);           // fills the path, keeps nothing
void fillStroke(cairo_t* cr, Rgb c, Rgb line, double width); // fills, then outlines
void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry); // a closed sub-path
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);
void radialGlow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);
// Both diagonals of the box (x0,y0)-(x1,y1), added to the path (an X to stroke).
void cross(cairo_t* cr, double x0, double y0, double x1, double y1);
// A canopy of five panels in two colours with its cords, across the box (0,0)-(w,h).
void parachute(cairo_t* cr, double w, double h, Rgb a, Rgb b);

// A number from the name: the same name gives the same number on every build.
uint32_t hashOf(const std::string& s);
// The trailing two-digit frame number of "...NN.png" (or "...NN-MM.png"), 0 when none.
int frameNumber(const std::string& name);

} // namespace art
