// The effect sprites: each comes back running its own sequence and leaves nothing behind when it
// ends; only the ring explosion and the cartridge case draw from rand(), in the order given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "RandAfter.h"
#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/effects/Sfx.h"

using engine::RefPtr;
using engine::Sprite;

namespace {

// Loads the effect sheet and runs an empty scene before each test, so the factories can find their
// frames by name and advance() has a running scene in which to play their actions. GameTest::SetUp
// must come first, since the sheet and the scene are set up on top of what it prepares.
class SfxTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sfx.plist");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // The fixture never releases this pointer; it hands the scene to the director and keeps it for
    // adding sprites and counting children.
    engine::Scene* scene = nullptr;
};

// What one factory must produce. startScale is read straight after make(), endScale once the
// sequence has run out, so equal values mean that the effect ends at the size it began with.
struct FactoryRow {
    const char* name;
    // A std::function holds both plain factories and lambdas that fix an argument, such as the
    // ring explosion made with 3 and with no argument.
    std::function<Sprite*()> make;
    const char* frame;
    engine::BlendFunc blend;
    float startScale;
    float endScale;
    float seconds; // until it removes itself
};

// The names matter beyond the failure messages: OtherEffectsDrawNothingFromRand skips rows whose
// name contains "ring" or equals "ammunition". A new row whose factory draws from rand() has to
// match that filter, and one that doesn't draw must avoid it.
const FactoryRow kFactories[] = {
    {"halo 5", [] { return Sfx::createHalo(5); }, "sfxHalo.png", engine::kAdditive, 5, 5, 0.25f},
    {"small halo", Sfx::createSmallHalo, "sfxHalo.png", engine::kAdditive, 3, 3, 0.25f},
    {"big halo", Sfx::createBigHalo, "sfxHalo.png", engine::kAdditive, 7, 7, 0.25f},
    {"huge halo", Sfx::createHugeHalo, "sfxHalo.png", engine::kAdditive, 14, 14, 0.25f},
    {"halo explosion 2", [] { return Sfx::createHaloExplosion(2); }, "sfxHaloExplosion.png",
     engine::kAdditive, 2, 2, 0.15f},
    {"small halo explosion", Sfx::createSmallHaloExplosion, "sfxHaloExplosion.png", engine::kAdditive, 3, 3,
     0.15f},
    {"big halo explosion", Sfx::createBigHaloExplosion, "sfxHaloExplosion.png", engine::kAdditive, 7, 7,
     0.15f},
    {"huge halo explosion", Sfx::createHugeHaloExplosion, "sfxHaloExplosion.png", engine::kAdditive, 14, 14,
     0.15f},
    {"ring explosion 3", [] { return Sfx::createRingExplosion(3); }, "sfxSmallExplosion02.png",
     engine::kAdditive, 1, 3, 0.4f},
    {"ring explosion", [] { return Sfx::createRingExplosion(); }, "sfxSmallExplosion02.png",
     engine::kAdditive, 1, 10, 0.4f},
    {"huge ring explosion", Sfx::createHugeRingExplosion, "sfxSmallExplosion02.png", engine::kAdditive, 1, 60,
     0.4f},
    {"pick halo", Sfx::createPickHalo, "sfxPickHalo.png", engine::kAdditive, 2, 6, 0.25f},
    {"gun hit", Sfx::createGunHit, "sfxSmallExplosion01.png", engine::kAlphaNonPremultiplied, 1, 1, 0.25f},
    {"water circle", [] { return Sfx::createWaterCircle(8, 0.6f); }, "sfxWaterCircle.png", engine::kAdditive,
     2, 8, 0.6f},
    {"small water circle", Sfx::createSmallWaterCircle, "sfxWaterCircle.png", engine::kAdditive, 0.625f, 2.5f,
     0.5f},
    {"big water circle", Sfx::createBigWaterCircle, "sfxWaterCircle.png", engine::kAdditive, 1, 4, 0.75f},
    {"burst star", Sfx::createBurstStar, "sfxBurstStar.png", engine::kAdditive, 2, 2, 0.15f},
    {"burst laser", Sfx::createBurstLaser, "sfxBurstLaser.png", engine::kAdditive, 2, 2, 0.15f},
    {"burst red laser", Sfx::createBurstRedLaser, "sfxBurstRedLaser.png", engine::kAdditive, 2, 2, 0.15f},
    {"burst plasma", Sfx::createBurstPlasma, "sfxBurstPlasma.png", engine::kAdditive, 2, 2, 0.15f},
    {"burst big", Sfx::createBurstBig, "sfxBurstBig.png", engine::kAdditive, 2, 2, 0.15f},
    {"burst huge", Sfx::createBurstHuge, "sfxBurstBig.png", engine::kAdditive, 4, 4, 0.15f},
    {"ammunition", Sfx::createAmmunition, "sfxAmmunition.png", engine::kAlphaNonPremultiplied, 1, 1, 1.0f},
};

// Plays one row at a time in the otherwise empty scene, so a child count of zero at the end of a
// turn covers the sprite and anything it might have added beside itself.
TEST_F(SfxTest, EveryEffectEndsItsOwnSequenceAndLeavesNothingBehind) {
    for (const FactoryRow& row : kFactories) {
        SCOPED_TRACE(row.name);
        // The reference keeps the sprite alive after the scene has dropped it; without it the
        // checks after the removal would read a destroyed object.
        RefPtr<Sprite> sprite = row.make();
        ASSERT_NE(sprite.get(), nullptr);
        EXPECT_EQ(sprite->getFrameName(), row.frame);
        EXPECT_EQ(sprite->getBlendFunc(), row.blend);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), row.startScale);
        EXPECT_EQ(sprite->getParent(), nullptr); // the caller adds it
        scene->addChild(sprite.get());

        // Still there a frame before its time is up, gone a frame after.
        advance(row.seconds - 2 * kFrameTime);
        EXPECT_EQ(sprite->getParent(), scene);
        // Both advances together make the effect's time plus one frame: -2 + 3 = 1.
        advance(3 * kFrameTime);
        EXPECT_EQ(sprite->getParent(), nullptr);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        // The end scale is compared with a tolerance, because it is reached by steps over time and
        // not set directly.
        EXPECT_NEAR(sprite->getScaleX(), row.endScale, 1e-3);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

// An anchor 0.8 of the way up puts 80 percent of the sprite's height below its position.
TEST_F(SfxTest, AWaterCircleHangsBelowItsPoint) {
    RefPtr<Sprite> circle = Sfx::createSmallWaterCircle();
    EXPECT_EQ(circle->getAnchorPoint(), engine::Vec2(0.5f, 0.8f));
}

// Notes the frame's digit after each step, but only when it differs from the last one noted. The
// result shows the order of the frames without fixing how long each stays.
TEST_F(SfxTest, TheGunHitPlaysItsFiveFramesInOrder) {
    RefPtr<Sprite> hit = Sfx::createGunHit();
    scene->addChild(hit.get());
    std::string seen;
    // The cap of 20 steps ends the loop even if the sprite never removes itself; the parent check
    // after the loop then fails.
    for (int i = 0; i < 20 && hit->getParent(); ++i) {
        step();
        const std::string& frame = hit->getFrameName();
        // "sfxSmallExplosion0" is 18 characters long, so index 18 is the digit that varies.
        if (seen.empty() || seen.back() != frame[18]) seen.push_back(frame[18]); // "sfxSmallExplosion0N"
    }
    EXPECT_EQ(seen, "12345");
    EXPECT_EQ(hit->getParent(), nullptr);
}

// The ring's rotation is the first draw after seeding, modulo 360, so it lies between 0 and 359
// degrees.
TEST_F(SfxTest, TheRingTakesItsTurnFromRand) {
    for (unsigned seed : {1u, 42u, 9001u}) {
        const int expected = randAfter(seed, 0) % 360;
        std::srand(seed);
        RefPtr<Sprite> ring = Sfx::createHugeRingExplosion();
        EXPECT_FLOAT_EQ(ring->getRotation(), static_cast<float>(expected)) << seed;
        // Drawn on a line of its own, so the result doesn't depend on the order in which the
        // arguments of EXPECT_EQ are evaluated.
        const int next = std::rand();
        EXPECT_EQ(next, randAfter(seed, 1)) << "one draw, seed " << seed;
    }
}

// A window 640 points high: J = 96, the case lands 48 points left to 47 right of its start.
TEST_F(SfxTest, TheCartridgeJumpsThenTurnsByRand) {
    view()->setFrameSize(1024, 640);
    int leftmost = 0, rightmost = 0;
    // All 300 seeds check the number of draws; the first 12 also play the whole flight, which
    // costs far more steps.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // The order is part of the contract: the first draw sets the sideways jump and the second
        // the turn. Swapping them in the factory would change every replayed flight.
        const int jumpDraw = randAfter(seed, 0), turnDraw = randAfter(seed, 1);
        std::srand(seed);
        RefPtr<Sprite> shell = Sfx::createAmmunition();
        ASSERT_NE(shell.get(), nullptr);
        const int next = std::rand();
        EXPECT_EQ(next, randAfter(seed, 2)) << "two draws, seed " << seed;
        if (seed > 12) continue; // the flight is checked on a few
        shell->setPosition(300, 200);
        scene->addChild(shell.get());
        // Half of the one-second flight brings the case near its highest point. The check asks for
        // 90 of the 96 points, as a frame seldom falls exactly on the top.
        advance(0.5);
        EXPECT_GT(shell->getPositionY(), 200 + 90.0f) << "the top of a 96-point jump";
        // 0.5 + 0.6 seconds passes the one-second end, so the case has landed and left the scene
        // before its final values are read.
        advance(0.6);
        ASSERT_EQ(shell->getParent(), nullptr);
        // A remainder of 0 gives -48 and one of 95 gives 47, so the range is one point longer to
        // the left.
        const int dx = jumpDraw % 96 - 48;
        EXPECT_NEAR(shell->getPositionX(), 300.0f + dx, 1e-3) << seed;
        EXPECT_NEAR(shell->getPositionY(), 200.0f, 1e-3) << seed;
        // The same pattern for the turn: the remainder 0 to 359 becomes -180 to 179 degrees.
        EXPECT_NEAR(shell->getRotation(), static_cast<float>(turnDraw % 360 - 180), 1e-3) << seed;
        EXPECT_EQ(shell->getOpacity(), 0);
        leftmost = std::min(leftmost, dx);
        rightmost = std::max(rightmost, dx);
    }
    EXPECT_GE(leftmost, -48);
    EXPECT_LE(rightmost, 47);
}

// Makes the remaining effects after one seeding and then expects the very first number of that
// seed, so a single stray draw in any of them shows.
TEST_F(SfxTest, OtherEffectsDrawNothingFromRand) {
    std::srand(77);
    for (const FactoryRow& row : kFactories) {
        const std::string name = row.name;
        if (name.find("ring") != std::string::npos || name == "ammunition") continue;
        RefPtr<Sprite> sprite = row.make();
    }
    const int next = std::rand();
    EXPECT_EQ(next, randAfter(77, 0));
}

// With the sheet gone each factory returns null, yet three numbers are used up: one by the ring,
// two by the cartridge case and none by the burst. The random sequence therefore doesn't depend on
// whether the frames are loaded.
TEST_F(SfxTest, AMissingFrameGivesNullAfterTheSameDraws) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("sfx.plist");
    std::srand(5);
    EXPECT_EQ(Sfx::createRingExplosion(), nullptr);
    EXPECT_EQ(Sfx::createAmmunition(), nullptr);
    EXPECT_EQ(Sfx::createBurstBig(), nullptr);
    const int next = std::rand();
    EXPECT_EQ(next, randAfter(5, 3));
}

} // namespace
