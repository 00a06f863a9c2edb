#pragma once
// Shows a part of a sprite's picture by percentage: a bar that grows from a
// midpoint, or a sector swept clockwise from 12 o'clock about the midpoint.
// 0 % shows nothing, 100 % the whole picture.
//
// The sprite is held, not added as a child: its picture, trimming and colour
// are drawn in the timer's own space (the timer's size is the sprite's), its
// position and scale are not used. Bars draw one quad; sectors draw triangles
// in a custom command. Recorded as type "ProgressTimer" with the sprite's frame
// name. Anchor (0.5, 0.5). Game thread only.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite); // autoreleased; null for a null sprite

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Fractions of the picture, each component clamped to 0..1. Bar: where it grows
    // from; radial: the centre of the sweep. Default (0.5, 0.5).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Bar only: how much each axis grows with the percentage (0 = always whole),
    // components clamped to 0..1. (1, 0) with midpoint (0, y) fills from the left.
    // Default (1, 1).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    // Clamped to 0..100; not-a-number counts as 0.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }

    void setSprite(Sprite* sprite); // takes on the sprite's size; null is refused
    Sprite* getSprite() const { return _sprite.get(); }

    // The shown part in node space as triangles (three points each), with the
    // texture coordinates of each point. Empty at 0 % or without a picture.
    struct Shape {
        std::vector<Vec2> positions;
        std::vector<Vec2> texCoords;
    };
    void computeShape(Shape& out) const;

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

    ~ProgressTimer() override;

protected:
    ProgressTimer();
    bool initWithSprite(Sprite* sprite);

private:
    struct RadialVertex {
        float x, y;
        float u, v;
        uint8_t r, g, b, a;
    };

    Color4B drawColor() const;

    RefPtr<Sprite> _sprite;
    Type _type = Type::Radial;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    float _percentage = 0.0f;

    // Kept between frames: the renderer reads the vertices when the list executes.
    Shape _shape;
    std::vector<RadialVertex> _vertices;
    CustomCommand _command;
    Texture* _commandTexture = nullptr;
    BlendFunc _commandBlend;
};

} // namespace engine
