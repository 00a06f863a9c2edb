// The laser, the red laser and the bike's red laser.
#include "world/guns/GunLasers.h"
#include "GunWeaponsFixture.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Vec2;

// Adds nothing to the shared fixture. The lasers' level is read from the run, so a test sets it
// before it creates the laser.
class GunLasersTest : public GunWeaponsTest {};

TEST_F(GunLasersTest, DoubleBeamsFollowEachLasersOwnWeaponAndNeverTheBikes) {
    // The frames are put in place before a laser is made, so that its beams can be counted as
    // child sprites.
    addFrame("gunLaser.png", 40, 10);
    addFrame("gunRedLaser.png", 40, 10);
    struct Row {
        GunType type;
        int laserLevel;
        int redLaserLevel;
        bool doubled;
        const char* sprite;
    };
    // Where a beam stays single, the other weapon is at level 5 to show that it has no say. The
    // bike's laser has both at level 5 and still stays single.
    const Row rows[] = {
        {GunType::Laser, 4, 5, false, "gunLaser.png"},
        {GunType::Laser, 5, 3, true, "gunLaser.png"},
        {GunType::RedLaser, 5, 3, false, "gunRedLaser.png"},
        {GunType::RedLaser, 0, 5, true, "gunRedLaser.png"},
        {GunType::RedLaserBike, 5, 5, false, "gunRedLaser.png"},
    };
    for (const Row& row : rows) {
        setLevel(WeaponType::Laser, row.laserLevel);
        setLevel(WeaponType::RedLaser, row.redLaserLevel);
        auto* laser = static_cast<GunLaser*>(shot(row.type, at(0.1f, 0.5f), at(0.9f, 0.5f)));
        const std::string what =
            std::to_string(static_cast<int>(row.type)) + " " + std::to_string(row.laserLevel);
        EXPECT_EQ(laser->isDoubleLaser(), row.doubled) << what;
        EXPECT_EQ(laser->getSpriteName(), row.sprite) << what;
        ASSERT_EQ(laser->getChildrenCount(), row.doubled ? 2u : 1u) << what;
        if (row.doubled) {
            EXPECT_FLOAT_EQ(laser->getChildren().at(0)->getPosition().y, 3.0f);
            EXPECT_FLOAT_EQ(laser->getChildren().at(1)->getPosition().y, -3.0f);
        }
        // The wider body of the double beam reaches a target whose edge is 0.3 m off its axis.
        TestTarget* off = targetAt(at(0.5f, 0.5f) + Vec2(0.0f, 0.8f * ptm()), 0.5f);
        const Vec2 start = laser->getPosition();
        layer->addEntity(laser);
        frames(1);
        // 45 m/s is 0.75 m in a sub-step.
        EXPECT_NEAR((laser->getPosition() - start).x, 45.0f * ptm() / 60.0f, 1e-2f);
        frames(30);
        EXPECT_EQ(off->hits(), row.doubled ? 1 : 0) << what;
        // Taken away so that the next row's laser meets its own target alone.
        off->removeFromParent();
    }
}

TEST_F(GunLasersTest, BoltPiercesThreeEnemiesOnceEachAndKeepsTheRunsRecord) {
    std::vector<TestTarget*> enemies;
    // At a radius of 2 m a target is 4 m across, so the bolt spends about five sub-steps in it and
    // would hit repeatedly if it did not remember whom it had hit.
    for (int i = 0; i < 3; ++i)
        enemies.push_back(targetAt(at(0.3f + 0.15f * static_cast<float>(i), 0.5f), 2.0f));
    // The box takes damage like the others but must not count as pierced, so the total stays at 3.
    TestTarget* box = targetAt(at(0.75f, 0.5f), 1.0f, false); // not an enemy
    auto* laser = static_cast<GunLaser*>(fire(GunType::Laser, at(0.1f, 0.5f), at(0.9f, 0.5f)));
    // A low record that three pierced enemies have to beat.
    run().maxLaserHits = 1;
    frames(60);
    for (TestTarget* e : enemies)
        EXPECT_EQ(e->hits(), 1); // inside each for several sub-steps
    EXPECT_EQ(box->hits(), 1);
    EXPECT_EQ(laser->getEnemiesPierced(), 3);
    EXPECT_EQ(run().maxLaserHits, 3);
    EXPECT_EQ(laser->getParent(), nullptr);
    // Four targets struck, yet one shot that hit.
    EXPECT_EQ(run().playerShotHits, 1);

    // A record is only ever raised.
    TestTarget* lone = targetAt(at(0.5f, 0.3f));
    fire(GunType::RedLaser, at(0.1f, 0.3f), at(0.9f, 0.3f));
    frames(60);
    EXPECT_EQ(lone->hits(), 1);
    EXPECT_EQ(run().maxLaserHits, 3);
}

} // namespace
