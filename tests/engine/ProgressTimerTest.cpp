/*
 * Checks the geometry, texture coordinates and colours a ProgressTimer draws by reading back
 * recorded draw entries. The fixture puts one timer on a running scene with its lower-left corner
 * at the window origin, so expected rectangles can be written in picture pixels with y pointing
 * up. Tests that look at drawing configure the timer first, then call step() or drawn() and
 * inspect the last frame. drawn() reduces the timer's entries to a count, an area and a bounding
 * box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using spritetest::SpriteFixture;

namespace {

// A 100x40 bar at (0, 0) of the window (anchor at its origin), drawn from "bar.png".
class ProgressTimerTest : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        writePng("bar.png", 100, 40);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        timer = ProgressTimer::create(Sprite::create("bar.png"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use timer
        // without a null check.
        ASSERT_NE(timer, nullptr);
        timer->setAnchorPoint(Vec2::ZERO);
        scene->addChild(timer);
    }

    // Area and bounds of what the last frame drew for the timer.
    struct Drawn {
        size_t entries = 0;
        float area = 0;
        Rect bounds;
    };
    Drawn drawn() {
        step();
        Drawn d;
        // The extremes start inverted, so the first included point replaces all four. -minX is the
        // lowest float, whereas numeric_limits<float>::min() would be the smallest positive one.
        float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
        auto include = [&](const Vec2& p) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        };
        auto triangle = [&](const Vec2& a, const Vec2& b, const Vec2& c) {
            // Half the cross product is the triangle's area, and fabs makes it independent of
            // winding. Areas are summed, so overlapping triangles would count twice and miss the
            // expected total.
            d.area += std::fabs((b - a).cross(c - a)) * 0.5f;
            include(a);
            include(b);
            include(c);
        };
        for (const DrawEntry& e : lastFrame().entries) {
            if (e.sourceType != "ProgressTimer") continue;
            ++d.entries;
            // EXPECT is used here because GoogleTest's ASSERT macros need a function returning
            // void.
            EXPECT_EQ(e.textureKey, path("bar.png"));
            EXPECT_EQ(e.sourceDetail, "bar.png");
            const auto& v = e.vertices;
            if (e.kind == DrawKind::Quad) {
                // Quad vertices come as bottom-left, bottom-right, top-left, top-right, so the two
                // triangles share the diagonal 1-2. A 25 by 40 quad gives 500 + 500 = 1000.
                triangle(v[0].position, v[1].position, v[2].position);
                triangle(v[1].position, v[3].position, v[2].position);
            } else {
                EXPECT_EQ(e.primitive, Primitive::Triangles);
                for (size_t i = 0; i + 2 < v.size(); i += 3)
                    triangle(v[i].position, v[i + 1].position, v[i + 2].position);
            }
        }
        // With nothing drawn the extremes are still inverted, so bounds keeps its default value.
        if (d.entries) d.bounds = Rect(minX, minY, maxX - minX, maxY - minY);
        return d;
    }

    Scene* scene = nullptr;
    ProgressTimer* timer = nullptr;
};

} // namespace

TEST_F(ProgressTimerTest, TakesTheSpriteSizeAndClampsThePercentage) {
    EXPECT_EQ(timer->getContentSize(), Size(100, 40));
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    const std::pair<float, float> cases[] = {
        {42.5f, 42.5f}, {-5.0f, 0.0f}, {150.0f, 100.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        timer->setPercentage(c.first);
        EXPECT_EQ(timer->getPercentage(), c.second) << c.first;
    }
}

TEST_F(ProgressTimerTest, BarsGrowFromTheMidpointAlongTheChangeRate) {
    timer->setType(ProgressTimer::Type::Bar);
    struct Case {
        const char* label;
        Vec2 midpoint, rate;
        float percent;
        Rect expected; // empty size: nothing drawn
    };
    // The expected extent on an axis is size * (1 - rate + rate * percent / 100), and the origin
    // is midpoint * (size - extent). In the centre case the extents are 50 and 20, so the origin
    // is 0.5 * 50 = 25 and 0.5 * 20 = 10. A rate of 0 keeps that axis at full size.
    const std::vector<Case> cases = {
        {"from the left", {0, 0.5f}, {1, 0}, 25, Rect(0, 0, 25, 40)},
        {"from the right", {1, 0.5f}, {1, 0}, 25, Rect(75, 0, 25, 40)},
        {"from the bottom", {0.5f, 0}, {0, 1}, 50, Rect(0, 0, 100, 20)},
        {"from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, Rect(25, 10, 50, 20)},
        {"nothing at 0 %", {0, 0.5f}, {1, 0}, 0, Rect()},
        {"all at 100 %", {0, 0.5f}, {1, 0}, 100, Rect(0, 0, 100, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        Drawn d = drawn();
        if (c.expected.size.width == 0) {
            EXPECT_EQ(d.entries, 0u);
            continue;
        }
        ASSERT_EQ(d.entries, 1u);
        EXPECT_TRUE(d.bounds.origin.fuzzyEquals(c.expected.origin, 1e-3f))
            << d.bounds.origin.x << "," << d.bounds.origin.y;
        EXPECT_NEAR(d.bounds.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(d.bounds.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST_F(ProgressTimerTest, BarsShowThePictureUnstretched) {
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(30);
    step();
    // At 30 % the right edge must sample u = 0.3; a stretched picture would reach u = 1 there.
    const DrawEntry* e = lastFrame().find("ProgressTimer");
    ASSERT_NE(e, nullptr);
    // bl, br, tl, tr: the left 30 % of the picture, top row of the texture at the top.
    EXPECT_TRUE(e->vertices[0].texCoord.fuzzyEquals(Vec2(0, 1), 1e-5f));
    EXPECT_TRUE(e->vertices[1].texCoord.fuzzyEquals(Vec2(0.3f, 1), 1e-5f));
    EXPECT_TRUE(e->vertices[2].texCoord.fuzzyEquals(Vec2(0, 0), 1e-5f));
    EXPECT_TRUE(e->vertices[3].texCoord.fuzzyEquals(Vec2(0.3f, 0), 1e-5f));
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    timer->setType(ProgressTimer::Type::Radial);
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    struct Case {
        float percent;
        float areaShare;
        Rect bounds; // of the drawn triangles; centre (50, 20)
    };
    // By symmetry each quarter turn about the centre covers a quarter of the 4000 square pixels,
    // so 25 % gives 1000. At 75 % the sweep already touches all four sides, which makes the bounds
    // full.
    const std::vector<Case> cases = {
        {0, 0, Rect()},
        {25, 0.25f, Rect(50, 20, 50, 20)}, // the top-right quarter
        {50, 0.5f, Rect(50, 0, 50, 40)},   // the right half
        {75, 0.75f, Rect(0, 0, 100, 40)},
        {100, 1.0f, Rect(0, 0, 100, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        timer->setPercentage(c.percent);
        Drawn d = drawn();
        if (c.areaShare == 0) {
            EXPECT_EQ(d.entries, 0u);
            continue;
        }
        ASSERT_EQ(d.entries, 1u);
        EXPECT_NEAR(d.area, c.areaShare * 100 * 40, 0.5f);
        EXPECT_TRUE(d.bounds.origin.fuzzyEquals(c.bounds.origin, 1e-3f))
            << d.bounds.origin.x << "," << d.bounds.origin.y;
        EXPECT_NEAR(d.bounds.size.width, c.bounds.size.width, 1e-3f);
        EXPECT_NEAR(d.bounds.size.height, c.bounds.size.height, 1e-3f);
    }

    // A tenth of a turn about the centre: the wedge between 12 o'clock and 36 degrees.
    timer->setPercentage(10);
    Drawn d = drawn();
    // The 36 degree ray leaves through the top edge, 20 above the centre, at x = 50 + 20 * tan(36)
    // = 64.5, so the wedge is one right triangle of about 145. That is not 10 % of 4000, because
    // the percentage measures the angle and not the area.
    const float expected = 0.5f * 20 * 20 * std::tan(36.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(d.area, expected, 0.5f);
    EXPECT_GE(d.bounds.getMinX(), 50 - 1e-3f);
}

TEST_F(ProgressTimerTest, TheTimerTintsAndFadesWhatItShows) {
    timer->setType(ProgressTimer::Type::Radial);
    timer->setPercentage(60);
    timer->setOpacity(100);
    timer->setColor(Color3B(255, 0, 0));
    step();
    const DrawEntry* e = lastFrame().find("ProgressTimer");
    ASSERT_NE(e, nullptr);
    // Opacity goes into alpha alone: a premultiplied colour would have red 100 instead of 255.
    for (const Vertex& v : e->vertices)
        EXPECT_EQ(v.color, Color4B(255, 0, 0, 100));
}
