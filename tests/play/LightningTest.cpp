// The lightning bolt: its seeded path, the strip it widens into, the show-and-fade sequence, the
// branch, its own colour cascade, and how a strike leaves the shared rand().
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "RandAfter.h"
#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "play/effects/Lightning.h"

using engine::Color3B;
using engine::RefPtr;
using engine::Vec2;

namespace {

class LightningTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    Lightning* makeBolt(Vec2 from = Vec2(100, 400), Vec2 to = Vec2(900, 380)) {
        Lightning* bolt = Lightning::create(from, to, 0.5f, 0.25f, "lightning.png");
        EXPECT_NE(bolt, nullptr);
        return bolt;
    }

    static std::vector<Vec2> path(const Lightning& bolt) {
        return std::vector<Vec2>(bolt.getPathPoints(), bolt.getPathPoints() + bolt.getNumPathPoints());
    }

    engine::Scene* scene = nullptr;
};

TEST_F(LightningTest, NoTextureNoBolt) {
    EXPECT_EQ(Lightning::create(Vec2(0, 0), Vec2(10, 10), 1, 1, "noSuchLightning.png"), nullptr);
    EXPECT_EQ(Lightning::create(Vec2(0, 0), Vec2(10, 10), 1, 1, static_cast<engine::Texture*>(nullptr)),
              nullptr);
    Lightning* bolt = makeBolt();
    ASSERT_NE(bolt, nullptr);
    EXPECT_FALSE(bolt->isVisible()); // invisible until struck
    EXPECT_EQ(bolt->getCapacity(), 16);
    EXPECT_EQ(bolt->displacement, 120);
    EXPECT_EQ(bolt->minDisplacement, 4);
}

TEST_F(LightningTest, ThePointCountFollowsTheDisplacementsWhateverTheSeed) {
    struct Case {
        int displacement, minDisplacement, lines;
    };
    const Case cases[] = {
        {120, 4, 32}, // 120, 60, 30, 15, 7 split; 3 < 4 stops
        {3, 4, 1},    // a straight bolt
        {4, 4, 2},    {8, 4, 4},
        {60, 4, 16},  {120, 0, 128}, // a minimum below 1 counts as 1: the split still ends
    };
    for (const Case& c : cases) {
        for (int seed : {0, 1, 12345, -7}) {
            Lightning* bolt = makeBolt();
            bolt->displacement = c.displacement;
            bolt->minDisplacement = c.minDisplacement;
            std::srand(static_cast<unsigned>(seed));
            EXPECT_EQ(bolt->computeNumberOfLines(bolt->startPoint, bolt->endPoint, c.displacement,
                                                 c.minDisplacement),
                      c.lines);
            bolt->strikeWithSeed(seed);
            ASSERT_EQ(bolt->getNumPathPoints(), c.lines + 1) << c.displacement << " seed " << seed;
            EXPECT_GE(bolt->getCapacity(), 2 * (c.lines + 1));
            EXPECT_EQ(bolt->getPathPoints()[0], bolt->startPoint);
            EXPECT_EQ(bolt->getPathPoints()[c.lines], bolt->endPoint);
        }
    }
}

TEST_F(LightningTest, TheSameSeedGivesTheSamePath) {
    Lightning* a = makeBolt();
    Lightning* b = makeBolt();
    a->strikeWithSeed(2024);
    std::rand(); // whatever happens between two strikes
    b->strikeWithSeed(2024);
    EXPECT_EQ(path(*a), path(*b));
    const std::vector<Vec2> first = path(*a);
    a->strikeWithSeed(2025);
    EXPECT_NE(path(*a), first);
    a->strikeWithSeed(2024);
    EXPECT_EQ(path(*a), first);
}

TEST_F(LightningTest, AStrikeLeavesRandAsIfSeededWithTheBoltsSeed) {
    for (int seed : {3, 99, 31337}) {
        Lightning* bolt = makeBolt();
        std::srand(1);
        bolt->strikeWithSeed(seed);
        const int next = std::rand();
        EXPECT_EQ(next, randAfter(static_cast<unsigned>(seed), 62)) << seed; // 2 x (32 - 1)
        EXPECT_EQ(bolt->getSeed(), seed);
    }
    // strikeRandom takes its seed from rand() first.
    Lightning* bolt = makeBolt();
    std::srand(8);
    const int seed = randAfter(8, 0);
    std::srand(8);
    bolt->strikeRandom();
    EXPECT_EQ(bolt->getSeed(), seed);
}

TEST_F(LightningTest, TheBranchFollowsTheFirstHalfThenForksOff) {
    Lightning* bolt = makeBolt();
    scene->addChild(bolt);
    bolt->hasBranch = true;
    bolt->branchEndPoint = Vec2(700, 100);
    bolt->lineWidth = 6;
    bolt->setColor(Color3B(200, 220, 255));
    bolt->strikeWithSeed(77);
    ASSERT_EQ(bolt->getNumPathPoints(), 33);
    Lightning* branch = bolt->getBranch();
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->getParent(), bolt);
    EXPECT_EQ(branch->getLocalZOrder(), -1);
    EXPECT_EQ(branch->displacement, 60);
    EXPECT_FLOAT_EQ(branch->lineWidth, 6.0f);
    EXPECT_EQ(branch->getSeed(), 77);
    EXPECT_EQ(branch->getNumInitialPoints(), 17);
    // Its colour is the bolt's, cascaded through the bolt's displayed colour, and once more when
    // setOpacityModifyRGB sets again the displayed colour it reads back as its own.
    EXPECT_EQ(branch->getBoltDisplayedColor(), Color3B(122, 163, 255));

    const std::vector<Vec2> main = path(*bolt), fork = path(*branch);
    ASSERT_EQ(fork.size(), 17u + 16u); // 60, 30, 15, 7 split: 16 more lines
    for (size_t i = 0; i < 17; ++i)
        EXPECT_EQ(fork[i], main[i]) << i;
    EXPECT_EQ(branch->startPoint, main[16]); // the fork point is the bolt's displaced middle
    EXPECT_EQ(fork.back(), Vec2(700, 100));

    // The next strike reuses the branch.
    bolt->strikeWithSeed(78);
    EXPECT_EQ(bolt->getBranch(), branch);
    EXPECT_EQ(bolt->getChildrenCount(), 1u);
}

// Side vectors at a middle point: perpendicular to the bisector at a sharp corner, the bisector
// itself in between, perpendicular to the neighbours' line when almost straight.
TEST_F(LightningTest, TheSideVectorFollowsTheCorner) {
    struct Case {
        const char* name;
        Vec2 points[3];
        Vec2 side; // at the middle point, unit
    };
    auto unit = [](Vec2 v) { return v.getNormalized(); };
    const Vec2 sharpA = unit(Vec2(-10, 1)), sharpB = Vec2(-1, 0);
    const Case cases[] = {
        {"sharp", {{0, 0}, {10, 0}, {0, 1}}, unit((sharpA + sharpB) / 2).perp()},
        {"right angle", {{0, 0}, {10, 0}, {10, 10}}, unit((Vec2(0, 1) + Vec2(-1, 0)) / 2)},
        {"almost straight", {{0, 0}, {10, 0}, {20, 0.5f}}, unit(Vec2(20, 0.5f)).perp()},
    };
    for (const Case& c : cases) {
        LightningVertex v[6];
        Lightning::vertexTexLineToPolygon(c.points, 4.0f, v, 0, 3);
        const Vec2 p = c.points[1];
        // The pair may have been swapped by the untwisting; either way it is p +- 2 s.
        const Vec2 a(v[2].x, v[2].y), b(v[3].x, v[3].y);
        const Vec2 plus = p + c.side * 2.0f, minus = p - c.side * 2.0f;
        const bool asIs = a.distance(plus) < 1e-4f && b.distance(minus) < 1e-4f;
        const bool swapped = a.distance(minus) < 1e-4f && b.distance(plus) < 1e-4f;
        EXPECT_TRUE(asIs || swapped) << c.name << ": (" << a.x << "," << a.y << ") (" << b.x << "," << b.y
                                     << ")";
    }
}

TEST_F(LightningTest, AStraightStripIsUntwisted) {
    const Vec2 points[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    LightningVertex v[8];
    Lightning::vertexTexLineToPolygon(points, 2.0f, v, 0, 4);
    // The ends point backwards, the middle forwards: without the swaps the strip would twist.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[2 * i].x, points[i].x);
        EXPECT_FLOAT_EQ(v[2 * i + 1].x, points[i].x);
        EXPECT_FLOAT_EQ(v[2 * i].y, v[0].y) << i;
        EXPECT_FLOAT_EQ(v[2 * i + 1].y, -v[0].y) << i;
    }
    EXPECT_FLOAT_EQ(std::fabs(v[0].y), 1.0f);
    // Fewer than two points: nothing is written.
    LightningVertex untouched[2];
    untouched[0].x = 42;
    Lightning::vertexTexLineToPolygon(points, 2.0f, untouched, 0, 1);
    EXPECT_FLOAT_EQ(untouched[0].x, 42.0f);
}

TEST_F(LightningTest, AStrikeShowsThenFadesThenRemovesOrHides) {
    Lightning* gone = makeBolt();
    gone->removeWhenDone = true;
    RefPtr<Lightning> held = gone;
    scene->addChild(gone);
    Lightning* kept = makeBolt();
    scene->addChild(kept);
    kept->setOpacity(200);

    gone->strikeWithSeed(1);
    kept->strikeWithSeed(2);
    EXPECT_FALSE(kept->isVisible());
    step();
    EXPECT_TRUE(gone->isVisible());
    EXPECT_TRUE(kept->isVisible());
    advance(0.45);
    EXPECT_EQ(kept->getOpacity(), 200); // shown for 0.5 s
    advance(0.15);
    EXPECT_LT(kept->getOpacity(), 200); // fading
    EXPECT_GT(kept->getOpacity(), 0);
    advance(0.2);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_FALSE(kept->isVisible());
    EXPECT_EQ(kept->getOpacity(), 200);
}

TEST_F(LightningTest, ColourAndOpacityCascadeByTheBoltsOwnRules) {
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    Lightning* bolt = makeBolt();
    parent->addChild(bolt);

    // A parent that does not cascade leaves the colour as set.
    bolt->setColor(Color3B(200, 100, 50));
    EXPECT_EQ(bolt->getBoltDisplayedColor(), Color3B(200, 100, 50));
    // One that does multiplies it in.
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(128, 255, 0));
    bolt->setColor(Color3B(200, 100, 50));
    EXPECT_EQ(bolt->getBoltDisplayedColor(), Color3B(100, 100, 0));
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    bolt->setOpacity(255);
    EXPECT_EQ(bolt->getOpacity(), 255);
    EXPECT_EQ(bolt->getBoltDisplayedOpacity(), 128);

    // Opacity darkens the colour only where the cascade does not re-derive it.
    Lightning* loose = makeBolt();
    loose->setCascadeColorEnabled(false);
    loose->setOpacityModifyRGB(true);
    loose->setColor(Color3B(200, 100, 50));
    loose->setOpacity(128);
    EXPECT_EQ(loose->getBoltDisplayedColor(), Color3B(100, 50, 25));
    EXPECT_EQ(loose->getColor(), Color3B(200, 100, 50)); // the real colour while opacity modifies
    loose->setOpacityModifyRGB(false);
    EXPECT_EQ(loose->getColor(), Color3B(200, 100, 50));

    // The texture interface reports a straight-alpha texture's blend.
    loose->setTexture(engine::Director::getInstance()->getTextureCache()->addImage("refraction.png"));
    EXPECT_EQ(loose->getBlendFunc(), engine::kAlphaNonPremultiplied);
    EXPECT_FALSE(loose->doesOpacityModifyRGB());
}

TEST_F(LightningTest, TheBoltIsOneAdditiveStripInItsColour) {
    Lightning* bolt = makeBolt();
    scene->addChild(bolt);
    bolt->setColor(Color3B(120, 200, 255));
    bolt->setOpacity(204);
    bolt->lineWidth = 8;
    bolt->strikeWithSeed(5);
    step();
    const auto& frame = engine::Director::getInstance()->getRenderer()->getLastFrame();
    const engine::DrawEntry* strip = frame.find("Lightning");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(frame.count("Lightning"), 1u);
    EXPECT_EQ(strip->kind, engine::DrawKind::Geometry);
    EXPECT_EQ(strip->primitive, engine::Primitive::TriangleStrip);
    EXPECT_EQ(strip->vertices.size(), 66u);
    EXPECT_EQ(strip->blend, engine::kAdditive);
    EXPECT_EQ(strip->texture, bolt->getTexture());
    EXPECT_EQ(strip->program, engine::ShaderProgramCache::getInstance()->getProgram(
                                  engine::ShaderProgramCache::kPositionTextureUniformColor));
    EXPECT_EQ(strip->vertices[0].color, engine::Color4B(120, 200, 255, 204)); // "u_color"
    // u across, v along.
    EXPECT_FLOAT_EQ(strip->vertices[0].texCoord.x, 0.0f);
    EXPECT_FLOAT_EQ(strip->vertices[1].texCoord.x, 1.0f);
    EXPECT_FLOAT_EQ(strip->vertices[64].texCoord.y, 32.0f / 33.0f);
}

TEST_F(LightningTest, AScreenshotShowsTheBolt) {
    engine::SdlBackend sdl;
    ASSERT_TRUE(sdl.createOffscreen(1024, 768));
    auto* renderer = engine::Director::getInstance()->getRenderer();
    renderer->attachBackend(&sdl);
    Lightning* bolt = makeBolt(Vec2(100, 500), Vec2(900, 500));
    scene->addChild(bolt);
    bolt->lineWidth = 16;
    bolt->strikeWithSeed(11);
    step();
    renderer->detachBackend(&sdl);
    int lit = 0;
    for (int k = 1; k < bolt->getNumPathPoints() - 1; ++k) {
        const Vec2 p = bolt->getPathPoints()[k];
        const engine::Color4B c = sdl.readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
        if (c.r > 150 && c.b > 150) ++lit;
    }
    EXPECT_GE(lit, bolt->getNumPathPoints() - 6);
    EXPECT_EQ(sdl.readPixel(500, 100), engine::Color4B(0, 0, 0, 255));
}

} // namespace
