#pragma once
// A node that owns an off-screen picture. Between begin…() and end() every
// command queued into the director's renderer draws into the picture (after a
// clear with beginWithClear); the same nodes may be visited into it and onto the
// screen in one frame. Called from outside a frame (an input handler), the span
// is drawn at end() and the picture stays until it is drawn again.
//
// Sizes are pixels, which are points on screen. The picture is stored bottom-up
// (row 0 is y = 0): getSprite() comes flipped vertically, so it shows upright; a
// new sprite over getTexture() needs flipping.
//
// Drawing the node draws its sprite, which covers the node's rectangle
// (0, 0, width, height) by default. Game thread only.
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    // Autoreleased; null (one log line) for a size that is not positive or is too large.
    static RenderTexture* create(int width, int height);

    void begin();
    // Colour parts 0..1; (0, 0, 0, 0) is transparent black.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return _drawing; }

    Sprite* getSprite() const { return _sprite.get(); }
    Texture* getTexture() const { return _texture.get(); }
    uint32_t getTargetId() const { return _targetId; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

    ~RenderTexture() override;

protected:
    RenderTexture() = default;
    bool init(int width, int height);

private:
    void start(bool clear, const Color4F& color);

    RefPtr<Texture> _texture;
    RefPtr<Sprite> _sprite;
    uint32_t _targetId = 0;
    std::string _key;
    int _width = 0;
    int _height = 0;
    bool _drawing = false;
};

} // namespace engine
