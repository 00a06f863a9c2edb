// The flame shot, its side flames and the hippo's flame.
#include <fstream>

#include "GunWeaponsFixture.h"
#include "core/media/ParticleManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "world/guns/GunFlames.h"

namespace {

using engine::Vec2;

// Needs no state of its own. Flames are timed in sub-steps of 1/60 s, so a flame's one second of
// life is 60 of them.
class GunFlamesTest : public GunWeaponsTest {};

TEST_F(GunFlamesTest, WhatEachFlameDoesOnAHit) {
    struct Row {
        GunType type;
        int level;
        bool sideFlames;     // at 0.1 s
        int hitsWhileInside; // over 30 sub-steps inside the target
    };
    // The first two rows differ in level alone and show what level 5 adds. The hippo's row is also
    // at level 5, which shows that its flame throws no side flames whatever the weapon's level.
    const Row rows[] = {
        {GunType::FlameShot, 4, false, 1},
        {GunType::FlameShot, 5, true, 3}, // the flame and each side flame once
        {GunType::FlameShotHippo, 5, false, 30},
    };
    for (const Row& row : rows) {
        setLevel(WeaponType::FlameShot, row.level);
        // A target large enough to hold the flame for the whole half second.
        TestTarget* target = targetAt(at(0.5f, 0.7f), 20.0f);
        auto* flame = static_cast<GunFlameShot*>(fire(row.type, at(0.5f, 0.7f), at(0.9f, 0.7f)));
        // Nothing has been stepped since the flame was fired, so the damage is in place before its
        // first hit and before the side flames take their half of it.
        flame->damage = 50.0f;
        frames(30);
        EXPECT_EQ(target->hits(), row.hitsWhileInside) << static_cast<int>(row.type);
        EXPECT_EQ(flame->haveGrapeShotsBeenCreated(), row.sideFlames);
        EXPECT_EQ(live<GunFlameShotGrapeShot>().size(), row.sideFlames ? 2u : 0u);
        for (float d : target->damageTaken)
            EXPECT_TRUE(d == 50.0f || d == 25.0f); // side flames: half
        // With the 30 before, this makes 1.5 s, well past the flame's one second, so the next row
        // starts without an old flame in the layer.
        frames(60);
        EXPECT_TRUE(live<GunFlameShot>().empty());
        target->removeFromParent();
    }
}

TEST_F(GunFlamesTest, FlameBurnsEachOfTwoTargetsOnceAndEndsAfterASecondWithoutLimits) {
    TestTarget* a = targetAt(at(0.3f, 0.7f));
    // The second target stands 6 m along the path, so the flame has to go on past the first one to
    // burn it.
    TestTarget* b = targetAt(at(0.3f, 0.7f) + Vec2(6.0f * ptm(), 0.0f));
    auto* flame = static_cast<GunFlameShot*>(fire(GunType::FlameShot, at(0.3f, 0.7f), at(0.9f, 0.7f)));
    // Kept now, because the run's record of the shot is looked up after the flame has ended.
    const int id = flame->shotId;
    EXPECT_FLOAT_EQ(flame->getLifetime(), 1.0f);
    // The end is checked from both sides: at 59 sub-steps the flame is still in the layer, at 61
    // it is gone. The one between is left open, since sixty added steps of 1/60 s need not make
    // exactly one second.
    frames(59);
    EXPECT_EQ(a->hits(), 1);
    EXPECT_EQ(b->hits(), 1);
    EXPECT_EQ(flame->getParent(), layer->getEntityLayer());
    frames(2);
    EXPECT_EQ(flame->getParent(), nullptr);
    // Hits are counted by shot and not by target, so two burnt targets make one.
    EXPECT_EQ(run().playerShotHits, 1);
    EXPECT_EQ(run().shots.count(id), 0u);
}

TEST_F(GunFlamesTest, FlameUnderTheSeaStopsEmittingAndHitsNothingButEndsOnlyWhenItsTimeIsUp) {
    // Side flames come at this level alone, so their absence below is due to the sea and not to
    // the level.
    setLevel(WeaponType::FlameShot, 5);
    const Vec2 start(500, layer->seaLevel() + 5);
    // Centred 1 m under the surface with a radius of 1 m, so the target's top just touches the sea
    // and the flame would burn it if it could still hit.
    TestTarget* below = targetAt(Vec2(500, layer->seaLevel() - 1.0f * ptm()), 1.0f);
    auto* flame = static_cast<GunFlameShot*>(fire(GunType::FlameShot, start, Vec2(500, 0)));
    // 10 sub-steps are 0.167 s, later than the 0.1 s at which side flames would have been thrown.
    frames(10);
    EXPECT_FALSE(flame->canHit());
    EXPECT_EQ(below->hits(), 0);
    EXPECT_FALSE(flame->haveGrapeShotsBeenCreated()); // it reached the sea before 0.1 s
    ASSERT_NE(flame->getParticles1(), nullptr);
    EXPECT_FALSE(flame->getParticles1()->isActive());
    EXPECT_FALSE(flame->getParticles2()->isActive());
    EXPECT_EQ(flame->getParent(), layer->getEntityLayer());
    // 65 sub-steps in all, past the flame's full second.
    frames(55);
    EXPECT_EQ(flame->getParent(), nullptr);
}

TEST_F(GunFlamesTest, SideFlamesCircleCentresBesideThePathTheMinusOneClockwise) {
    setLevel(WeaponType::FlameShot, 5);
    auto* flame = static_cast<GunFlameShot*>(fire(GunType::FlameShot, at(0.2f, 0.7f), at(0.9f, 0.7f)));
    flame->damage = 8.0f;
    frames(6); // 0.1 s: not yet more than a tenth of the lifetime
    EXPECT_FALSE(flame->haveGrapeShotsBeenCreated());
    frames(1);
    ASSERT_TRUE(flame->haveGrapeShotsBeenCreated());
    const auto sides = live<GunFlameShotGrapeShot>();
    ASSERT_EQ(sides.size(), 2u);
    // Both side flames start from one point, so the distances and heights of their centres are all
    // measured from it.
    const Vec2 from = sides[0]->startPoint;
    EXPECT_EQ(from, sides[1]->startPoint);
    for (GunFlameShotGrapeShot* side : sides) {
        EXPECT_FLOAT_EQ(side->damage, 4.0f);
        EXPECT_EQ(side->shotId, flame->shotId);
        // For a side flame targetPoint is the centre it circles, not a place it flies to.
        EXPECT_NEAR((side->targetPoint - from).length(), 2.5f * ptm(), 1e-2f);
        // The speed along the circle is 30 m/s. A circle of radius 2.5 m is 15.7 m round, so that
        // is 1.91 turns or about 687.5 degrees a second, some 11.5 degrees in a sub-step.
        EXPECT_NEAR(side->getAngularSpeed(), 30.0f * 360.0f / (2.0f * 3.14159265f * 2.5f), 1e-2f);
        // -45 degrees (below the path) turns clockwise.
        const bool below = side->targetPoint.y < from.y;
        EXPECT_EQ(side->isRotationInverted(), below);
        // At 45 degrees to a level path the centre lies 2.5 m times the root of one half, about
        // 1.77 m, above or below it.
        EXPECT_NEAR(std::fabs(side->targetPoint.y - from.y), 2.5f * ptm() * std::sqrt(0.5f), 1e-2f);
    }
    // One sub-step later each has turned about its centre, the inverted one clockwise.
    std::vector<Vec2> before;
    for (auto* side : sides)
        before.push_back(side->getPosition() - side->targetPoint);
    frames(1);
    for (size_t i = 0; i < sides.size(); ++i) {
        const Vec2 after = sides[i]->getPosition() - sides[i]->targetPoint;
        // The sign of the cross product gives the sense of the turn: from (1, 0) to (0.98, 0.2) it
        // is 0.2, so counterclockwise. A turn of 11.5 degrees is far too small to make the sign
        // ambiguous.
        const float cross = before[i].x * after.y - before[i].y * after.x; // > 0: counterclockwise
        EXPECT_EQ(cross < 0.0f, sides[i]->isRotationInverted());
        // The distance to the centre must not drift while the flame turns.
        EXPECT_NEAR(after.length(), 2.5f * ptm(), 1e-2f);
    }
    frames(1);
    EXPECT_EQ(live<GunFlameShotGrapeShot>().size(), 2u); // thrown once
}

TEST_F(GunFlamesTest, HippoFlameHitsAnEnemyInsideItOnEverySubStepWithItsDamage) {
    TestTarget* target = targetAt(at(0.5f, 0.7f), 20.0f);
    Gun* flame = fire(GunType::FlameShotHippo, at(0.5f, 0.7f), at(0.9f, 0.7f));
    flame->damage = 50.0f;
    frames(30);
    // One hit for each sub-step, where the ordinary flame burns a target once. At 50 each this
    // adds up to 1500 in half a second.
    ASSERT_EQ(target->hits(), 30);
    for (float d : target->damageTaken)
        EXPECT_FLOAT_EQ(d, 50.0f);
}

TEST_F(GunFlamesTest, ParticlesLivingLongerThanTheFlameStopItsEmittersAtOnce) {
    // A particle definition whose particles outlive the flame's second.
    const std::string dir = tempDir();
    {
        // The inner scope closes the stream, so the file is fully written before it is read.
        std::ofstream out(dir + "/particlesFlameShot.plist");
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>duration</key><real>-1</real><key>totalParticles</key><integer>10</integer>"
               "<key>life</key><real>1.6</real></dict></plist>\n";
    }
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    std::vector<std::string> first = paths;
    // Directories are searched in order, so the one in front hides the usual definition of the
    // same name.
    first.insert(first.begin(), dir);
    files->setSearchPaths(first);
    // Without this an already remembered path would win over the new directory. The manager is
    // then set up again so that it reads the definition from there.
    files->purgeLookupCache();
    ParticleManager::getInstance()->init();

    auto* flame = static_cast<GunFlameShot*>(fire(GunType::FlameShot, at(0.2f, 0.7f), at(0.9f, 0.7f)));
    ASSERT_NE(flame->getParticles1(), nullptr);
    // Shows that the replaced definition is really in use; otherwise the checks after it would
    // prove nothing.
    EXPECT_FLOAT_EQ(flame->getParticles1()->getLife(), 1.6f);
    // The delay is the flame's lifetime less the particles' life, but not below zero: 1.0 - 1.6
    // gives -0.6, which becomes 0.
    EXPECT_FLOAT_EQ(flame->getStopDelay(), 0.0f);
    frames(1);
    EXPECT_FALSE(flame->getParticles1()->isActive());
    EXPECT_FALSE(flame->getParticles2()->isActive());
    // Stopping the emitters does not end the flame itself.
    EXPECT_TRUE(flame->isBurning());

    // The file utilities and the particle manager are shared by the whole process, so both are put
    // back for the tests that follow.
    files->setSearchPaths(paths);
    files->purgeLookupCache();
    ParticleManager::getInstance()->init();
}

TEST_F(GunFlamesTest, ShortLivedParticlesStopSoThatTheyDieOutAsTheFlameEnds) {
    // Loads the definitions afresh, so the result does not depend on which test ran before.
    ParticleManager::getInstance()->init();
    auto* flame = static_cast<GunFlameShot*>(fire(GunType::FlameShot, at(0.2f, 0.7f), at(0.9f, 0.7f)));
    ASSERT_NE(flame->getParticles1(), nullptr);
    const float life = flame->getParticles1()->getLife();
    ASSERT_LT(life, 1.0f);
    EXPECT_FLOAT_EQ(flame->getStopDelay(), 1.0f - life);
    // Stops two sub-steps short of the delay, and the four after it end two beyond. With a life of
    // 0.5 s the delay is 30 sub-steps, so the emitter is on at 28 and off at 32.
    frames(static_cast<int>((1.0f - life) * 60.0f) - 2);
    EXPECT_TRUE(flame->getParticles1()->isActive());
    frames(4);
    EXPECT_FALSE(flame->getParticles1()->isActive());
}

} // namespace
