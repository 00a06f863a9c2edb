/*
 * Paints the themes' background strips and the small stage pictures of the level-progress strip. A
 * frame's name is split into a theme, which supplies the palette and the kinds of land and tree,
 * and a part, which picks the shape to draw. Skylines and trees have painters of their own; the
 * other parts are drawn in place from fractions of w and h. Variety comes from a hash of the name
 * instead of a random source, so a frame looks the same each time while differently numbered
 * frames differ. The stage pictures reuse the same themes and skylines, so a change to either
 * shows in both.
 */
#include <cmath>
#include <cstring>

#include "Art.h"
#include "Draw.h"
#include "Families.h"

namespace art {
namespace {

// The skyline that land() draws. Hills and Dunes, Peaks and Rocks, and the three built-up kinds
// share a case each and differ only inside it.
enum class Land { Hills, Dunes, Peaks, Volcano, Pagodas, Ruins, Pyramids, City, Rocks };
enum class Tree { Palm, Pine, Cherry, Dead, Cactus, Lantern, Flag };

// One row per theme, found by its name within a frame's name. The colours are 0xRRGGBB; far, mid
// and near tint the three depths of land.
struct Theme {
    const char* name;
    uint32_t skyTop, skyBottom, far, mid, near, floor, tree, accent;
    Land land;
    // The kind of tree, while the member tree is its leaf colour; the two are easily confused in
    // the table's rows.
    Tree tree_;
    // Puts stars in the sky frames in place of the sun.
    bool night;
};

// Each theme's palette and shapes.
constexpr Theme kThemes[] = {
    {"Entry", 0x3a78c8, 0xa8d8f0, 0x8aa8c8, 0x5a7a9a, 0x3a5a6a, 0xc8b080, 0x3a6a3a, 0xf0e070, Land::City,
     Tree::Palm, false},
    {"Jungle", 0x58a8d8, 0xc8ecd0, 0x6aa87a, 0x3a8a4a, 0x1f6a2a, 0x6a5a30, 0x1f7a2a, 0xf0a020, Land::Hills,
     Tree::Palm, false},
    {"Volcano", 0x3a1a1a, 0xc8502a, 0x5a3030, 0x3a2020, 0x2a1818, 0x3a2a24, 0x2a2020, 0xff6020, Land::Volcano,
     Tree::Dead, false},
    {"Snow", 0x6aa0d8, 0xe8f4ff, 0xc8d8ec, 0xe8f0f8, 0xf8fcff, 0xdce8f0, 0x2a5a4a, 0xffffff, Land::Peaks,
     Tree::Pine, false},
    {"Tempest", 0x2a2e3a, 0x6a7080, 0x4a505c, 0x3a3f4a, 0x2a2e38, 0x30343c, 0x202428, 0xf0f0a0, Land::Rocks,
     Tree::Dead, true},
    {"Sunset", 0x6a3a8a, 0xf8a050, 0x9a5a6a, 0x6a3a4a, 0x3a2030, 0xc89060, 0x2a1a20, 0xffd060, Land::Dunes,
     Tree::Cactus, false},
    {"Japan", 0x8ac0e8, 0xfce0e8, 0xb8a8c8, 0x8a7a9a, 0x5a4a6a, 0xb0a080, 0xf0a0c0, 0xd03030, Land::Pagodas,
     Tree::Cherry, false},
    {"Chaos", 0x1a0a2a, 0x6a2a5a, 0x3a2040, 0x2a1830, 0x1a1020, 0x2a2030, 0x3a2a3a, 0x90ff60, Land::Ruins,
     Tree::Dead, true},
    {"Carnival", 0xf07ab0, 0xfff0a0, 0x60c0a0, 0x40a080, 0x2a8060, 0xe0c060, 0x2a9a50, 0xff40a0, Land::Hills,
     Tree::Flag, false},
    {"StPatrick", 0x5ab0e0, 0xd8f0c8, 0x5ab060, 0x3a9040, 0x2a7030, 0x4a8a3a, 0x2a7a2a, 0xf0c030, Land::Hills,
     Tree::Pine, false},
    {"4thJuly", 0x0a1a4a, 0x3a4a8a, 0x2a3a6a, 0x1a2a5a, 0x101a3a, 0x3a3a4a, 0x202a4a, 0xff3030, Land::City,
     Tree::Flag, true},
    {"China", 0xe8a060, 0xfce8c0, 0xc09070, 0x9a6a50, 0x6a4030, 0xb08a60, 0x2a6a3a, 0xd02020, Land::Pagodas,
     Tree::Lantern, false},
    {"Egypt", 0x4aa0e0, 0xfcecc0, 0xe0c080, 0xd0a860, 0xb08840, 0xe0c080, 0x3a7a2a, 0xf0d060, Land::Pyramids,
     Tree::Palm, false},
    {"Transition", 0x1a1410, 0x3a2e24, 0x4a3a2e, 0x3a2e24, 0x2a2018, 0x3a2e24, 0x2a2018, 0xf0a040,
     Land::Rocks, Tree::Dead, true},
};

// Returns the row whose name begins the text. No theme's name is a prefix of another, so the order
// matters only for the first row.
const Theme& themeOf(const std::string& rest) {
    for (const Theme& t : kThemes)
        if (rest.compare(0, std::strlen(t.name), t.name) == 0) return t;
    // An unknown theme is drawn as Entry.
    return kThemes[0];
}

// The skyline of the land, drawn across (0..w) from its base line up to `top`.
void land(cairo_t* cr, const Theme& t, Land kind, double w, double h, double top, Rgb c, uint32_t seed) {
    // The path starts at the lower left, follows the skyline and closes along the bottom, so each
    // case below only adds the points between. Heights are fractions of h measured from the top
    // edge, so a larger number is lower.
    const double base = h;
    cairo_move_to(cr, 0, base);
    switch (kind) {
    case Land::Hills:
    case Land::Dunes:
        // The strip begins and each hump ends at the same height, top + 0.25, so the humps join
        // and the left and right edges of the strips line up.
        cairo_line_to(cr, 0, h * (top + 0.25));
        for (int i = 0; i < 3; ++i) {
            const double x0 = w * i / 3.0, x1 = w * (i + 1) / 3.0;
            // Two bits of the seed lower each hump by 0 to 3 steps of 0.06. With seed 5 the first
            // takes 1 step and the other two none. This is the height of the control points, and
            // the curve gets three quarters of the way there: with h = 100 and top = 0.2, ends at
            // 45 and controls at 20 give a crest at 26.25.
            const double peak = h * (top + ((seed >> (i * 3)) & 3) * 0.06);
            // Dunes put both control points right of the middle, which gives a long slope on the
            // left and a steep one on the right; hills place them evenly.
            if (kind == Land::Dunes)
                cairo_curve_to(cr, x0 + (x1 - x0) * 0.6, peak, x0 + (x1 - x0) * 0.7, peak, x1,
                               h * (top + 0.25));
            else
                cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, peak, x0 + (x1 - x0) * 0.7, peak, x1,
                               h * (top + 0.25));
        }
        break;
    case Land::Peaks:
    case Land::Rocks: {
        const int n = kind == Land::Peaks ? 3 : 6;
        cairo_line_to(cr, 0, h * (top + 0.4));
        for (int i = 0; i < n; ++i) {
            const double x0 = w * i / n, x1 = w * (i + 1) / n;
            // Neighbouring peaks read overlapping pairs of bits: seed 6 gives 2, 3 and 1 steps for
            // the first three. The largest drop, 0.21, is less than the 0.4 of the valleys, so a
            // peak cannot sink below them.
            cairo_line_to(cr, (x0 + x1) / 2, h * (top + ((seed >> i) & 3) * 0.07));
            cairo_line_to(cr, x1, h * (top + 0.4));
        }
        break;
    }
    case Land::Volcano:
        // A fixed cone that ignores the seed. Its flat top from 0.42 w to 0.58 w is the crater,
        // and the lava painted below uses the same numbers.
        cairo_line_to(cr, w * 0.1, h * 0.9);
        cairo_line_to(cr, w * 0.42, h * top);
        cairo_line_to(cr, w * 0.58, h * top);
        cairo_line_to(cr, w * 0.9, h * 0.9);
        cairo_line_to(cr, w, h * 0.95);
        break;
    case Land::Pyramids:
        for (int i = 0; i < 2; ++i) {
            // The first pyramid covers 0 to 0.6 w and the second 0.55 w to 0.95 w with its tip
            // 0.15 h lower. They overlap a little, and cairo's default winding rule keeps the
            // shared part filled.
            const double cx = w * (0.3 + 0.45 * i), half = w * (0.3 - 0.1 * i);
            cairo_line_to(cr, cx - half, base);
            cairo_line_to(cr, cx, h * (top + 0.15 * i));
            cairo_line_to(cr, cx + half, base);
        }
        break;
    case Land::Pagodas:
    case Land::City:
    case Land::Ruins: {
        // Towers of different heights: roofs curl up for pagodas, ruins are broken.
        const int n = 5;
        for (int i = 0; i < n; ++i) {
            // Each tower stops 0.02 w short of its fifth of the width, and the path returns to the
            // base line after it, which leaves the narrow gaps between towers.
            const double x0 = w * i / n, x1 = w * (i + 1) / n - w * 0.02;
            // Two seed bits per tower lower its roof by 0 to 0.3 h.
            const double roof = h * (top + ((seed >> (i * 2)) & 3) * 0.1);
            cairo_line_to(cr, x0, base);
            if (kind == Land::Pagodas) {
                // The eaves stick out 0.02 w past the tower and lie higher than the points where
                // they meet the walls, which gives the roof its upturned corners.
                cairo_line_to(cr, x0 + w * 0.02, roof + h * 0.15);
                cairo_line_to(cr, x0 - w * 0.02, roof + h * 0.1);
                cairo_line_to(cr, (x0 + x1) / 2, roof);
                cairo_line_to(cr, x1 + w * 0.02, roof + h * 0.1);
                cairo_line_to(cr, x1 - w * 0.02, roof + h * 0.15);
            } else if (kind == Land::Ruins) {
                // The right shoulder lies lower than the left one, so the top looks broken off
                // unevenly.
                cairo_line_to(cr, x0, roof + h * 0.1);
                cairo_line_to(cr, (x0 + x1) / 2, roof);
                cairo_line_to(cr, x1, roof + h * 0.18);
            } else {
                cairo_line_to(cr, x0, roof);
                cairo_line_to(cr, x1, roof);
            }
            cairo_line_to(cr, x1, base);
        }
        break;
    }
    }
    cairo_line_to(cr, w, base);
    cairo_close_path(cr);
    fill(cr, c);
    if (kind == Land::Peaks || (kind == Land::Volcano && t.land == Land::Volcano)) {
        // Snow caps, or the lava at the crater.
        if (kind == Land::Volcano) {
            // Covers just the crater's lip, in the theme's accent colour. Only the volcano is
            // painted here; the white on peaks is added by drawScenery with a second, clipped
            // pass.
            cairo_rectangle(cr, w * 0.42, h * top, w * 0.16, h * 0.05);
            fill(cr, hex(t.accent));
        }
    }
    if (kind == Land::City || kind == Land::Pagodas) {
        // Lit windows.
        for (int i = 0; i < 10; ++i) {
            // Ten fixed columns put two windows in each of the five towers, and one seed bit moves
            // each between 0.75 h and 0.85 h. The lowest flat roof, 0.65 h with the previews' top
            // of 0.35, still lies above them. Ruins get no windows.
            const double x = w * (0.05 + 0.095 * i), y = h * (0.75 + ((seed >> i) & 1) * 0.1);
            cairo_rectangle(cr, x, y, w * 0.025, h * 0.05);
        }
        fill(cr, hex(t.accent), 0.8);
    }
}

// Draws the theme's tree standing on the frame's bottom edge. A tree at the back has its leaf
// colour mixed with the far land's, so it recedes; the cactus and the flag use fixed or accent
// colours and look the same in both places.
void tree(cairo_t* cr, const Theme& t, double w, double h, bool front) {
    const Rgb leaf = front ? hex(t.tree) : mix(hex(t.tree), hex(t.far), 0.4);
    const Rgb trunk = hex(0x5a3a20);
    switch (t.tree_) {
    case Tree::Palm:
        cairo_move_to(cr, w * 0.5, h);
        cairo_curve_to(cr, w * 0.45, h * 0.6, w * 0.6, h * 0.4, w * 0.55, h * 0.25);
        set(cr, trunk);
        cairo_set_line_width(cr, w * 0.09);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            // Five fronds fan out in steps of 45 degrees from the left over the top to the right.
            // All of them end at 0.37 h, below the crown at 0.25 h, so they droop.
            const double a = M_PI + i * M_PI / 4;
            cairo_move_to(cr, w * 0.55, h * 0.25);
            cairo_curve_to(cr, w * 0.55 + std::cos(a) * w * 0.3, h * 0.25 + std::sin(a) * h * 0.12 - h * 0.08,
                           w * 0.55 + std::cos(a) * w * 0.45, h * 0.25 + std::sin(a) * h * 0.05,
                           w * 0.55 + std::cos(a) * w * 0.45, h * 0.25 + h * 0.12);
        }
        set(cr, leaf);
        cairo_set_line_width(cr, w * 0.08);
        cairo_stroke(cr);
        break;
    case Tree::Pine:
        cairo_rectangle(cr, w * 0.45, h * 0.8, w * 0.1, h * 0.2);
        fill(cr, trunk);
        for (int i = 0; i < 3; ++i) {
            // The tiers overlap: each tip, at 0.05, 0.27 and 0.49 h, lies above or inside the
            // previous tier, whose lower edges are at 0.4, 0.6 and 0.8 h. The last one meets the
            // trunk's top.
            cairo_move_to(cr, w * 0.5, h * (0.05 + i * 0.22));
            cairo_line_to(cr, w * (0.1 + 0.0 * i), h * (0.4 + i * 0.2));
            cairo_line_to(cr, w * 0.9, h * (0.4 + i * 0.2));
            cairo_close_path(cr);
        }
        fill(cr, leaf);
        // Adds a snowy tip where the theme's land is Peaks. The white triangle is narrower than
        // the top tier, so green stays visible on both sides.
        if (t.land == Land::Peaks) {
            cairo_move_to(cr, w * 0.5, h * 0.05);
            cairo_line_to(cr, w * 0.38, h * 0.2);
            cairo_line_to(cr, w * 0.62, h * 0.2);
            fill(cr, hex(0xffffff));
        }
        break;
    case Tree::Cherry:
    case Tree::Lantern:
        cairo_move_to(cr, w * 0.5, h);
        cairo_line_to(cr, w * 0.5, h * 0.4);
        set(cr, trunk);
        cairo_set_line_width(cr, w * 0.08);
        cairo_stroke(cr);
        if (t.tree_ == Tree::Cherry) {
            // Five overlapping ellipses, every other one slightly lower, merge into a single crown
            // when filled together.
            for (int i = 0; i < 5; ++i)
                ellipse(cr, w * (0.25 + 0.12 * i), h * (0.3 + 0.05 * (i % 2)), w * 0.2, h * 0.14);
            fill(cr, leaf);
        } else {
            ellipse(cr, w * 0.5, h * 0.35, w * 0.3, h * 0.3);
            fill(cr, leaf);
            for (double x : {0.3, 0.7}) {
                roundRect(cr, w * x - w * 0.08, h * 0.5, w * 0.16, h * 0.14, w * 0.05);
                fill(cr, hex(t.accent));
            }
        }
        break;
    case Tree::Dead:
        cairo_move_to(cr, w * 0.5, h);
        cairo_line_to(cr, w * 0.5, h * 0.3);
        // Both branches start on the trunk's line, at 0.55 h and 0.45 h, so one stroke draws a
        // connected tree.
        cairo_move_to(cr, w * 0.5, h * 0.55);
        cairo_line_to(cr, w * 0.2, h * 0.25);
        cairo_move_to(cr, w * 0.5, h * 0.45);
        cairo_line_to(cr, w * 0.8, h * 0.2);
        set(cr, front ? hex(0x1a1412) : hex(0x3a2a24));
        cairo_set_line_width(cr, w * 0.07);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
    case Tree::Cactus:
        roundRect(cr, w * 0.42, h * 0.15, w * 0.16, h * 0.85, w * 0.08);
        roundRect(cr, w * 0.2, h * 0.35, w * 0.12, h * 0.3, w * 0.06);
        roundRect(cr, w * 0.68, h * 0.3, w * 0.12, h * 0.3, w * 0.06);
        fill(cr, hex(0x3a6a30));
        break;
    case Tree::Flag:
        cairo_rectangle(cr, w * 0.3, h * 0.1, w * 0.04, h * 0.9);
        fill(cr, hex(0x6a6a6a));
        cairo_move_to(cr, w * 0.34, h * 0.1);
        cairo_line_to(cr, w * 0.9, h * 0.2);
        cairo_line_to(cr, w * 0.34, h * 0.32);
        fill(cr, hex(t.accent));
        break;
    }
}

} // namespace

// Takes names built as "level", theme, part and number. The first matching part wins, so the lava
// overlays have to be tested before the mountains and the floor whose names they extend.
void drawScenery(cairo_t* cr, const std::string& name, double w, double h) {
    const std::string rest = name.substr(std::strlen("level"));
    const Theme& t = themeOf(rest);
    // The loop below strips trailing digits and dashes, so "JungleFarMountain01-02" leaves
    // "FarMountain".
    std::string part = rest.substr(std::strlen(t.name));
    while (!part.empty() && (std::isdigit(static_cast<unsigned char>(part.back())) || part.back() == '-'))
        part.pop_back();
    // Taken from the full name, number included, so two frames of the same part get different
    // skylines.
    const uint32_t seed = hashOf(name);
    const int n = frameNumber(name);
    auto is = [&part](const char* p) { return part.rfind(p, 0) == 0; };
    if (is("Sky")) {
        // The sky's frames lie side by side, each stretched from the sea to the top: the same
        // gradient top to bottom in each, so the seams do not show; the sun in the second.
        verticalGradient(cr, 0, 0, w, h, hex(t.skyTop), hex(t.skyBottom));
        if (t.night) {
            for (int i = 0; i < 14; ++i) {
                // One hash gives both coordinates: the remainder by 1000 for x, and the bits from
                // the tenth up for y, kept to the upper 70 percent. A hash of 5123 lands at 0.123
                // w and 0.005 h. Adding the index to the name gives each star its own hash.
                const uint32_t k = hashOf(name + std::to_string(i));
                ellipse(cr, (k % 1000) / 1000.0 * w, ((k >> 10) % 700) / 1000.0 * h, 1.2, 1.2);
            }
            fill(cr, hex(0xffffff), 0.8);
        } else if (n == 2) {
            radialGlow(cr, w * 0.5, h * 0.45, w * 0.4, hex(t.accent), 0.6);
            // Both radii come from w, so the sun stays round in a tall frame. It is painted over
            // the glow.
            ellipse(cr, w * 0.5, h * 0.45, w * 0.1, w * 0.1);
            fill(cr, lighter(hex(t.accent), 0.5));
        }
    } else if (is("FarMountain") || is("Far")) {
        // The volcano theme gets ordinary peaks in the distance, so its cone appears only in the
        // nearer layers.
        land(cr, t, t.land == Land::Volcano ? Land::Peaks : t.land, w, h, 0.2, hex(t.far), seed);
        // Draws the same skyline again in white, clipped to the top 35 percent, to make snow caps.
        // The seed and top must equal those of the first pass or the caps would not sit on the
        // peaks. Tips lie at 0.2, 0.27, 0.34 or 0.41 h, so the lowest ones stay bare.
        if (t.land == Land::Peaks) {
            cairo_rectangle(cr, 0, 0, w, h * 0.35);
            cairo_clip(cr);
            land(cr, t, Land::Peaks, w, h, 0.2, hex(0xffffff), seed);
            cairo_reset_clip(cr);
        }
    } else if (is("MidMountainLava") || is("NearMountainLava") || is("FloorLava")) {
        // Three winding streams on an otherwise empty frame, an overlay without any land of its
        // own.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, w * (0.2 + 0.3 * i), h * 0.2);
            cairo_curve_to(cr, w * (0.25 + 0.3 * i), h * 0.5, w * (0.15 + 0.3 * i), h * 0.7,
                           w * (0.22 + 0.3 * i), h);
        }
        set(cr, hex(0xff7020));
        cairo_set_line_width(cr, w * 0.04);
        cairo_stroke(cr);
    } else if (is("MidMountain") || is("Mid")) {
        // The top shrinks from 0.2 for the far layer to 0.15 here and 0.1 for the near one, so
        // nearer land fills more of its strip.
        land(cr, t, t.land, w, h, 0.15, hex(t.mid), seed);
    } else if (is("NearMountain") || is("Near") || is("Background")) {
        land(cr, t, t.land == Land::Volcano ? Land::Volcano : t.land, w, h, 0.1, hex(t.near), seed);
    } else if (is("TreeBack") || is("TreeFront") || (is("Detail") && !is("DetailBlur"))) {
        tree(cr, t, w, h, !is("TreeBack"));
    } else if (is("DetailBlur") || is("Blur")) {
        ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.4);
        fill(cr, hex(t.tree), 0.5);
    } else if (is("Floor") || is("Grass")) {
        // The shore along the water: sand, grass or rock by theme, pebbles on top.
        verticalGradient(cr, 0, 0, w, h, lighter(hex(t.floor), 0.2), darker(hex(t.floor), 0.7));
        for (int i = 0; i < 12; ++i) {
            const uint32_t k = hashOf(name + std::to_string(i));
            // Pebbles are scattered the way the stars are, but kept between 0.2 h and 0.8 h so
            // their centres stay clear of both edges.
            ellipse(cr, (k % 1000) / 1000.0 * w, h * (0.2 + ((k >> 10) % 600) / 1000.0), w * 0.02, h * 0.05);
        }
        fill(cr, darker(hex(t.floor), 0.8));
        // The grass band is painted last and hides the pebbles in the top quarter.
        if (is("Grass")) {
            cairo_rectangle(cr, 0, 0, w, h * 0.25);
            fill(cr, hex(t.tree));
        }
    } else if (is("Lamp") || is("Light") || is("FloorLight")) {
        // "LampLight" also begins with "Lamp", so it is told apart here: light parts are only a
        // glow, and the lamp itself is drawn by the branches below.
        if (is("LampLight") || is("Light") || is("FloorLight")) {
            radialGlow(cr, w / 2, h / 2, std::min(w, h) * 0.5, hex(t.accent), 0.7);
        } else if (std::strcmp(t.name, "Entry") == 0) {
            // The harbour's lamps hang from the top of the screen: a cord and a shade.
            cairo_rectangle(cr, w * 0.48, 0, w * 0.04, h * 0.75);
            fill(cr, hex(0x2a2a2a));
            cairo_move_to(cr, w * 0.2, h * 0.95);
            cairo_line_to(cr, w * 0.35, h * 0.72);
            cairo_line_to(cr, w * 0.65, h * 0.72);
            cairo_line_to(cr, w * 0.8, h * 0.95);
            cairo_close_path(cr);
            fill(cr, hex(0x3a4a5a));
            ellipse(cr, w * 0.5, h * 0.95, w * 0.15, h * 0.04);
            fill(cr, hex(t.accent));
        } else {
            // Other themes stand their lamp on the ground, a post with the light at its top.
            cairo_rectangle(cr, w * 0.45, h * 0.2, w * 0.1, h * 0.8);
            fill(cr, hex(0x2a2a2a));
            ellipse(cr, w * 0.5, h * 0.15, w * 0.2, h * 0.1);
            fill(cr, hex(t.accent));
        }
    } else if (is("Cloud")) {
        drawCloud(cr, name, w, h);
    } else if (is("Waves")) {
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, w * i / 4.0, h * 0.7);
            cairo_curve_to(cr, w * (i + 0.3) / 4.0, h * 0.1, w * (i + 0.7) / 4.0, h * 0.1, w * (i + 1) / 4.0,
                           h * 0.7);
        }
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        fill(cr, hex(0x3a5a6a));
    } else if (is("LightHouse")) {
        cairo_move_to(cr, w * 0.3, h);
        cairo_line_to(cr, w * 0.4, h * 0.2);
        cairo_line_to(cr, w * 0.6, h * 0.2);
        cairo_line_to(cr, w * 0.7, h);
        fill(cr, hex(0xe8e8e8));
        // The band is as wide as the tapering tower is at the band's lower edge, 0.6 h.
        cairo_rectangle(cr, w * 0.35, h * 0.5, w * 0.3, h * 0.1);
        fill(cr, hex(0xc83030));
        radialGlow(cr, w * 0.5, h * 0.15, w * 0.3, hex(0xfff080), 0.9);
    } else if (is("OilPlatform")) {
        cairo_rectangle(cr, w * 0.1, h * 0.4, w * 0.8, h * 0.12);
        // The legs start at 0.5 h, inside the deck that ends at 0.52 h, so deck, legs and mast
        // fill as one silhouette.
        for (double x : {0.2, 0.45, 0.7})
            cairo_rectangle(cr, w * x, h * 0.5, w * 0.06, h * 0.5);
        cairo_rectangle(cr, w * 0.6, h * 0.05, w * 0.05, h * 0.35);
        fill(cr, hex(0x3a3f47));
    } else if (is("Ship")) {
        cairo_move_to(cr, 0, h * 0.6);
        cairo_line_to(cr, w, h * 0.6);
        cairo_line_to(cr, w * 0.85, h);
        cairo_line_to(cr, w * 0.1, h);
        cairo_close_path(cr);
        cairo_rectangle(cr, w * 0.48, h * 0.05, w * 0.04, h * 0.55);
        fill(cr, hex(0x2a2e38));
    } else if (is("Cracken")) {
        for (int i = 0; i < 3; ++i) {
            const double x = w * (0.2 + 0.3 * i);
            cairo_move_to(cr, x - w * 0.08, h);
            // Each arm rises from the bottom edge to a tip at 0.02 h and comes back down on its
            // right, closed separately so the three stay apart.
            cairo_curve_to(cr, x - w * 0.1, h * 0.4, x + w * 0.15, h * 0.3, x, h * 0.02);
            cairo_curve_to(cr, x + w * 0.2, h * 0.3, x + w * 0.05, h * 0.6, x + w * 0.08, h);
            cairo_close_path(cr);
        }
        fill(cr, hex(0x4a2a4a));
    } else if (is("StartBack") || is("StartFront")) {
        // The cave's mouth: rock around a dark opening.
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, is("StartFront") ? hex(0x4a3a2e) : hex(0x2a2018));
        ellipse(cr, is("StartFront") ? w : 0, h * 0.55, w * 0.7, h * 0.45);
        // CLEAR erases the rock instead of painting over it, so the opening becomes transparent.
        // The ellipse is centred on the right edge for StartFront and on the left edge for
        // StartBack, so half of it cuts into each.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        // Has to go back to OVER, or whatever is drawn next on this context would erase too.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        // A part with no branch of its own still gets a picture, the theme's near land.
        land(cr, t, t.land, w, h, 0.1, hex(t.near), seed);
    }
}

// The frame, bar and unknown-stage names are tested first; what remains is taken as "Icon"
// followed by a theme's name, so "levelPreviewIconJungle" shows the Jungle theme.
void drawLevelPreview(cairo_t* cr, const std::string& name, double w, double h) {
    const std::string rest = name.substr(std::strlen("levelPreview"));
    auto is = [&rest](const char* p) { return rest.rfind(p, 0) == 0; };
    const double r = std::min(w, h) * 0.18;
    if (is("IconFrame")) {
        // A rim around a clear window the stage's picture shows through.
        const bool complete = is("IconFrameComplete");
        roundRect(cr, 1, 1, w - 2, h - 2, r);
        set(cr, complete ? hex(0xf0c040) : hex(0x8a8f99));
        // Scales with the frame but never drops below 2, so the rim stays visible on small icons.
        cairo_set_line_width(cr, std::max(2.0, w * 0.08));
        cairo_stroke(cr);
    } else if (is("CompletionFrame")) {
        roundRect(cr, 0, h * 0.15, w, h * 0.7, h * 0.3);
        fillStroke(cr, hex(0x2a2f39), hex(0x101318), 1.5);
    } else if (is("CompletionBar")) {
        roundRect(cr, 0, 0, w, h, h * 0.45);
        fill(cr, hex(0x95cb26));
    } else if (is("IconUnknown")) {
        roundRect(cr, 0, 0, w, h, r);
        fill(cr, hex(0x30343c));
        drawLabel(cr, "?", 0, h * 0.15, w, h * 0.7, 0.8, 0.8, 0.8);
    } else {
        // A stage's picture: its sky and its land in small.
        const Theme& t = themeOf(rest.substr(std::strlen("Icon")));
        roundRect(cr, 0, 0, w, h, r);
        // Cuts the sky, land and water that follow to the rounded card; they are drawn as full
        // rectangles and would otherwise square off its corners.
        cairo_clip(cr);
        verticalGradient(cr, 0, 0, w, h, hex(t.skyTop), hex(t.skyBottom));
        land(cr, t, t.land, w, h, 0.35, hex(t.mid), hashOf(name));
        // The water comes after the land and covers its lowest fifth, so the shore line is level
        // whatever the skyline.
        cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
        fill(cr, hex(0x3aa0b0));
        // Lifts the clip so later drawing on this context is not confined to the card.
        cairo_reset_clip(cr);
    }
}

} // namespace art
