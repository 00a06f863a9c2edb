/*
 * A small set of drawing tools over cairo, with colours as channels from 0 to 1. Some helpers only
 * lay down a path (roundRect, ellipse, star, cross) and leave painting to the caller, usually
 * through fill or fillStroke; others, such as verticalGradient, radialGlow and parachute, paint at
 * once and use up the path. Two helpers turn a frame name into numbers that a drawing can vary by.
 */
#include "Draw.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Hash.h"

namespace art {

// A t of 0 gives a and 1 gives b; values outside that range are not limited.
Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// The factor is the share of brightness kept, so 0.4 is darker than 0.8. In lighter it works the
// other way: 0 changes nothing and 1 gives white.
Rgb darker(Rgb c, double f) {
    return Rgb{c.r * f, c.g * f, c.b * f};
}
Rgb lighter(Rgb c, double f) {
    return mix(c, Rgb{1, 1, 1}, f);
}

void set(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void fill(cairo_t* cr, Rgb c, double alpha) {
    set(cr, c, alpha);
    cairo_fill(cr);
}

void fillStroke(cairo_t* cr, Rgb c, Rgb line, double width) {
    set(cr, c);
    cairo_fill_preserve(cr);
    set(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius above half a side would make the corners overlap. For 40 by 10 with radius 8 it
    // becomes 5, which gives round ends.
    radius = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A scale of zero would put the cairo context into an error state that stops later drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path survives the restore, but the scale does not, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between outer and inner, starting with an outer one straight up when
        // turn is 0; five points give steps of 36 degrees.
        const double a = turn - M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this one can be released.
    cairo_pattern_destroy(p);
}

void radialGlow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Leaves two open lines, which have no area, so they show only when stroked.
void cross(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_move_to(cr, x1, y0);
    cairo_line_to(cr, x0, y1);
}

void parachute(cairo_t* cr, double w, double h, Rgb a, Rgb b) {
    const int panels = 5;
    for (int i = 0; i < panels; ++i) {
        // With y pointing down, the angles from pi to two pi make the upper half circle; each of
        // the five panels takes 36 degrees.
        const double a0 = M_PI + i * M_PI / panels, a1 = M_PI + (i + 1) * M_PI / panels;
        cairo_move_to(cr, w / 2, h * 0.55);
        cairo_arc(cr, w / 2, h * 0.55, w * 0.47, a0, a1);
        cairo_close_path(cr);
        fill(cr, i % 2 ? a : b);
    }
    set(cr, hex(0x333333));
    cairo_set_line_width(cr, 1);
    // The cords run from the canopy's base line to one point near the bottom and are painted by a
    // single stroke.
    for (double x : {0.05, 0.3, 0.7, 0.95}) {
        cairo_move_to(cr, w * x, h * 0.55);
        cairo_line_to(cr, w * 0.5, h * 0.98);
    }
    cairo_stroke(cr);
}

uint32_t hashOf(const std::string& s) {
    return engine::fnv1a32(s);
}

// Reads the digits at the end of the name: "Coin07.png" gives 7 and "Coin" gives 0.
// "Background03-02" gives 3, but "Coin-02" has no digits before the dash and gives 2.
int frameNumber(const std::string& name) {
    std::string stem = name;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    size_t end = stem.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(stem[end - 1])))
        --end;
    if (end == stem.size()) return 0;
    // "Background03-02": the number before the dash names the picture.
    if (end > 0 && stem[end - 1] == '-') {
        size_t start = end - 1;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(stem[start - 1])))
            --start;
        if (start < end - 1) return std::atoi(stem.substr(start, end - 1 - start).c_str());
    }
    return std::atoi(stem.substr(end).c_str());
}

} // namespace art
