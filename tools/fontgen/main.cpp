// fontgen: rasterises a TrueType face into a bitmap-font atlas (PNG) and its
// text-format .fnt description. The output depends only on the arguments, the
// face file and the FreeType version: glyphs are packed in code-point order and
// nothing time- or machine-dependent is written.
//
//   fontgen --font FILE --size PX --name NAME --out DIR
//           [--outline PX] [--fill R,G,B] [--outline-color R,G,B] [--width PX]
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Defaults to opaque white's channels, so a fill colour left off the command line is white; the
// outline colour overrides this with black.
struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
};

// An empty string or a size of 0 means "not given", which is how parseArgs detects a missing
// required option. The other fields keep these defaults when their option is absent.
struct Options {
    std::string font;
    std::string name;
    std::string outDir;
    int size = 0;
    int outline = 0;
    int atlasWidth = 512;
    Rgb fill;
    Rgb outlineColor{0, 0, 0};
};

// Filled in two stages: renderGlyph sets everything but the atlas position, then pack sets that. A
// width of 0 marks a glyph with no picture, such as the space, which still has an advance.
struct Glyph {
    uint32_t codePoint = 0;
    int width = 0, height = 0; // bitmap size, outline included
    // FreeType's convention: top is measured upwards from the baseline to the bitmap's upper edge,
    // so describe has to turn it into a downward offset.
    int left = 0, top = 0;     // bearing from the pen position, outline included
    int advance = 0;
    std::vector<uint8_t> fillAlpha;    // width x height
    std::vector<uint8_t> outlineAlpha; // width x height, empty without an outline
    // Stays 0,0 for a glyph without a picture, as pack skips it.
    int atlasX = 0, atlasY = 0;
};

// Printable ASCII, Latin-1 (accented letters, the inverted marks, guillemets,
// ordinal indicators, "¬") and the few extra letters and typographic marks that
// French, Italian, German, Spanish and Portuguese texts use.
std::vector<uint32_t> codePoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        cps.push_back(c);
    // Starts at 0xA0 because 0x7F to 0x9F are control characters with nothing to draw.
    for (uint32_t c = 0xA0; c <= 0xFF; ++c)
        cps.push_back(c);
    // Kept in ascending order and above 0xFF, so the whole list stays sorted; packing and the .fnt
    // lines follow this order.
    const uint32_t extra[] = {0x0152, 0x0153, 0x0178, 0x1E9E, 0x2013, 0x2014, 0x2018, 0x2019,
                              0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x20AC};
    cps.insert(cps.end(), std::begin(extra), std::end(extra));
    return cps;
}

// Accepts a whole decimal number from 0 to 4096 and leaves out untouched on failure. Callers add
// their own tighter limits.
bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    // Comparing end with text rejects an empty value, and the check for the terminator rejects
    // trailing characters: "12px" stops at "p" and fails.
    if (errno != 0 || end == text || *end != '\0' || v < 0 || v > 4096) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseRgb(const char* text, Rgb& out) {
    int r = 0, g = 0, b = 0;
    char tail = 0;
    // The extra %c catches trailing text: "1,2,3" converts three items and passes, "1,2,3x"
    // converts four and is refused.
    if (std::sscanf(text, "%d,%d,%d%c", &r, &g, &b, &tail) != 3) return false;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
    out = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    return true;
}

// Options come strictly in key and value pairs, so whatever follows a key is its value, even if it
// starts with dashes. A repeated option overrides the earlier one. Unknown keys fail like bad
// values.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "fontgen: %s needs a value\n", key.c_str());
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (key == "--font")
            o.font = value;
        else if (key == "--name")
            o.name = value;
        else if (key == "--out")
            o.outDir = value;
        else if (key == "--size")
            ok = parseInt(value, o.size) && o.size > 0;
        else if (key == "--outline")
            ok = parseInt(value, o.outline) && o.outline <= 16;
        else if (key == "--width")
            ok = parseInt(value, o.atlasWidth) && o.atlasWidth >= 64;
        else if (key == "--fill")
            ok = parseRgb(value, o.fill);
        else if (key == "--outline-color")
            ok = parseRgb(value, o.outlineColor);
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "fontgen: bad option %s %s\n", key.c_str(), value);
            return false;
        }
    }
    if (o.font.empty() || o.name.empty() || o.outDir.empty() || o.size == 0) {
        std::fprintf(stderr, "usage: fontgen --font FILE --size PX --name NAME --out DIR [--outline PX] "
                             "[--fill R,G,B] [--outline-color R,G,B] [--width PX]\n");
        return false;
    }
    return true;
}

// The outline is the fill's coverage spread over a disc of the outline radius:
// simple, exact to the pixel and free of the stroker's version differences.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& src, int w, int h, int radius) {
    std::vector<uint8_t> out(src.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t best = 0;
            // 255 is the highest coverage possible, so the remaining rows cannot change the result
            // once it is reached.
            for (int dy = -radius; dy <= radius && best < 255; ++dy) {
                int sy = y + dy;
                if (sy < 0 || sy >= h) continue;
                for (int dx = -radius; dx <= radius; ++dx) {
                    int sx = x + dx;
                    // Keeps the neighbourhood round: with radius 2 the offset (1,1) counts, as 2
                    // <= 4, while (2,1) does not, as 5 > 4.
                    if (sx < 0 || sx >= w || dx * dx + dy * dy > radius * radius) continue;
                    best = std::max(best, src[static_cast<size_t>(sy * w + sx)]);
                }
            }
            out[static_cast<size_t>(y * w + x)] = best;
        }
    }
    return out;
}

// Needs the pixel size set on the face beforehand. The bitmap belongs to the face's glyph slot,
// which the next load reuses, so the coverage is copied into g. False means the caller must
// discard g.
bool renderGlyph(FT_Face face, uint32_t cp, int outline, Glyph& g) {
    FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 is the face's "missing glyph" box; without this test every absent character would be
    // packed as that box.
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.codePoint = cp;
    // Advances are in 1/64 pixel, and adding 32 before the shift rounds to the nearest pixel: 672
    // (10.5 px) gives 704 >> 6 = 11. The bitmap grows by two outlines but the advance by one, so
    // neighbouring outlines may overlap.
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6) + outline;
    int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
    // Blank characters succeed with zero size, so their advance still reaches the .fnt file.
    if (bw == 0 || bh == 0) {
        g.width = g.height = 0;
        g.left = g.top = 0;
        return true;
    }
    // The margin on every side gives dilate room to spread. Moving left back and top up by the
    // same amount keeps the letter itself where it was relative to the pen.
    g.width = bw + 2 * outline;
    g.height = bh + 2 * outline;
    g.left = face->glyph->bitmap_left - outline;
    g.top = face->glyph->bitmap_top + outline;
    g.fillAlpha.assign(static_cast<size_t>(g.width * g.height), 0);
    for (int y = 0; y < bh; ++y) {
        // Rows are stepped by pitch, not by width, since FreeType may pad them.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < bw; ++x)
            g.fillAlpha[static_cast<size_t>((y + outline) * g.width + x + outline)] = row[x];
    }
    // The disc includes its own centre, so the outline also lies under the whole fill; compose
    // relies on that to blend soft fill edges into the outline colour.
    if (outline > 0) g.outlineAlpha = dilate(g.fillAlpha, g.width, g.height, outline);
    return true;
}

// Returns v itself when it is already a power of two: 256 stays 256, 300 becomes 512.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Shelf packing in code-point order, two pixels apart so linear filtering never
// bleeds a neighbour into a glyph.
int pack(std::vector<Glyph>& glyphs, int width) {
    const int gap = 2;
    int x = gap, y = gap, shelf = 0;
    for (Glyph& g : glyphs) {
        if (g.width == 0) continue;
        if (x + g.width + gap > width) {
            x = gap;
            // The next shelf starts below the tallest glyph of this one, and the height is then
            // cleared so that it is measured afresh.
            y += shelf + gap;
            shelf = 0;
        }
        g.atlasX = x;
        g.atlasY = y;
        x += g.width + gap;
        shelf = std::max(shelf, g.height);
    }
    return nextPowerOfTwo(y + shelf + gap);
}

// Straight (not premultiplied) alpha: fill over outline.
void compose(const Glyph& g, const Options& o, uint8_t* pixels, int pitch) {
    for (int y = 0; y < g.height; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(g.atlasY + y) * pitch + g.atlasX * 4;
        for (int x = 0; x < g.width; ++x) {
            size_t i = static_cast<size_t>(y * g.width + x);
            float fa = g.fillAlpha[i] / 255.0f;
            float oa = g.outlineAlpha.empty() ? 0.0f : g.outlineAlpha[i] / 255.0f;
            float a = fa + oa * (1.0f - fa);
            uint8_t* p = row + x * 4;
            // Fully transparent pixels are handled first because mix divides by a.
            if (a <= 0.0f) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // Dividing by the total alpha undoes the premultiplication. White fill at coverage 128
            // over full black outline gives opaque grey 128; with no outline it stays white 255
            // with alpha 128.
            auto mix = [&](uint8_t f, uint8_t c) {
                float v = (f * fa + c * oa * (1.0f - fa)) / a;
                return static_cast<uint8_t>(std::lround(std::min(255.0f, v)));
            };
            p[0] = mix(o.fill.r, o.outlineColor.r);
            p[1] = mix(o.fill.g, o.outlineColor.g);
            p[2] = mix(o.fill.b, o.outlineColor.b);
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
}

// Two builds (dev and asan) may write the same files at once: each writes its own
// temporary file and renames it over the old one.
std::string temporaryName(const std::string& path) {
    return path + "." + std::to_string(getpid()) + ".tmp";
}

bool writeAtomically(const std::string& path, const std::string& text) {
    std::string tmp = temporaryName(path);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first in the expression so that the file is closed even after a failed write;
    // buffered data may fail only at this point, so its result counts too.
    ok = (std::fclose(f) == 0) && ok;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

// indices must run parallel to glyphs, as kerning is looked up by glyph index but written by code
// point. The face must still be open at the size used for rendering.
std::string describe(const Options& o, FT_Face face, const std::vector<Glyph>& glyphs,
                     const std::vector<uint32_t>& indices, int atlasHeight) {
    const FT_Size_Metrics& m = face->size->metrics;
    int lineHeight = static_cast<int>((m.height + 32) >> 6) + 2 * o.outline;
    int base = static_cast<int>((m.ascender + 32) >> 6) + o.outline;
    bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    std::string family = face->family_name ? face->family_name : "";
    if (face->style_name && std::strcmp(face->style_name, "Regular") != 0)
        family += std::string(" ") + face->style_name;

    std::string out;
    char line[512];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=%d italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
                  "aa=1 padding=0,0,0,0 spacing=2,2 outline=%d\n",
                  family.c_str(), o.size, bold ? 1 : 0, o.outline);
    out += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  lineHeight, base, o.atlasWidth, atlasHeight);
    out += line;
    std::snprintf(line, sizeof line, "page id=0 file=\"%s.png\"\n", o.name.c_str());
    out += line;
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    out += line;
    for (const Glyph& g : glyphs) {
        // Distance from the top of the line down to the bitmap. The outline is in both terms and
        // cancels: ascender 30, outline 2 and bitmap top 22 give 32 - 24 = 8.
        int yoffset = g.width == 0 ? 0 : base - g.top;
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 "
                      "chnl=15\n",
                      g.codePoint, g.width == 0 ? 0 : g.atlasX, g.width == 0 ? 0 : g.atlasY, g.width,
                      g.height, g.width == 0 ? 0 : g.left, yoffset, g.advance);
        out += line;
    }

    // Gathered separately because the count line has to precede the pairs, and pairs that round to
    // zero are left out of it.
    std::string kernings;
    size_t pairs = 0;
    if (FT_HAS_KERNING(face)) {
        // Kerning depends on order, so both (a, b) and (b, a) are tried, as is a glyph with
        // itself. With all 206 code points present that is 42,436 lookups.
        for (size_t a = 0; a < glyphs.size(); ++a) {
            for (size_t b = 0; b < glyphs.size(); ++b) {
                FT_Vector k{};
                if (FT_Get_Kerning(face, indices[a], indices[b], FT_KERNING_DEFAULT, &k) != 0) continue;
                int amount = static_cast<int>(std::lround(k.x / 64.0));
                if (amount == 0) continue;
                std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n",
                              glyphs[a].codePoint, glyphs[b].codePoint, amount);
                kernings += line;
                ++pairs;
            }
        }
    }
    std::snprintf(line, sizeof line, "kernings count=%zu\n", pairs);
    out += line;
    out += kernings;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) return 2;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fontgen: FreeType did not start\n");
        return 1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, o.font.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "fontgen: cannot open %s\n", o.font.c_str());
        FT_Done_FreeType(library);
        return 1;
    }
    // Failure is assumed; only the branch where both files are in place sets 0, so the other paths
    // all reach the clean-up below and return 1.
    int status = 1;
    // A width of 0 tells FreeType to use the height for both. This must precede rendering and the
    // reading of the line metrics.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(o.size)) == 0) {
        std::vector<Glyph> glyphs;
        std::vector<uint32_t> indices;
        for (uint32_t cp : codePoints()) {
            Glyph g;
            // Glyphs that fail to load or render are dropped here too. Skipping before both
            // push_back calls keeps the two lists aligned.
            if (!renderGlyph(face, cp, o.outline, g)) continue; // not in this face: left out
            glyphs.push_back(std::move(g));
            indices.push_back(FT_Get_Char_Index(face, cp));
        }
        int atlasHeight = pack(glyphs, o.atlasWidth);

        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, o.atlasWidth, atlasHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            // The gaps between glyphs are never drawn, so they must start out transparent.
            std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * atlasHeight);
            for (const Glyph& g : glyphs)
                if (g.width > 0) compose(g, o, static_cast<uint8_t*>(surface->pixels), surface->pitch);
            std::string png = o.outDir + "/" + o.name + ".png";
            std::string pngTmp = temporaryName(png);
            std::string fnt = o.outDir + "/" + o.name + ".fnt";
            bool ok =
                IMG_SavePNG(surface, pngTmp.c_str()) == 0 && std::rename(pngTmp.c_str(), png.c_str()) == 0;
            // The description goes last and only after the picture is in place, so a failed PNG
            // leaves the old .fnt untouched.
            ok = ok && writeAtomically(fnt, describe(o, face, glyphs, indices, atlasHeight));
            if (ok) {
                std::printf("fontgen: %s (%zu glyphs, %dx%d)\n", fnt.c_str(), glyphs.size(), o.atlasWidth,
                            atlasHeight);
                status = 0;
            } else {
                std::fprintf(stderr, "fontgen: cannot write %s\n", fnt.c_str());
            }
            SDL_FreeSurface(surface);
        }
    } else {
        std::fprintf(stderr, "fontgen: size %d not available\n", o.size);
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return status;
}
