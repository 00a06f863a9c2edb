/*
 * Pins down the conventions of the engine's colour, point, size, rectangle and matrix types,
 * mostly through tables of inputs and expected values. The tests share no state and need no
 * fixture, so they run in any order. Other code can rely on what they fix: rounding to bytes, zero
 * for malformed text, counter-clockwise angles, inclusive rectangle edges and column-major
 * matrices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

using namespace engine;

// A channel is scaled by 255 and rounded, so 0.5 gives 127.5 and then 128, where cutting off would
// give 127. Values outside 0 to 1 clamp, and NaN must become 0 explicitly, because converting NaN
// to an integer is undefined in C++.
TEST(Geometry, FloatColoursBecomeBytesRoundedAndClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in;
        uint8_t out;
    };
    const Case cases[] = {{0.0f, 0},   {1.0f, 255}, {0.5f, 128}, {0.2f, 51}, {-0.5f, 0},
                          {7.0f, 255}, {nan, 0},    {inf, 255},  {-inf, 0}};
    for (const Case& c : cases) {
        const Color4B b(Color4F(c.in, c.in, c.in, c.in));
        EXPECT_EQ(b.r, c.out) << c.in;
        EXPECT_EQ(b.a, c.out) << c.in;
        EXPECT_EQ(Color3B(Color4F(c.in, 0, 0, 1)).r, c.out) << c.in;
    }
}

// Malformed text gives zero as a whole, never the numbers read so far: one missing or extra
// closing brace is enough to lose all four.
TEST(Geometry, BraceNotationReadsBlanksAndSignsAndGivesZeroWhenMalformed) {
    struct Case {
        const char* text;
        Rect rect;
    };
    const Case cases[] = {
        {"{{1,2},{3,4}}", Rect(1, 2, 3, 4)}, {" { { -1.5 , +2 } , { 3e1 , .5 } } ", Rect(-1.5f, 2, 30, 0.5f)},
        {"{{1,2},{3}}", Rect::ZERO},         {"{{1,2},{3,4}", Rect::ZERO},
        {"{{1,2},{3,4}}}", Rect::ZERO},      {"1,2,3,4", Rect::ZERO},
        {"{{1,x},{3,4}}", Rect::ZERO},       {"", Rect::ZERO},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(rectFromString(c.text) == c.rect) << c.text;
    EXPECT_EQ(pointFromString("{ 4 , -5 }"), Vec2(4, -5));
    EXPECT_EQ(pointFromString("{4,-5,6}"), Vec2::ZERO);
    EXPECT_EQ(sizeFromString("{2.25,0}"), Size(2.25f, 0));
}

TEST(Geometry, VectorsRectsAndMatricesFollowTheirConventions) {
    Vec2 zero;
    // A zero vector has no direction, and dividing by its length would give NaN, so it has to stay
    // zero.
    zero.normalize();
    EXPECT_EQ(zero, Vec2::ZERO);
    EXPECT_FLOAT_EQ(Vec2(1, 0).angleTo(Vec2(0, 1)), static_cast<float>(M_PI / 2)); // counter-clockwise
    EXPECT_FLOAT_EQ(Vec2(0, 1).angleTo(Vec2(1, 0)), static_cast<float>(-M_PI / 2));
    // Relative to the pivot (1, 1) the point is (1, 0); a quarter turn makes it (0, 1), and adding
    // the pivot gives (1, 2). The tolerance absorbs the rounding of sine and cosine.
    EXPECT_TRUE(Vec2(2, 1).rotated(Vec2(1, 1), static_cast<float>(M_PI / 2)).fuzzyEquals(Vec2(1, 2), 1e-6f));
    EXPECT_EQ(Vec2(3, 4).perp(), Vec2(-4, 3));

    const Rect r(0, 0, 10, 5);
    for (const Vec2& p : {Vec2(0, 0), Vec2(10, 5), Vec2(10, 0), Vec2(0, 5)})
        EXPECT_TRUE(r.containsPoint(p));
    EXPECT_FALSE(r.containsPoint(Vec2(10.001f, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 5, 1, 1))) << "touching edges intersect";

    // The right-hand factor acts first: (1, 1) is scaled to (2, 3) and then moved by (5, 6) to (7,
    // 9). Swapping the factors would scale the translation too.
    const Mat4 m = Mat4::translation(5, 6) * Mat4::scale(2, 3);
    EXPECT_EQ(m.m[12], 5.0f) << "column-major: translation in the last column";
    EXPECT_EQ(m.transformPoint(Vec2(1, 1)), Vec2(7, 9));
    EXPECT_TRUE(m.getInversed().transformPoint(Vec2(7, 9)).fuzzyEquals(Vec2(1, 1), 1e-6f));
    EXPECT_FLOAT_EQ(m.getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(m.getScaleY(), 3.0f);
    EXPECT_TRUE(Mat4::scale(0, 0).getInversed() == Mat4::IDENTITY) << "singular: identity, never NaN";
}

TEST(Geometry, TheAffineProductEqualsTheFullProduct) {
    // Any left-hand matrix, including one with depth and perspective entries, times a 2-D
    // affine transform: the short product must give the full one's values.
    Mat4 general;
    // Fills the matrix with values from -1.5 to 2.25, so almost no entry is zero and a shortcut
    // that wrongly assumes a 2-D left side shows up.
    for (int i = 0; i < 16; ++i)
        general.m[i] = 0.25f * static_cast<float>(i) - 1.5f;
    const Mat4 lefts[] = {Mat4::IDENTITY, Mat4::translation(-3, 7), Mat4::affine(0.5f, -2, 3, 0.75f, 10, -4),
                          general};
    // Only affine matrices stand on the right, as the short product requires; the zero scale
    // covers one that cannot be inverted.
    const Mat4 rights[] = {Mat4::IDENTITY, Mat4::scale(2, -3),
                           Mat4::affine(0.6f, 0.8f, -0.8f, 0.6f, 12.5f, -7), Mat4::scale(0, 0)};
    for (const Mat4& left : lefts) {
        for (const Mat4& right : rights) {
            const Mat4 full = left * right, shortcut = left.timesAffine(right);
            for (int i = 0; i < 16; ++i)
                EXPECT_FLOAT_EQ(shortcut.m[i], full.m[i]) << "entry " << i;
        }
    }
}
