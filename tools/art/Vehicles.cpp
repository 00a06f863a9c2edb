/*
 * Draws the vehicle pictures with cairo, choosing what to draw from the sprite's name alone.
 * drawVehicle cuts the name into a kind, a part and a frame number; vehiclePart gets the first
 * try, and when it knows no such part the whole vehicle is drawn, either tipping and sooty or
 * rocking. drawVehiclePreview reads only the kind and puts the vehicle on a light card.
 * Coordinates are mostly fractions of the w and h passed in, with y growing downwards, so a shape
 * follows the size of its frame. Cairo keeps one current path, so each shape is filled or stroked
 * before the next one begins.
 */
#include <cmath>
#include <cstring>

#include "Draw.h"
#include "Families.h"

namespace art {
namespace {

// Besides the outlines, this colour fills the eyes of the hippo, the shark and the separate head,
// so a change here shows there too.
const Rgb kOutline = hex(0x1a1a1a);

// The deck argument is the height of the stern end as a fraction of h from the top, and the bow
// ends 0.08 higher: with 0.5 the edge runs from 0.5 h at the left to 0.42 h at the right. The keel
// stays at 0.95 h, so a larger deck makes the hull shallower.
void hull(cairo_t* cr, double w, double h, Rgb body, Rgb stripe, double deck) {
    cairo_move_to(cr, w * 0.02, h * deck);
    cairo_line_to(cr, w * 0.98, h * (deck - 0.08));
    cairo_curve_to(cr, w * 0.9, h * 0.85, w * 0.8, h * 0.95, w * 0.6, h * 0.95);
    cairo_line_to(cr, w * 0.08, h * 0.95);
    cairo_close_path(cr);
    fillStroke(cr, body, kOutline, 1.5);
    // The stripe climbs 0.08 towards the bow like the deck edge, so the two look parallel. Its
    // line is 0.08 h thick, so at the stern it covers 0.08 to 0.16 h below the deck.
    cairo_move_to(cr, w * 0.05, h * (deck + 0.12));
    cairo_line_to(cr, w * 0.93, h * (deck + 0.04));
    set(cr, stripe);
    cairo_set_line_width(cr, h * 0.08);
    cairo_stroke(cr);
}

// One radius serves both axes, and the callers derive it from h alone, so wheels stay round in a
// frame that is not square.
void wheel(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    fill(cr, hex(0x1e1e22));
    ellipse(cr, cx, cy, r * 0.5, r * 0.5);
    fill(cr, hex(0xb0b4bc));
}

void car(cairo_t* cr, double w, double h, Rgb body) {
    cairo_move_to(cr, w * 0.03, h * 0.7);
    cairo_line_to(cr, w * 0.05, h * 0.45);
    cairo_line_to(cr, w * 0.3, h * 0.4);
    cairo_line_to(cr, w * 0.42, h * 0.12);
    cairo_line_to(cr, w * 0.75, h * 0.12);
    cairo_line_to(cr, w * 0.88, h * 0.4);
    cairo_line_to(cr, w * 0.98, h * 0.47);
    cairo_line_to(cr, w * 0.97, h * 0.72);
    cairo_close_path(cr);
    fillStroke(cr, body, kOutline, 1.5);
    cairo_move_to(cr, w * 0.46, h * 0.18);
    cairo_line_to(cr, w * 0.72, h * 0.18);
    cairo_line_to(cr, w * 0.82, h * 0.4);
    cairo_line_to(cr, w * 0.38, h * 0.4);
    cairo_close_path(cr);
    fill(cr, hex(0x9fd0f0));
    // The wheels come last to cover the lower edge of the body: centred at 0.75 h with radius 0.2
    // h, they reach 0.95 h, while the body ends near 0.7 h.
    wheel(cr, w * 0.24, h * 0.75, h * 0.2);
    wheel(cr, w * 0.78, h * 0.75, h * 0.2);
}

// The lighter belly spans 0.54 to 0.86 h, inside the body's 0.17 to 0.93 h, so it leaves the
// outline untouched. The caller adds the head afterwards, over the body.
void animalBody(cairo_t* cr, double w, double h, Rgb skin) {
    ellipse(cr, w * 0.5, h * 0.55, w * 0.45, h * 0.38);
    fillStroke(cr, skin, kOutline, 1.5);
    ellipse(cr, w * 0.5, h * 0.7, w * 0.32, h * 0.16);
    fill(cr, lighter(skin, 0.35));
}

// Both side edges bow to the right, as if filled by wind. Halfway down, the cloth runs from about
// 0.475 w to 0.96 w, and the skull takes 0.48 to 0.76 w, so it only just fits at the left; moving
// or enlarging it needs the curve checked again.
void sail(cairo_t* cr, double w, double h, Rgb cloth, bool skull) {
    cairo_move_to(cr, w * 0.1, h * 0.05);
    cairo_curve_to(cr, w * 0.6, h * 0.2, w * 0.6, h * 0.8, w * 0.1, h * 0.95);
    cairo_line_to(cr, w * 0.9, h * 0.9);
    cairo_curve_to(cr, w * 0.98, h * 0.6, w * 0.98, h * 0.4, w * 0.9, h * 0.1);
    cairo_close_path(cr);
    fillStroke(cr, cloth, kOutline, 1.2);
    if (skull) {
        ellipse(cr, w * 0.62, h * 0.42, w * 0.14, h * 0.14);
        fill(cr, hex(0xf0f0f0));
        ellipse(cr, w * 0.57, h * 0.42, w * 0.04, h * 0.04);
        ellipse(cr, w * 0.67, h * 0.42, w * 0.04, h * 0.04);
        fill(cr, hex(0x111111));
    }
}

// The whole vehicle of a kind, facing right, its deck near the middle of the frame.
void wholeVehicle(cairo_t* cr, const std::string& kind, double w, double h, int n) {
    // The kind must match one of these names exactly. The frame number n changes only the cloud;
    // the other kinds look the same in every frame and get their movement from the transform that
    // drawVehicle sets up.
    if (kind == "Boat") {
        hull(cr, w, h, hex(0xe8e8e0), hex(0x2f6fc4), 0.5);
        roundRect(cr, w * 0.55, h * 0.28, w * 0.22, h * 0.18, 3);
        fill(cr, hex(0x9fd0f0));
        ellipse(cr, w * 0.06, h * 0.8, w * 0.05, h * 0.1);
        fill(cr, hex(0xffffff), 0.8);
    } else if (kind == "Bike") {
        // A jet bike: a low orange body with a windshield and a jet at the back.
        cairo_move_to(cr, w * 0.02, h * 0.6);
        cairo_line_to(cr, w * 0.7, h * 0.45);
        cairo_line_to(cr, w * 0.98, h * 0.6);
        cairo_line_to(cr, w * 0.85, h * 0.9);
        cairo_line_to(cr, w * 0.1, h * 0.9);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xf07a20), kOutline, 1.5);
        cairo_move_to(cr, w * 0.65, h * 0.45);
        cairo_line_to(cr, w * 0.78, h * 0.2);
        cairo_line_to(cr, w * 0.82, h * 0.5);
        fill(cr, hex(0x9fd0f0), 0.8);
        roundRect(cr, 0, h * 0.65, w * 0.12, h * 0.18, 3);
        fill(cr, hex(0x3a3f47));
    } else if (kind == "Cloud") {
        // Five overlapping puffs are gathered into one path, centred from 0.18 w to 0.82 w, so
        // with their radius of 0.17 w they stay within the frame. Every second puff sits 0.1 h
        // lower, and odd frames lift them all by 0.03 h; the face stays where it is.
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, w * (0.18 + i * 0.16), h * (0.55 + (i % 2) * 0.1 - 0.03 * (n % 2)), w * 0.17,
                    h * 0.3);
        }
        set(cr, hex(0xf4f6ff));
        // The path has to survive the fill, because the stroke below uses it again. Stroking
        // second also leaves the arcs inside the cloud visible, which gives it its puffy look.
        cairo_fill_preserve(cr);
        set(cr, hex(0xa0a8c8));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        ellipse(cr, w * 0.35, h * 0.5, w * 0.05, h * 0.06);
        ellipse(cr, w * 0.6, h * 0.5, w * 0.05, h * 0.06);
        fill(cr, hex(0x333344));
    } else if (kind == "Hippo") {
        animalBody(cr, w, h, hex(0x8a78a8));
        ellipse(cr, w * 0.88, h * 0.45, w * 0.14, h * 0.22);
        fillStroke(cr, hex(0x8a78a8), kOutline, 1.2);
        ellipse(cr, w * 0.9, h * 0.35, w * 0.02, h * 0.03);
        fill(cr, kOutline);
    } else if (kind == "Dragon") {
        animalBody(cr, w, h, hex(0x2f9a4a));
        cairo_move_to(cr, w * 0.4, h * 0.3);
        cairo_line_to(cr, w * 0.2, h * 0.0);
        cairo_line_to(cr, w * 0.65, h * 0.25);
        cairo_close_path(cr);
        fill(cr, hex(0x1f7a3a));
        ellipse(cr, w * 0.9, h * 0.35, w * 0.12, h * 0.18);
        fillStroke(cr, hex(0x2f9a4a), kOutline, 1.2);
        ellipse(cr, w * 0.93, h * 0.3, w * 0.02, h * 0.03);
        fill(cr, hex(0xf0d020));
    } else if (kind == "Carriage") {
        // A golden carriage with a round cabin and two wheels.
        ellipse(cr, w * 0.5, h * 0.45, w * 0.38, h * 0.35);
        fillStroke(cr, hex(0xf2c230), kOutline, 1.5);
        ellipse(cr, w * 0.5, h * 0.42, w * 0.16, h * 0.16);
        fill(cr, hex(0xf8e8b0));
        wheel(cr, w * 0.25, h * 0.82, h * 0.16);
        wheel(cr, w * 0.75, h * 0.82, h * 0.16);
    } else if (kind == "CarWhite" || kind == "CarRed" || kind == "CarBlack") {
        car(cr, w, h, kind == "CarWhite" ? hex(0xf0f0f0) : kind == "CarRed" ? hex(0xd02828) : hex(0x26262b));
    } else if (kind == "Police") {
        // The police boat: white and blue, a light bar on the cabin.
        hull(cr, w, h, hex(0xf0f0f0), hex(0x1f3f9a), 0.55);
        roundRect(cr, w * 0.45, h * 0.3, w * 0.3, h * 0.22, 3);
        fillStroke(cr, hex(0x1f3f9a), kOutline, 1.0);
        cairo_rectangle(cr, w * 0.5, h * 0.22, w * 0.1, h * 0.08);
        fill(cr, hex(0xe02020));
        cairo_rectangle(cr, w * 0.6, h * 0.22, w * 0.1, h * 0.08);
        fill(cr, hex(0x2050f0));
    } else if (kind == "Shark") {
        cairo_move_to(cr, w * 0.02, h * 0.5);
        cairo_curve_to(cr, w * 0.3, h * 0.2, w * 0.7, h * 0.2, w * 0.98, h * 0.55);
        cairo_curve_to(cr, w * 0.7, h * 0.85, w * 0.3, h * 0.85, w * 0.02, h * 0.5);
        fillStroke(cr, hex(0x6a7c90), kOutline, 1.5);
        // The top of the body's curve lies at about 0.28 h near the middle, so a fin with its base
        // at 0.3 h sinks slightly into the back and leaves no gap.
        cairo_move_to(cr, w * 0.45, h * 0.3);
        cairo_line_to(cr, w * 0.5, h * 0.02);
        cairo_line_to(cr, w * 0.62, h * 0.3);
        fill(cr, hex(0x5a6a7c));
        ellipse(cr, w * 0.85, h * 0.48, w * 0.02, h * 0.04);
        fill(cr, kOutline);
        cairo_move_to(cr, w * 0.78, h * 0.62);
        cairo_line_to(cr, w * 0.94, h * 0.6);
        set(cr, hex(0xffffff));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (kind == "Submarine") {
        ellipse(cr, w * 0.5, h * 0.6, w * 0.46, h * 0.3);
        fillStroke(cr, hex(0xf2d024), kOutline, 1.5);
        roundRect(cr, w * 0.4, h * 0.15, w * 0.22, h * 0.3, 4);
        fillStroke(cr, hex(0xf2d024), kOutline, 1.2);
        for (double x : {0.3, 0.5, 0.7}) {
            ellipse(cr, w * x, h * 0.6, w * 0.05, h * 0.09);
            fillStroke(cr, hex(0x9fd0f0), hex(0x8a7010), 1.2);
        }
    } else if (kind == "Pirate" || kind == "PirateShip") {
        hull(cr, w, h, hex(0x7a4a22), hex(0x4a2a12), 0.55);
        cairo_rectangle(cr, w * 0.48, h * 0.02, w * 0.03, h * 0.55);
        fill(cr, hex(0x4a2a12));
        // The sail draws in a frame of its own, 0.4 w by 0.45 h, moved into place by the
        // translation. Its hollow left edge then reaches 0.3 + 0.4 * 0.475 = 0.49 w, right at the
        // mast. Moving instead of scaling keeps the outline's width, and the restore keeps the
        // shift from reaching later drawing.
        cairo_save(cr);
        cairo_translate(cr, w * 0.3, h * 0.05);
        sail(cr, w * 0.4, h * 0.45, hex(0x222222), true);
        cairo_restore(cr);
    } else if (kind == "Surf") {
        ellipse(cr, w * 0.5, h * 0.8, w * 0.48, h * 0.12);
        fillStroke(cr, hex(0x20b0c0), kOutline, 1.2);
        cairo_rectangle(cr, w * 0.05, h * 0.79, w * 0.9, h * 0.03);
        fill(cr, hex(0xf0f0f0));
    } else if (kind == "Yacht") {
        hull(cr, w, h, hex(0xfafafa), hex(0xc8a040), 0.55);
        roundRect(cr, w * 0.3, h * 0.3, w * 0.45, h * 0.22, 5);
        fillStroke(cr, hex(0xf0f0f0), kOutline, 1.0);
        cairo_rectangle(cr, w * 0.35, h * 0.36, w * 0.35, h * 0.07);
        fill(cr, hex(0x2a3a5a));
    } else {
        // An unknown or empty kind still gets a plain grey hull, so the frame is not left blank.
        hull(cr, w, h, hex(0xa0a0a0), hex(0x505050), 0.5);
    }
}

// A part of a vehicle that is drawn on its own sprite.
bool vehiclePart(cairo_t* cr, const std::string& kind, const std::string& part, double w, double h, int n) {
    // Only the head, legs and tail or middle use this colour, and kinds other than the hippo and
    // the dragon get the shark's grey. The other parts are chosen by the part's name alone and
    // look the same for every kind.
    const Rgb skin = kind == "Hippo" ? hex(0x8a78a8) : kind == "Dragon" ? hex(0x2f9a4a) : hex(0x6a7c90);
    if (part == "Head") {
        ellipse(cr, w * 0.5, h * 0.5, w * 0.45, h * 0.4);
        fillStroke(cr, skin, kOutline, 1.5);
        ellipse(cr, w * 0.65, h * 0.35, w * 0.06, h * 0.07);
        fill(cr, kOutline);
        ellipse(cr, w * 0.88, h * 0.55, w * 0.05, h * 0.05);
        fill(cr, darker(skin));
    } else if (part == "Legs") {
        for (double x : {0.3, 0.7}) {
            // The phase x * 5 sets the legs 2 radians apart, so they step at different times. The
            // top moves between -0.05 h and 0.15 h, and with a height of 0.85 h the foot ends
            // between 0.8 h and 1.0 h, never below the frame.
            roundRect(cr, w * (x - 0.15), h * (0.05 + 0.1 * std::sin(n + x * 5)), w * 0.3, h * 0.85, w * 0.1);
            fillStroke(cr, skin, kOutline, 1.2);
        }
    } else if (part == "Tail" || part == "Mid") {
        // The wide root is at the right, where it meets a body that faces right. Only the upper
        // edge bends with the frame number; the tip and the lower edge stay fixed.
        cairo_move_to(cr, w * 0.98, h * 0.3);
        cairo_curve_to(cr, w * 0.6, h * 0.2, w * 0.3, h * (0.4 + 0.1 * std::sin(n)), w * 0.02, h * 0.1);
        cairo_line_to(cr, w * 0.1, h * 0.9);
        cairo_curve_to(cr, w * 0.4, h * 0.8, w * 0.6, h * 0.8, w * 0.98, h * 0.7);
        cairo_close_path(cr);
        fillStroke(cr, skin, kOutline, 1.2);
    } else if (part == "Wings") {
        cairo_move_to(cr, w * 0.1, h * 0.9);
        // The control point steps through 0.1, 0.18, 0.26 and 0.34 h, so the upper edge of the
        // wing repeats every four frames.
        cairo_curve_to(cr, w * 0.2, h * (0.1 + 0.08 * (n % 4)), w * 0.7, h * 0.0, w * 0.95, h * 0.2);
        cairo_line_to(cr, w * 0.7, h * 0.5);
        cairo_line_to(cr, w * 0.8, h * 0.7);
        cairo_close_path(cr);
        fillStroke(cr, hex(0x5ac070), kOutline, 1.2);
    } else if (part.rfind("Feather", 0) == 0) {
        // The branch matches by prefix, so any feather other than FeatherBlue comes out pink.
        const Rgb c = part == "FeatherBlue" ? hex(0x3070e0) : hex(0xf070b0);
        ellipse(cr, w * 0.5, h * 0.5, w * 0.3, h * 0.48);
        fill(cr, c);
        cairo_move_to(cr, w * 0.5, h);
        cairo_line_to(cr, w * 0.5, h * 0.05);
        set(cr, lighter(c));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else if (part == "Blade") {
        roundRect(cr, w * 0.02, h * 0.3, w * 0.96, h * 0.4, h * 0.2);
        fill(cr, hex(0x30343a), 0.8);
    } else if (part == "RedLight" || part == "BlueLight") {
        // Taking the smaller side keeps the glow inside a frame that is not square: 40 by 20 gives
        // a radius of 10.
        radialGlow(cr, w / 2, h / 2, std::min(w, h) / 2, part == "RedLight" ? hex(0xff2020) : hex(0x2060ff),
                   1.0);
    } else if (part == "Shield") {
        ellipse(cr, w / 2, h / 2, w * 0.48, h * 0.48);
        set(cr, hex(0x60c0ff), 0.35);
        cairo_fill_preserve(cr);
        set(cr, hex(0xa0e0ff), 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else if (part == "Sail") {
        sail(cr, w, h, hex(0x222222), true);
    } else if (part == "Umbrella") {
        // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle, and
        // closing the path gives the flat rim. The radius comes from w but the centre from h, so
        // the top fits only if h is at least about 1.02 w.
        cairo_arc(cr, w / 2, h * 0.45, w * 0.46, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillStroke(cr, n % 2 ? hex(0xf04040) : hex(0xf0f0f0), kOutline, 1.2);
        cairo_rectangle(cr, w * 0.48, h * 0.45, w * 0.04, h * 0.55);
        fill(cr, hex(0x6a5030));
    } else if (part == "CannonBurst") {
        star(cr, w / 2, h / 2, std::min(w, h) * 0.48, std::min(w, h) * 0.2, 9, n * 0.4);
        fill(cr, hex(0xffb030));
        ellipse(cr, w / 2, h / 2, w * 0.15, h * 0.15);
        fill(cr, hex(0xfff0b0));
    } else if (part == "Kraken") {
        for (int i = 0; i < 5; ++i) {
            // The centres run from 0.12 w to 0.88 w in steps of 0.19 w. Each base is 0.12 w wide,
            // which leaves 0.07 w between neighbours at the bottom.
            const double x = w * (0.12 + i * 0.19);
            cairo_move_to(cr, x - w * 0.06, h);
            cairo_curve_to(cr, x - w * 0.1, h * 0.5, x + w * 0.1, h * 0.3, x, h * 0.02);
            cairo_curve_to(cr, x + w * 0.15, h * 0.3, x + w * 0.05, h * 0.6, x + w * 0.06, h);
            cairo_close_path(cr);
            fillStroke(cr, hex(0xa03a6a), kOutline, 1.0);
        }
    } else {
        // Nothing has been drawn at this point, so the caller can go on to the whole vehicle on a
        // clean frame.
        return false;
    }
    return true;
}

// The order matters, because kindOf takes the first prefix that fits. Longer names must stand
// before their own beginnings: with Car ahead of Carriage, a carriage would be read as kind Car
// with part "riage". A new kind also needs a branch in wholeVehicle, or it gets the grey hull.
const char* const kKinds[] = {"CarWhite",  "CarBlack",     "CarRed", "Carriage", "Car",    "Boat",
                              "Bike",      "Cloud",        "Hippo",  "Dragon",   "Police", "Shark",
                              "Submarine", "PirateKraken", "Pirate", "Surf",     "Yacht"};

// Returns an empty string when no kind fits; the caller then cuts nothing off and treats the whole
// rest as the part.
std::string kindOf(const std::string& rest) {
    for (const char* k : kKinds)
        if (rest.compare(0, std::strlen(k), k) == 0) return k;
    return {};
}

// Cuts the frame number and its dash off the end, so "Head-01" gives "Head" and "01" gives an
// empty part, which means the whole vehicle. Trimming stops at the first other character, so a
// file extension must be gone already. The cast is needed because isdigit is undefined for
// negative char values.
std::string partOf(const std::string& rest) {
    std::string p = rest;
    while (!p.empty() && (std::isdigit(static_cast<unsigned char>(p.back())) || p.back() == '-'))
        p.pop_back();
    return p;
}

} // namespace

// The name must begin with "vehicle"; the prefix is cut by length without a check, and a shorter
// name makes substr throw. As an example, "vehicleHippoLegs2" splits into the kind Hippo and the
// part Legs.
void drawVehicle(cairo_t* cr, const std::string& name, double w, double h) {
    const std::string rest = name.substr(std::strlen("vehicle"));
    std::string kind = kindOf(rest);
    const std::string part = partOf(rest.substr(kind.size()));
    const int n = frameNumber(name);
    // This has to wait until the part has been cut, since that step needs the length of the kind
    // as it stands in the name.
    if (kind == "PirateKraken") kind = "Pirate";
    if (vehiclePart(cr, kind, part, w, h, n)) return;
    if (part == "Dying") {
        // The vehicle tipping over, dark with soot, smoke rising.
        cairo_save(cr);
        // Moving the origin to the centre and back makes the vehicle turn about its middle instead
        // of the top left corner. Each frame adds 0.1 radians: frame 1 tilts by 0.25, about 14
        // degrees, nose down.
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, 0.15 + 0.1 * n);
        cairo_translate(cr, -w / 2, -h / 2);
        wholeVehicle(cr, kind, w, h, n);
        // ATOP paints only where something is already drawn, so the soot darkens the vehicle and
        // leaves the empty surroundings transparent. This relies on the frame being empty
        // beforehand.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, hex(0x202020), 0.45);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_restore(cr);
        // The smoke is drawn after the restore, so it rises straight up instead of leaning with
        // the vehicle. Each puff sits higher and further right, and all widen with the frame: at n
        // = 3 the horizontal radius is 0.08 * 1.6 = 0.128 w.
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, w * (0.35 + 0.12 * i), h * (0.3 - 0.08 * i), w * 0.08 * (1 + 0.2 * n), h * 0.12);
            fill(cr, hex(0x555555), 0.6);
        }
        return;
    }
    // "Idle", "Body", "Ship" or the kind alone: the whole vehicle, rocking a little by frame.
    cairo_save(cr);
    // The shift stays within 0.02 h either way. For h = 100, frame 1 moves down by about 1.9 and
    // frame 3 up by about 1.4.
    cairo_translate(cr, 0, std::sin(n * 1.3) * h * 0.02);
    wholeVehicle(cr, kind == "Pirate" && part == "Ship" ? "PirateShip" : kind, w, h, n);
    cairo_restore(cr);
}

// Needs a name beginning with "vehiclePreview", cut by length as in drawVehicle. Whatever follows
// the kind is ignored, and the frame number is fixed at 1.
void drawVehiclePreview(cairo_t* cr, const std::string& name, double w, double h) {
    std::string kind = kindOf(name.substr(std::strlen("vehiclePreview")));
    // wholeVehicle has branches only for the coloured cars, so a plain Car needs a colour here to
    // avoid the grey hull.
    if (kind == "Car") kind = "CarRed";
    roundRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.12);
    fill(cr, hex(0xcfe6f5));
    cairo_save(cr);
    // The margins match on opposite sides: 0.08 + 0.84 + 0.08 across and 0.15 + 0.7 + 0.15 down.
    cairo_translate(cr, w * 0.08, h * 0.15);
    wholeVehicle(cr, kind, w * 0.84, h * 0.7, 1);
    cairo_restore(cr);
}

} // namespace art
