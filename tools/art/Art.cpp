/*
 * Turns a frame name and a size into a picture. The name's prefix is looked up in one ordered
 * table, whose entry gives the painter and the family name to report; a name without an entry
 * falls back to its label, or to a box showing the name. Both fallbacks write their text through
 * drawLabel, which shares one font face loaded on first use. render wraps the whole path: it makes
 * a surface, lets drawFrame paint it, then copies the pixels out in straight RGBA before the
 * surface is destroyed.
 */
#include "Art.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Draw.h"
#include "Families.h"

namespace art {
namespace {

// One row of the table. familyOf needs only the family name, while drawFrame also calls the
// painter, so several prefixes can share both.
struct Rule {
    const char* prefix; // the frame names the family claims
    const char* family;
    FamilyPainter paint;
};

// First match wins, so longer prefixes come before the shorter ones they start with. A new
// frame whose name starts like one of these is drawn by that family.
constexpr Rule kRules[] = {
    {"avatarPreview", "avatarPortrait", drawAvatarPortrait},
    {"avatar", "avatar", drawAvatar},
    {"vehiclePreview", "vehiclePreview", drawVehiclePreview},
    {"vehicle", "vehicle", drawVehicle},
    {"enemy", "enemy", drawEnemy},
    {"bullseyeCrossHair", "enemy", drawEnemy},
    {"gunOvercharge", "shot", drawShot},
    {"gun", "shot", drawShot},
    {"specialCoinRisingSun", "effect", drawEffect},
    {"pokerChipRisingSun", "effect", drawEffect},
    {"powerUpRisingSun", "effect", drawEffect},
    {"armoryRisingSun", "effect", drawEffect},
    {"tutorialHalo", "effect", drawEffect},
    {"shamrockRisingSun", "effect", drawEffect},
    {"aura", "effect", drawEffect},
    {"coin", "money", drawMoney},
    {"bill", "money", drawMoney},
    {"specialCoin", "money", drawMoney},
    {"pokerChip", "money", drawMoney},
    {"guiSpecialCoin", "money", drawMoney},
    {"guiCoin", "money", drawMoney},
    {"formCoin", "money", drawMoney},
    {"formSpecialCoin", "money", drawMoney},
    {"formPokerChip", "money", drawMoney},
    {"powerUpIcon", "powerUp", drawPowerUp},
    {"guiPowerUpHalo", "powerUp", drawPowerUp},
    {"guiIconEmpty", "powerUp", drawPowerUp},
    {"bonusLetter", "bonusLetter", drawBonusLetter},
    {"box", "prize", drawPrize},
    {"containerBox", "prize", drawPrize},
    {"shamrock", "prize", drawPrize},
    {"bullseye", "prize", drawPrize},
    {"buoy", "prize", drawPrize},
    {"facebookDefaultPhoto", "prize", drawPrize},
    {"fish", "animal", drawAnimal},
    {"bird", "animal", drawAnimal},
    {"clouds", "cloud", drawCloud},
    {"levelPreview", "levelPreview", drawLevelPreview},
    {"level", "scenery", drawScenery},
    {"formButton", "button", drawButton},
    {"formBackground", "form", drawForm},
    {"formHeader", "form", drawForm},
    {"formRowSelected", "form", drawForm},
    {"formWalletBackground", "form", drawForm},
    {"shopItemBackground", "form", drawForm},
    {"shopItemPreviewFrame", "form", drawForm},
    {"shopItemButton", "button", drawButton},
    {"menu", "button", drawButton},
    {"shopButton", "button", drawButton},
    {"statsButton", "button", drawButton},
    {"statsShareFrame", "form", drawForm},
    {"shopBackground", "form", drawForm},
    {"formTrophyRays", "effect", drawEffect}, // white, for the period result to tint
    {"formTrophy", "icon", drawIcon},
    {"formCloseIcon", "icon", drawIcon},
    {"formNotification", "icon", drawIcon},
    {"formUpgradeAvailable", "icon", drawIcon},
    {"formNew", "icon", drawIcon},
    {"shopItemLock", "icon", drawIcon},
    {"shopItemTick", "icon", drawIcon},
    {"armoryStar", "icon", drawIcon},
    {"formCrazyMode", "icon", drawIcon},
    {"formMultiplayer", "icon", drawIcon},
    {"formMultiplier", "icon", drawIcon},
    {"formSurpriseIcon", "icon", drawIcon},
    {"formVideoIcon", "icon", drawIcon},
    {"dailyReward", "rewardCard", drawRewardCard},
    {"armoryIcon", "weaponIcon", drawWeaponIcon},
    {"gadget", "gadget", drawGadget},
    {"rangeMini", "insignia", drawInsignia},
    {"range", "insignia", drawInsignia},
    {"achievement", "medal", drawMedal},
    {"mission", "medal", drawMedal},
    // The run HUD, after the gui frames claimed above.
    {"gui", "hud", drawHud},
    {"nextScore", "hud", drawHud},
    {"uniform", "uniform", drawUniform},
};

// Drops a final ".png", in lower case only: "coin01.png" gives "coin01". A name that is nothing
// but ".png" is kept, so the result is not emptied.
std::string stem(const std::string& name) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        return name.substr(0, name.size() - 4);
    return name;
}

// Finds the first row whose prefix starts the name, with case respected. "specialCoinRisingSun"
// meets its effect row before the money row for "specialCoin"; in the other order it would be
// drawn as money. The result points into the constant table, so it stays valid, and is null when
// no row fits.
const Rule* ruleOf(const std::string& name) {
    for (const Rule& r : kRules)
        if (name.rfind(r.prefix, 0) == 0) return &r;
    return nullptr;
}

// The label font, loaded once from the file the build names.
cairo_font_face_t* labelFace() {
    // The lambda runs once, on the first call. A failed load is remembered too: the message is
    // printed once and later calls get null without another try.
    static cairo_font_face_t* face = [] {
        FT_Library library = nullptr;
        FT_Face ft = nullptr;
        // Both calls return nonzero on error, and the second runs only if the library started.
        if (FT_Init_FreeType(&library) || FT_New_Face(library, SKERRIN_ART_FONT, 0, &ft)) {
            std::fprintf(stderr, "art: cannot load the label font %s\n", SKERRIN_ART_FONT);
            return static_cast<cairo_font_face_t*>(nullptr);
        }
        // The cairo face goes on using ft, so ft must stay open for as long as labels are drawn.
        return cairo_ft_font_face_create_for_ft_face(ft, 0);
    }();
    return face;
}

void placeholder(cairo_t* cr, const std::string& name, double w, double h) {
    // A grey box with a dark rim and the frame's name on it, broken into lines that fit.
    const uint32_t k = hashOf(name);
    // Red and green each take seven bits of the hash, which keeps them between 0x40 and 0xbf, and
    // blue is fixed. A hash ending in 0x1234 gives 0x745280. The same name keeps its colour in
    // every build.
    const Rgb tint = hex((0x40 + (k & 0x7f)) << 16 | (0x40 + ((k >> 8) & 0x7f)) << 8 | 0x80);
    const Rgb base = mix(hex(0x8a8f99), tint, 0.3);
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, base);
    // Inset by one, the line of width 2 covers the outer two pixels and none of it is cut off by
    // the frame edge.
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    set(cr, darker(base, 0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const std::string text = stem(name);
    // Split the camel-case name into at most three lines for tall boxes.
    std::vector<std::string> words;
    for (char c : text) {
        // A capital starts a new word only when the current one has more than two letters, so
        // short pieces stay joined: "splashTitleLogo" gives three words, while "xyABc" gives "xyA"
        // and "Bc".
        if (words.empty() || (std::isupper(static_cast<unsigned char>(c)) && words.back().size() > 2))
            words.emplace_back();
        words.back() += c;
    }
    // The line count follows the shape of the box, limited to three and to the number of words. A
    // box of 100 by 60 gives 60 / 25, so two lines.
    const int lines = std::clamp(static_cast<int>(h / std::max(8.0, w / 4)), 1,
                                 std::min(3, static_cast<int>(words.size())));
    for (int i = 0; i < lines; ++i) {
        std::string line;
        // Shares the words out by whole-number division, so none is lost or repeated: three words
        // on two lines give word 0, then words 1 and 2.
        for (size_t j = i * words.size() / lines; j < (i + 1) * words.size() / lines; ++j)
            line += words[j];
        drawLabel(cr, line, 2, 2 + (h - 4) * i / lines, w - 4, (h - 4) / lines, 1, 1, 1);
    }
}

// A frame whose list line gives a label: the label's text on a plain card, or alone on a clear
// frame, in the middle, at the top or at the bottom.
void labelled(cairo_t* cr, const std::string& label, double w, double h) {
    enum class Place { Middle, Top, Bottom } place = Place::Middle;
    enum class Ground { Painted, ClearDark, ClearWhite } ground = Ground::Painted;
    size_t at = 0;
    // Leading marks may come in any order, and the last of a kind wins; the first other character
    // starts the text. "^~Play" puts dark "Play" at the top of a clear frame. A mark later in the
    // text is an ordinary letter.
    for (; at < label.size(); ++at) {
        const char mark = label[at];
        if (mark == '^')
            place = Place::Top;
        else if (mark == '_')
            place = Place::Bottom;
        else if (mark == '~')
            ground = Ground::ClearDark;
        else if (mark == '*')
            ground = Ground::ClearWhite;
        else
            break;
    }
    const std::string text = label.substr(at);
    if (ground == Ground::Painted) {
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, hex(0xf4f1e8));
        cairo_rectangle(cr, 1, 1, w - 2, h - 2);
        set(cr, hex(0x5a5f69));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // For a height of 100 the middle band runs from 25 to 75, the top one from 4 to 26 and the
    // bottom one from 74 to 96.
    const double band = place == Place::Middle ? h * 0.5 : h * 0.22;
    const double y = place == Place::Top      ? h * 0.04
                     : place == Place::Bottom ? h * 0.96 - band
                                              : (h - band) / 2;
    const double shade = ground == Ground::ClearWhite ? 1.0 : 0.1;
    drawLabel(cr, text, 3, y, w - 6, band, shade, shade, ground == Ground::ClearWhite ? 1.0 : 0.15);
}

} // namespace

// Sees only the name, so a frame that drawFrame would report as labelled is a placeholder here.
std::string familyOf(const std::string& name) {
    const Rule* r = ruleOf(name);
    return r ? r->family : kPlaceholder;
}

void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double width, double height,
               double r, double g, double b) {
    cairo_font_face_t* face = labelFace();
    // Without a font the picture is still made, only without its text.
    if (!face || text.empty() || width <= 0 || height <= 0) return;
    // Font, colour and line width are restored at the end, but cairo does not save the path, so
    // callers must come here with no path open.
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, glyph widths grow evenly with the size, so the single shrinking step below
    // is enough to fit the width.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    double size = height * 0.8;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Text is only made smaller, not larger. A height of 50 starts at size 40; if the text is then
    // 120 wide in a box of 60, the size becomes 20. It is measured again because the centring
    // needs the new extents.
    if (e.x_advance > width) {
        size *= width / e.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    // The y bearing runs from the baseline up to the top of the ink and is usually negative, so
    // subtracting it centres the ink, not the baseline. With a height of 50, ink 20 high and a
    // bearing of -18, the baseline is at y + 33 and the ink spans y + 15 to y + 35.
    const double tx = x + (width - e.x_advance) / 2, ty = y + (height - e.height) / 2 - e.y_bearing;
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, std::max(1.0, size * 0.12));
    // The outline goes first and keeps the path; the fill then covers its inner half, leaving a
    // thin dark edge around the letters.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::string drawFrame(cairo_t* cr, const std::string& name, int width, int height, const std::string& label) {
    cairo_save(cr);
    // The clip comes before the clearing, so only this frame's rectangle is wiped and the painter
    // cannot draw outside it.
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    // The operator must go back to OVER, or everything painted next would erase instead of draw.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const Rule* r = ruleOf(name);
    // A family wins over a label, so a label given for a claimed name is ignored. Painters get the
    // name without its extension.
    if (r)
        r->paint(cr, stem(name), width, height);
    else if (!label.empty())
        labelled(cr, label, width, height);
    else
        placeholder(cr, name, width, height);
    cairo_restore(cr);
    return r ? r->family : label.empty() ? kPlaceholder : kLabelled;
}

std::vector<uint8_t> straightRgba(cairo_surface_t* surface) {
    // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the stride, which may be larger than four bytes per pixel times the
        // width.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Read as a whole 32-bit value, the pixel has alpha in the top byte whatever the
            // machine's byte order.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            // Undoes the premultiplication, rounding to nearest: a colour of 64 under alpha 128
            // becomes 128. A clear pixel gives 0 instead of dividing by zero, and the limit of 255
            // keeps the result from wrapping in a byte.
            auto un = [a](uint32_t c) {
                return static_cast<uint8_t>(a ? std::min(255u, (c * 255 + a / 2) / a) : 0);
            };
            o[0] = un((p >> 16) & 0xFF);
            o[1] = un((p >> 8) & 0xFF);
            o[2] = un(p & 0xFF);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

Picture render(const std::string& name, int width, int height, const std::string& label) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    picture.family = drawFrame(cr, name, width, height, label);
    cairo_destroy(cr);
    // The pixel memory belongs to the surface, so it is copied out before the surface is
    // destroyed.
    picture.rgba = straightRgba(surface);
    cairo_surface_destroy(surface);
    return picture;
}

} // namespace art
