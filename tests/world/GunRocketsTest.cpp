// The rocket, the homing missile and the blast they leave.
#include "world/guns/GunRockets.h"
#include "GunWeaponsFixture.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using engine::Vec2;

// Adds nothing to the shared fixture. Where damage, target or start values matter, a test creates
// the gun with shot, sets them and adds it to the layer itself, so the first sub-step already sees
// them.
class GunRocketsTest : public GunWeaponsTest {};

TEST_F(GunRocketsTest, StartAndTopSpeedsOfTheSteeredExplosives) {
    struct Row {
        GunType type;
        float startSpeed; // m/s
        float topSpeed;   // m/s
    };
    const Row rows[] = {{GunType::Rocket, 5.0f, 35.0f}, {GunType::HomingMissile, 10.0f, 30.0f}};
    for (const Row& row : rows) {
        Gun* gun = shot(row.type, at(0.1f, 0.8f), at(0.9f, 0.8f));
        // Read before the gun enters the layer, so this is the launch speed with no acceleration
        // in it.
        const Vec2 v0 = row.type == GunType::Rocket ? static_cast<GunRocket*>(gun)->getVelocity()
                                                    : static_cast<GunHomingMissile*>(gun)->getVelocity();
        EXPECT_NEAR(v0.length(), row.startSpeed * ptm(), 1e-3f);
        layer->addEntity(gun);
        frames(40); // more than enough to reach the top speed
        const Vec2 v = row.type == GunType::Rocket ? static_cast<GunRocket*>(gun)->getVelocity()
                                                   : static_cast<GunHomingMissile*>(gun)->getVelocity();
        // After the top speed is reached the speed has to stay there and not run past it.
        EXPECT_NEAR(v.length(), row.topSpeed * ptm(), 1e-2f);
    }
}

TEST_F(GunRocketsTest, RocketNeverTurnsToATargetBehindIt) {
    TestTarget* behind = targetAt(at(0.1f, 0.7f));
    // Launched forwards with its target left behind.
    Gun* gun = shot(GunType::Rocket, at(0.4f, 0.8f), at(0.9f, 0.8f));
    // Given by hand, as the rocket is aimed the other way: it flies to the right from 0.4 of the
    // width while the target sits at 0.1.
    gun->targetEntity = behind;
    layer->addEntity(gun);
    auto* rocket = static_cast<GunRocket*>(gun);
    for (int i = 0; i < 20; ++i) {
        frames(1);
        if (!gun->getParent()) break;
        // The target is also lower than the rocket, so the least steering towards it would show as
        // a vertical speed.
        EXPECT_NEAR(rocket->getVelocity().y, 0.0f, 1e-4f);
        EXPECT_GT(rocket->getVelocity().x, 0.0f);
    }
    // Two more seconds let the rocket leave and be counted as a miss.
    frames(120);
    EXPECT_EQ(gun->getParent(), nullptr);
    EXPECT_EQ(behind->hits(), 0);
    EXPECT_EQ(run().playerShotMisses, 1);
}

TEST_F(GunRocketsTest, RocketTurnsToATargetAheadAtTwiceTheAcceleration) {
    TestTarget* ahead = targetAt(at(0.8f, 0.6f));
    Gun* gun = shot(GunType::Rocket, at(0.2f, 0.8f), at(0.9f, 0.8f));
    gun->targetEntity = ahead;
    layer->addEntity(gun);
    frames(1);
    auto* rocket = static_cast<GunRocket*>(gun);
    // 5 m/s plus 300 m/s^2 for 1/60 s towards the target, down and to the right.
    EXPECT_LT(rocket->getVelocity().y, 0.0f);
    const Vec2 t = (ahead->getPosition() - at(0.2f, 0.8f)).getNormalized();
    // 300 m/s^2 over one sub-step adds 5 m/s, as much as the launch speed itself, so the very
    // first step already bends the course clearly.
    const Vec2 expected = Vec2(5.0f * ptm(), 0.0f) + t * (300.0f * ptm() / 60.0f);
    EXPECT_NEAR(rocket->getVelocity().x, expected.x, 0.5f);
    EXPECT_NEAR(rocket->getVelocity().y, expected.y, 0.5f);
    frames(120);
    EXPECT_EQ(ahead->hits(), 1);
    EXPECT_EQ(layer->smallExplosions, 1);
}

TEST_F(GunRocketsTest, SmokeTrailStartsAFifthOfASecondAfterLaunchAndIsLetGoAtTheEnd) {
    // The width of 40 matters: the trail is expected 0.3 of it behind the rocket, so 12 points.
    addFrame("gunRocketRocket.png", 40, 10);
    Gun* gun = fire(GunType::Rocket, at(0.1f, 0.8f), at(0.9f, 0.8f));
    engine::ParticleSystem* trail = static_cast<GunRocket*>(gun)->getSmokeTrail();
    ASSERT_NE(trail, nullptr);
    // Keeps the trail alive after the rocket has let it go, so its final state can be read.
    const engine::RefPtr<engine::ParticleSystem> held = trail;
    EXPECT_FALSE(trail->isActive());
    EXPECT_FALSE(trail->isAutoRemoveOnFinish());
    // 6 sub-steps are 0.1 s and the 8 after them make 0.233 s, so the start at 0.2 s falls between
    // the two checks.
    frames(6);
    EXPECT_FALSE(trail->isActive());
    frames(8);
    EXPECT_TRUE(trail->isActive());
    EXPECT_NEAR(gun->getPosition().x - trail->getPosition().x, 12.0f, 1e-3f); // 0.3 of its width behind
    frames(120);
    EXPECT_EQ(gun->getParent(), nullptr);
    EXPECT_FALSE(trail->isActive());
    // On ending, the rocket stops the emitter and leaves it to remove itself once it has finished.
    EXPECT_TRUE(trail->isAutoRemoveOnFinish());
}

TEST_F(GunRocketsTest, RocketAtTheSeaMakesAWaterImpactAndAnExplosion) {
    Gun* gun = fire(GunType::Rocket, Vec2(500, layer->seaLevel() + 10), Vec2(500, 0));
    frames(30);
    EXPECT_EQ(gun->getParent(), nullptr);
    EXPECT_EQ(layer->smallWaterImpacts, 1);
    EXPECT_EQ(layer->smallExplosions, 1);
}

TEST_F(GunRocketsTest, LevelFiveRocketLeavesABlastWithItsFullDamageUnderItsId) {
    // The same scene at both levels, so that the blast is the one difference.
    for (int level : {4, 5}) {
        setLevel(WeaponType::RocketLauncher, level);
        const Vec2 spot = at(0.5f, 0.7f);
        TestTarget* hit = targetAt(spot);
        // Its centre is 0.1 m outside the blast's radius, so it is the target's own body that
        // reaches in. The far one at 4 m stays clear.
        TestTarget* near = targetAt(spot + Vec2(0.0f, 2.6f * ptm())); // in reach of the 2.5 m blast only
        TestTarget* far = targetAt(spot + Vec2(0.0f, 4.0f * ptm()));
        // Starts 1.5 m before the spot and aims 1 m past it, so the hit comes in the first
        // sub-step.
        Gun* gun = shot(GunType::Rocket, spot - Vec2(1.5f * ptm(), 0.0f), spot + Vec2(ptm(), 0.0f));
        gun->damage = 7.0f;
        const int id = gun->shotId;
        layer->addEntity(gun);
        // The layer's count runs on through both levels, so the change is what is compared.
        const int effects = layer->effectNodes;
        frames(1);
        EXPECT_EQ(hit->hits(), 1);
        const auto blasts = live<GunGrapeShot>();
        if (level == 4) {
            EXPECT_TRUE(blasts.empty());
            // Gives a blast the time to go off if there were one: at level 5 it does so in the
            // sub-step after the hit.
            frames(2);
            EXPECT_EQ(near->hits(), 0);
            EXPECT_EQ(run().shots.count(id), 0u);
        } else {
            ASSERT_EQ(blasts.size(), 1u);
            EXPECT_EQ(blasts[0]->shotId, id);
            EXPECT_FLOAT_EQ(blasts[0]->damage, 7.0f);
            EXPECT_GE(layer->effectNodes - effects, 1); // the huge halo explosion
            // The blast keeps the shot open under the same id, so the record outlives the rocket
            // and is dropped when the blast ends.
            EXPECT_EQ(run().shots[id].liveProjectiles, 1);
            frames(1); // the blast goes off
            EXPECT_EQ(layer->grapeShotBursts, 1);
            // One hit from the rocket and one from its blast, as the target stands in the middle
            // of it.
            EXPECT_EQ(hit->hits(), 2);
            EXPECT_EQ(near->hits(), 1);
            EXPECT_FLOAT_EQ(near->damageTaken[0], 7.0f);
            EXPECT_EQ(far->hits(), 0);
            frames(1); // and ends
            EXPECT_TRUE(live<GunGrapeShot>().empty());
            EXPECT_EQ(run().shots.count(id), 0u);
        }
        for (TestTarget* t : {hit, near, far})
            t->removeFromParent();
    }
}

TEST_F(GunRocketsTest, BlastWithNothingInItsCircleEndsOnItsSecondUpdateAsAMiss) {
    Gun* blast = fire(GunType::GrapeShot, at(0.5f, 0.7f), at(0.5f, 0.7f));
    const int id = blast->shotId;
    // The first update sets the blast off and leaves it in the layer; the second takes it out.
    // That is when the shot is settled as a miss, with no target struck.
    frames(1);
    EXPECT_EQ(blast->getParent(), layer->getEntityLayer());
    EXPECT_EQ(layer->grapeShotBursts, 1);
    frames(1);
    EXPECT_EQ(blast->getParent(), nullptr);
    EXPECT_EQ(run().playerShotMisses, 1);
    EXPECT_EQ(run().playerShotHits, 0);
    EXPECT_EQ(run().shots.count(id), 0u);
}

TEST_F(GunRocketsTest, HomingMissileRetargetsTheNearestOnlyAtLevelFiveAndOnlyAPlayers) {
    struct Case {
        int level;
        bool enemy;
        bool retargets;
    };
    // Level 4 differs from the middle case in level alone, and the last case in its owner alone,
    // so each condition is shown to be needed.
    for (const Case& c : {Case{4, false, false}, Case{5, false, true}, Case{5, true, false}}) {
        setLevel(WeaponType::HommingMissile, c.level);
        // The missile starts with this target, which is alive for one sub-step and then dies, so a
        // new choice is called for.
        TestTarget* first = targetAt(at(0.9f, 0.8f));
        TestTarget* nearer = targetAt(at(0.5f, 0.5f));
        TestTarget* farther = targetAt(at(0.1f, 0.1f));
        Gun* gun = shot(GunType::HomingMissile, at(0.3f, 0.8f), at(0.9f, 0.8f), c.enemy);
        gun->targetEntity = first;
        layer->addEntity(gun);
        frames(1);
        first->setAlive(false);
        frames(1); // releases it; the course stays this update
        // Without a new choice the dead target is still released, which leaves no target at all.
        EXPECT_EQ(gun->targetEntity.get(), c.retargets ? nearer : nullptr) << c.level << c.enemy;
        // Both the missile and the targets go, so the next case chooses among its own.
        gun->removeFromParent();
        for (TestTarget* t : {first, nearer, farther})
            t->removeFromParent();
    }
}

TEST_F(GunRocketsTest, HomingMissileStartsTiltedAndTurnsToTheLivingTargetsCentre) {
    TestTarget* target = targetAt(at(0.6f, 0.4f));
    Gun* gun = shot(GunType::HomingMissile, at(0.2f, 0.8f), at(0.9f, 0.8f));
    const float tilt = gun->getRotation(); // flying along +x: the rotation is the tilt alone
    EXPECT_GE(tilt, -15.0f);
    EXPECT_LE(tilt, 14.0f);
    // The tilt is drawn in whole degrees from -15 to 14, thirty values.
    EXPECT_FLOAT_EQ(tilt, std::round(tilt));
    gun->targetEntity = target;
    layer->addEntity(gun);
    frames(1);
    // The target is lower than the missile, so a downward speed after one sub-step shows that
    // steering starts at once, whatever the random tilt.
    EXPECT_LT(static_cast<GunHomingMissile*>(gun)->getVelocity().y, 0.0f);
    frames(120);
    EXPECT_EQ(target->hits(), 1);
    EXPECT_EQ(layer->smallExplosions, 1);
}

} // namespace
