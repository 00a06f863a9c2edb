// loadingart: draws the art of the scene switch into a folder:
//   loading.jpg + loading.plist  the two doors, as trimmed frames of a window-sized picture;
//   spinner.png                  the busy indicator, a ring with a gap so its turning shows.
//
//   loadingart --out DIR
//
// Each door frame has the shape of the reference window (at half its size: the door layer
// scales the doors to cover any window, and a small picture decodes quickly when a switch
// starts) but holds picture only on one half: door 1 on its left half, door 2 on its right half. Centred on
// the left and the right edge of the window the doors are open (their pictures lie off screen); centred in
// the middle they meet and cover it. The picture is opaque, so it can be a JPEG; the
// transparent halves exist only as the frames' trimming.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace {

constexpr int kWindowWidth = 512;
constexpr int kWindowHeight = 384;
constexpr int kDoorWidth = kWindowWidth / 2;
constexpr int kSpinnerSide = 64;

struct Canvas {
    int width, height;
    std::vector<uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
};

// One steel panel with a rim, rivets and a hazard stripe along the edge where the doors meet.
void drawDoor(Canvas& c, int left, bool meetsOnRight) {
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < kDoorWidth; ++x) {
            const int inner = meetsOnRight ? kDoorWidth - 1 - x : x; // distance to the meeting edge
            uint8_t shade = static_cast<uint8_t>(92 + (y / 48 % 2) * 10 + (x * 7 + y * 3) % 5);
            uint8_t r = shade, g = shade, b = static_cast<uint8_t>(shade + 12);
            const bool rim = x < 6 || x >= kDoorWidth - 6 || y < 6 || y >= c.height - 6;
            if (rim) r = g = b = 60;
            if (inner < 20 && !rim) {
                const bool yellow = ((y + inner) / 12) % 2 == 0;
                r = yellow ? 230 : 30;
                g = yellow ? 190 : 30;
                b = yellow ? 20 : 30;
            }
            c.set(left + x, y, r, g, b);
        }
    }
    for (int ry = 24; ry < c.height; ry += 48) {
        for (int rx : {18, kDoorWidth / 2, kDoorWidth - 18}) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (dx * dx + dy * dy <= 9) c.set(left + rx + dx, ry + dy, 170, 170, 180);
        }
    }
}

engine::ValueMap doorFrame(int x, int offsetX) {
    char frame[64], offset[32], source[32];
    std::snprintf(frame, sizeof(frame), "{{%d,0},{%d,%d}}", x, kDoorWidth, kWindowHeight);
    std::snprintf(offset, sizeof(offset), "{%d,0}", offsetX);
    std::snprintf(source, sizeof(source), "{%d,%d}", kWindowWidth, kWindowHeight);
    engine::ValueMap entry;
    entry["frame"] = engine::Value(std::string(frame));
    entry["offset"] = engine::Value(std::string(offset));
    entry["rotated"] = engine::Value(false);
    entry["sourceSize"] = engine::Value(std::string(source));
    return entry;
}

bool writeDoors(const std::string& dir) {
    Canvas c(kWindowWidth, kWindowHeight);
    drawDoor(c, 0, true);
    drawDoor(c, kDoorWidth, false);
    engine::Image image;
    if (!image.initWithRawData(c.rgba.data(), c.width, c.height) || !image.saveToFile(dir + "/loading.jpg"))
        return false;

    // The picture of door 1 is the left half of its frame, door 2's the right half: offsets
    // of a quarter window from the frame's centre.
    engine::ValueMap frames;
    frames["loadingDoor1.png"] = engine::Value(doorFrame(0, -kDoorWidth / 2));
    frames["loadingDoor2.png"] = engine::Value(doorFrame(kDoorWidth, kDoorWidth / 2));
    engine::ValueMap metadata;
    metadata["format"] = engine::Value(2);
    metadata["textureFileName"] = engine::Value(std::string("loading.jpg"));
    char size[32];
    std::snprintf(size, sizeof(size), "{%d,%d}", kWindowWidth, kWindowHeight);
    metadata["size"] = engine::Value(std::string(size));
    engine::ValueMap sheet;
    sheet["frames"] = engine::Value(frames);
    sheet["metadata"] = engine::Value(metadata);
    return engine::FileUtils::getInstance()->writeValueMap(sheet, dir + "/loading.plist");
}

bool writeSpinner(const std::string& dir) {
    Canvas c(kSpinnerSide, kSpinnerSide);
    const float centre = (kSpinnerSide - 1) * 0.5f;
    for (int y = 0; y < kSpinnerSide; ++y) {
        for (int x = 0; x < kSpinnerSide; ++x) {
            const float dx = x - centre, dy = y - centre;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 20.0f || d > 30.0f) continue;
            // Brightness rises clockwise from the gap, like a comet's tail.
            float angle = std::atan2(dy, dx) + 3.14159265f; // 0 .. 2 pi
            if (angle < 0.6f) continue;
            const uint8_t a = static_cast<uint8_t>(60 + 195 * (angle - 0.6f) / (6.2831853f - 0.6f));
            c.set(x, y, 255, 255, 255, a);
        }
    }
    engine::Image image;
    return image.initWithRawData(c.rgba.data(), c.width, c.height) && image.saveToFile(dir + "/spinner.png");
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: loadingart --out DIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!writeDoors(out) || !writeSpinner(out)) {
        std::fprintf(stderr, "loadingart: could not write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
