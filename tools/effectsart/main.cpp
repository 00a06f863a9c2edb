// effectsart: draws the images of the sea and the short effects into a folder:
//   sfx.png + sfx.plist  the effect sprites' sheet (halos, rings, bursts, the gun-hit frames, the
//                        water circle, the cartridge case, the laser cross-hair, the hits label);
//   refraction.png       the water's tileable offset map (red and green around 128);
//   lightning.png        the bolt's image: u across the bolt (a bright core fading to both
//                        edges), v along it.
//
//   effectsart --out DIR
//
// Every picture is a function of the pixel's place, so the output is the same on every build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // 0..1, straight alpha
};

// A picture as a function of the point (x, y), both -1..1 across the image, y up.
using Painter = std::function<Rgba(float x, float y)>;

struct Canvas {
    int width, height;
    std::vector<uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    void paint(int left, int top, int w, int h, const Painter& painter) {
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                const float x = (px + 0.5f) / w * 2.0f - 1.0f;
                const float y = 1.0f - (py + 0.5f) / h * 2.0f;
                Rgba c = painter(x, y);
                uint8_t* p = &rgba[(static_cast<size_t>(top + py) * width + (left + px)) * 4];
                auto byte = [](float f) {
                    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
                };
                p[0] = byte(c.r);
                p[1] = byte(c.g);
                p[2] = byte(c.b);
                p[3] = byte(c.a);
            }
        }
    }
};

float smooth(float edge0, float edge1, float v) {
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A soft glow: full at the centre, nothing at the rim.
Painter glow(float r, float g, float b, float power = 2.0f) {
    return [=](float x, float y) {
        const float d = std::sqrt(x * x + y * y);
        const float a = std::pow(std::max(0.0f, 1.0f - d), power);
        return Rgba{r, g, b, a};
    };
}

// A ring of the given radius and thickness (fractions of the half side).
Painter ring(float r, float g, float b, float radius, float thickness, float strength = 1.0f) {
    return [=](float x, float y) {
        const float d = std::sqrt(x * x + y * y);
        const float a = std::max(0.0f, 1.0f - std::fabs(d - radius) / thickness);
        return Rgba{r, g, b, a * a * strength};
    };
}

// A star of `points` rays around a hot core.
Painter star(float r, float g, float b, int points, float sharpness) {
    return [=](float x, float y) {
        const float d = std::sqrt(x * x + y * y);
        const float angle = std::atan2(y, x);
        const float ray = std::pow(std::fabs(std::cos(angle * points * 0.5f)), sharpness);
        const float reach = 0.25f + 0.75f * ray;
        const float a = std::clamp(1.0f - d / reach, 0.0f, 1.0f);
        const float core = std::max(0.0f, 1.0f - d * 3.0f);
        return Rgba{std::min(1.0f, r + core), std::min(1.0f, g + core), std::min(1.0f, b + core), a};
    };
}

// A puff of smoke with a ragged rim.
Painter smoke(float shade, float alpha) {
    return [=](float x, float y) {
        const float d = std::sqrt(x * x + y * y);
        const float angle = std::atan2(y, x);
        const float rim = 0.8f + 0.12f * std::sin(angle * 5.0f) + 0.06f * std::sin(angle * 11.0f + 1.0f);
        const float a = (1.0f - smooth(rim - 0.25f, rim, d)) * alpha;
        return Rgba{shade, shade * 0.95f, shade * 0.9f, a};
    };
}

Painter blend(Painter under, Painter over) {
    return [=](float x, float y) {
        Rgba u = under(x, y), o = over(x, y);
        const float a = o.a + u.a * (1 - o.a);
        if (a <= 0) return Rgba{};
        auto mix = [&](float cu, float co) { return (co * o.a + cu * u.a * (1 - o.a)) / a; };
        return Rgba{mix(u.r, o.r), mix(u.g, o.g), mix(u.b, o.b), a};
    };
}

struct FrameRow {
    const char* name;
    int width, height;
    Painter painter;
};

std::vector<FrameRow> sfxFrames() {
    return {
        {"sfxHalo.png", 64, 64, glow(1.0f, 1.0f, 1.0f, 2.2f)},
        {"sfxHaloExplosion.png", 64, 64, glow(1.0f, 0.62f, 0.2f, 1.6f)},
        {"sfxSmallExplosion01.png", 48, 48,
         blend(glow(1.0f, 0.5f, 0.1f, 1.2f), glow(1.0f, 1.0f, 0.8f, 3.0f))},
        // Frame 2 is also the ring explosion, which grows it up to 60 times.
        {"sfxSmallExplosion02.png", 48, 48,
         blend(ring(1.0f, 0.55f, 0.15f, 0.6f, 0.3f), glow(1.0f, 0.9f, 0.5f, 3.0f))},
        {"sfxSmallExplosion03.png", 48, 48,
         blend(smoke(0.35f, 0.6f), ring(1.0f, 0.45f, 0.1f, 0.75f, 0.25f, 0.8f))},
        {"sfxSmallExplosion04.png", 48, 48, smoke(0.3f, 0.5f)},
        {"sfxSmallExplosion05.png", 48, 48, smoke(0.25f, 0.25f)},
        {"sfxPickHalo.png", 32, 32, blend(ring(1.0f, 0.95f, 0.5f, 0.7f, 0.3f), glow(1.0f, 1.0f, 0.8f, 4.0f))},
        {"sfxWaterCircle.png", 64, 24, ring(0.85f, 0.95f, 1.0f, 0.8f, 0.2f)},
        {"sfxBurstStar.png", 32, 32, star(1.0f, 0.85f, 0.3f, 8, 6.0f)},
        {"sfxBurstLaser.png", 32, 32, star(0.3f, 0.9f, 1.0f, 4, 10.0f)},
        {"sfxBurstRedLaser.png", 32, 32, star(1.0f, 0.2f, 0.2f, 4, 10.0f)},
        {"sfxBurstPlasma.png", 32, 32, blend(glow(0.6f, 0.3f, 1.0f, 1.5f), star(0.7f, 1.0f, 0.6f, 6, 8.0f))},
        {"sfxBurstBig.png", 48, 48, star(1.0f, 0.6f, 0.15f, 10, 5.0f)},
        {"sfxAmmunition.png", 10, 4,
         [](float x, float) {
             // A brass case with a darker rim at its base.
             return x < -0.6f ? Rgba{0.55f, 0.4f, 0.12f, 1.0f} : Rgba{0.9f, 0.72f, 0.25f, 1.0f};
         }},
        {"sfxCrossHairLaser.png", 48, 48,
         [](float x, float y) {
             const float d = std::sqrt(x * x + y * y);
             const bool circle = std::fabs(d - 0.7f) < 0.07f;
             const bool cross = (std::fabs(x) < 0.05f || std::fabs(y) < 0.05f) && d > 0.25f && d < 0.95f;
             return circle || cross ? Rgba{1.0f, 0.2f, 0.2f, 1.0f} : Rgba{};
         }},
        {"sfxHitsLabel.png", 64, 20,
         [](float x, float y) {
             const bool border = std::fabs(x) > 0.94f || std::fabs(y) > 0.8f;
             return border ? Rgba{1.0f, 1.0f, 1.0f, 1.0f} : Rgba{0.1f, 0.1f, 0.1f, 0.6f};
         }},
    };
}

bool writeSheet(const std::string& dir) {
    // Shelves 256 pixels wide with a pixel between frames, so filtering never bleeds.
    const std::vector<FrameRow> frames = sfxFrames();
    constexpr int kSheetWidth = 256;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0;
    for (const FrameRow& f : frames) {
        if (x + f.width > kSheetWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        places.push_back({x, y});
        x += f.width + 1;
        shelf = std::max(shelf, f.height);
    }
    const int sheetHeight = y + shelf;

    Canvas c(kSheetWidth, sheetHeight);
    engine::ValueMap entries;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameRow& f = frames[i];
        c.paint(places[i].x, places[i].y, f.width, f.height, f.painter);
        char rect[64], size[32];
        std::snprintf(rect, sizeof(rect), "{{%d,%d},{%d,%d}}", places[i].x, places[i].y, f.width, f.height);
        std::snprintf(size, sizeof(size), "{%d,%d}", f.width, f.height);
        engine::ValueMap entry;
        entry["frame"] = engine::Value(std::string(rect));
        entry["offset"] = engine::Value(std::string("{0,0}"));
        entry["rotated"] = engine::Value(false);
        entry["sourceSize"] = engine::Value(std::string(size));
        entries[f.name] = engine::Value(entry);
    }
    engine::Image image;
    if (!image.initWithRawData(c.rgba.data(), c.width, c.height) || !image.saveToFile(dir + "/sfx.png"))
        return false;
    engine::ValueMap metadata;
    metadata["format"] = engine::Value(2);
    metadata["textureFileName"] = engine::Value(std::string("sfx.png"));
    char size[32];
    std::snprintf(size, sizeof(size), "{%d,%d}", c.width, c.height);
    metadata["size"] = engine::Value(std::string(size));
    engine::ValueMap sheet;
    sheet["frames"] = engine::Value(entries);
    sheet["metadata"] = engine::Value(metadata);
    return engine::FileUtils::getInstance()->writeValueMap(sheet, dir + "/sfx.plist");
}

bool writeImage(const std::string& path, int width, int height, const Painter& painter) {
    Canvas c(width, height);
    c.paint(0, 0, width, height, painter);
    engine::Image image;
    return image.initWithRawData(c.rgba.data(), c.width, c.height) && image.saveToFile(path);
}

// Offsets in red and green around 0.5 from sines whose periods divide the image, so it tiles.
Rgba refraction(float x, float y) {
    const float u = (x + 1.0f) * kPi, v = (y + 1.0f) * kPi; // 0 .. 2 pi across the image
    const float dx = 0.5f * std::sin(u * 2 + std::sin(v * 3)) + 0.3f * std::sin(v * 5 + u);
    const float dy = 0.5f * std::cos(v * 2 + std::sin(u * 3)) + 0.3f * std::cos(u * 4 - v * 2);
    return Rgba{0.5f + 0.3f * dx, 0.5f + 0.3f * dy, 0.5f, 1.0f};
}

// Across the bolt: a white core with a blue-white glow falling off to both edges.
Rgba lightning(float x, float) {
    const float d = std::fabs(x);
    const float core = 1.0f - smooth(0.1f, 0.35f, d);
    const float halo = std::pow(std::max(0.0f, 1.0f - d), 2.0f);
    return Rgba{0.75f + 0.25f * core, 0.8f + 0.2f * core, 1.0f, std::max(core, halo * 0.7f)};
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: effectsart --out DIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!writeSheet(out) || !writeImage(out + "/refraction.png", 64, 64, refraction) ||
        !writeImage(out + "/lightning.png", 32, 64, lightning)) {
        std::fprintf(stderr, "effectsart: could not write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
