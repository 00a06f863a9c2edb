// Shots: the factory, shot ids per trigger pull, the hit loop, the play-area limits, and the
// pistol, the heavy machine gun with its ricochet and the spread gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "WorldTestSupport.h"
#include "catalogue/WeaponConfig.h"
#include "engine/Director.h"
#include "play/Box2DHelpers.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"
#include "world/guns/GunBullets.h"

namespace {

using engine::Vec2;

class GunTest : public WorldTest {
protected:
    // A player's shot from `start` towards `target`, not yet added.
    static Gun* shot(GunType type, Vec2 start, Vec2 target, bool enemy = false) {
        return Gun::create(type, start, target, enemy,
                           enemy ? GameEntityType::EnemyHelicopter : GameEntityType::None);
    }
    Enemy* enemyAt(GameEntityType type, Vec2 position) {
        auto* enemy = dynamic_cast<Enemy*>(GameEntity::create(type));
        layer->place(enemy, position);
        return enemy;
    }
    static void setLevel(WeaponType weapon, int level) { WeaponConfig::getWeapon(weapon)->level = level; }
    std::vector<Gun*> guns() const {
        std::vector<Gun*> found;
        for (GameEntity* e : layer->entitiesOfType(GameEntityType::Gun))
            found.push_back(static_cast<Gun*>(e));
        return found;
    }
};

TEST_F(GunTest, FactoryMakesTheClassOfEachTypeAndNothingFor0And13And27) {
    EXPECT_EQ(Gun::create(GunType::None), nullptr);
    EXPECT_EQ(Gun::create(GunType::NoProjectile), nullptr);
    EXPECT_EQ(Gun::create(static_cast<GunType>(27)), nullptr);
    EXPECT_EQ(Gun::create(static_cast<GunType>(-1)), nullptr);
    EXPECT_EQ(shot(GunType::NoProjectile, {}, {100, 0}), nullptr);
    EXPECT_EQ(Gun::create(GunType::NoProjectile, Vec2(), nullptr, false, GameEntityType::None), nullptr);

    EXPECT_NE(dynamic_cast<GunPistol*>(Gun::create(GunType::Pistol)), nullptr);
    EXPECT_NE(dynamic_cast<GunHeavyMachineGun*>(Gun::create(GunType::HeavyMachineGun)), nullptr);
    EXPECT_NE(dynamic_cast<GunHeavyMachineGunGrapeShot*>(Gun::create(GunType::HeavyMachineGunGrapeShot)),
              nullptr);
    EXPECT_NE(dynamic_cast<GunSpreadGun*>(Gun::create(GunType::SpreadGun)), nullptr);
    EXPECT_NE(dynamic_cast<GunSpreadGunCartridge*>(Gun::create(GunType::SpreadGunCartridge)), nullptr);
    for (int type = 1; type <= 26; ++type) {
        if (type == 13) continue;
        Gun* gun = shot(static_cast<GunType>(type), {100, 400}, {300, 400});
        ASSERT_NE(gun, nullptr) << type;
        EXPECT_TRUE(gun->isGun());
        EXPECT_EQ(gun->getType(), GameEntityType::Gun);
        EXPECT_EQ(gun->getName(), "gun");
        EXPECT_EQ(static_cast<int>(gun->gunType), type);
        EXPECT_FLOAT_EQ(gun->damage, type == 15 ? 10.0f : 1.0f); // the torpedo sets its own
        EXPECT_TRUE(gun->missed);
        EXPECT_NE(gun->getBody(), nullptr) << type;
    }
}

TEST_F(GunTest, ShotIdsCountOnAcrossRuns) {
    const int first = shot(GunType::Pistol, {}, {1, 0})->shotId;
    EXPECT_EQ(first, Gun::getShotCounter());
    EXPECT_EQ(shot(GunType::Laser, {}, {1, 0})->shotId, first + 1);
    // A new run (a new play scene and run state) goes on from there.
    scene = GameScene::create(false, 1, false, nullptr);
    engine::Director::getInstance()->runWithScene(scene.get());
    layer = WorldTestLayer::create();
    scene->addChild(layer, 0, WorldTestLayer::kTag);
    EXPECT_EQ(shot(GunType::Pistol, {}, {1, 0})->shotId, first + 2);
}

TEST_F(GunTest, AimedFactoryTargetsTheEntityCentreAndHoldsIt) {
    Enemy* enemy = enemyAt(GameEntityType::EnemyMine, {600, 500});
    const int before = enemy->getReferenceCount();
    Gun* gun = Gun::create(GunType::Pistol, Vec2(100, 500), enemy, false, GameEntityType::None);
    EXPECT_EQ(gun->targetEntity.get(), enemy);
    EXPECT_EQ(enemy->getReferenceCount(), before + 1);
    EXPECT_EQ(gun->targetPoint, enemy->getCollisionCenterPosition());
    EXPECT_EQ(gun->getPosition(), Vec2(100, 500));
}

TEST_F(GunTest, PlayerShotReportsFireOnEnteringAndMissOnLeavingTheLimits) {
    Gun* gun = shot(GunType::Pistol, {1000, 500}, {2000, 500});
    const int id = gun->shotId;
    layer->addEntity(gun);
    ASSERT_EQ(run().shots.count(id), 1u);
    EXPECT_EQ(run().shots[id].liveProjectiles, 1);
    run().killStreak = 4;
    frames(30);
    EXPECT_TRUE(guns().empty());
    EXPECT_EQ(run().playerShotMisses, 1);
    EXPECT_EQ(run().playerShotHits, 0);
    EXPECT_EQ(run().shots.count(id), 0u);
    EXPECT_EQ(run().killStreak, 0); // the last projectile of the id ended without a hit
}

TEST_F(GunTest, LimitsAreTheWindowGrownByATenthOnEverySide) {
    const engine::Size w = engine::Director::getInstance()->getWindowSize();
    const engine::Rect limits = Gun::getRectLimits();
    EXPECT_FLOAT_EQ(limits.origin.x, -0.1f * w.width);
    EXPECT_FLOAT_EQ(limits.origin.y, -0.1f * w.height);
    EXPECT_FLOAT_EQ(limits.size.width, 1.2f * w.width);
    EXPECT_FLOAT_EQ(limits.size.height, 1.2f * w.height);

    // Barely moving shots (the enemy pistol, 5 m/s) at 5 % and 11 % beyond the left edge.
    Gun* inside = shot(GunType::Pistol, {-0.05f * w.width, 500}, {-w.width, 500}, true);
    Gun* outside = shot(GunType::Pistol, {-0.11f * w.width, 500}, {-w.width, 500}, true);
    layer->addEntity(inside);
    layer->addEntity(outside);
    frames(1);
    EXPECT_EQ(inside->getParent(), layer->getEntityLayer());
    EXPECT_EQ(outside->getParent(), nullptr);
    EXPECT_EQ(run().enemyShotMisses, 1);
}

TEST_F(GunTest, ShotAtAPositionThatIsNotFiniteEndsAtTheLimitsTest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Vec2 bad : {Vec2(nan, 500), Vec2(500, nan), Vec2(inf, 500), Vec2(500, -inf)}) {
        Gun* gun = shot(GunType::HeavyMachineGun, {500, 500}, {600, 500});
        layer->addEntity(gun);
        gun->setPosition(bad);
        frames(1);
        EXPECT_EQ(gun->getParent(), nullptr);
    }
    EXPECT_EQ(layer->smallWaterImpacts, 0);
    EXPECT_EQ(run().playerShotMisses, 4);
}

TEST_F(GunTest, BulletReachingTheSeaEndsWithAWaterHit) {
    const float sea = layer->seaLevel();
    Gun* gun = shot(GunType::Pistol, {500, sea + 30}, {500, 0});
    layer->addEntity(gun);
    frames(5);
    EXPECT_EQ(gun->getParent(), nullptr);
    EXPECT_EQ(layer->smallWaterImpacts, 1);
    EXPECT_EQ(layer->waterHitSounds, 1);
}

TEST_F(GunTest, EnemyShotOverlappingBothCharactersStopsAtTheFirst) {
    TestCharacter* first = layer->addCharacter(1, {500, 500});
    TestCharacter* second = layer->addCharacter(2, {500, 500});
    run().playerDead = {false, false};
    Gun* gun = shot(GunType::Pistol, {498, 500}, {0, 500}, true);
    layer->addEntity(gun);
    frames(1);
    EXPECT_EQ(first->hitsTaken, 1);
    EXPECT_EQ(second->hitsTaken, 0);
    EXPECT_EQ(gun->getParent(), nullptr);
    EXPECT_EQ(run().enemyShotHits, 1);
    EXPECT_EQ(layer->gunHits, 1);

    // A blinking first character lets the next shot through to the second.
    first->blinking = true;
    layer->addEntity(shot(GunType::Pistol, {498, 500}, {0, 500}, true));
    frames(1);
    EXPECT_EQ(first->hitsTaken, 1);
    EXPECT_EQ(second->hitsTaken, 1);
}

TEST_F(GunTest, EnemyPistolBulletLeavesAfterimagesOnlyWhileInTheAir) {
    addFrame("gunPistolEnemy01.png", 8, 8);
    Gun* gun = shot(GunType::Pistol, {800, 500}, {0, 500}, true);
    layer->addEntity(gun);
    frames(7); // 7/60 s: one afterimage after more than 0.05 s, the next after 0.1 s
    EXPECT_EQ(layer->effectNodes, 2);
    Gun* player = shot(GunType::Pistol, {100, 600}, {900, 600});
    layer->addEntity(player);
    frames(7);
    EXPECT_EQ(layer->effectNodes, 4); // the player's bullet leaves none
}

TEST_F(GunTest, PlayerShotHitsEntitiesInListOrderUntilItEnds) {
    Enemy* a = enemyAt(GameEntityType::EnemyMine, {500, 500});
    Enemy* b = enemyAt(GameEntityType::EnemyMine, {500, 500});
    Gun* gun = shot(GunType::Pistol, {490, 500}, {900, 500});
    gun->damage = 5.0f;
    layer->addEntity(gun);
    frames(1);
    EXPECT_EQ(a->life, 45);
    EXPECT_EQ(b->life, 50);
    EXPECT_EQ(run().playerShotHits, 1);
}

// Within a sub-step the play layer lets the shots share one snapshot of the entity layer; each
// test must still see the layer as it is then: what came after the last shot's test, and not
// what left it.
TEST_F(GunTest, ShotsOfOneSubStepSeeTheEntityLayerAsItIsAtEachTest) {
    Gun* first = shot(GunType::Pistol, {100, 200}, {900, 200}); // hits nothing: the snapshot stays
    Gun* second = shot(GunType::Pistol, {490, 600}, {900, 600});
    Gun* third = shot(GunType::Pistol, {490, 500}, {900, 500});
    for (Gun* gun : {first, second, third}) {
        gun->damage = 5.0f;
        layer->addEntity(gun);
    }
    engine::RefPtr<Enemy> gone(enemyAt(GameEntityType::EnemyMine, {500, 600}));
    layer->place(GameEntity::create(GameEntityType::Coin), {500, 500}); // lets every shot through
    {
        const Gun::SubStepScope subStep;
        first->update(1.0f / 60.0f);
        gone->removeFromParent();
        second->update(1.0f / 60.0f);
        Enemy* late = enemyAt(GameEntityType::EnemyMine, {500, 500});
        third->update(1.0f / 60.0f);
        EXPECT_EQ(gone->life, 50);
        EXPECT_EQ(late->life, 45);
    }
    EXPECT_TRUE(first->missed);
    EXPECT_TRUE(second->missed);
    EXPECT_FALSE(third->missed);
}

// The hit loop passes over the targets whose boxes miss the shot without asking them. On a
// table of layouts around a shot (kinds, places and turns) the hits must stay those of the plain
// loop: each target of the entity layer in its order, by the shape test, until the shot ends.
TEST_F(GunTest, HitsOnATableOfLayoutsAreThoseOfThePlainLoopInTheLayersOrder) {
    const GameEntityType kinds[] = {GameEntityType::EnemyMine, GameEntityType::EnemyJetpack,
                                    GameEntityType::EnemyParachutist, GameEntityType::EnemyBoat};
    int hits = 0, misses = 0;
    for (GunType type : {GunType::Laser, GunType::Pistol}) {
        for (int layout = 0; layout < 16; ++layout) {
            std::vector<Enemy*> enemies;
            for (int i = 0; i < 6; ++i) {
                const float dx = static_cast<float>((layout * 7 + i * 13) % 9) * 14.0f - 56.0f;
                const float dy = static_cast<float>((layout * 5 + i * 11) % 11) * 10.0f - 50.0f;
                Enemy* enemy = enemyAt(kinds[(layout + i) % 4], {530.0f + dx, 500.0f + dy});
                ASSERT_NE(enemy, nullptr);
                enemy->setRotation(static_cast<float>((layout * 37 + i * 61) % 360));
                enemies.push_back(enemy);
            }
            layer->place(GameEntity::create(GameEntityType::Coin), {530, 500}); // lets every shot pass
            engine::RefPtr<Gun> gun(shot(type, {500, 500}, {900, 500}));
            gun->damage = 1.0f;
            layer->addEntity(gun.get());
            std::vector<int> lives;
            for (const Enemy* enemy : enemies)
                lives.push_back(enemy->life);

            gun->update(1.0f / 60.0f);

            // The plain loop's answer, at the place the shot was tested (nothing else moved).
            bool ended = false;
            int layoutHits = 0;
            for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
                const auto found = std::find(enemies.begin(), enemies.end(), child);
                if (found == enemies.end()) continue;
                Enemy* enemy = *found;
                const bool touches = enemy->hasFastCollisions() && gun->hasFastCollisions()
                                         ? enemy->checkCollision(gun.get()) // two circles: exact
                                         : enemy->checkCollisionPlain(gun.get());
                const bool hit = !ended && touches;
                if (hit && type == GunType::Pistol) ended = true;
                const size_t i = static_cast<size_t>(found - enemies.begin());
                EXPECT_EQ(enemy->life, lives[i] - (hit ? 1 : 0))
                    << "layout " << layout << ", enemy " << i << ", gun " << static_cast<int>(type);
                ++(hit ? hits : misses);
                layoutHits += hit;
            }
            EXPECT_EQ(gun->missed, layoutHits == 0) << "layout " << layout;
            layer->getEntityLayer()->removeAllChildren();
        }
    }
    EXPECT_GT(hits, 10); // both answers are well represented
    EXPECT_GT(misses, 10);
}

TEST_F(GunTest, OvercharegdPistolIsShownFiveTimesLarger) {
    Gun* gun = shot(GunType::Pistol, {100, 500}, {900, 500});
    gun->isOvercharged = true;
    layer->addEntity(gun);
    EXPECT_FLOAT_EQ(gun->getChildByTag(1)->getScaleX(), 5.0f);
}

TEST_F(GunTest, HeavyMachineGunSpreadsWithin3DegreesAndFliesAt50Metres) {
    for (int i = 0; i < 50; ++i) {
        Gun* gun = shot(GunType::HeavyMachineGun, {100, 500}, {900, 500});
        const float rotation = gun->getRotation();
        EXPECT_GE(rotation, -2.94f - 1e-3f);
        EXPECT_LE(rotation, 3.0f + 1e-3f);
    }
    Gun* gun = shot(GunType::HeavyMachineGun, {100, 500}, {900, 500});
    layer->addEntity(gun);
    frames(1);
    EXPECT_NEAR(gun->getPosition().distance(Vec2(100, 500)), 50.0f * getPTMRatio() / 60.0f, 0.01f);
}

struct RicochetCase {
    int level;
    bool enemyShot;
    bool ricochets;
};

TEST_F(GunTest, OnlyAPlayersLevel5HeavyMachineGunRicochets) {
    for (const RicochetCase c :
         {RicochetCase{4, false, false}, RicochetCase{5, false, true}, RicochetCase{5, true, false}}) {
        setLevel(WeaponType::HeavyMachineGun, c.level);
        TestCharacter* target = c.enemyShot ? layer->addCharacter(1, {500, 500}) : nullptr;
        Enemy* enemy = c.enemyShot ? nullptr : enemyAt(GameEntityType::EnemyHelicopter, {500, 500});
        Gun* gun = shot(GunType::HeavyMachineGun, {495, 500}, {900, 500}, c.enemyShot);
        gun->damage = 6.0f;
        layer->addEntity(gun);
        srand(7); // a ricochet upwards
        frames(1);
        std::vector<Gun*> left = guns();
        ASSERT_EQ(left.size(), c.ricochets ? 1u : 0u) << c.level << c.enemyShot;
        if (c.ricochets) {
            auto* ricochet = dynamic_cast<GunHeavyMachineGunGrapeShot*>(left[0]);
            ASSERT_NE(ricochet, nullptr);
            EXPECT_EQ(ricochet->shotId, gun->shotId);
            EXPECT_FLOAT_EQ(ricochet->damage, 3.0f);
            EXPECT_EQ(ricochet->getAvoidedNode(), enemy);
            EXPECT_FLOAT_EQ(ricochet->getScaleX(), 0.5f);
            EXPECT_FALSE(ricochet->canCreateGrapeshots());
            ricochet->removeFromParent();
        }
        if (enemy) enemy->removeFromParent();
        if (target) target->removeFromParent();
    }
}

TEST_F(GunTest, RicochetNeverHitsItsAvoidedNodeNorRicochetsAgain) {
    setLevel(WeaponType::HeavyMachineGun, 5);
    Enemy* from = enemyAt(GameEntityType::EnemyHelicopter, {500, 500});
    Enemy* other = enemyAt(GameEntityType::EnemyHelicopter, {500, 500});
    // A ricochet that stays inside both for several updates: it flies slowly upwards.
    Gun* made = shot(GunType::HeavyMachineGunGrapeShot, {500, 500}, {500, 600});
    auto* ricochet = dynamic_cast<GunHeavyMachineGunGrapeShot*>(made);
    ricochet->avoidCollisionNode(from);
    ricochet->damage = 4.0f;
    layer->addEntity(ricochet);
    frames(1);
    EXPECT_EQ(from->life, 130);
    EXPECT_EQ(other->life, 126);
    EXPECT_TRUE(guns().empty()); // it ended at the other enemy without a ricochet of its own

    // Alone inside its avoided node it flies on without hitting it.
    Gun* again = shot(GunType::HeavyMachineGunGrapeShot, {500, 500}, {500, 600});
    static_cast<GunHeavyMachineGunGrapeShot*>(again)->avoidCollisionNode(from);
    other->removeFromParent();
    layer->addEntity(again);
    frames(3);
    EXPECT_EQ(from->life, 130);
    EXPECT_EQ(again->getParent(), layer->getEntityLayer());
}

struct SpreadCase {
    int level;
    std::vector<float> rotations; // of the pellets, in order
};

TEST_F(GunTest, SpreadGunFansOutItsPelletsWithTheLaunchersIdAndDamage) {
    for (const SpreadCase& c : {SpreadCase{4, {10, 0, -10}}, SpreadCase{5, {14, 7, 0, -7, -14}}}) {
        setLevel(WeaponType::SpreadGun, c.level);
        Gun* launcher = shot(GunType::SpreadGun, {200, 500}, {600, 500});
        launcher->damage = 7.0f;
        layer->addEntity(launcher);
        std::vector<Gun*> pellets;
        for (Gun* g : guns()) {
            if (g->gunType == GunType::SpreadGunCartridge) pellets.push_back(g);
        }
        ASSERT_EQ(pellets.size(), c.rotations.size()) << c.level;
        for (size_t i = 0; i < pellets.size(); ++i) {
            EXPECT_NEAR(pellets[i]->getRotation(), c.rotations[i], 1e-3f) << c.level << " " << i;
            EXPECT_EQ(pellets[i]->shotId, launcher->shotId);
            EXPECT_FLOAT_EQ(pellets[i]->damage, 7.0f);
            EXPECT_NEAR(pellets[i]->targetPoint.distance(Vec2(200, 500)), 400.0f, 1e-2f);
        }
        EXPECT_EQ(run().shots[launcher->shotId].liveProjectiles, static_cast<int>(pellets.size()) + 1);
        for (Gun* g : guns())
            g->removeFromParent();
    }
}

TEST_F(GunTest, LaunchersIdClosesWithItsLastPelletAndCountsAHitOfAnyPellet) {
    setLevel(WeaponType::SpreadGun, 0);
    Enemy* enemy = enemyAt(GameEntityType::EnemyMine, {500, 500});
    Gun* launcher = shot(GunType::SpreadGun, {100, 500}, {900, 500});
    const int id = launcher->shotId;
    layer->addEntity(launcher);
    run().killStreak = 3;
    frames(1);
    // The launcher ends at once without a hit; its pellets keep the id open.
    EXPECT_EQ(launcher->getParent(), nullptr);
    EXPECT_EQ(run().playerShotMisses, 1);
    EXPECT_EQ(run().shots[id].liveProjectiles, 3);
    EXPECT_FALSE(run().shots[id].hit);
    frames(19); // the middle pellet reaches the mine; the outer ones pass beside it
    EXPECT_EQ(enemy->life, 49);
    EXPECT_EQ(run().playerShotHits, 1);
    ASSERT_EQ(run().shots.count(id), 1u);
    EXPECT_EQ(run().shots[id].liveProjectiles, 2);
    EXPECT_TRUE(run().shots[id].hit);
    frames(60);
    EXPECT_TRUE(guns().empty());
    EXPECT_EQ(run().playerShotMisses, 3);
    EXPECT_EQ(run().shots.count(id), 0u);
    EXPECT_EQ(run().killStreak, 3); // a pellet hit: the streak stands
}

TEST_F(GunTest, ShotEndingInItsMotionHitsNothing) {
    Enemy* enemy = enemyAt(GameEntityType::EnemyMine, {500, 500});
    const engine::Size w = engine::Director::getInstance()->getWindowSize();
    Gun* gun = shot(GunType::Pistol, {500, 500}, {900, 500});
    layer->addEntity(gun);
    enemy->setPosition(Vec2(2 * w.width, 500));
    gun->setPosition(Vec2(2 * w.width, 500)); // beyond the limits, overlapping the enemy
    frames(1);
    EXPECT_EQ(enemy->life, 50);
    EXPECT_EQ(run().playerShotMisses, 1);
}

TEST_F(GunTest, RemovedFromOutsideAShotReportsNothing) {
    Gun* gun = shot(GunType::Pistol, {500, 500}, {900, 500});
    const int id = gun->shotId;
    layer->addEntity(gun);
    gun->removeFromParent();
    frames(2);
    EXPECT_EQ(run().playerShotMisses + run().playerShotHits, 0);
    EXPECT_EQ(run().shots.count(id), 1u); // its id never closes
}

TEST_F(GunTest, HeavyShotsEndPastTheLimitsAndTheBlastAfterItsSecondUpdate) {
    // The big rocket and the torpedo fly their own ways (BombTest) and end past the limits too.
    for (GunType type : {GunType::BigRocket, GunType::AcuaticRocket}) {
        Gun* gun = shot(type, {100, 500}, {900, 500});
        ASSERT_NE(gun, nullptr);
        layer->addEntity(gun);
    }
    Gun* blast = shot(GunType::GrapeShot, {500, 500}, {500, 500});
    Enemy* enemy = enemyAt(GameEntityType::EnemyMine, {500, 500});
    layer->addEntity(blast);
    frames(1);
    EXPECT_EQ(enemy->life, 49);
    EXPECT_EQ(blast->getParent(), layer->getEntityLayer());
    frames(1);
    EXPECT_EQ(blast->getParent(), nullptr);
    frames(240); // the torpedo first sinks to the submarines' depth
    EXPECT_TRUE(guns().empty());

    // The torpedo runs under water; a rocket there ends at once.
    const float deep = layer->seaLevel() - 100.0f;
    Gun* torpedo = shot(GunType::AcuaticRocket, {100, deep}, {900, deep});
    Gun* rocket = shot(GunType::Rocket, {100, deep}, {900, deep});
    layer->addEntity(torpedo);
    layer->addEntity(rocket);
    frames(1);
    EXPECT_EQ(torpedo->getParent(), layer->getEntityLayer());
    EXPECT_EQ(rocket->getParent(), nullptr);
}

} // namespace
