/*
 * Small value types for 2-D layout, with a 4x4 matrix that carries points from one coordinate
 * space to another. Vec2 serves both as position and as direction, and Rect is built from a Vec2
 * origin and a Size. Mat4 stores its columns one after another, so the translation sits in m[12]
 * and m[13], and a product applies its right operand first. Short operations are inline; the
 * longer ones and the constants are in Geometry.cpp.
 */
#pragma once
// Points, sizes, rectangles and the 4x4 transform. Units: points, y up;
// vector maths in radians counter-clockwise.
#include <cmath>
#include <string>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; use fuzzyEquals for results of arithmetic.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only an order matters; compare it with a squared limit, such as
    // 25 for a distance of 5.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector, zero when the two are parallel;
    // angleTo takes its sign from it.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    void normalize(); // the zero vector stays zero
    Vec2 getNormalized() const;
    float angle() const { return std::atan2(y, x); }
    float angleTo(const Vec2& other) const; // signed, counter-clockwise positive
    Vec2 rotated(const Vec2& pivot, float radians) const;
    // A quarter turn counter-clockwise without trigonometry: (1,0) becomes (0,1).
    Vec2 perp() const { return {-y, x}; }
    // t isn't clamped, so values outside 0..1 run past the ends: from (0,0) to (10,0) with t = 1.5
    // gives (15,0).
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Tests each axis by itself, so the tolerance is a square and not a circle: with eps 1 an
    // offset of (1,1) passes although its length is about 1.41.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    static Vec2 fromAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
};

inline Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    static const Size ZERO;

    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the corner with the smallest x and y as long as the size isn't negative. A
// negative width puts getMaxX below getMinX, and containsPoint is then false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    static const Rect ZERO;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    bool containsPoint(const Vec2& p) const { // edges included
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the answer. The comparisons are strict, so
    // touching edges intersect: {0,0,10,10} and {10,0,5,5} do, since 10 < 10 is false.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
};

// Column-major 4x4 matrix; the 2-D content lives in x and y.
struct Mat4 {
    float m[16];

    Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {} // identity
    static const Mat4 IDENTITY;

    Mat4 operator*(const Mat4& o) const;
    // The same product when `o` is a 2-D affine transform (only a, b, c, d, tx, ty differ
    // from the identity, as every node's own transform): a third of the work.
    Mat4 timesAffine(const Mat4& o) const {
        // Starting from a copy keeps the third column, which an affine `o` leaves alone. It also
        // lets the loop read the old values from m while it writes to r.
        Mat4 r = *this;
        const float a = o.m[0], b = o.m[1], c = o.m[4], d = o.m[5], tx = o.m[12], ty = o.m[13];
        for (int row = 0; row < 4; ++row) {
            const float x = m[row], y = m[4 + row];
            r.m[row] = x * a + y * b;
            r.m[4 + row] = x * c + y * d;
            // The translation of `o` passes through this matrix's x and y columns before the old
            // translation is added: scale(2,2) times translation(5,0) ends with 10 in m[12].
            r.m[12 + row] = x * tx + y * ty + m[12 + row];
        }
        return r;
    }
    // Treats the point as z = 0 and w = 1 and makes no perspective divide, so it suits affine
    // matrices only.
    Vec2 transformPoint(const Vec2& p) const {
        return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
    }
    Vec2 transformVector(const Vec2& v) const { // ignores translation
        return {m[0] * v.x + m[4] * v.y, m[1] * v.x + m[5] * v.y};
    }
    Mat4 getInversed() const;
    // Length of the transformed x axis, so rotation doesn't change it. The sign is lost:
    // scale(-2,1) reports 2.
    float getScaleX() const { return std::sqrt(m[0] * m[0] + m[1] * m[1]); }
    float getScaleY() const { return std::sqrt(m[4] * m[4] + m[5] * m[5]); }
    bool operator==(const Mat4& o) const;

    // 2-D affine helper: [a c tx; b d ty].
    static Mat4 affine(float a, float b, float c, float d, float tx, float ty) {
        Mat4 r;
        r.m[0] = a;
        r.m[1] = b;
        r.m[4] = c;
        r.m[5] = d;
        r.m[12] = tx;
        r.m[13] = ty;
        return r;
    }
    static Mat4 translation(float tx, float ty) { return affine(1, 0, 0, 1, tx, ty); }
    static Mat4 scale(float sx, float sy) { return affine(sx, 0, 0, sy, 0, 0); }
};

// Brace notation: "{x,y}", "{w,h}", "{{x,y},{w,h}}". Blanks allowed; malformed gives zero.
Vec2 pointFromString(const std::string& text);
Size sizeFromString(const std::string& text);
Rect rectFromString(const std::string& text);

constexpr float degreesToRadians(float d) {
    return d * 0.01745329252f;
}
constexpr float radiansToDegrees(float r) {
    return r * 57.29577951f;
}

} // namespace engine
