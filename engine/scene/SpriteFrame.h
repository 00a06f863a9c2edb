#pragma once
// A rectangle of a texture with its trimming: what a sprite shows.
//
// Everything given to create is in pixels of the texture: the rectangle (origin
// at the top-left of the texture, size upright, i.e. as the picture is shown),
// the offset of the trimmed rectangle's centre from the untrimmed box's centre
// (y up), and the untrimmed size. A rotated frame is stored in the texture a
// quarter turn clockwise, so it occupies (height x width) pixels there.
// The plain getters give points (pixels / content scale factor).
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // The texture file is loaded through the texture cache the first time the
    // texture is asked for; a missing file is tried once and logged once.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect); // untrimmed, upright
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture); // the whole texture

    // Held from the first call on. Null when the file is missing.
    Texture* getTexture();
    bool isTextureLoaded() const { return _texture.get() != nullptr; }
    // A frame made from a file whose picture could not be read: drawn as a placeholder.
    bool isTextureMissing() const { return _textureMissing; }
    const std::string& getTextureFilename() const { return _textureFile; }
    // Used by the sheet reader when the sheet's texture is already cached: the
    // frame then holds it without loading anything.
    void attachTexture(Texture* texture);

    Rect getRect() const;
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    Vec2 getOffset() const;
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    Size getOriginalSize() const;
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    // The name under which the frame cache first listed this frame ("" until then).
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    ~SpriteFrame() override;

private:
    SpriteFrame() = default;
    bool init(const std::string& textureFile, Texture* texture, const Rect& rect, bool rotated,
              const Vec2& offset, const Size& originalSize);

    std::string _textureFile;
    RefPtr<Texture> _texture;
    bool _textureTried = false;
    bool _textureMissing = false;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    std::string _name;
};

} // namespace engine
