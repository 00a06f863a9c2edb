// The run HUD: hearts, shields, the ammunition bar and its frame, the coin icons, the pause
// button and the next-score badge.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Draw.h"
#include "Families.h"

namespace art {
namespace {

// Searching backward from position 0 can only match at the very start, so the rest of the name is
// not scanned.
bool starts(const std::string& name, const char* prefix) {
    return name.rfind(prefix, 0) == 0;
}

// Leaves the outline as the current path for the caller to paint. It runs from the bottom tip over
// the left lobe to the notch at (0.5, 0.25), then back down the mirrored right side.
void heart(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.5, h * 0.92);
    cairo_curve_to(cr, w * 0.05, h * 0.6, w * 0.0, h * 0.25, w * 0.25, h * 0.1);
    cairo_curve_to(cr, w * 0.38, h * 0.03, w * 0.48, h * 0.12, w * 0.5, h * 0.25);
    cairo_curve_to(cr, w * 0.52, h * 0.12, w * 0.62, h * 0.03, w * 0.75, h * 0.1);
    cairo_curve_to(cr, w * 1.0, h * 0.25, w * 0.95, h * 0.6, w * 0.5, h * 0.92);
    cairo_close_path(cr);
}

void hudCoin(cairo_t* cr, double w, double h, bool doubled) {
    ellipse(cr, w / 2, h / 2, w * 0.44, h * 0.44);
    fillStroke(cr, hex(0xf2c230), hex(0x8a6a10), 1.5);
    ellipse(cr, w / 2, h / 2, w * 0.3, h * 0.3);
    set(cr, hex(0xfff0a0));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (doubled) drawLabel(cr, "x2", w * 0.15, h * 0.25, w * 0.7, h * 0.5, 0.55, 0.3, 0.0);
}

} // namespace

// The first matching prefix decides, so "guiAmmoBarBackground" must be tested before "guiAmmoBar"
// and "guiCoinX2" before "guiCoin". Other names draw nothing.
void drawHud(cairo_t* cr, const std::string& name, double w, double h) {
    if (starts(name, "guiHeart")) {
        heart(cr, w, h);
        // "Full" may stand anywhere in the name; a heart without it is drawn grey, as a lost one.
        if (name.find("Full") != std::string::npos)
            fillStroke(cr, hex(0xe02828), hex(0x5a0a0a), 1.5);
        else
            fillStroke(cr, hex(0x3a3a3a), hex(0x141414), 1.5);
    } else if (starts(name, "guiShield")) {
        ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
        set(cr, hex(0x60c8ff), 0.35);
        // Keeps the ellipse as the path, so the stroke below can draw the rim on the same outline.
        cairo_fill_preserve(cr);
        set(cr, hex(0xb8ecff), 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (starts(name, "guiAmmoBarBackground")) {
        roundRect(cr, 0, 0, w, h, h / 2);
        fill(cr, hex(0x101418), 0.75);
    } else if (starts(name, "guiAmmoBar")) {
        roundRect(cr, 0, 0, w, h, h / 2);
        verticalGradient(cr, 0, 0, w, h, hex(0xfff060), hex(0xe08a10));
    } else if (starts(name, "guiGunFrame")) {
        // The inset of 1.5 exceeds half the line width, 1.25, so the rim is not cut off at the
        // frame's edge. A radius of half the height makes the ends round.
        roundRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
        set(cr, hex(0xe8e8e8));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else if (starts(name, "guiCoinX2")) {
        hudCoin(cr, w, h, true);
    } else if (starts(name, "guiCoin")) {
        hudCoin(cr, w, h, false);
    } else if (starts(name, "guiPauseButton")) {
        ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.45);
        fillStroke(cr, hex(0x202830), hex(0xf0f0f0), 3);
        // The bars span 0.34 to 0.45 and 0.55 to 0.66 of the width, evenly about the centre, and
        // share one fill.
        cairo_rectangle(cr, w * 0.34, h * 0.3, w * 0.11, h * 0.4);
        cairo_rectangle(cr, w * 0.55, h * 0.3, w * 0.11, h * 0.4);
        fill(cr, hex(0xf0f0f0));
    } else if (starts(name, "nextScoreFrame")) {
        // The inset of 2 is half the line width, so the rim's outer edge lies on the frame's edge.
        roundRect(cr, 2, 2, w - 4, h - 4, w * 0.15);
        set(cr, hex(0xf8f8f8));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else if (starts(name, "nextScoreArrow")) {
        cairo_move_to(cr, w * 0.2, h * 0.15);
        cairo_line_to(cr, w * 0.85, h * 0.5);
        cairo_line_to(cr, w * 0.2, h * 0.85);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xffc000), hex(0x5a3a00), 1.5);
    }
}

} // namespace art
