/*
 * Paints the things met during play with cairo: shots, money, power-ups, bonus letters, prizes,
 * animals, light effects and clouds. Each drawing function matches the beginning of the picture's
 * name and, where the thing moves, turns the frame number from that name into an angle, a width or
 * a colour. The small helpers at the top hold shapes that several names share. Prefix tests run
 * from the longer name to the shorter, since the shorter would also catch the longer. Power-ups
 * leave their weapon to drawWeapon, which in turn uses drawShot for its football.
 */
#include <cmath>
#include <cstring>

#include "Art.h"
#include "Draw.h"
#include "Families.h"

namespace art {
namespace {

const Rgb kOutline = hex(0x1a1a1a), kGold = hex(0xf2c230);

// True only when the name begins with p. Unlike a search anywhere in the name, this makes the
// order of the tests matter just for prefixes of each other.
bool starts(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}

void coin(cairo_t* cr, double w, double h, Rgb face, int n) {
    // A turning coin: its width follows the frame.
    const double turn = n ? std::fabs(std::cos((n - 1) * M_PI / 8)) : 1.0;
    // Frame 1 shows the full face, and frame 5 is edge on, where the cosine is 0; the floor of
    // 0.15 keeps a thin coin visible there. Frame 9 is full again. Frame 0 skips the turn and is
    // full too.
    const double rx = w * 0.45 * std::max(0.15, turn);
    ellipse(cr, w / 2, h / 2, rx, h * 0.45);
    fillStroke(cr, face, darker(face, 0.55), std::max(1.0, w * 0.06));
    ellipse(cr, w / 2, h / 2, rx * 0.55, h * 0.25);
    fill(cr, lighter(face, 0.35));
}

void rays(cairo_t* cr, double w, double h, Rgb c) {
    for (int i = 0; i < 12; ++i) {
        // Twelve wedges start 30 degrees apart and each is about 13 degrees wide, so the gaps are
        // a little wider than the rays. All go into one path and are filled once.
        const double a = i * M_PI / 6;
        cairo_move_to(cr, w / 2, h / 2);
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) * 0.5, a, a + M_PI / 14);
        cairo_close_path(cr);
    }
    fill(cr, c, 0.55);
}

void bullet(cairo_t* cr, double w, double h, Rgb c) {
    cairo_move_to(cr, 0, h * 0.2);
    cairo_line_to(cr, w * 0.6, h * 0.2);
    // The nose points right. Its control points lie on the right edge, but the curve itself
    // reaches only 90% of the width.
    cairo_curve_to(cr, w, h * 0.2, w, h * 0.8, w * 0.6, h * 0.8);
    cairo_line_to(cr, 0, h * 0.8);
    cairo_close_path(cr);
    fill(cr, c);
}

// Points right. The tail fins are painted after the body, so they cover its left end, and they use
// the full height while the body uses half.
void rocket(cairo_t* cr, double w, double h, Rgb body) {
    cairo_move_to(cr, w * 0.15, h * 0.25);
    cairo_line_to(cr, w * 0.75, h * 0.25);
    cairo_line_to(cr, w * 0.98, h * 0.5);
    cairo_line_to(cr, w * 0.75, h * 0.75);
    cairo_line_to(cr, w * 0.15, h * 0.75);
    cairo_close_path(cr);
    fillStroke(cr, body, kOutline, 1);
    cairo_move_to(cr, w * 0.02, 0);
    cairo_line_to(cr, w * 0.25, h * 0.3);
    cairo_line_to(cr, w * 0.25, h * 0.7);
    cairo_line_to(cr, w * 0.02, h);
    cairo_close_path(cr);
    fill(cr, hex(0xb8322a));
}

// The wide end is at the right, where the rocket's tail is, and the tip touches the left edge. The
// frame number moves the control points near the tip: frame 1 puts them at 10% of the width, frame
// 4 at 40%, which makes the tip thinner.
void flame(cairo_t* cr, double w, double h, int n) {
    cairo_move_to(cr, w, h * 0.2);
    cairo_curve_to(cr, w * 0.5, h * 0.1, w * 0.1 * n, h * 0.3, 0, h * 0.5);
    cairo_curve_to(cr, w * 0.1 * n, h * 0.7, w * 0.5, h * 0.9, w, h * 0.8);
    cairo_close_path(cr);
    fill(cr, hex(0xff8a20));
    ellipse(cr, w * 0.75, h * 0.5, w * 0.22, h * 0.2);
    fill(cr, hex(0xfff0a0));
}

void ball(cairo_t* cr, double w, double h, Rgb c) {
    ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.45);
    fillStroke(cr, c, kOutline, 1);
    ellipse(cr, w * 0.38, h * 0.36, w * 0.12, h * 0.1);
    fill(cr, hex(0xffffff), 0.6);
}

} // namespace

// The order of the tests is part of the logic: "gunRocketFlame" must come before "gunRocket", the
// missile and machine gun trails before their weapons, "gunCannonBallHalo" before "gunCannonBall",
// and "gunPistolEnemy" before "gunPistol". Swapped, the shorter prefix would take the longer name
// and draw the wrong thing.
void drawShot(cairo_t* cr, const std::string& name, double w, double h) {
    const int n = frameNumber(name);
    if (starts(name, "gunRocketFlame")) {
        flame(cr, w, h, n);
    } else if (starts(name, "gunRocket") || starts(name, "gunBigRocket")) {
        rocket(cr, w, h, hex(0xd8d8d0));
    } else if (starts(name, "gunHomingMissileTrail") || starts(name, "gunHeavyMachineGunTrail")) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        // The trail fades from nothing at the left to a warm, nearly solid tone at the right, the
        // end nearest the shot. The last number of each stop is its opacity.
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.6, 0.9);
        cairo_rectangle(cr, 0, h * 0.25, w, h * 0.5);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // Drops the reference taken at creation. The context holds its own while the pattern is
        // its source, so this does not pull it away.
        cairo_pattern_destroy(p);
    } else if (starts(name, "gunHomingMissile") || starts(name, "gunTorpedo")) {
        rocket(cr, w, h, starts(name, "gunTorpedo") ? hex(0x4a5a6a) : hex(0x8a9a5a));
    } else if (starts(name, "gunLaser") || starts(name, "gunRedLaser")) {
        // A short prefix is enough here, because only the two laser names get into this branch.
        const Rgb c = starts(name, "gunRed") ? hex(0xff3030) : hex(0x40e0ff);
        roundRect(cr, 0, h * 0.3, w, h * 0.4, h * 0.2);
        fill(cr, c, 0.6);
        // The white core fills 42% to 58% of the height, inside the half-clear coloured band from
        // 30% to 70%.
        roundRect(cr, 0, h * 0.42, w, h * 0.16, h * 0.08);
        fill(cr, hex(0xffffff));
    } else if (starts(name, "gunCluster")) {
        ball(cr, w, h, hex(0x4a5a3a));
        star(cr, w / 2, h / 2, w * 0.25, w * 0.1, 4, n * 0.4);
        fill(cr, hex(0xf0d020));
    } else if (starts(name, "gunPlasma")) {
        radialGlow(cr, w / 2, h / 2, w * 0.5, hex(0xa040ff), 1.0);
        ellipse(cr, w / 2, h / 2, w * 0.2, h * 0.2);
        fill(cr, hex(0xf0e0ff));
    } else if (starts(name, "gunCannonBallHalo") || starts(name, "gunOvercharge")) {
        radialGlow(cr, w / 2, h / 2, w * 0.5, starts(name, "gunOver") ? hex(0x60c0ff) : hex(0xffa030), 0.9);
    } else if (starts(name, "gunCannonBall") || starts(name, "gunBombBody") || starts(name, "gunSharkBomb")) {
        ball(cr, w, h, hex(0x2a2e34));
        if (!starts(name, "gunCannonBall")) {
            cairo_rectangle(cr, w * 0.45, 0, w * 0.1, h * 0.15);
            // The light on the bomb blinks: red on odd frames, yellow on even ones. A plain cannon
            // ball has none.
            fill(cr, n % 2 ? hex(0xff4030) : hex(0xffd040));
        }
    } else if (starts(name, "gunBall")) {
        // A football: white with dark patches.
        ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
        fillStroke(cr, hex(0xf8f8f8), kOutline, 1);
        star(cr, w / 2, h / 2, w * 0.16, w * 0.12, 5);
        fill(cr, kOutline);
    } else if (starts(name, "gunCartridge")) {
        roundRect(cr, w * 0.3, h * 0.1, w * 0.4, h * 0.8, 1);
        fill(cr, hex(0xd8a830));
    } else if (starts(name, "gunPistolEnemy")) {
        bullet(cr, w, h, hex(0xff5030));
    } else if (starts(name, "gunPistol") || starts(name, "gunHeavyMachineGun")) {
        bullet(cr, w, h, hex(0xffd040));
    } else {
        // A shot with no drawing of its own still gets a yellow bullet, so an unknown name never
        // leaves the picture empty.
        bullet(cr, w, h, hex(0xffd040));
    }
}

// Names that match no prefix end as a gold coin; "coinCoin" from the reward card takes that way.
void drawMoney(cairo_t* cr, const std::string& name, double w, double h) {
    const int n = frameNumber(name);
    if (starts(name, "coinTrail")) {
        roundRect(cr, 0, 0, w, h, h / 2);
        fill(cr, kGold, 0.7);
    } else if (starts(name, "billBill")) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // Flutters by squeezing the height between 60% and 100%: frame 0 is full, frame 3 about
        // 63%. The origin was moved to the centre first, so the bill shrinks towards its middle,
        // and its corners are given as negative offsets.
        cairo_scale(cr, 1, 0.6 + 0.4 * std::fabs(std::cos(n * 0.5)));
        roundRect(cr, -w * 0.46, -h * 0.42, w * 0.92, h * 0.84, 2);
        fillStroke(cr, hex(0x6abf5a), hex(0x2f6a2a), 1.2);
        ellipse(cr, 0, 0, h * 0.25, h * 0.25);
        fill(cr, hex(0x2f6a2a));
        cairo_restore(cr);
    } else if (starts(name, "specialCoin") || starts(name, "guiSpecialCoin") ||
               starts(name, "formSpecialCoin")) {
        coin(cr, w, h, hex(0x40a0f0), n);
        // The star keeps its size while the coin behind it narrows with the frame.
        star(cr, w / 2, h / 2, std::min(w, h) * 0.2, std::min(w, h) * 0.09, 5);
        fill(cr, hex(0xffffff));
    } else if (starts(name, "pokerChip") || starts(name, "formPokerChip")) {
        ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
        fillStroke(cr, hex(0xc82828), kOutline, 1);
        for (int i = 0; i < 6; ++i) {
            // Six marks stand 60 degrees apart, and each frame turns them all by 0.2 radians,
            // which makes the chip roll.
            const double a = i * M_PI / 3 + n * 0.2;
            ellipse(cr, w / 2 + std::cos(a) * w * 0.36, h / 2 + std::sin(a) * h * 0.36, w * 0.07, h * 0.07);
        }
        fill(cr, hex(0xf8f8f8));
        ellipse(cr, w / 2, h / 2, w * 0.22, h * 0.22);
        fill(cr, hex(0xf8f8f8));
    } else {
        coin(cr, w, h, kGold, n);
    }
}

// The halo and the empty slot must be handled before the prefix is cut off below, because their
// names do not begin with it.
void drawPowerUp(cairo_t* cr, const std::string& name, double w, double h) {
    if (starts(name, "guiPowerUpHalo")) {
        radialGlow(cr, w / 2, h / 2, w * 0.5, hex(0xfff080), 0.9);
        return;
    }
    if (starts(name, "guiIconEmpty")) {
        roundRect(cr, 2, 2, w - 4, h - 4, w * 0.2);
        set(cr, hex(0xffffff), 0.3);
        cairo_fill_preserve(cr);
        set(cr, hex(0xffffff), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    // A round bubble with the weapon inside.
    ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.46);
    fillStroke(cr, hex(0x2a7ad0), hex(0xe8f4ff), 2.5);
    // "powerUpIconLaser" leaves "Laser", the form drawWeapon expects. The prefix is cut by length
    // only, so a shorter name makes substr throw std::out_of_range.
    const std::string weapon = name.substr(std::strlen("powerUpIcon"));
    if (weapon.rfind("HealthPack", 0) == 0) {
        // The health cross is drawn straight on the bubble, without the white case that drawWeapon
        // puts around it.
        cairo_rectangle(cr, w * 0.42, h * 0.22, w * 0.16, h * 0.56);
        cairo_rectangle(cr, w * 0.22, h * 0.42, w * 0.56, h * 0.16);
        fill(cr, hex(0xe83030));
    } else if (weapon.rfind("Samba", 0) == 0) {
        star(cr, w / 2, h / 2, w * 0.32, w * 0.14, 5);
        fill(cr, hex(0xf2d024));
    } else {
        // A box of 70% by 60% is about the largest of its shape that fits: its corners fall almost
        // exactly on the bubble's edge.
        drawWeapon(cr, weapon, w * 0.15, h * 0.2, w * 0.7, h * 0.6);
    }
}

void drawBonusLetter(cairo_t* cr, const std::string& name, double w, double h) {
    // Takes one character after the prefix, so "bonusLetterA" gives "A" and anything further is
    // ignored. The bare prefix gives an empty label; a shorter name throws.
    const std::string letter = name.substr(std::strlen("bonusLetter"), 1);
    star(cr, w / 2, h / 2, std::min(w, h) * 0.5, std::min(w, h) * 0.38, 12);
    fillStroke(cr, hex(0xf08a20), hex(0x8a3a10), 1.5);
    ellipse(cr, w / 2, h / 2, w * 0.34, h * 0.32);
    fill(cr, hex(0xfff4d0));
    drawLabel(cr, letter, w * 0.2, h * 0.15, w * 0.6, h * 0.7, 0.55, 0.18, 0.05);
}

// There is no final else: a name that matches nothing leaves the picture unpainted.
void drawPrize(cairo_t* cr, const std::string& name, double w, double h) {
    const int n = frameNumber(name);
    if (starts(name, "boxParachute")) {
        parachute(cr, w, h, hex(0x40a040), hex(0xf0f0e0));
    } else if (starts(name, "boxPiece") || starts(name, "containerBoxPiece")) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // Each frame turns the splinter by 0.3 radians. The rectangle is centred on the moved
        // origin, so it spins in place.
        cairo_rotate(cr, n * 0.3);
        cairo_rectangle(cr, -w * 0.4, -h * 0.3, w * 0.8, h * 0.6);
        fill(cr, hex(0xa06a30));
        cairo_restore(cr);
    } else if (starts(name, "containerBoxHole")) {
        ellipse(cr, w / 2, h / 2, w * 0.4, h * 0.4);
        fill(cr, hex(0x1a1a1a), 0.8);
    } else if (starts(name, "boxBox") || starts(name, "containerBoxBox")) {
        // A wooden crate with a question mark.
        roundRect(cr, w * 0.05, h * 0.05, w * 0.9, h * 0.9, 3);
        fillStroke(cr, hex(0xc08040), hex(0x5a3a18), 2);
        cross(cr, w * 0.1, h * 0.1, w * 0.9, h * 0.9);
        set(cr, hex(0x8a5a28));
        cairo_set_line_width(cr, w * 0.06);
        cairo_stroke(cr);
        drawLabel(cr, "?", w * 0.25, h * 0.2, w * 0.5, h * 0.6, 1, 0.95, 0.7);
    } else if (starts(name, "shamrock")) {
        // Its frames turn it through a whole turn.
        cairo_translate(cr, w / 2, h / 2);
        // One frame is 20 degrees, so 18 frames make the turn. The shift to the centre before and
        // back after makes it rotate about the middle of the picture and not about its corner.
        cairo_rotate(cr, n * M_PI / 9);
        cairo_translate(cr, -w / 2, -h / 2);
        for (int i = 0; i < 3; ++i) {
            // The leaves point at -90, 30 and 150 degrees. With y pointing down, that is one
            // straight up and two low at the sides, with the stem between them.
            const double a = -M_PI / 2 + i * 2 * M_PI / 3;
            ellipse(cr, w / 2 + std::cos(a) * w * 0.2, h * 0.45 + std::sin(a) * h * 0.2, w * 0.2, h * 0.2);
        }
        fill(cr, hex(0x2fa040));
        cairo_move_to(cr, w / 2, h * 0.5);
        cairo_line_to(cr, w * 0.6, h * 0.95);
        set(cr, hex(0x1f7a2a));
        cairo_set_line_width(cr, w * 0.06);
        cairo_stroke(cr);
    } else if (starts(name, "bullseye")) {
        for (int i = 0; i < 4; ++i) {
            // Rings go from the largest to the smallest, at 46%, 35%, 24% and 13%, so each covers
            // the middle of the one before. Even steps are red, which leaves a white centre.
            ellipse(cr, w / 2, h / 2, w * (0.46 - i * 0.11), h * (0.46 - i * 0.11));
            fill(cr, i % 2 ? hex(0xf8f8f8) : hex(0xd02828));
        }
    } else if (starts(name, "buoyBuoy")) {
        // A red and white buoy with a light on top.
        cairo_move_to(cr, w * 0.2, h * 0.95);
        cairo_line_to(cr, w * 0.35, h * 0.3);
        cairo_line_to(cr, w * 0.65, h * 0.3);
        cairo_line_to(cr, w * 0.8, h * 0.95);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xd02828), kOutline, 1.2);
        cairo_rectangle(cr, w * 0.28, h * 0.55, w * 0.44, h * 0.12);
        fill(cr, hex(0xf8f8f8));
        ellipse(cr, w / 2, h * 0.22, w * 0.1, h * 0.08);
        fill(cr, hex(0xffe060));
    } else if (starts(name, "buoyBlackboard")) {
        // The best-distance board: a dark slate in a wooden frame.
        roundRect(cr, 0, 0, w, h, 4);
        fill(cr, hex(0x8a5a28));
        cairo_rectangle(cr, w * 0.08, h * 0.1, w * 0.84, h * 0.8);
        fill(cr, hex(0x23332a));
    } else if (starts(name, "buoyFrameLights")) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            ellipse(cr, w / 2 + std::cos(a) * w * 0.42, h / 2 + std::sin(a) * h * 0.42, w * 0.06, h * 0.06);
            // Neighbouring lamps differ in colour, and adding the frame number swaps them all on
            // the next frame, so the light seems to run. Each lamp needs its own fill because the
            // colour changes inside the loop.
            fill(cr, (i + n) % 2 ? hex(0xfff060) : hex(0xff9020));
        }
    } else if (starts(name, "buoyFrame") || starts(name, "buoyTutorial")) {
        // The frame and the tutorial board share this outline. The frame's inside has opacity 0,
        // so what lies behind shows through, while the tutorial's is a dark tint.
        roundRect(cr, w * 0.05, h * 0.05, w * 0.9, h * 0.9, w * 0.15);
        set(cr, hex(0x23332a), starts(name, "buoyTutorial") ? 0.7 : 0.0);
        cairo_fill_preserve(cr);
        set(cr, hex(0xf2c230));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else if (starts(name, "facebookDefaultPhoto")) {
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, hex(0xc8ccd4));
        ellipse(cr, w / 2, h * 0.38, w * 0.18, h * 0.2);
        // The shoulders reach past the bottom of the picture, whose edge cuts them off as in a
        // portrait.
        ellipse(cr, w / 2, h * 0.95, w * 0.35, h * 0.3);
        fill(cr, hex(0x8a909c));
    }
}

// "fishLight" is tested before "fish", which would also match it. All other names are drawn as a
// gull.
void drawAnimal(cairo_t* cr, const std::string& name, double w, double h) {
    const int n = frameNumber(name);
    if (starts(name, "fishLight")) {
        radialGlow(cr, w / 2, h / 2, w * 0.5, hex(0xfff0a0), 0.7);
    } else if (starts(name, "fish")) {
        ellipse(cr, w * 0.45, h / 2, w * 0.35, h * 0.35);
        fill(cr, hex(0xf08a30));
        cairo_move_to(cr, w * 0.75, h / 2);
        // The tail beats in a cycle of three frames: its open end is 70%, 60% and then 50% of the
        // height.
        cairo_line_to(cr, w * 0.98, h * (0.15 + 0.05 * (n % 3)));
        cairo_line_to(cr, w * 0.98, h * (0.85 - 0.05 * (n % 3)));
        cairo_close_path(cr);
        fill(cr, hex(0xd06a20));
        ellipse(cr, w * 0.25, h * 0.42, w * 0.04, h * 0.08);
        fill(cr, kOutline);
    } else {
        // A gull: two wing arcs, up or down by frame.
        const double lift = std::cos(n * M_PI / 3) * h * 0.3;
        // The lift repeats every six frames: the wing tips are at 20% of the height on frame 0 and
        // at 80% on frame 3. The point where the wings meet stays at 55%.
        cairo_move_to(cr, w * 0.05, h * 0.5 - lift);
        cairo_curve_to(cr, w * 0.25, h * 0.3 - lift, w * 0.4, h * 0.35, w * 0.5, h * 0.55);
        cairo_curve_to(cr, w * 0.6, h * 0.35, w * 0.75, h * 0.3 - lift, w * 0.95, h * 0.5 - lift);
        set(cr, hex(0xf4f4f4));
        cairo_set_line_width(cr, h * 0.12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The light stroke keeps the path so that the thinner dark one can follow the same line,
        // which leaves a pale edge on both sides.
        cairo_stroke_preserve(cr);
        set(cr, hex(0x404040));
        cairo_set_line_width(cr, h * 0.04);
        cairo_stroke(cr);
    }
}

void drawEffect(cairo_t* cr, const std::string& name, double w, double h) {
    const Rgb c = starts(name, "shamrock")         ? hex(0x60ff60)
                  : starts(name, "specialCoin")    ? hex(0x60c0ff)
                  : starts(name, "pokerChip")      ? hex(0xff6060)
                  : starts(name, "formTrophyRays") ? hex(0xffffff)
                                                   : hex(0xfff080);
    // The glow goes over the rays in the same colour and hides the point where they meet.
    rays(cr, w, h, c);
    radialGlow(cr, w / 2, h / 2, w * 0.4, c, 0.8);
}

void drawCloud(cairo_t* cr, const std::string& name, double w, double h) {
    const uint32_t k = hashOf(name);
    for (int i = 0; i < 5; ++i) {
        // One bit of the name's hash for each puff decides whether it sits 8% lower, which gives
        // clouds different outlines. The middle puff is raised by 12% to form the crown.
        const double x = w * (0.2 + 0.15 * i), y = h * (0.55 + ((k >> i) & 1) * 0.08 - (i == 2) * 0.12);
        ellipse(cr, x, y, w * 0.17, h * 0.32);
    }
    // The five puffs are filled as one path, so the slightly clear white does not get denser where
    // they overlap.
    fill(cr, hex(0xf4f6fa), 0.92);
    ellipse(cr, w * 0.5, h * 0.75, w * 0.42, h * 0.12);
    fill(cr, hex(0xc8d0dc), 0.6);
}

} // namespace art
