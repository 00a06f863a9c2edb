/*
 * Paints the avatars, their portraits and the enemies as cairo paths, picking what to draw from
 * the text of the frame's name. An avatar's name selects a row of colours and headgear, and its
 * state and frame number select the pose; body, head and gun arm are then painted over one another
 * in a fixed 100 x 120 design box that is scaled to the frame. The gun's end point is computed
 * first and handed to the arm, which lays itself out along that line. Enemies skip the design box:
 * they use fractions of w and h directly and are chosen by name prefix, longer prefixes first.
 * Only constant tables and the cairo context are shared between calls.
 */
#include <cmath>
#include <cstring>

#include "Draw.h"
#include "Families.h"

namespace art {
namespace {

// Selects the case in drawHead that paints over the finished face. LongHair is also tested before
// the face is drawn, so that value has two places to keep in step.
enum class Headgear { Helmet, Beret, Bandana, Cap, LongHair, ShortHair, Crown, Headband, Horns, Bald };

// One avatar's appearance. The name is the text that follows the "avatar" or "avatarPreview"
// prefix in a frame's name, and the colours are 0xRRGGBB values for hex().
struct Look {
    const char* name;
    // The hat colour also serves as the hair colour for LongHair and ShortHair and as the band for
    // Headband; Bald does not use it.
    uint32_t skin, shirt, trousers, hat;
    Headgear headgear;
    // Rows that leave this out get one gun. Only drawAvatar's standing poses read it, so a
    // portrait shows a single gun whatever the row says.
    bool twoGuns = false;
};

// Each avatar's own colours and headgear.
constexpr Look kLooks[] = {
    {"Mambo", 0x7a4a2a, 0x4f6b2e, 0x3b4a24, 0x55702f, Headgear::Helmet},
    {"Rous", 0xf0c29a, 0xc9a66b, 0x5b5140, 0xc8252b, Headgear::Bandana},
    {"Vincent", 0xc98e62, 0x26262b, 0x1c1c20, 0x111114, Headgear::Beret, true},
    {"Arnold", 0xe8b48a, 0x6b7d3a, 0x3f3a2e, 0x2a2118, Headgear::ShortHair},
    {"Jacqueline", 0xf3cfb0, 0x2f6fc4, 0x23324f, 0xf0d060, Headgear::LongHair},
    {"Amber", 0xd9a47c, 0xe0508f, 0x3a2c4a, 0xc2461e, Headgear::LongHair},
    {"Sambinho", 0x8b5a35, 0xf2d024, 0x1f8a3c, 0x1f8a3c, Headgear::Cap},
    {"Han", 0xf1d0a6, 0x8a8f99, 0x3c3f46, 0x141414, Headgear::ShortHair},
    {"Drakhelis", 0xe6d2c0, 0x6a3a8c, 0x2e1f3d, 0x9aa0aa, Headgear::Horns},
    {"Sammy", 0xc58d5e, 0xf08a24, 0x354a66, 0xb02020, Headgear::Beret},
    {"King", 0x9a6440, 0x7b2a8e, 0x3a1446, 0xf2c230, Headgear::Crown},
    {"Wukong", 0xb07a44, 0xc8302a, 0xe0a82a, 0xf2c230, Headgear::Headband},
    {"Leader", 0xeec39c, 0x2b3f5c, 0x1f2d42, 0x22324a, Headgear::Cap},
    {"Lifeguard", 0xe0a878, 0xe8322c, 0xf2c230, 0xf0e070, Headgear::ShortHair},
    {"President", 0xf0c8a6, 0x1e2a44, 0x161e30, 0xd8d8d8, Headgear::ShortHair},
    {"Zombie", 0x8fb36a, 0x6e5a44, 0x3d4a55, 0x4a5a3a, Headgear::Bald},
};

// Finds the row whose whole name begins the given text, so "SammyIdle" passes over Sambinho and
// stops at Sammy. No name in the table is a prefix of another, which keeps the order of rows
// irrelevant; a new name that broke this would have to stand before the shorter one. The reference
// points into the constant table and stays valid.
const Look& lookOf(const std::string& afterPrefix) {
    for (const Look& l : kLooks)
        if (afterPrefix.compare(0, std::strlen(l.name), l.name) == 0) return l;
    // An unknown name gets the first row, so moving rows changes the fallback look.
    return kLooks[0];
}

// Where the gun of aiming frame n ends, in the 100 x 120 design box, seen from the shoulder at
// (sx, sy): frame n points 10 (n - 1) degrees clockwise from straight up, frame 10 forward.
void muzzleOf(int n, double sx, double sy, double& x, double& y) {
    // Frames outside 1 to 19 are clamped, so frame 0 aims straight up like frame 1. From the
    // shoulder (55, 52), frame 1 ends at (55, 8), frame 10 at (81, 52) and frame 19 at (55, 86).
    const double a = (std::max(1, std::min(19, n)) - 1) * M_PI / 18;
    x = sx + std::sin(a) * 26;
    // The reach is 26 sideways, 44 up and 34 down, so the gun's drawn length changes with the
    // frame and drawGunArm measures it again. The switch between 44 and 34 makes no jump, because
    // the cosine is practically zero at frame 10.
    y = sy - std::cos(a) * (a < M_PI / 2 ? 44 : 34);
}

// Paints the head in layers around the face's centre (cx, cy): long hair, face, eyes, then
// headgear. Callers pass (50, 34), which puts the chin at 44.5, just above the torso that drawBody
// starts at 46.
void drawHead(cairo_t* cr, const Look& look, double cx, double cy, bool dead) {
    const Rgb skin = hex(look.skin), hat = hex(look.hat), outline = hex(0x1a1a1a);
    // This must come before the face, which covers its middle. The hair reaches down to cy + 16
    // while the face ends at cy + 10.5, so it shows at the sides and below the chin.
    if (look.headgear == Headgear::LongHair) {
        roundRect(cr, cx - 11, cy - 10, 22, 26, 8);
        fill(cr, hat);
    }
    ellipse(cr, cx, cy, 9.5, 10.5);
    fillStroke(cr, skin, outline, 1.2);
    // Eyes toward the aim's side; crosses when dead.
    set(cr, outline);
    if (dead) {
        cairo_set_line_width(cr, 1.2);
        // Both crosses are gathered into one path and stroked together; with cx at 50 they are
        // centred on x = 51 and 56.
        for (double ex : {cx + 1, cx + 6})
            cross(cr, ex - 1.8, cy - 2.8, ex + 1.8, cy + 0.8);
        cairo_stroke(cr);
    } else {
        // Both eyes lie right of the centre, so the face looks to the side where frame 10 points
        // the gun. Each ellipse is its own closed sub-path, so one fill paints the pair.
        ellipse(cr, cx + 2, cy - 1, 1.4, 1.8);
        ellipse(cr, cx + 6.5, cy - 1, 1.4, 1.8);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, cx + 1.5, cy + 5);
        cairo_line_to(cr, cx + 6.5, cy + 4.5);
        cairo_stroke(cr);
    }
    switch (look.headgear) {
    case Headgear::Helmet:
        // With y growing downward, an arc from pi to 2 pi runs over the top from left to right,
        // and closing it gives a flat-bottomed dome. The cap and the horned helmet are built the
        // same way.
        cairo_arc(cr, cx, cy - 2, 11.5, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillStroke(cr, hat, outline, 1.2);
        roundRect(cr, cx - 13, cy - 3, 26, 3, 1.5);
        fill(cr, darker(hat));
        break;
    case Headgear::Beret:
        ellipse(cr, cx - 1, cy - 8, 12, 5);
        fillStroke(cr, hat, outline, 1.0);
        break;
    case Headgear::Bandana:
        roundRect(cr, cx - 10, cy - 9, 20, 5, 2);
        fill(cr, hat);
        // The loose end of the cloth hangs to the left, behind the head, because the face looks
        // right.
        cairo_move_to(cr, cx - 10, cy - 7);
        cairo_line_to(cr, cx - 17, cy - 3);
        cairo_line_to(cr, cx - 15, cy - 9);
        cairo_close_path(cr);
        fill(cr, hat);
        break;
    case Headgear::Cap:
        cairo_arc(cr, cx, cy - 4, 10, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillStroke(cr, hat, outline, 1.0);
        // The peak starts right of the centre and sticks out to cx + 15, over the eyes' side.
        roundRect(cr, cx + 2, cy - 6, 13, 3, 1.5);
        fill(cr, darker(hat));
        break;
    case Headgear::LongHair:
    case Headgear::ShortHair:
        // The arc stops 9 degrees short of level on both sides, so its closing line lies near cy -
        // 3.6, just above the eyes, whose tops are at cy - 2.8.
        cairo_arc(cr, cx, cy - 2, 10, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        fill(cr, hat);
        break;
    case Headgear::Crown:
        cairo_move_to(cr, cx - 9, cy - 7);
        cairo_line_to(cr, cx - 9, cy - 17);
        cairo_line_to(cr, cx - 4.5, cy - 11);
        cairo_line_to(cr, cx, cy - 18);
        cairo_line_to(cr, cx + 4.5, cy - 11);
        cairo_line_to(cr, cx + 9, cy - 17);
        cairo_line_to(cr, cx + 9, cy - 7);
        cairo_close_path(cr);
        fillStroke(cr, hat, darker(hat), 1.0);
        break;
    case Headgear::Headband:
        cairo_arc(cr, cx, cy - 2, 10, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        // The hair has a fixed brown here, since the row's hat colour is needed for the band drawn
        // over it.
        fill(cr, hex(0x6a4020));
        roundRect(cr, cx - 10.5, cy - 7, 21, 3.5, 1.5);
        fill(cr, hat);
        break;
    case Headgear::Horns:
        cairo_arc(cr, cx, cy - 2, 11, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillStroke(cr, hat, outline, 1.0);
        // Multiplying the x offsets by side mirrors one horn into the other. The tips reach cy -
        // 22, which is y = 12 in the design box, so they stay inside the frame.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 9, cy - 6);
            cairo_curve_to(cr, cx + side * 16, cy - 10, cx + side * 16, cy - 18, cx + side * 12, cy - 22);
            cairo_line_to(cr, cx + side * 7, cy - 10);
            cairo_close_path(cr);
            fill(cr, hex(0xf0ead8));
        }
        break;
    case Headgear::Bald:
        break;
    }
}

// The arm and the gun from the shoulder to the muzzle.
void drawGunArm(cairo_t* cr, const Look& look, double sx, double sy, double mx, double my, bool firing) {
    // Everything below is laid out along a local x axis that starts at the shoulder and reaches
    // the muzzle at len. For frame 10, len is 26: the sleeve ends at 11.7, the hand sits at 13,
    // the gun's body spans about 9.9 to 19.2 and the barrel 18.2 to 26. A gun pointing up has a
    // len of 44 and all parts stretch with it.
    const double dx = mx - sx, dy = my - sy, len = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    cairo_save(cr);
    cairo_translate(cr, sx, sy);
    cairo_rotate(cr, angle);
    // Sleeve and hand.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    set(cr, hex(look.shirt));
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len * 0.45, 0);
    cairo_stroke(cr);
    // The hand is painted before the gun, so the gun's body lies across it.
    ellipse(cr, len * 0.5, 0, 3.5, 3.5);
    fill(cr, hex(look.skin));
    // The gun: a dark body, a long barrel, a grip.
    roundRect(cr, len * 0.38, -4, len * 0.36, 7, 1.5);
    fill(cr, hex(0x2b2f36));
    roundRect(cr, len * 0.7, -2, len * 0.3, 4, 1);
    fill(cr, hex(0x444a54));
    roundRect(cr, len * 0.42, 2, 4, 6, 1);
    fill(cr, hex(0x2b2f36));
    // The flash is centred just past the muzzle and its points reach back over the barrel's end.
    // It is drawn in the rotated axes, so it follows the gun's direction; the smaller, paler star
    // must come second to show as the core.
    if (firing) {
        star(cr, len + 4, 0, 8, 3.5, 7, 0.3);
        fill(cr, hex(0xffd040));
        star(cr, len + 3, 0, 4.5, 2, 6, 0.1);
        fill(cr, hex(0xfff4c0));
    }
    // Undoes the rotation and also the line cap and width set above, so a second gun or later
    // drawing starts from the caller's state.
    cairo_restore(cr);
}

// Draws everything below the neck at fixed places in the design box, so the caller must have set
// the scale first. A positive lean moves the feet to the left while the hips stay put; the dying
// pose passes 6, the others 0. The line cap stays round after the call, until the caller restores
// its state.
void drawBody(cairo_t* cr, const Look& look, double lean) {
    const Rgb outline = hex(0x1a1a1a);
    // Legs, apart; the feet stand a third of the vehicle's height below its middle, inside the
    // hull of a boat or on the seat of a car.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 8);
    set(cr, hex(look.trousers));
    // The legs start at y = 78, inside the torso that is painted later and ends at 80, so their
    // round upper ends are hidden.
    cairo_move_to(cr, 45, 78);
    cairo_line_to(cr, 41 - lean, 92);
    cairo_move_to(cr, 55, 78);
    cairo_line_to(cr, 59 - lean, 92);
    cairo_stroke(cr);
    // The boots cover the legs' lower ends at y = 92. Without lean they span x 35 to 46 and 57 to
    // 68.
    for (double fx : {39 - lean, 61 - lean}) {
        roundRect(cr, fx - 4, 91, 11, 5, 2);
        fill(cr, hex(0x2a2118));
    }
    // Torso with a belt.
    roundRect(cr, 39, 46, 22, 34, 6);
    fillStroke(cr, hex(look.shirt), outline, 1.2);
    cairo_rectangle(cr, 39, 72, 22, 4);
    fill(cr, hex(0x3a2a18));
    // The back arm, hanging.
    cairo_set_line_width(cr, 6);
    set(cr, darker(hex(look.shirt), 0.8));
    // Drawn after the torso so that it lies over it, in a shade of the shirt's colour that keeps
    // it apart.
    cairo_move_to(cr, 42, 50);
    cairo_line_to(cr, 36, 70);
    cairo_stroke(cr);
}

} // namespace

// Splits the name into look, state and frame: "avatarMamboAiming07" gives the row Mambo and the
// state "Aiming07". The name must begin with "avatar", because the prefix is cut off by length
// without a check.
void drawAvatar(cairo_t* cr, const std::string& name, double w, double h) {
    const std::string rest = name.substr(std::strlen("avatar"));
    const Look& look = lookOf(rest);
    const std::string state = rest.substr(std::strlen(look.name));
    const int n = frameNumber(name);
    const bool aiming = state.rfind("Aiming", 0) == 0, firing = state.rfind("Firing", 0) == 0;
    const bool dying = state.rfind("Dying", 0) == 0;
    cairo_save(cr);
    // The two axes scale separately, so the figure fills the frame and is stretched when the frame
    // is not 5 to 6; the portrait keeps the proportions instead.
    cairo_scale(cr, w / 100.0, h / 120.0);
    if (dying) {
        // Falling back, arms up, the gun dropped.
        cairo_translate(cr, 50, 90);
        // Turns the figure about (50, 90), near the feet. A negative angle is counterclockwise on
        // screen, so the head falls to the left, away from the aim. Frame 1 gives 0.85 radians,
        // about 49 degrees, and frame 3 gives 1.55, almost flat.
        cairo_rotate(cr, -(0.5 + 0.35 * n));
        cairo_translate(cr, -50, -90);
        drawBody(cr, look, 6);
        drawHead(cr, look, 50, 34, true);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        set(cr, hex(look.shirt));
        // A bare raised arm takes the place of drawGunArm. This branch returns early, so it needs
        // its own cairo_restore to match the save above.
        cairo_move_to(cr, 56, 50);
        cairo_line_to(cr, 66, 30);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    // Idle frames 1, 2 and 3 sit 1, 2 and 0 units lower. The shift is applied to the axes before
    // anything is drawn, so body, head and guns move together.
    const double bob = state.rfind("Idle", 0) == 0 ? (n % 3) * 1.0 : 0.0;
    cairo_translate(cr, 0, bob);
    drawBody(cr, look, 0);
    drawHead(cr, look, 50, 34, false);
    // Aiming and firing frame n point the gun 10 (n - 1) degrees clockwise from straight up;
    // idle frames hold it forward.
    const int frame = aiming || firing ? n : 10;
    double mx, my;
    // The second gun is drawn first, so the main gun and arm cover it where they cross. It takes
    // the same frame, which keeps both guns parallel, and it passes false for firing, so the flash
    // appears at the main gun alone.
    if (look.twoGuns) {
        muzzleOf(frame, 47, 54, mx, my);
        drawGunArm(cr, look, 47, 54, mx, my, false);
    }
    muzzleOf(frame, 55, 52, mx, my);
    drawGunArm(cr, look, 55, 52, mx, my, firing);
    cairo_restore(cr);
}

// Reuses the figure's layers for the shop, with the name cut after "avatarPreview". The card is
// drawn in frame units before the scale is set, so its margin and corners do not depend on the
// figure.
void drawAvatarPortrait(cairo_t* cr, const std::string& name, double w, double h) {
    const Look& look = lookOf(name.substr(std::strlen("avatarPreview")));
    roundRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.12);
    fill(cr, mix(hex(look.shirt), hex(0xffffff), 0.7));
    cairo_save(cr);
    // The smaller ratio fits the whole design box without stretching, and the translation centres
    // what is left. A 200 x 120 frame gives s = 1 and moves the figure 50 to the right.
    const double s = std::min(w / 100.0, h / 120.0);
    cairo_translate(cr, (w - 100 * s) / 2, (h - 120 * s) / 2);
    cairo_scale(cr, s, s);
    drawBody(cr, look, 0);
    drawHead(cr, look, 50, 34, false);
    double mx, my;
    // Frame 10 is the level, forward aim, the same pose an idle avatar holds.
    muzzleOf(10, 55, 52, mx, my);
    drawGunArm(cr, look, 55, 52, mx, my, false);
    cairo_restore(cr);
}

namespace {

const Rgb kEnemyRed = hex(0xb8322a), kEnemyDark = hex(0x3a3f47), kSteel = hex(0x707a86);

// The factor f runs between 0.55 and 1 with the frame number: frame 0 gives 1, frame 1 about 0.83,
// frame 2 about 0.65. Vertical blades are for the bomber and the submarine, level ones for the
// helicopter.
void drawRotor(cairo_t* cr, double w, double h, int n, bool vertical) {
    // A blurred spinning blade: its width changes from frame to frame.
    const double f = 0.55 + 0.45 * std::fabs(std::cos(n * 0.9));
    // Both forms start at the middle minus half their width, so the blade shrinks evenly and its
    // hub does not wander.
    if (vertical)
        roundRect(cr, w * 0.5 - w * 0.4 * f, 0, w * 0.8 * f, h, w * 0.3);
    else
        roundRect(cr, w * 0.5 - w * 0.5 * f, h * 0.2, w * f, h * 0.6, h * 0.3);
    fill(cr, hex(0x30343a), 0.85);
}

// Measured in units of s from the top of the head: the feet end at 34 and their round caps reach
// 36, which is why the caller derives s from a 20 x 36 box.
void drawSoldierSmall(cairo_t* cr, double cx, double top, double s, Rgb suit) {
    ellipse(cr, cx, top + 6 * s, 5 * s, 5.5 * s);
    fill(cr, hex(0xe0b088));
    cairo_arc(cr, cx, top + 5 * s, 5.8 * s, M_PI, 2 * M_PI);
    fill(cr, darker(suit));
    roundRect(cr, cx - 6 * s, top + 11 * s, 12 * s, 15 * s, 3 * s);
    fill(cr, suit);
    cairo_set_line_width(cr, 4 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, darker(suit, 0.7));
    cairo_move_to(cr, cx - 3 * s, top + 25 * s);
    cairo_line_to(cr, cx - 5 * s, top + 34 * s);
    cairo_move_to(cr, cx + 3 * s, top + 25 * s);
    cairo_line_to(cr, cx + 5 * s, top + 34 * s);
    cairo_stroke(cr);
}

} // namespace

// The first matching prefix wins, so a part must be tested before its owner: "enemyMineCrossHair"
// before "enemyMine", the jetpack's flame before the jetpack, and the blades and bombs before the
// aircraft. A new part placed after its owner would be drawn as the owner. A name that matches no
// branch leaves the frame untouched.
void drawEnemy(cairo_t* cr, const std::string& name, double w, double h) {
    const int n = frameNumber(name);
    const Rgb outline = hex(0x1a1a1a);
    auto is = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (is("enemyBoat")) {
        // A grey gunboat with a red stripe and a gunner's turret, bow and gun to the left where
        // the players ride; its frames rock.
        cairo_save(cr);
        // The boat is laid out with its bow to the right, and this pair of calls mirrors it by
        // turning x into w - x. The gun, laid out from 0.58 w to 0.88 w, therefore appears from
        // 0.12 w to 0.42 w.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
        cairo_translate(cr, w / 2, h / 2);
        // The rocking turns about the frame's centre and stays within 0.05 radians, just under 3
        // degrees, either way.
        cairo_rotate(cr, std::sin(n * 0.8) * 0.05);
        cairo_translate(cr, -w / 2, -h / 2);
        cairo_move_to(cr, w * 0.02, h * 0.55);
        cairo_line_to(cr, w * 0.98, h * 0.5);
        cairo_line_to(cr, w * 0.82, h * 0.92);
        cairo_line_to(cr, w * 0.12, h * 0.92);
        cairo_close_path(cr);
        fillStroke(cr, kSteel, outline, 1.5);
        cairo_rectangle(cr, w * 0.1, h * 0.62, w * 0.78, h * 0.07);
        fill(cr, kEnemyRed);
        roundRect(cr, w * 0.3, h * 0.25, w * 0.32, h * 0.3, 4);
        fillStroke(cr, kEnemyDark, outline, 1.2);
        cairo_rectangle(cr, w * 0.36, h * 0.32, w * 0.2, h * 0.08);
        fill(cr, hex(0x9fd0f0));
        roundRect(cr, w * 0.58, h * 0.34, w * 0.3, h * 0.06, 2);
        fill(cr, hex(0x22262c));
        cairo_restore(cr);
    } else if (is("enemyMineCrossHair") || is("bullseyeCrossHair")) {
        set(cr, kEnemyRed);
        cairo_set_line_width(cr, std::max(2.0, w * 0.05));
        cairo_arc(cr, w / 2, h / 2, w * 0.38, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2;
            // Each tick runs from 0.22 to 0.48 of the size and so crosses the ring, whose radius
            // is 0.38 w.
            cairo_move_to(cr, w / 2 + std::cos(a) * w * 0.22, h / 2 + std::sin(a) * h * 0.22);
            cairo_line_to(cr, w / 2 + std::cos(a) * w * 0.48, h / 2 + std::sin(a) * h * 0.48);
        }
        cairo_stroke(cr);
    } else if (is("enemyMine")) {
        // A sea mine: a dark ball with spikes and a red light.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            cairo_move_to(cr, w / 2 + std::cos(a) * w * 0.3, h / 2 + std::sin(a) * h * 0.3);
            cairo_line_to(cr, w / 2 + std::cos(a) * w * 0.48, h / 2 + std::sin(a) * h * 0.48);
        }
        set(cr, hex(0x22262c));
        cairo_set_line_width(cr, w * 0.07);
        cairo_stroke(cr);
        // Painted after the spikes, so the ball hides their inner ends, which start at 0.3 inside
        // its radius of 0.34.
        ellipse(cr, w / 2, h / 2, w * 0.34, h * 0.34);
        fillStroke(cr, kEnemyDark, outline, 1.5);
        ellipse(cr, w * 0.42, h * 0.4, w * 0.08, h * 0.08);
        fill(cr, hex(0xff4030));
    } else if (is("enemyParachutistParachute")) {
        parachute(cr, w, h, kEnemyRed, hex(0xe8e0d0));
    } else if (is("enemyParachutistJetpackFlame")) {
        cairo_move_to(cr, w * 0.1, 0);
        // The frame number only moves a control point, from 0.85 h in frame 1 to 0.9 h in frame 2,
        // so the flame's sides flicker while its tip stays at the bottom edge.
        cairo_curve_to(cr, w * 0.1, h * 0.5, w * 0.5, h * (0.8 + 0.05 * n), w * 0.5, h);
        cairo_curve_to(cr, w * 0.5, h * 0.8, w * 0.9, h * 0.5, w * 0.9, 0);
        cairo_close_path(cr);
        fill(cr, hex(0xff8a20));
        ellipse(cr, w / 2, h * 0.25, w * 0.22, h * 0.2);
        fill(cr, hex(0xfff0a0));
    } else if (is("enemyParachutistJetpack")) {
        roundRect(cr, 0, 0, w, h, w * 0.4);
        fillStroke(cr, kSteel, outline, 1);
        cairo_rectangle(cr, w * 0.2, h * 0.8, w * 0.6, h * 0.2);
        fill(cr, hex(0x22262c));
    } else if (is("enemyParachutist")) {
        // Five soldiers in the enemy's red and grey, each a little different.
        const int kind = std::atoi(name.substr(std::strlen("enemyParachutist"), 2).c_str());
        const Rgb suits[] = {kEnemyRed, hex(0x8a3a30), hex(0x5a6470), hex(0x9a5a2a), hex(0x3a4a3a)};
        const double s = std::min(w / 20.0, h / 36.0);
        // Kinds 1 to 5 map to suits 0 to 4, and 0 or larger numbers wrap round into the table. Odd
        // frames stand one unit lower, which makes the soldier bob.
        drawSoldierSmall(cr, w / 2, h * 0.02 + (n % 2), s, suits[(kind + 4) % 5]);
        roundRect(cr, w * 0.55, h * 0.36, w * 0.35, h * 0.07, 1);
        fill(cr, hex(0x22262c));
    } else if (is("enemyBomberBlade") || is("enemySubmarineBlade")) {
        drawRotor(cr, w, h, n, true);
    } else if (is("enemyBomberBomb")) {
        ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.45);
        fillStroke(cr, hex(0x22262c), outline, 1);
        cairo_rectangle(cr, w * 0.4, 0, w * 0.2, h * 0.15);
        fill(cr, kEnemyRed);
    } else if (is("enemyBomber")) {
        // A propeller bomber seen from the side, nose to the left.
        cairo_move_to(cr, w * 0.04, h * 0.55);
        cairo_curve_to(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.3, w * 0.96, h * 0.35);
        cairo_line_to(cr, w * 0.9, h * 0.7);
        cairo_curve_to(cr, w * 0.6, h * 0.75, w * 0.1, h * 0.8, w * 0.04, h * 0.55);
        fillStroke(cr, hex(0x6b7a5a), outline, 1.5);
        cairo_move_to(cr, w * 0.85, h * 0.38);
        cairo_line_to(cr, w * 0.97, h * 0.02);
        cairo_line_to(cr, w * 0.99, h * 0.38);
        cairo_close_path(cr);
        fill(cr, hex(0x56644a));
        roundRect(cr, w * 0.3, h * 0.52, w * 0.42, h * 0.14, 3);
        fill(cr, hex(0x4a563c));
        ellipse(cr, w * 0.2, h * 0.42, w * 0.06, h * 0.1);
        fill(cr, hex(0x9fd0f0));
        ellipse(cr, w * 0.55, h * 0.5, w * 0.05, h * 0.12);
        fill(cr, kEnemyRed);
    } else if (is("enemyHelicopterBlade")) {
        drawRotor(cr, w, h, n, false);
    } else if (is("enemyHelicopter")) {
        // A gunship, cockpit to the left, a tail boom, a skid and a laser sight under the nose.
        ellipse(cr, w * 0.32, h * 0.55, w * 0.27, h * 0.36);
        fillStroke(cr, hex(0x4a5a3a), outline, 1.5);
        // The boom starts at 0.5 w, inside the cabin that reaches 0.59 w, so the two join without
        // a gap.
        cairo_move_to(cr, w * 0.5, h * 0.4);
        cairo_line_to(cr, w * 0.95, h * 0.42);
        cairo_line_to(cr, w * 0.95, h * 0.55);
        cairo_line_to(cr, w * 0.5, h * 0.68);
        cairo_close_path(cr);
        fillStroke(cr, hex(0x4a5a3a), outline, 1.2);
        cairo_rectangle(cr, w * 0.9, h * 0.18, w * 0.05, h * 0.4);
        fill(cr, hex(0x3a4a2a));
        ellipse(cr, w * 0.2, h * 0.45, w * 0.1, h * 0.16);
        fill(cr, hex(0x9fd0f0));
        cairo_rectangle(cr, w * 0.15, h * 0.92, w * 0.4, h * 0.06);
        fill(cr, hex(0x22262c));
        ellipse(cr, w * 0.1, h * 0.72, w * 0.03, h * 0.06);
        fill(cr, hex(0xff2020));
        cairo_rectangle(cr, w * 0.3, h * 0.12, w * 0.04, h * 0.1);
        fill(cr, hex(0x22262c));
    } else if (is("enemySubmarine")) {
        ellipse(cr, w * 0.48, h * 0.62, w * 0.46, h * 0.3);
        fillStroke(cr, hex(0x3a4a5a), outline, 1.5);
        roundRect(cr, w * 0.35, h * 0.18, w * 0.2, h * 0.3, 4);
        fillStroke(cr, hex(0x3a4a5a), outline, 1.2);
        cairo_rectangle(cr, w * 0.42, h * 0.02, w * 0.03, h * 0.18);
        fill(cr, hex(0x22262c));
        for (double x : {0.25, 0.45, 0.65}) {
            ellipse(cr, w * x, h * 0.6, w * 0.03, h * 0.07);
            fill(cr, hex(0xf0d060));
        }
        // Drawn last, so the red stripe runs across the portholes as well as the hull.
        cairo_rectangle(cr, w * 0.05, h * 0.6, w * 0.9, h * 0.04);
        fill(cr, kEnemyRed);
    }
}

} // namespace art
