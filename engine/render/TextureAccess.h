#pragma once
// What the renderer and the backends read of a texture, in one place.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {

class Texture;

struct TextureFacts {
    std::string_view key;
    int width = 0, height = 0;       // pixels
    const uint8_t* pixels = nullptr; // RGBA, straight alpha, rows top-down; may be null
    bool released = false;           // null pixels given up to a backend's copy (Texture::releasePixels)
    bool nearest = false;            // nearest filtering instead of linear
    bool repeat = false;             // repeat wrapping instead of clamp
    uint32_t generation = 0;         // advances when the pixels are replaced: upload again
};

TextureFacts textureFacts(const Texture* texture);

// What a backend uploaded of a texture. The upload is stale once the key names another
// texture object or the pixels were replaced.
struct UploadStamp {
    const void* owner = nullptr; // identity of what was uploaded
    const uint8_t* pixels = nullptr;
    uint32_t generation = 0;
    int width = 0, height = 0;

    bool isOf(const Texture* texture, const TextureFacts& facts) const {
        return owner == texture && pixels == facts.pixels && generation == facts.generation &&
               width == facts.width && height == facts.height;
    }
    void set(const Texture* texture, const TextureFacts& facts) {
        owner = texture;
        pixels = facts.pixels;
        generation = facts.generation;
        width = facts.width;
        height = facts.height;
    }
};

} // namespace engine
