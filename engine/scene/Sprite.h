#pragma once
// A node that shows one sprite frame: a (possibly trimmed, possibly rotated)
// rectangle of a texture.
//
// Its content size is the frame's untrimmed size in points; the trimmed picture
// sits at (untrimmed - trimmed) / 2 + offset inside that box, upright; flipping
// mirrors the picture about the box's centre. Anchor (0.5, 0.5).
//
// Drawing adds one textured quad with the displayed colour and opacity (RGB
// scaled by the opacity when opacity-modifies-RGB is on), described as type
// "Sprite" with the node's tag and name and the frame's name. A frame whose
// texture file is missing (art not made yet) draws the renderer's labelled
// placeholder over the whole box instead. Game thread only.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureHolder.h"

namespace engine {

class ShaderProgram;
class SpriteFrame;
class Texture;

class Sprite : public Node, public TextureHolder {
public:
    // Autoreleased. A texture-less sprite (draws nothing until given a frame or texture).
    static Sprite* create();
    // The file's texture, whole; null (one log line) when missing or undecodable.
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& name); // null for an unknown name
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);          // null for a null frame
    static Sprite* createWithTexture(Texture* texture);                // the whole texture
    static Sprite* createWithTexture(Texture* texture, const Rect& rectInPixels);

    // Takes on the frame and its untrimmed size. Null keeps the current frame
    // and logs; an unknown name likewise.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }
    // The name shown in recorded frames: the frame name, or the file for sprites
    // made from a file or texture.
    const std::string& getFrameName() const { return _frameName; }

    // TextureHolder. getTexture loads a frame's texture on first use. setTexture
    // keeps the frame's rectangle (the whole texture when there is none yet).
    Texture* getTexture() const override;
    void setTexture(Texture* texture) override;
    BlendFunc getBlendFunc() const override { return _blend; }
    void setBlendFunc(const BlendFunc& blend) override { _blend = blend; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // Recorded with each quad; default (and after null) the built-in
    // "engine.positionTextureColor".
    void setProgram(ShaderProgram* program);
    ShaderProgram* getProgram() const { return _program.get(); }

    // The drawn picture in node space: corner positions and texture coordinates,
    // trimming, rotation and flips applied. False when there is nothing to draw.
    struct LocalQuad {
        Vec2 position[4]; // bl, br, tl, tr: bl is the lowest x and y, tr the highest
        Vec2 texCoord[4];
        Rect bounds; // the trimmed picture's rectangle in node space
    };
    bool computeLocalQuad(LocalQuad& out) const;

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

    bool init();
    ~Sprite() override;

protected:
    Sprite();
    bool initWithSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    // Texture of the frame, loaded now if it was not; may be null.
    Texture* resolveTexture() const;
    // The placeholder shows when the frame names a texture file that could not be read.
    bool isShowingPlaceholder() const;

private:
    RefPtr<SpriteFrame> _spriteFrame;
    std::string _frameName;
    RefPtr<ShaderProgram> _program;
    BlendFunc _blend = kAlphaNonPremultiplied;
    bool _flippedX = false;
    bool _flippedY = false;
};

} // namespace engine
