/*
 * Draws the part of a sprite's picture that a percentage selects, either as a bar or as a
 * clockwise sweep around a point. The setters only store clamped values; each draw has
 * computeShape build the triangles anew, with points in local space and matching texture
 * coordinates. A bar then goes to the renderer as one quad, a sweep as a custom command with its
 * own vertices. That command's callback reads _vertices, _commandTexture and _commandBlend from
 * the timer, so the timer must live and leave them unchanged until it has run.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

float clamp01(float v) {
    // Infinity counts as invalid too and gives 0, not 1.
    return std::isfinite(v) ? std::min(1.0f, std::max(0.0f, v)) : 0.0f;
}

// Texture coordinates inside the sprite's drawn picture: the mapping is affine
// over its rectangle, so interpolating the corners is exact.
Vec2 texCoordAt(const Sprite::LocalQuad& q, const Vec2& p) {
    const Rect& b = q.bounds;
    // An empty side would divide by zero, so every point then takes the coordinate of the left or
    // bottom edge.
    const float s = b.size.width > 0.0f ? (p.x - b.getMinX()) / b.size.width : 0.0f;
    const float t = b.size.height > 0.0f ? (p.y - b.getMinY()) / b.size.height : 0.0f;
    // The corners come in the order bottom left, bottom right, top left, top right. Blending them,
    // rather than assuming upright coordinates, also works when the picture is flipped or turned
    // in its texture.
    const Vec2 bottom = q.texCoord[0].lerp(q.texCoord[1], s);
    const Vec2 top = q.texCoord[2].lerp(q.texCoord[3], s);
    return bottom.lerp(top, t);
}

// Where a ray from a point inside the rectangle leaves it.
Vec2 rayExit(const Rect& r, const Vec2& c, const Vec2& d) {
    // Each side the ray heads for gives a distance, and the smallest is the side it meets first.
    // From the middle of a 100 by 50 rectangle, direction (0.8, 0.6) gives 62.5 and about 41.7, so
    // it leaves through the top. The small thresholds keep a nearly parallel axis out of the
    // division.
    float t = std::numeric_limits<float>::infinity();
    if (d.x > 1e-6f) t = std::min(t, (r.getMaxX() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.getMinX() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.getMaxY() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.getMinY() - c.y) / d.y);
    // With no direction, or a start just outside through rounding, the result is the start point
    // itself.
    if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
    return c + d * t;
}

// Clockwise angle from 12 o'clock, in [0, 2 pi).
float clockAngle(const Vec2& v) {
    // x and y are swapped against the usual atan2 order, so up gives 0 and right gives a quarter
    // turn. Left comes out as minus a quarter and is raised to three quarters.
    float a = std::atan2(v.x, v.y);
    return a < 0.0f ? a + kTwoPi : a;
}

} // namespace

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return nullptr;
    }
    return createRef(new (std::nothrow) ProgressTimer(),
                     [&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    // setSprite only logs when given null, so this is where a missing sprite becomes a failed
    // init.
    return _sprite.get() != nullptr;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite given; keeping the current one");
        return;
    }
    _sprite = sprite;
    // The size is copied at this moment; if the sprite's size changes later, setSprite has to be
    // called again for the timer to follow.
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // A fraction of the content size: the point a bar shrinks towards, or the centre of a sweep.
    _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    // For each axis, 1 lets the bar's length follow the percentage and 0 keeps it at full length.
    _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::isfinite(percentage) ? std::min(100.0f, std::max(0.0f, percentage)) : 0.0f;
}

Color4B ProgressTimer::drawColor() const {
    // Both the timer's and the sprite's colour and opacity apply.
    Color4B own = getDrawColor();
    // Uses the sprite without a test; draw has already returned if there is none.
    Color4B pic = _sprite->getDrawColor();
    // Adding 127 rounds to the nearest value instead of down. 255 leaves the other factor as it
    // is: (255 * 100 + 127) / 255 is 100.
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return Color4B(mul(own.r, pic.r), mul(own.g, pic.g), mul(own.b, pic.b), mul(own.a, pic.a));
}

void ProgressTimer::computeShape(Shape& out) const {
    // Cleared before any early return, because draw takes an empty shape to mean that nothing is
    // to be drawn.
    out.positions.clear();
    out.texCoords.clear();
    Sprite::LocalQuad q;
    if (!_sprite || _percentage <= 0.0f || !_sprite->computeLocalQuad(q)) return;
    const float alpha = _percentage / 100.0f;
    const Rect& pic = q.bounds;
    auto emit = [&](const Vec2& p) {
        out.positions.push_back(p);
        out.texCoords.push_back(texCoordAt(q, p));
    };

    if (_type == Type::Bar) {
        const Size box = getContentSize();
        auto span = [alpha](float mid, float rate, float extent, float& lo, float& hi) {
            // At 25 percent with rate 1 and an extent of 200, len is 0.25. A midpoint of 0 gives 0
            // to 50, and 0.5 gives 75 to 125.
            const float len = 1.0f - rate * (1.0f - alpha);
            lo = mid * (1.0f - len) * extent;
            hi = lo + len * extent;
        };
        float x0, x1, y0, y1;
        span(_midpoint.x, _barChangeRate.x, box.width, x0, x1);
        span(_midpoint.y, _barChangeRate.y, box.height, y0, y1);
        // Only the part of the bar that covers the (trimmed) picture is drawn.
        x0 = std::max(x0, pic.getMinX());
        x1 = std::min(x1, pic.getMaxX());
        y0 = std::max(y0, pic.getMinY());
        y1 = std::min(y1, pic.getMaxY());
        // The filled part may lie wholly in the trimmed margin: a fill up to 10 shows nothing of a
        // picture that starts at 20.
        if (x1 <= x0 || y1 <= y0) return;
        const Vec2 bl(x0, y0), br(x1, y0), tl(x0, y1), tr(x1, y1);
        // draw picks its four corners out of this list by index, so the order here and the indices
        // there must change together.
        for (const Vec2& p : {bl, br, tl, br, tr, tl})
            emit(p);
        return;
    }

    // Radial: a fan from the centre along the picture's edge, clockwise from 12 o'clock.
    const Size box = getContentSize();
    Vec2 c(_midpoint.x * box.width, _midpoint.y * box.height);
    // rayExit needs a start inside the rectangle, and trimming can leave the midpoint outside the
    // picture.
    c.x = std::min(pic.getMaxX(), std::max(pic.getMinX(), c.x));
    c.y = std::min(pic.getMaxY(), std::max(pic.getMinY(), c.y));
    const float sweep = alpha * kTwoPi;

    struct Corner {
        float angle;
        Vec2 p;
    };
    Corner corners[4];
    int n = 0;
    for (const Vec2& p : {Vec2(pic.getMinX(), pic.getMinY()), Vec2(pic.getMaxX(), pic.getMinY()),
                          Vec2(pic.getMinX(), pic.getMaxY()), Vec2(pic.getMaxX(), pic.getMaxY())}) {
        const Vec2 v = p - c;
        // A corner at the centre has no angle of its own and would only add an empty triangle.
        if (v.lengthSquared() <= 1e-12f) continue; // the centre sits on this corner
        corners[n++] = Corner{clockAngle(v), p};
    }
    // At most four: an insertion sort (std::sort here trips a false array-bounds warning of GCC).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && corners[j].angle < corners[j - 1].angle; --j)
            std::swap(corners[j], corners[j - 1]);

    // Room for the starting point, four corners and the end point.
    Vec2 edge[6];
    int m = 0;
    edge[m++] = rayExit(pic, c, Vec2(0.0f, 1.0f));
    for (int i = 0; i < n; ++i) {
        // At 25 percent of a square with its centre in the middle, only the top right corner lies
        // inside the sweep. The edge is then top middle, top right, right middle, which makes two
        // triangles. At 100 percent the last ray points up again and closes the shape.
        if (corners[i].angle > 0.0f && corners[i].angle < sweep) edge[m++] = corners[i].p;
    }
    edge[m++] = rayExit(pic, c, Vec2(std::sin(sweep), std::cos(sweep)));
    for (int i = 0; i + 1 < m; ++i) {
        emit(c);
        emit(edge[i]);
        emit(edge[i + 1]);
    }
}

void ProgressTimer::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    if (!_sprite) return;
    Texture* texture = _sprite->getTexture();
    if (!texture) return; // nothing to show a part of
    computeShape(_shape);
    if (_shape.positions.empty()) return;

    const Color4B color = drawColor();
    const DrawSource source{"ProgressTimer", getTag(), getName(), _sprite->getFrameName()};

    if (_type == Type::Bar) {
        // Triangles bl, br, tl, br, tr, tl: corners 0, 1, 2 and 4.
        QuadCommand command;
        command.texture = texture;
        const int index[4] = {0, 1, 2, 4};
        Vertex* corners[4] = {&command.quad.bl, &command.quad.br, &command.quad.tl, &command.quad.tr};
        for (int i = 0; i < 4; ++i) {
            // A bar's points are transformed here, while a sweep keeps local points and passes the
            // transform to its command.
            corners[i]->position = transform.transformPoint(_shape.positions[index[i]]);
            corners[i]->texCoord = _shape.texCoords[index[i]];
            corners[i]->color = color;
        }
        command.blend = _sprite->getBlendFunc();
        command.program = _sprite->getProgram();
        command.globalZ = getGlobalZOrder();
        command.source = source;
        renderer.addQuad(command);
        return;
    }

    _vertices.resize(_shape.positions.size());
    for (size_t i = 0; i < _vertices.size(); ++i) {
        _vertices[i] = RadialVertex{_shape.positions[i].x,
                                    _shape.positions[i].y,
                                    _shape.texCoords[i].x,
                                    _shape.texCoords[i].y,
                                    color.r,
                                    color.g,
                                    color.b,
                                    color.a};
    }
    _commandTexture = texture;
    _commandBlend = _sprite->getBlendFunc();
    _command.init(getGlobalZOrder(), transform, flags);
    _command.source = source;
    // this and renderer are captured without ownership, so both must still exist when the command
    // runs.
    _command.func = [this, &renderer] {
        const int stride = static_cast<int>(sizeof(RadialVertex));
        renderer.bindTexture(0, _commandTexture);
        renderer.setBlendFunc(_commandBlend);
        renderer.enableVertexAttributes(kVertexAttribFlagPosColorTex);
        // The attributes point straight into _vertices, which is not empty here since draw
        // returned early for an empty shape.
        renderer.setVertexAttribute(kVertexAttribPosition, 2, VertexType::Float, false, stride,
                                    &_vertices[0].x);
        renderer.setVertexAttribute(kVertexAttribTexCoord, 2, VertexType::Float, false, stride,
                                    &_vertices[0].u);
        // The true asks for normalising, so colour bytes of 0 to 255 reach the shader as 0 to 1.
        renderer.setVertexAttribute(kVertexAttribColor, 4, VertexType::UnsignedByte, true, stride,
                                    &_vertices[0].r);
        renderer.drawArrays(Primitive::Triangles, 0, static_cast<int>(_vertices.size()));
    };
    renderer.addCommand(&_command);
}

} // namespace engine
