// flagart: draws the leaderboards' country flags into a folder, all of one size:
//   <CODE>.png       for every code of the country picker's list: two or three bands in colours
//                    taken from the code, with the code written across them;
//   unknownFlag.png  a grey flag with a question mark, for a code that has no image.
//
//   flagart --out DIR
//
// The pictures depend only on the codes, so every build writes the same bytes.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Art.h"
#include "Draw.h"
#include "engine/platform/Image.h"
#include "online/CountryCodes.h"

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;

// A saturated colour from a few bits of the code's hash.
art::Rgb bandColour(uint32_t bits) {
    static constexpr uint32_t kPalette[] = {0xc8102e, 0x003da5, 0xffffff, 0x009b3a, 0xffcd00,
                                            0x000000, 0xef7d00, 0x6cace4, 0x7a1f3d, 0x00843d};
    return art::hex(kPalette[bits % (sizeof(kPalette) / sizeof(kPalette[0]))]);
}

void drawBands(cairo_t* cr, const std::string& code) {
    const uint32_t k = art::hashOf(code);
    const int bands = 2 + static_cast<int>(k & 1);
    const bool vertical = (k >> 1) & 1;
    for (int i = 0; i < bands; ++i) {
        if (vertical)
            cairo_rectangle(cr, kWidth * i / static_cast<double>(bands), 0,
                            kWidth / static_cast<double>(bands), kHeight);
        else
            cairo_rectangle(cr, 0, kHeight * i / static_cast<double>(bands), kWidth,
                            kHeight / static_cast<double>(bands));
        // Neighbouring bands never share a colour.
        art::fill(cr, bandColour((k >> 2) + static_cast<uint32_t>(i) * 3));
    }
}

bool writeFlag(const std::string& path, const std::string& text, bool unknown) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    if (unknown) {
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        art::fill(cr, art::hex(0x8a8f99));
    } else {
        drawBands(cr, text);
    }
    cairo_rectangle(cr, 1, 1, kWidth - 2, kHeight - 2);
    art::set(cr, art::hex(0x2a2d33));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    art::drawLabel(cr, text, 4, kHeight * 0.2, kWidth - 8, kHeight * 0.6, 1, 1, 1);
    cairo_destroy(cr);
    const std::vector<uint8_t> rgba = art::straightRgba(surface);
    cairo_surface_destroy(surface);
    engine::Image image;
    return image.initWithRawData(rgba.data(), kWidth, kHeight) && image.saveToFile(path);
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: flagart --out DIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    bool ok = writeFlag(out + "/unknownFlag.png", "?", true);
    for (const char* code : CountryCodes::kCodes)
        ok = ok && writeFlag(out + "/" + code + ".png", code, false);
    if (!ok) {
        std::fprintf(stderr, "flagart: could not write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
