// sheetgen: makes a placeholder sprite sheet (a picture and its format-2
// property list) from a list of frame names and sizes, for art that is not made
// yet. Each frame is a flat colour derived from its name, with a dark border and
// a light band along its top edge, so that orientation and trimming mistakes show
// in screenshots. The output depends only on the arguments and the list.
//
//   sheetgen --list FILE --name NAME --out DIR [--width PX] [--jpg] [--rotate] [--hue DEG]
//
// The list has one frame per line: "name width height", pixels; blank lines and
// lines starting with "#" are skipped. --rotate stores frames taller than wide a
// quarter turn clockwise (marked "rotated"), as sheet packers do. --jpg writes
// NAME.jpg instead of NAME.png and names it in the metadata. --hue keeps every frame within
// one colour family around that hue (0-359; -1, a grey family), so the sheets of one stage
// theme look alike and differ from another theme's.
//
// A list line may end with a label ("cardLayoutFlush.png 160 48 FLUSH"): its letters and digits
// are drawn in the frame, so that pictures that differ only in meaning read in screenshots. Marks
// before the text: "^" puts it at the top, "_" at the bottom (else the middle); "~" leaves the
// frame clear with dark letters and "*" clear with white ones (to be tinted), for frames that lie
// over each other ("cardNumber7.png 140 200 *^7").
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Hash.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace {

struct Frame {
    std::string name;
    int width = 0, height = 0; // upright
    bool rotated = false;
    int x = 0, y = 0;  // place in the sheet (top-left)
    std::string label; // upper-case letters, digits and spaces; empty for none
    enum class Place { Middle, Top, Bottom } place = Place::Middle;
    enum class Ground { Painted, ClearDark, ClearWhite } ground = Ground::Painted;
    int storedWidth() const { return rotated ? height : width; }
    int storedHeight() const { return rotated ? width : height; }
};

struct Options {
    std::string list, name, outDir;
    int width = 1024;
    bool jpg = false;
    bool rotate = false;
    int hue = -2; // -2: colours from the names alone; -1: greys
};

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--list" && next(o.list)) continue;
        if (a == "--name" && next(o.name)) continue;
        if (a == "--out" && next(o.outDir)) continue;
        if (a == "--width" && next(v)) {
            o.width = std::atoi(v.c_str());
            continue;
        }
        if (a == "--jpg") {
            o.jpg = true;
            continue;
        }
        if (a == "--hue" && next(v)) {
            o.hue = std::atoi(v.c_str());
            continue;
        }
        if (a == "--rotate") {
            o.rotate = true;
            continue;
        }
        std::fprintf(stderr, "sheetgen: unknown or incomplete option %s\n", a.c_str());
        return false;
    }
    if (o.list.empty() || o.name.empty() || o.outDir.empty() || o.width <= 0 ||
        o.width > engine::Image::kMaxSide) {
        std::fprintf(stderr, "usage: sheetgen --list FILE --name NAME --out DIR [--width PX] [--jpg] "
                             "[--rotate] [--hue DEG]\n");
        return false;
    }
    return true;
}

bool readList(const std::string& path, std::vector<Frame>& frames) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "sheetgen: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Frame f;
        if (!(fields >> f.name >> f.width >> f.height) || f.width <= 0 || f.height <= 0) {
            std::fprintf(stderr, "sheetgen: %s:%d: expected \"name width height\"\n", path.c_str(), number);
            return false;
        }
        std::getline(fields >> std::ws, f.label);
        for (; !f.label.empty(); f.label.erase(0, 1)) {
            const char mark = f.label[0];
            if (mark == '^')
                f.place = Frame::Place::Top;
            else if (mark == '_')
                f.place = Frame::Place::Bottom;
            else if (mark == '~')
                f.ground = Frame::Ground::ClearDark;
            else if (mark == '*')
                f.ground = Frame::Ground::ClearWhite;
            else
                break;
        }
        frames.push_back(f);
    }
    return true;
}

// Shelves, tallest first, one pixel apart so that linear filtering never
// bleeds a neighbour in.
int pack(std::vector<Frame>& frames, int sheetWidth) {
    std::vector<Frame*> order;
    for (Frame& f : frames)
        order.push_back(&f);
    std::stable_sort(order.begin(), order.end(),
                     [](const Frame* a, const Frame* b) { return a->storedHeight() > b->storedHeight(); });
    int x = 1, y = 1, shelf = 0;
    for (Frame* f : order) {
        if (f->storedWidth() + 2 > sheetWidth) return -1;
        if (x + f->storedWidth() + 1 > sheetWidth) {
            y += shelf + 1;
            x = 1;
            shelf = 0;
        }
        f->x = x;
        f->y = y;
        x += f->storedWidth() + 1;
        shelf = std::max(shelf, f->storedHeight());
    }
    return y + shelf + 1;
}

struct Rgb {
    uint8_t r, g, b;
};

Rgb colourOf(const std::string& name, int hue) {
    const uint32_t h = engine::fnv1a32(name);
    if (hue >= -1) {
        // Within the family: the hue spread by +-15 degrees, saturation and brightness by name.
        const float value = 0.45f + static_cast<float>((h >> 8) & 0xFF) / 255.0f * 0.4f;
        if (hue == -1) {
            const auto grey = static_cast<uint8_t>(value * 255.0f);
            return Rgb{grey, grey, grey};
        }
        const float deg = static_cast<float>((hue + 345 + static_cast<int>(h % 31)) % 360);
        const float sat = 0.45f + static_cast<float>((h >> 16) & 0xFF) / 255.0f * 0.4f;
        const float c = value * sat, x = c * (1.0f - std::abs(std::fmod(deg / 60.0f, 2.0f) - 1.0f));
        const float m = value - c;
        float r = 0, g = 0, b = 0;
        switch (static_cast<int>(deg / 60.0f)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
        }
        return Rgb{static_cast<uint8_t>((r + m) * 255.0f), static_cast<uint8_t>((g + m) * 255.0f),
                   static_cast<uint8_t>((b + m) * 255.0f)};
    }
    // Mid-bright colours: borders and the top band stay visible on all of them.
    return Rgb{static_cast<uint8_t>(64 + (h & 0x7F)), static_cast<uint8_t>(64 + ((h >> 8) & 0x7F)),
               static_cast<uint8_t>(64 + ((h >> 16) & 0x7F))};
}

// One opaque pixel at the upright (ux, uy) of the frame; rotated frames are stored a quarter turn
// clockwise.
void put(std::vector<uint8_t>& rgba, int sheetWidth, const Frame& f, int ux, int uy, const Rgb& c) {
    const int sx = f.rotated ? f.x + (f.height - 1 - uy) : f.x + ux;
    const int sy = f.rotated ? f.y + ux : f.y + uy;
    uint8_t* p = &rgba[(static_cast<size_t>(sy) * sheetWidth + sx) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

void paintLabel(std::vector<uint8_t>& rgba, int sheetWidth, const Frame& f, const Rgb& base);

void paint(std::vector<uint8_t>& rgba, int sheetWidth, const Frame& f, int hue) {
    const Rgb base = colourOf(f.name, hue);
    if (f.ground != Frame::Ground::Painted) {
        paintLabel(rgba, sheetWidth, f, base); // the rest stays transparent
        return;
    }
    const int band = std::max(1, f.height / 6);
    for (int uy = 0; uy < f.height; ++uy) {
        for (int ux = 0; ux < f.width; ++ux) {
            Rgb c = base;
            if (ux < 2 || uy < 2 || ux >= f.width - 2 || uy >= f.height - 2) {
                c = Rgb{static_cast<uint8_t>(base.r / 3), static_cast<uint8_t>(base.g / 3),
                        static_cast<uint8_t>(base.b / 3)};
            } else if (uy < band) {
                c = Rgb{static_cast<uint8_t>((base.r + 255) / 2), static_cast<uint8_t>((base.g + 255) / 2),
                        static_cast<uint8_t>((base.b + 255) / 2)};
            }
            put(rgba, sheetWidth, f, ux, uy, c);
        }
    }
    paintLabel(rgba, sheetWidth, f, base);
}

// A 5x7 pixel font: seven rows of five bits (the highest bit the leftmost pixel).
const uint8_t* glyph(char ch) {
    static const uint8_t kDigits[10][7] = {{14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},
                                           {14, 17, 1, 2, 4, 8, 31},     {31, 2, 4, 2, 1, 17, 14},
                                           {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14},
                                           {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},
                                           {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12}};
    static const uint8_t kLetters[26][7] = {
        {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
        {28, 18, 17, 17, 17, 18, 28}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
        {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
        {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
        {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
        {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
        {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
        {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
        {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31}};
    if (ch >= '0' && ch <= '9') return kDigits[ch - '0'];
    if (ch >= 'A' && ch <= 'Z') return kLetters[ch - 'A'];
    return nullptr; // a space, or anything else: a gap
}

// The label in the middle of the upright frame, dark on light frames and light on dark ones, as
// large as whole pixels allow within most of the frame.
void paintLabel(std::vector<uint8_t>& rgba, int sheetWidth, const Frame& f, const Rgb& base) {
    if (f.label.empty()) return;
    const int cells = static_cast<int>(f.label.size());
    const int tall = f.place == Frame::Place::Middle ? f.height * 3 / 5 : f.height / 5;
    const int scale = std::max(1, std::min((f.width * 4 / 5) / (cells * 6), tall / 7));
    const int textWidth = (cells * 6 - 1) * scale, textHeight = 7 * scale;
    const int margin = f.height / 12;
    const int left = (f.width - textWidth) / 2;
    const int top = f.place == Frame::Place::Top      ? margin
                    : f.place == Frame::Place::Bottom ? f.height - margin - textHeight
                                                      : (f.height - textHeight) / 2;
    const bool light = f.ground == Frame::Ground::ClearDark ||
                       (f.ground == Frame::Ground::Painted && base.r + base.g + base.b > 3 * 128);
    const Rgb ink = light ? Rgb{20, 20, 20} : Rgb{245, 245, 245};
    for (int i = 0; i < cells; ++i) {
        const uint8_t* rows = glyph(f.label[static_cast<size_t>(i)]);
        if (!rows) continue;
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx) {
                if (!(rows[gy] & (16 >> gx))) continue;
                for (int py = 0; py < scale; ++py)
                    for (int px = 0; px < scale; ++px) {
                        const int ux = left + (i * 6 + gx) * scale + px, uy = top + gy * scale + py;
                        if (ux < 0 || uy < 0 || ux >= f.width || uy >= f.height) continue;
                        put(rgba, sheetWidth, f, ux, uy, ink);
                    }
            }
    }
}

std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

std::string size(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArgs(argc, argv, options)) return 2;
    options.outDir = std::filesystem::absolute(options.outDir).string();
    std::vector<Frame> frames;
    if (!readList(options.list, frames)) return 1;
    for (Frame& f : frames)
        f.rotated = options.rotate && f.height > f.width;
    const int height = pack(frames, options.width);
    if (height < 0 || height > engine::Image::kMaxSide) {
        std::fprintf(stderr, "sheetgen: the frames do not fit a sheet %d pixels wide\n", options.width);
        return 1;
    }

    std::vector<uint8_t> rgba(static_cast<size_t>(options.width) * height * 4, 0);
    for (const Frame& f : frames)
        paint(rgba, options.width, f, options.hue);

    const std::string textureName = options.name + (options.jpg ? ".jpg" : ".png");
    engine::Image image;
    if (!image.initWithRawData(rgba.data(), options.width, height) ||
        !image.saveToFile(options.outDir + "/" + textureName))
        return 1;

    engine::ValueMap frameMap;
    for (const Frame& f : frames) {
        engine::ValueMap entry;
        entry["frame"] = engine::Value(rect(f.x, f.y, f.width, f.height));
        entry["offset"] = engine::Value("{0,0}");
        entry["rotated"] = engine::Value(f.rotated);
        entry["sourceSize"] = engine::Value(size(f.width, f.height));
        frameMap[f.name] = engine::Value(std::move(entry));
    }
    engine::ValueMap metadata;
    metadata["format"] = engine::Value(2);
    metadata["textureFileName"] = engine::Value(textureName);
    metadata["size"] = engine::Value(size(options.width, height));
    engine::ValueMap sheet;
    sheet["frames"] = engine::Value(std::move(frameMap));
    sheet["metadata"] = engine::Value(std::move(metadata));
    if (!engine::FileUtils::getInstance()->writeValueMap(sheet,
                                                         options.outDir + "/" + options.name + ".plist"))
        return 1;
    return 0;
}
