/*
 * Paints the parts of the game's screens with cairo: panels, buttons, icons, weapons, gadgets,
 * rank insignia, medals, reward cards and a tunic. The picture's name is the main input: words or
 * digits found in it choose the shape, colour and label, and tests run in order, so the first
 * match decides. Positions are mostly fractions of the width and height, and later shapes cover
 * earlier ones. Some pictures are built from others: drawWeaponIcon frames a drawWeapon picture,
 * which borrows the football from drawShot, and drawRewardCard hands its prize to the money,
 * vehicle or avatar painter inside a saved and shifted context.
 */
#include <cmath>
#include <cstring>

#include "Art.h"
#include "Draw.h"
#include "Families.h"

namespace art {
namespace {

// Matches a part anywhere in the name and minds the case, so "On" is not found in "Button". A word
// that lies inside a longer one matches both, which the callers must rule out by order or by a
// second test.
bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

} // namespace

// The two special cases return early because they must stay see-through; only the names that pass
// both get the solid board.
void drawForm(cairo_t* cr, const std::string& name, double w, double h) {
    // Panels: a dark blue board with a light rim; a header is a band, a selected row a glow.
    const double r = std::min(w, h) * 0.12;
    if (has(name, "RowSelected")) {
        roundRect(cr, 1, 1, w - 2, h - 2, r);
        fill(cr, hex(0xf2c230), 0.35);
        return;
    }
    if (has(name, "ShareFrame")) { // a rim only: the picture under it shows through
        // The rim is centred on its path, so an inset of 3 with a line width of 6 puts its outer
        // edge exactly on the picture's edge. A wider line would be cut off.
        roundRect(cr, 3, 3, w - 6, h - 6, r * 0.5);
        set(cr, hex(0xf4f6fa));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        return;
    }
    roundRect(cr, 2, 2, w - 4, h - 4, r);
    fillStroke(cr, has(name, "Header") ? hex(0x2a5a9a) : hex(0x1a2a44), hex(0xa8c8f0), 3);
    if (has(name, "Background")) {
        // The title band starts 4% in from the left and is 92% wide, which leaves the same 4% on
        // the right.
        roundRect(cr, w * 0.04, h * 0.04, w * 0.92, h * 0.12, r * 0.5);
        fill(cr, hex(0x2a5a9a));
    }
}

// Draws in layers: the body, a pale gloss on its upper part, then at most one white symbol. A
// selected button is lighter and sits 2 units lower, as if pressed; the symbol itself does not
// move.
void drawButton(cairo_t* cr, const std::string& name, double w, double h) {
    const bool selected = has(name, "Selected") || has(name, "On");
    // The order settles names with several colour words: "Green" or "Buy" beats "Blue", and "Blue"
    // beats "Off". A name with none of them gets orange.
    Rgb face = has(name, "Green") || has(name, "Buy") ? hex(0x3aa040)
               : has(name, "Blue")                    ? hex(0x2a70c8)
               : has(name, "Off")                     ? hex(0x7a7f88)
                                                      : hex(0xe08a20);
    if (selected) face = lighter(face, 0.25);
    const double r = std::min(w, h) * 0.3;
    // The height is 6 less than the picture's so that the pressed body still fits: it runs from 2
    // to h - 4 normally and from 4 to h - 2 when selected.
    roundRect(cr, 2, 2 + (selected ? 2 : 0), w - 4, h - 6, r);
    fillStroke(cr, face, darker(face, 0.5), 2.5);
    roundRect(cr, w * 0.08, h * 0.12 + (selected ? 2 : 0), w * 0.84, h * 0.3, r * 0.6);
    fill(cr, hex(0xffffff), 0.25);
    // Round buttons with a picture on them.
    if (has(name, "Home")) {
        cairo_move_to(cr, w * 0.25, h * 0.5);
        cairo_line_to(cr, w * 0.5, h * 0.25);
        cairo_line_to(cr, w * 0.75, h * 0.5);
        cairo_line_to(cr, w * 0.68, h * 0.5);
        cairo_line_to(cr, w * 0.68, h * 0.75);
        cairo_line_to(cr, w * 0.32, h * 0.75);
        cairo_line_to(cr, w * 0.32, h * 0.5);
        cairo_close_path(cr);
        fill(cr, hex(0xffffff));
    } else if (has(name, "Back") && !has(name, "Background")) {
        // "Background" also contains "Back", so the test above excludes it; otherwise a plain
        // background would get this arrow.
        cairo_move_to(cr, w * 0.7, h * 0.25);
        cairo_line_to(cr, w * 0.3, h * 0.5);
        cairo_line_to(cr, w * 0.7, h * 0.75);
        cairo_close_path(cr);
        fill(cr, hex(0xffffff));
    } else if (has(name, "Settings")) {
        star(cr, w / 2, h / 2, std::min(w, h) * 0.32, std::min(w, h) * 0.22, 8);
        fill(cr, hex(0xffffff));
        // The hub is painted in the button's own face colour, already lightened if selected, so it
        // looks like a hole through the cog.
        ellipse(cr, w / 2, h / 2, std::min(w, h) * 0.1, std::min(w, h) * 0.1);
        fill(cr, face);
    } else if (has(name, "DailyReward")) {
        // A present: a box with a ribbon.
        cairo_rectangle(cr, w * 0.28, h * 0.4, w * 0.44, h * 0.36);
        fill(cr, hex(0xffffff));
        // The upright ribbon and the lid go into one path and are filled together, after the white
        // box so that they lie on top of it.
        cairo_rectangle(cr, w * 0.46, h * 0.3, w * 0.08, h * 0.46);
        cairo_rectangle(cr, w * 0.24, h * 0.32, w * 0.52, h * 0.1);
        fill(cr, hex(0xc83030));
    } else if (has(name, "Toggle")) {
        // The knob's two radii both come from the height, so it stays round on a wide button. It
        // sits at 72% of the width for "On" and at 28% otherwise.
        ellipse(cr, has(name, "On") ? w * 0.72 : w * 0.28, h * 0.48, h * 0.32, h * 0.32);
        fill(cr, hex(0xffffff));
    }
}

// One long chain of name tests in which the first hit draws the whole icon. A new icon whose name
// contains an earlier word must be put before that test, or it gets the earlier picture.
void drawIcon(cairo_t* cr, const std::string& name, double w, double h) {
    const double s = std::min(w, h);
    if (has(name, "Trophy") || has(name, "Medal")) {
        // Bronze is the fallback: a trophy or medal that names neither gold nor silver gets it.
        const Rgb c = has(name, "Gold") ? hex(0xf2c230) : has(name, "Silver") ? hex(0xc8ccd4) : hex(0xc87a40);
        cairo_move_to(cr, w * 0.25, h * 0.15);
        cairo_line_to(cr, w * 0.75, h * 0.15);
        cairo_curve_to(cr, w * 0.75, h * 0.55, w * 0.6, h * 0.6, w * 0.5, h * 0.62);
        cairo_curve_to(cr, w * 0.4, h * 0.6, w * 0.25, h * 0.55, w * 0.25, h * 0.15);
        fillStroke(cr, c, darker(c), 1.5);
        cairo_rectangle(cr, w * 0.45, h * 0.6, w * 0.1, h * 0.18);
        cairo_rectangle(cr, w * 0.3, h * 0.78, w * 0.4, h * 0.08);
        fill(cr, darker(c, 0.8));
    } else if (has(name, "Close")) {
        ellipse(cr, w / 2, h / 2, s * 0.45, s * 0.45);
        fill(cr, hex(0xc83030));
        cross(cr, w * 0.32, h * 0.32, w * 0.68, h * 0.68);
        set(cr, hex(0xffffff));
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
    } else if (has(name, "Notification") || has(name, "UpgradeAvailable") || has(name, "New")) {
        roundRect(cr, 1, 1, w - 2, h - 2, s * 0.5);
        fill(cr, hex(0xe83030));
        // "New" decides the text alone, so a name with both "Notification" and "New" reads "NEW".
        drawLabel(cr, has(name, "New") ? "NEW" : "!", w * 0.15, h * 0.15, w * 0.7, h * 0.7, 1, 1, 1);
    } else if (has(name, "StarOn") || has(name, "StarOff")) {
        star(cr, w / 2, h / 2, s * 0.48, s * 0.2, 5);
        fillStroke(cr, has(name, "StarOn") ? hex(0xf2c230) : hex(0x6a6f78), hex(0x2a2a2a), 1);
    } else if (has(name, "Ribbon")) {
        // The "locked" ribbon across a card's corner.
        cairo_move_to(cr, 0, h * 0.55);
        // The band runs between two slanted edges, from 55% along the left and top sides to the
        // full length of each, so it crosses the top left corner.
        cairo_line_to(cr, w * 0.55, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        fill(cr, hex(0xc83030));
    } else if (has(name, "Lock")) {
        roundRect(cr, w * 0.22, h * 0.45, w * 0.56, h * 0.45, 4);
        fill(cr, hex(0xc8a040));
        // Cairo's y axis points down, so the angles from pi to 2 pi trace the upper half of the
        // circle: the shackle, whose ends meet the top of the body at 45% of the height.
        cairo_arc(cr, w / 2, h * 0.45, w * 0.18, M_PI, 2 * M_PI);
        set(cr, hex(0x8a8f99));
        cairo_set_line_width(cr, w * 0.08);
        cairo_stroke(cr);
    } else if (has(name, "Tick")) {
        cairo_move_to(cr, w * 0.2, h * 0.55);
        cairo_line_to(cr, w * 0.42, h * 0.78);
        cairo_line_to(cr, w * 0.82, h * 0.25);
        set(cr, hex(0x3ac040));
        cairo_set_line_width(cr, s * 0.14);
        cairo_stroke(cr);
    } else if (has(name, "Multiplier") || has(name, "Surprise") || has(name, "CrazyMode")) {
        ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
        fillStroke(cr, has(name, "CrazyMode") ? hex(0xc83030) : hex(0x2a5a9a), hex(0xa8c8f0), 2);
        drawLabel(cr,
                  has(name, "Multiplier") ? "x2"
                  : has(name, "Surprise") ? "?"
                                          : "!!",
                  w * 0.2, h * 0.25, w * 0.6, h * 0.5, 1, 0.9, 0.3);
    } else if (has(name, "Video")) {
        roundRect(cr, w * 0.1, h * 0.2, w * 0.8, h * 0.6, s * 0.1);
        fill(cr, hex(0x2a5a9a));
        // Two lines are enough for the play triangle, since filling closes an open path by itself.
        cairo_move_to(cr, w * 0.4, h * 0.33);
        cairo_line_to(cr, w * 0.65, h * 0.5);
        cairo_line_to(cr, w * 0.4, h * 0.67);
        fill(cr, hex(0xffffff));
    } else if (has(name, "Multiplayer")) {
        ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
        fillStroke(cr, hex(0x2a5a9a), hex(0xa8c8f0), 2);
        // Each pass adds a head and a pair of shoulders to the same path, and one fill after the
        // loop paints both figures.
        for (double x : {0.38, 0.62}) {
            ellipse(cr, w * x, h * 0.4, w * 0.09, h * 0.1);
            ellipse(cr, w * x, h * 0.68, w * 0.14, h * 0.12);
        }
        fill(cr, hex(0xffffff));
    } else {
        // A round badge with a star: the screens' small pictures that have no drawing of their own.
        ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
        fillStroke(cr, hex(0x2a5a9a), hex(0xa8c8f0), 2);
        star(cr, w / 2, h / 2, s * 0.28, s * 0.12, 5);
        fill(cr, hex(0xf2c230));
    }
}

// Draws the weapon in the box at x, y of size w by h. The translate moves the origin to the box's
// corner, so the code below works from 0, 0, and the save and restore pair keeps that shift from
// the caller. Names are matched by their beginning, so a suffix does no harm, but "RedLaser" needs
// a test beside "Laser".
void drawWeapon(cairo_t* cr, const std::string& weapon, double x, double y, double w, double h) {
    auto is = [&weapon](const char* p) { return weapon.rfind(p, 0) == 0; };
    const Rgb metal = hex(0x3a3f47), dark = hex(0x22262c);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (is("RocketLauncher") || is("HomingMissile")) {
        roundRect(cr, 0, h * 0.3, w, h * 0.3, h * 0.1);
        fill(cr, hex(0x5a6a3a));
        cairo_move_to(cr, w * 0.8, h * 0.3);
        cairo_line_to(cr, w, h * 0.45);
        cairo_line_to(cr, w * 0.8, h * 0.6);
        fill(cr, hex(0xc83030));
    } else if (is("Laser") || is("RedLaser") || is("Plasma")) {
        roundRect(cr, 0, h * 0.3, w * 0.7, h * 0.35, h * 0.1);
        fill(cr, hex(0xd8dce4));
        ellipse(cr, w * 0.85, h * 0.47, w * 0.13, h * 0.17);
        fill(cr, is("RedLaser") ? hex(0xff3030) : is("Plasma") ? hex(0xa040ff) : hex(0x40e0ff));
    } else if (is("Cannon")) {
        roundRect(cr, w * 0.1, h * 0.25, w * 0.85, h * 0.35, h * 0.15);
        fill(cr, dark);
        ellipse(cr, w * 0.3, h * 0.7, w * 0.15, h * 0.22);
        fill(cr, hex(0x8a5a28));
    } else if (is("Football")) {
        const double side = std::min(w, h);
        // The ball needs a square, so the shorter side is used and centred: in a box of 80 by 40
        // the side is 40 and the shift is 20 across and 0 down.
        cairo_translate(cr, (w - side) / 2, (h - side) / 2);
        drawShot(cr, "gunBall", side, side);
    } else if (is("Cluster")) {
        for (int i = 0; i < 3; ++i) {
            // The three bomblets sit at 30%, 50% and 70% of the width, the middle one lower at 55%
            // of the height against 40%.
            ellipse(cr, w * (0.3 + 0.2 * i), h * (0.4 + 0.15 * (i % 2)), w * 0.14, h * 0.2);
        }
        fill(cr, hex(0x4a5a3a));
    } else if (is("FlameShot")) {
        roundRect(cr, 0, h * 0.35, w * 0.6, h * 0.3, h * 0.1);
        fill(cr, metal);
        star(cr, w * 0.8, h * 0.5, h * 0.35, h * 0.15, 7);
        fill(cr, hex(0xff8a20));
    } else if (is("HealthPack") || is("Advance")) {
        roundRect(cr, w * 0.15, h * 0.1, w * 0.7, h * 0.8, 4);
        fill(cr, hex(0xf8f8f8));
        cairo_rectangle(cr, w * 0.44, h * 0.2, w * 0.12, h * 0.6);
        cairo_rectangle(cr, w * 0.3, h * 0.44, w * 0.4, h * 0.12);
        fill(cr, is("Advance") ? hex(0x2a70c8) : hex(0xe83030));
    } else {
        // A hand gun, spread gun or machine gun: a body, a barrel, a grip; longer for the heavy ones.
        const double len = is("HeavyMachineGun") ? 1.0 : is("SpreadGun") ? 0.85 : 0.65;
        // This branch also takes an empty or unknown weapon name, which gets the shortest body,
        // 65% of the width.
        roundRect(cr, 0, h * 0.3, w * len, h * 0.22, h * 0.05);
        fill(cr, metal);
        roundRect(cr, w * 0.1, h * 0.45, w * 0.16, h * 0.4, h * 0.05);
        fill(cr, dark);
        if (is("SpreadGun")) {
            // The three lines fan out from the muzzle at 41% of the height, the middle of the
            // body, which spans 30% to 52%. They end at 17%, 41% and 65%.
            for (double dy : {-0.12, 0.0, 0.12}) {
                cairo_move_to(cr, w * len, h * 0.41);
                cairo_line_to(cr, w, h * (0.41 + dy * 2));
            }
            set(cr, hex(0xffd040));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

void drawWeaponIcon(cairo_t* cr, const std::string& name, double w, double h) {
    // Cuts the prefix off by length without checking it: "armoryIconLaser" leaves "Laser". A name
    // shorter than the prefix makes substr throw std::out_of_range, so callers must pass names of
    // this family.
    const std::string weapon = name.substr(std::strlen("armoryIcon"));
    roundRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.15);
    fillStroke(cr, hex(0xb8cce0), hex(0x2a3a4a), 1.5);
    drawWeapon(cr, weapon, w * 0.1, h * 0.15, w * 0.8, h * 0.7);
}

// The name must be at least as long as "gadget", or substr throws. What follows the prefix chooses
// between an empty frame and a badge.
void drawGadget(cairo_t* cr, const std::string& name, double w, double h) {
    const std::string g = name.substr(std::strlen("gadget"));
    if (g.rfind("Slot", 0) == 0 || g.rfind("Button", 0) == 0) {
        roundRect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.2);
        set(cr, hex(0x1a2a44), 0.8);
        // The preserving fill keeps the outline in the context, so the stroke below can draw the
        // rim along the same path.
        cairo_fill_preserve(cr);
        set(cr, hex(0xa8c8f0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    // A hexagonal badge, its colour and initial from the gadget's name.
    const uint32_t k = hashOf(g);
    // The remainder gives a share from 0 to 0.99, so the name's hash picks a shade between blue
    // and orange.
    const Rgb c = mix(hex(0x2a70c8), hex(0xe08a20), (k % 100) / 100.0);
    cairo_new_sub_path(cr);
    for (int i = 0; i < 6; ++i) {
        // Corners are 60 degrees apart starting at 30, which puts one at the very top and one at
        // the very bottom. With no current point, the first line_to acts as a move_to.
        const double a = M_PI / 6 + i * M_PI / 3;
        cairo_line_to(cr, w / 2 + std::cos(a) * w * 0.46, h / 2 + std::sin(a) * h * 0.46);
    }
    cairo_close_path(cr);
    fillStroke(cr, c, darker(c, 0.5), 2);
    std::string initials;
    for (char ch : g)
        if (std::isupper(static_cast<unsigned char>(ch))) initials += ch;
    // Only the first two capitals are shown: "gadgetDoubleCoinMagnet" collects "DCM" and is
    // labelled "DC".
    drawLabel(cr, initials.substr(0, 2), w * 0.2, h * 0.25, w * 0.6, h * 0.5, 1, 1, 1);
}

void drawInsignia(cairo_t* cr, const std::string& name, double w, double h) {
    // Ranks 1 to 22: chevrons, bars, leaves and stars by grade; 23 on: medals on a ribbon.
    const size_t digits = name.find_first_of("0123456789");
    // Reads the first run of digits, as atoi stops at the first character that is not one. A name
    // without digits counts as rank 1.
    const int rank = digits == std::string::npos ? 1 : std::atoi(name.c_str() + digits);
    const Rgb gold = hex(0xf2c230), silver = hex(0xd0d4dc);
    if (rank >= 23) {
        const uint32_t k = hashOf(name);
        cairo_rectangle(cr, w * 0.3, 0, w * 0.4, h * 0.4);
        fill(cr, mix(hex(0xc83030), hex(0x2a50c8), (k % 100) / 100.0));
        star(cr, w / 2, h * 0.65, std::min(w, h) * 0.32, std::min(w, h) * 0.14, 5);
        // Odd ranks get a gold star and even ones silver; the ribbon's colour comes from the
        // name's hash.
        fillStroke(cr, rank % 2 ? gold : silver, hex(0x5a4a20), 1);
        return;
    }
    ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
    fill(cr, hex(0x2a3a2a));
    if (rank <= 11) {
        // Integer division gives two chevrons for ranks 1 and 2 and three from rank 3 on: rank 2
        // is 3 / 2 + 1 = 2, rank 3 is 4 / 2 + 1 = 3.
        const int chevrons = std::min(3, (rank + 1) / 2 + 1);
        for (int i = 0; i < chevrons; ++i) {
            const double y = h * (0.35 + i * 0.14);
            cairo_move_to(cr, w * 0.25, y + h * 0.1);
            cairo_line_to(cr, w * 0.5, y);
            cairo_line_to(cr, w * 0.75, y + h * 0.1);
        }
        set(cr, gold);
        cairo_set_line_width(cr, h * 0.07);
        cairo_stroke(cr);
        if (rank >= 5) {
            // The arc closes the chevrons off below. It keeps the gold and the line width set for
            // them, since a stroke clears only the path.
            cairo_arc(cr, w / 2, h * 0.7, w * 0.22, 0.1, M_PI - 0.1);
            cairo_stroke(cr);
        }
    } else if (rank <= 17) {
        // The count starts again when the metal changes: 12 and 13 have one and two silver bars,
        // 14 to 16 one to three gold ones. The loop's limit holds 17 at three.
        const int bars = rank <= 13 ? rank - 11 : rank - 13;
        for (int i = 0; i < std::min(bars, 3); ++i)
            cairo_rectangle(cr, w * (0.3 + 0.15 * i), h * 0.3, w * 0.1, h * 0.4);
        fill(cr, rank <= 13 ? silver : gold);
    } else {
        // Ranks 18 to 22 give one to five stars, spaced 18% of the width around the middle: three
        // of them sit at 32%, 50% and 68%.
        const int stars = rank - 17;
        for (int i = 0; i < stars; ++i)
            star(cr, w * (0.5 + (i - (stars - 1) / 2.0) * 0.18), h * 0.5, w * 0.1, w * 0.045, 5);
        fill(cr, silver);
    }
}

} // namespace art

namespace art {

// Only names that begin with "achievement" get the ribbon and the gold disc; others get a blue
// disc in the centre.
void drawMedal(cairo_t* cr, const std::string& name, double w, double h) {
    // An achievement's medal or a mission's badge: a disc on a ribbon with its number.
    const size_t digits = name.find_first_of("0123456789");
    // Takes everything from the first digit to the end, so text after the number would be printed
    // too. Without digits the label is empty.
    const std::string number = digits == std::string::npos ? std::string() : name.substr(digits);
    const uint32_t k = hashOf(name);
    const bool medal = name.rfind("achievement", 0) == 0;
    if (medal) {
        cairo_move_to(cr, w * 0.3, 0);
        // The ribbon's tip at 45% of the height is hidden by the disc, which is painted later and
        // reaches up to 24%.
        cairo_line_to(cr, w * 0.5, h * 0.45);
        cairo_line_to(cr, w * 0.7, 0);
        cairo_close_path(cr);
        fill(cr, mix(hex(0xc83030), hex(0x2a50c8), (k % 100) / 100.0));
    }
    const Rgb face = medal ? hex(0xf2c230) : hex(0x2a5a9a);
    ellipse(cr, w / 2, medal ? h * 0.6 : h / 2, w * 0.36, h * 0.36);
    fillStroke(cr, face, darker(face, 0.5), 2);
    drawLabel(cr, number, w * 0.28, (medal ? h * 0.6 : h / 2) - h * 0.18, w * 0.44, h * 0.36, 1, 1, 1);
}

} // namespace art

namespace art {

// The card comes first, then the prize in a shifted box of 76% by 76%, then the tick over both.
void drawRewardCard(cairo_t* cr, const std::string& name, double w, double h) {
    // A day's prize of the daily reward: a card with the prize on it, ticked once claimed.
    const bool done = has(name, "Accomplished");
    roundRect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.12);
    fillStroke(cr, done ? hex(0x3a6a3a) : hex(0x2a5a9a), hex(0xa8c8f0), 3);
    cairo_save(cr);
    cairo_translate(cr, w * 0.12, h * 0.12);
    const double iw = w * 0.76, ih = h * 0.76;
    if (has(name, "SpecialCoins") || has(name, "Coins")) {
        cairo_save(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // Each coin steps right and up by a fixed share, and its own save and restore keep the
            // steps from adding up. The last starts at half the width and is half as wide, so it
            // just fits.
            cairo_translate(cr, iw * (0.1 + 0.2 * i), ih * (0.35 - 0.1 * i));
            drawMoney(cr, has(name, "Special") ? "specialCoin" : "coinCoin", iw * 0.5, ih * 0.5);
            cairo_restore(cr);
        }
        cairo_restore(cr);
    } else if (has(name, "Bike") || has(name, "Carriage")) {
        drawVehiclePreview(cr, has(name, "Bike") ? "vehiclePreviewBike" : "vehiclePreviewCarriage", iw, ih);
    } else {
        // A name with neither coins nor a vehicle is taken as an avatar: the text after
        // "dailyReward" is joined to the avatar prefix. It must be at least that long, or substr
        // throws.
        const std::string who = name.substr(std::strlen("dailyReward"));
        drawAvatarPortrait(cr, "avatarPreview" + who, iw, ih);
    }
    cairo_restore(cr);
    if (done) {
        // Drawn after the restore, so these fractions refer to the whole card and not to the
        // prize's inner box.
        cairo_move_to(cr, w * 0.55, h * 0.8);
        cairo_line_to(cr, w * 0.68, h * 0.92);
        cairo_line_to(cr, w * 0.92, h * 0.62);
        set(cr, hex(0x3ac040));
        cairo_set_line_width(cr, std::min(w, h) * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

} // namespace art

namespace art {

// "Background" paints the whole tunic front and returns; the other names give a single piece with
// a seam around it.
void drawUniform(cairo_t* cr, const std::string& name, double w, double h) {
    // The achievements screen's tunic: olive cloth, its pieces a shade darker, brass buttons.
    const Rgb cloth = hex(0x5d6b3a), seam = darker(cloth, 0.55), brass = hex(0xd8b040);
    if (has(name, "Background")) {
        verticalGradient(cr, 0, 0, w, h, lighter(cloth, 0.15), darker(cloth, 0.8));
        cairo_set_line_width(cr, 3);
        set(cr, seam);
        cross(cr, w * 0.39, 0, w * 0.39, h); // the placket, left of the medals
        cairo_stroke(cr);
        for (int i = 1; i <= 5; ++i) {
            // Dividing by 6.5 spreads the five buttons from about 85% of the height up to 23%.
            // Both radii use the width, so they stay round.
            ellipse(cr, w * 0.39, h * (1.0 - i / 6.5), w * 0.012, w * 0.012);
            fillStroke(cr, brass, darker(brass, 0.5), 1.5);
        }
        roundRect(cr, w * 0.06, h * 0.1, w * 0.26, h * 0.22, w * 0.01); // a pocket
        set(cr, seam);
        cairo_stroke(cr);
        return;
    }
    // Names that are neither flap nor collar are brass, including the stripes, whose red lines are
    // added below.
    const Rgb piece = has(name, "Flap")     ? darker(cloth, 0.85)
                      : has(name, "Collar") ? darker(cloth, 0.7)
                                            : brass;
    roundRect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.2);
    fillStroke(cr, piece, seam, 2.5);
    if (has(name, "Stripes")) {
        cairo_set_line_width(cr, h * 0.08);
        set(cr, hex(0x8a1c1c));
        for (double y : {0.3, 0.5, 0.7})
            cross(cr, w * 0.15, h * y, w * 0.85, h * y);
        cairo_stroke(cr);
    }
}

} // namespace art
