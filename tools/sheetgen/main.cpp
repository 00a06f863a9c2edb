// sheetgen: makes a sprite sheet (a picture and its format-2 property list) from a
// list of frame names and sizes. Each frame is drawn by the art family its name
// belongs to (tools/art); a frame no family claims is a box with its name on it.
// NAME.art.txt lists each frame with the family that drew it. The output depends
// only on the arguments and the list.
//
//   sheetgen --list FILE --name NAME --out DIR [--width PX] [--jpg] [--rotate]
//
// The list has one frame per line: "name width height", pixels; blank lines and
// lines starting with "#" are skipped. --rotate stores frames taller than wide a
// quarter turn clockwise (marked "rotated"), as sheet packers do. --jpg writes
// NAME.jpg instead of NAME.png and names it in the metadata.
//
// A list line may end with a label ("cardLayoutFlush.png 160 48 FLUSH"): a frame that no family
// draws shows it in place of its name, so that pictures that differ only in meaning read in
// screenshots. Marks before the text: "^" puts it at the top, "_" at the bottom (else the
// middle); "~" leaves the frame clear with dark letters and "*" clear with white ones (to be
// tinted), for frames that lie over each other ("cardNumber7.png 140 200 *^7").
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

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

#include "Art.h"

namespace {

struct Frame {
    std::string name;
    int width = 0, height = 0; // upright
    bool rotated = false;
    int x = 0, y = 0;  // place in the sheet (top-left)
    std::string label; // the list line's label with its marks; empty for none
    int storedWidth() const { return rotated ? height : width; }
    int storedHeight() const { return rotated ? width : height; }
};

struct Options {
    std::string list, name, outDir;
    int width = 1024;
    bool jpg = false;
    bool rotate = false;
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
                             "[--rotate]\n");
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
        frames.push_back(f);
    }
    return true;
}

// Shelves, tallest first, two pixels apart: each frame's edge is repeated into the pixel next to
// it (extrude), so that linear filtering at a frame's border blends the frame's own colour, never
// a neighbour's or the transparent gap (an opaque strip drawn without blending shows a gap as a
// dark seam).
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
            y += shelf + 2;
            x = 1;
            shelf = 0;
        }
        f->x = x;
        f->y = y;
        x += f->storedWidth() + 2;
        shelf = std::max(shelf, f->storedHeight());
    }
    return y + shelf + 1;
}

// Repeats the frame's outer rows and columns into the pixel around it.
void extrude(std::vector<uint8_t>& rgba, int sheetWidth, int sheetHeight, const Frame& f) {
    auto copy = [&](int fromX, int fromY, int toX, int toY) {
        if (toX < 0 || toY < 0 || toX >= sheetWidth || toY >= sheetHeight) return;
        const uint8_t* from = &rgba[(static_cast<size_t>(fromY) * sheetWidth + fromX) * 4];
        std::copy(from, from + 4, &rgba[(static_cast<size_t>(toY) * sheetWidth + toX) * 4]);
    };
    const int left = f.x, top = f.y, right = f.x + f.storedWidth() - 1, bottom = f.y + f.storedHeight() - 1;
    for (int y = top; y <= bottom; ++y) {
        copy(left, y, left - 1, y);
        copy(right, y, right + 1, y);
    }
    for (int x = left - 1; x <= right + 1; ++x) {
        const int cx = std::clamp(x, left, right);
        copy(cx, top, x, top - 1);
        copy(cx, bottom, x, bottom + 1);
    }
}

// Copies the frame's picture into the sheet at its place; rotated frames are stored a quarter
// turn clockwise.
void place(std::vector<uint8_t>& rgba, int sheetWidth, const Frame& f, const art::Picture& picture) {
    for (int uy = 0; uy < f.height; ++uy) {
        for (int ux = 0; ux < f.width; ++ux) {
            const int sx = f.rotated ? f.x + (f.height - 1 - uy) : f.x + ux;
            const int sy = f.rotated ? f.y + ux : f.y + uy;
            const uint8_t* from = &picture.rgba[(static_cast<size_t>(uy) * f.width + ux) * 4];
            std::copy(from, from + 4, &rgba[(static_cast<size_t>(sy) * sheetWidth + sx) * 4]);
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
    std::string report;
    int placeholders = 0;
    for (const Frame& f : frames) {
        const art::Picture picture = art::render(f.name, f.width, f.height, f.label);
        place(rgba, options.width, f, picture);
        extrude(rgba, options.width, height, f);
        report += f.name + " " + picture.family + "\n";
        if (picture.family == art::kPlaceholder) ++placeholders;
    }
    if (placeholders)
        std::printf("sheetgen: %s: %d of %zu frames left as labelled placeholders (see %s.art.txt)\n",
                    options.name.c_str(), placeholders, frames.size(), options.name.c_str());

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
    // Which family drew each frame ("placeholder" for a labelled box), for the tests and reviewers.
    if (!engine::FileUtils::getInstance()->writeBytes(report.data(), report.size(),
                                                      options.outDir + "/" + options.name + ".art.txt"))
        return 1;
    if (!engine::FileUtils::getInstance()->writeValueMap(sheet,
                                                         options.outDir + "/" + options.name + ".plist"))
        return 1;
    return 0;
}
