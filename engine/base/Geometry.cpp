/*
 * Implements the geometry that is too long for the header: rotation, rectangle union, the matrix
 * product and inverse, and the parsing of brace notation. The three string functions share one
 * number scanner and differ only in how many numbers they demand and which zero value they fall
 * back to. The colour constants and the conversions between byte and float colours live here too,
 * with one rounding helper for every float to byte step.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ONE{1.0f, 1.0f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Size Size::ZERO{0.0f, 0.0f};
const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
const Mat4 Mat4::IDENTITY;

void Vec2::normalize() {
    float len = length();
    // Without this test a zero vector would divide 0 by 0 and become NaN.
    if (len > 0.0f) {
        x /= len;
        y /= len;
    }
}

Vec2 Vec2::getNormalized() const {
    Vec2 v = *this;
    v.normalize();
    return v;
}

float Vec2::angleTo(const Vec2& other) const {
    // Cross and dot both grow with the two lengths, so atan2 cancels them and neither vector needs
    // normalizing. From (1,0) to (0,1) the cross is 1 and the dot 0, which gives a quarter turn;
    // swapping the two flips the sign.
    return std::atan2(cross(other), dot(other));
}

Vec2 Vec2::rotated(const Vec2& pivot, float radians) const {
    float c = std::cos(radians), s = std::sin(radians);
    // Rotates the offset from the pivot and then adds the pivot back. The point (2,1) about (1,1)
    // by a quarter turn has offset (1,0), which becomes (0,1), so the result is (1,2).
    Vec2 d = *this - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

// The smallest rectangle around both. An empty rectangle still counts with its origin: Rect::ZERO
// joined with {5,5,1,1} gives {0,0,6,6}, so don't start an accumulation from ZERO unless the
// origin belongs in it.
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// The right operand acts first on a point: translation(10,0) * scale(2,2) takes (1,0) to (2,0) and
// then to (12,0), while the reverse order gives (22,0). For a parent and child, the parent
// therefore stands on the left.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row `row` of this matrix times column `col` of o; in column-major storage, stepping
            // k by 4 walks along a row.
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

Mat4 Mat4::getInversed() const {
    // General 4x4 inverse (cofactor expansion).
    const float* a = m;
    // Holds the adjugate, that is the cofactors already transposed, in the same column-major
    // layout. It is kept apart from the result because the determinant is needed before any
    // element can be scaled.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first column of the matrix times the first row of the adjugate gives the determinant, so
    // the cofactors above are reused. For scale(2,4) it is 8, and inv[0] = 4 becomes 4 / 8 = 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    if (det == 0.0f) return r; // singular (zero scale): identity, never NaN
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * invDet;
    return r;
}

bool Mat4::operator==(const Mat4& o) const {
    // Exact comparison without tolerance: two matrices that reach the same transform by different
    // roundings count as different, and a NaN element makes a matrix unequal even to itself.
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

namespace {
// Reads the numbers of a brace expression in order; false when the shape is off.
bool readNumbers(const std::string& text, std::vector<float>& out, size_t expected) {
    // On a false return the vector may hold the numbers read so far, so callers use it only after
    // true.
    out.clear();
    const char* p = text.c_str();
    int depth = 0;
    bool sawBrace = false;
    while (*p) {
        char c = *p;
        if (c == '{') {
            ++depth;
            sawBrace = true;
            ++p;
        } else if (c == '}') {
            // A closing brace with no open one fails at once, so "}1,2{" isn't rescued by a final
            // depth of 0.
            if (--depth < 0) return false;
            ++p;
        } else if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
        } else {
            // Locale-independent decimal parse.
            const char* start = p;
            double sign = 1.0;
            if (*p == '+' || *p == '-') {
                if (*p == '-') sign = -1.0;
                ++p;
            }
            double v = 0.0;
            bool digits = false;
            while (*p >= '0' && *p <= '9') {
                v = v * 10.0 + (*p - '0');
                ++p;
                digits = true;
            }
            if (*p == '.') {
                ++p;
                double scale = 0.1;
                while (*p >= '0' && *p <= '9') {
                    v += (*p - '0') * scale;
                    scale *= 0.1;
                    ++p;
                    digits = true;
                }
            }
            // An exponent counts only after at least one digit. "-1.5e2" collects 1.5 here,
            // multiplies by 100 and gets its sign at the end: -150.
            if (digits && (*p == 'e' || *p == 'E')) {
                const char* expStart = p;
                ++p;
                int esign = 1;
                if (*p == '+' || *p == '-') {
                    if (*p == '-') esign = -1;
                    ++p;
                }
                int e = 0;
                bool edigits = false;
                while (*p >= '0' && *p <= '9') {
                    // Stops growing once e reaches 400, so a long run of digits can't overflow the
                    // int; the remaining digits are still consumed.
                    if (e < 400) e = e * 10 + (*p - '0');
                    ++p;
                    edigits = true;
                }
                if (!edigits)
                    p = expStart;
                else
                    v *= std::pow(10.0, esign * e);
            }
            if (!digits || p == start) return false;
            out.push_back(static_cast<float>(sign * v));
        }
    }
    // Braces must balance and the count must match, but the nesting isn't compared: "{1,2,3,4}" is
    // as good a rectangle as "{{1,2},{3,4}}".
    return sawBrace && depth == 0 && out.size() == expected;
}
} // namespace

Vec2 pointFromString(const std::string& text) {
    std::vector<float> n;
    if (!readNumbers(text, n, 2)) return Vec2::ZERO;
    return {n[0], n[1]};
}

Size sizeFromString(const std::string& text) {
    std::vector<float> n;
    if (!readNumbers(text, n, 2)) return Size::ZERO;
    return {n[0], n[1]};
}

Rect rectFromString(const std::string& text) {
    std::vector<float> n;
    if (!readNumbers(text, n, 4)) return Rect::ZERO;
    return {n[0], n[1], n[2], n[3]};
}

// ---- colours ----
namespace {
uint8_t toByte(float v) {
    if (!(v > 0.0f)) return 0; // also NaN, which clamp would pass through to the cast
    if (v >= 1.0f) return 255;
    // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 + 0.5 = 128. A
    // byte turned into a float by dividing by 255 comes back unchanged.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
} // namespace

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4F Color4F::WHITE{1, 1, 1, 1};
const Color4F Color4F::BLACK{0, 0, 0, 1};

// Alpha is dropped here and in the Color4F version below, so going back to four components needs
// an alpha from the caller.
Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color3B::Color3B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)) {}
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}
Color4F::Color4F(const Color3B& c, float aa) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}
Color4F::Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

} // namespace engine
