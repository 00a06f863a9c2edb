// sheetgen: draws the placeholder texture of a sprite sheet from its description. Each frame
// becomes a box of its own colour (taken from its name) with a dark border and a diagonal
// from its top-left corner, so a screenshot shows every frame's place, size and turn. Rotated
// frames are drawn as they lie in the texture, a quarter turn clockwise (the diagonal then
// starts at the top-right). The output depends only on the description.
//
//   sheetgen --sheet FILE.plist --out FILE.png
// The texture's size is the metadata's "size" ("{w,h}") when given, else the frames' extent.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/PropertyList.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;  // pixels, y down
    bool rotated = false;
    uint32_t hash = 0;
};

uint32_t fnv1a(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

void put(SDL_Surface* s, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;  // SDL_PIXELFORMAT_ABGR8888 is R, G, B, A in memory
}

void drawBox(SDL_Surface* s, const Box& box) {
    // Bright, distinct colours: the hue from the hash, never too dark for the border to show.
    const uint8_t r = static_cast<uint8_t>(96 + (box.hash & 0x9F));
    const uint8_t g = static_cast<uint8_t>(96 + ((box.hash >> 8) & 0x9F));
    const uint8_t b = static_cast<uint8_t>(96 + ((box.hash >> 16) & 0x9F));
    for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
            const bool border = x < 2 || y < 2 || x >= box.w - 2 || y >= box.h - 2;
            if (border)
                put(s, box.x + x, box.y + y, r / 3, g / 3, b / 3, 255);
            else
                put(s, box.x + x, box.y + y, r, g, b, 255);
        }
    }
    // The diagonal from the picture's top-left corner shows which way a frame lies.
    const int steps = std::max(box.w, box.h);
    for (int i = 0; i < steps; ++i) {
        const float f = steps > 1 ? static_cast<float>(i) / static_cast<float>(steps - 1) : 0.0f;
        const int dx = static_cast<int>(std::lround(f * static_cast<float>(box.w - 1)));
        const int dy = static_cast<int>(std::lround(f * static_cast<float>(box.h - 1)));
        const int x = box.rotated ? box.w - 1 - dx : dx;
        put(s, box.x + x, box.y + dy, r / 3, g / 3, b / 3, 255);
    }
}

bool writeAtomically(SDL_Surface* surface, const std::string& out) {
    const std::string temp = out + ".tmp." + std::to_string(static_cast<long>(getpid()));
    if (IMG_SavePNG(surface, temp.c_str()) != 0) {
        std::fprintf(stderr, "sheetgen: can not write %s: %s\n", temp.c_str(), IMG_GetError());
        return false;
    }
    if (std::rename(temp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "sheetgen: can not move %s to %s\n", temp.c_str(), out.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string sheetPath, outPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sheet") == 0) sheetPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0) outPath = argv[i + 1];
    }
    if (sheetPath.empty() || outPath.empty()) {
        std::fprintf(stderr, "usage: sheetgen --sheet FILE.plist --out FILE.png\n");
        return 2;
    }
    std::ifstream in(sheetPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::ValueMap sheet;
    if (bytes.empty() || !engine::PropertyList::parseMap(bytes.data(), bytes.size(), sheet, sheetPath)) {
        std::fprintf(stderr, "sheetgen: can not read %s\n", sheetPath.c_str());
        return 1;
    }
    const engine::SheetInfo info = engine::SpriteFrameCache::readSheet(sheet, sheetPath);
    if (!info.valid) {
        std::fprintf(stderr, "sheetgen: %s is not a sheet of format 0 to 3\n", sheetPath.c_str());
        return 1;
    }

    std::vector<Box> boxes;
    int width = 1, height = 1;
    for (const engine::SheetFrameInfo& f : info.frames) {
        Box box;
        box.x = static_cast<int>(std::lround(f.rect.origin.x));
        box.y = static_cast<int>(std::lround(f.rect.origin.y));
        const int w = static_cast<int>(std::lround(f.rect.size.width));
        const int h = static_cast<int>(std::lround(f.rect.size.height));
        box.w = f.rotated ? h : w;  // stored a quarter turn clockwise
        box.h = f.rotated ? w : h;
        box.rotated = f.rotated;
        box.hash = fnv1a(f.name);
        if (box.x < 0 || box.y < 0 || box.w <= 0 || box.h <= 0) {
            std::fprintf(stderr, "sheetgen: %s: frame %s has no place in the texture\n", sheetPath.c_str(),
                         f.name.c_str());
            return 1;
        }
        width = std::max(width, box.x + box.w);
        height = std::max(height, box.y + box.h);
        boxes.push_back(box);
    }
    const engine::Value& metadata = engine::valueForKey(sheet, "metadata");
    if (metadata.getType() == engine::Value::Type::Map) {
        const engine::Size size = engine::sizeFromString(engine::valueForKey(metadata.asValueMap(), "size").asString());
        if (size.width >= 1 && size.height >= 1) {
            width = std::max(width, static_cast<int>(size.width));
            height = std::max(height, static_cast<int>(size.height));
        }
    }

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        std::fprintf(stderr, "sheetgen: no surface of %dx%d: %s\n", width, height, SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, 0);  // transparent between the frames
    SDL_LockSurface(surface);
    for (const Box& box : boxes) drawBox(surface, box);
    SDL_UnlockSurface(surface);
    const bool ok = writeAtomically(surface, outPath);
    SDL_FreeSurface(surface);
    return ok ? 0 : 1;
}
