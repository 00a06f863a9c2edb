/*
 * Keeps a frame's measures in texture pixels, cleaned once at creation, and fetches its texture
 * late. The create overloads fill in what the caller left out and end in init. A frame given a
 * texture counts as already tried; one given a file asks the texture cache on the first
 * getTexture() and remembers the outcome. The point getters divide by the director's scale factor
 * at each call, so they follow a change of it.
 */
#include "engine/scene/SpriteFrame.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Turns NaN and both infinities into 0. A rectangle width or height that ends up 0 makes
// Sprite::computeLocalQuad return false.
float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

float scaleFactor() {
    return Director::getInstance()->getContentScaleFactor();
}

} // namespace

SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return createRef(new (std::nothrow) SpriteFrame(), [&](SpriteFrame* f) {
        return f->init(textureFile, nullptr, rect, rotated, offset, originalSize);
    });
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return create(textureFile, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createRef(new (std::nothrow) SpriteFrame(), [&](SpriteFrame* f) {
        return f->init("", texture, rect, rotated, offset, originalSize);
    });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return nullptr;
    }
    Rect whole(Vec2::ZERO, texture->getPixelSize());
    return createWithTexture(texture, whole);
}

bool SpriteFrame::init(const std::string& textureFile, Texture* texture, const Rect& rect, bool rotated,
                       const Vec2& offset, const Size& originalSize) {
    if (!texture && textureFile.empty()) {
        log("SpriteFrame: neither a texture nor a texture file");
        return false;
    }
    _textureFile = textureFile;
    _texture = texture;
    _textureTried = texture != nullptr;
    // Values may come from sheet files: nothing non-finite reaches a vertex, and
    // sizes are lengths.
    _rectInPixels = Rect(finite(rect.origin.x), finite(rect.origin.y), std::fabs(finite(rect.size.width)),
                         std::fabs(finite(rect.size.height)));
    _rotated = rotated;
    _offsetInPixels = Vec2(finite(offset.x), finite(offset.y));
    // finite() runs before fabs, so -32 becomes 32 and an infinite length becomes 0.
    _originalSizeInPixels =
        Size(std::fabs(finite(originalSize.width)), std::fabs(finite(originalSize.height)));
    return true;
}

Texture* SpriteFrame::getTexture() {
    if (!_textureTried) {
        // Set before the load so that a failure counts too; sprites ask at every draw and would
        // otherwise go back to the cache each time.
        _textureTried = true;
        _texture = Director::getInstance()->getTextureCache()->addImage(_textureFile);
        _textureMissing = !_texture;
    }
    return _texture.get();
}

void SpriteFrame::attachTexture(Texture* texture) {
    if (!texture) return;
    _texture = texture;
    _textureTried = true;
    // Clearing the mark lets a frame whose file failed earlier show a picture instead of the
    // placeholder.
    _textureMissing = false;
}

Rect SpriteFrame::getRect() const {
    // With a factor of 2, a 64 pixel wide rectangle at x = 10 becomes 32 points wide at x = 5.
    const float f = scaleFactor();
    return Rect(_rectInPixels.origin / f, _rectInPixels.size / f);
}

Vec2 SpriteFrame::getOffset() const {
    return _offsetInPixels / scaleFactor();
}

Size SpriteFrame::getOriginalSize() const {
    return _originalSizeInPixels / scaleFactor();
}

} // namespace engine
