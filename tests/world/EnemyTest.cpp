// The enemy base: base values, hits, the drop rule, kill records, destroy and targetAndDestroy.
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"

namespace {

using engine::Vec2;

// Places single enemies on the layer and hands them shots directly through checkGunCollision, so
// that a test decides exactly which hit lands and when. Frames are stepped just where an action or
// a delay has to run.
class EnemyTest : public WorldTest {
protected:
    // The type must be one whose entity is an Enemy, since the result of the cast goes to place
    // without a check.
    Enemy* enemyAt(GameEntityType type, Vec2 position = {500, 500}) {
        auto* enemy = dynamic_cast<Enemy*>(GameEntity::create(type));
        layer->place(enemy, position);
        return enemy;
    }
    // A player's shot of the type and damage lying on the enemy, not added.
    static Gun* shotAt(Enemy* enemy, float damage, GunType type = GunType::Pistol, bool enemyShot = false) {
        // The shot starts at the enemy's own position, so the two overlap at once. The target 100
        // units to the right just gives it a direction.
        Gun* gun = Gun::create(type, enemy->getPosition(), enemy->getPosition() + Vec2(100, 0), enemyShot,
                               GameEntityType::None);
        // Replaces the damage the shot was created with, so the expected life does not depend on
        // the weapon's own figures.
        gun->damage = damage;
        return gun;
    }
    size_t count(GameEntityType type) const { return layer->entitiesOfType(type).size(); }
};

TEST_F(EnemyTest, EachKindStartsWithTheValuesOfTheTable) {
    struct Row {
        GameEntityType type;
        int life, coins, points;
        CollisionMaterial material;
    };
    const Row rows[] = {
        {GameEntityType::EnemyHelicopter, 130, 8, 200, CollisionMaterial::Metal},
        {GameEntityType::EnemyBoat, 65, 3, 100, CollisionMaterial::Flesh},
        {GameEntityType::EnemyParachutist, 32, 1, 50, CollisionMaterial::Flesh},
        {GameEntityType::EnemyJetpack, 32, 2, 50, CollisionMaterial::Flesh},
        {GameEntityType::EnemyBomber, 130, 8, 200, CollisionMaterial::Metal},
        {GameEntityType::EnemySubmarine, 10, 0, 500, CollisionMaterial::Metal},
        {GameEntityType::EnemyMine, 50, 3, 50, CollisionMaterial::Metal},
    };
    for (const Row& r : rows) {
        auto* enemy = dynamic_cast<Enemy*>(GameEntity::create(r.type));
        // Stops here if the type made no Enemy, as the lines below dereference the pointer.
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->life, r.life);
        EXPECT_EQ(enemy->coins, r.coins);
        EXPECT_EQ(enemy->points, r.points);
        EXPECT_EQ(enemy->getMaterial(), r.material);
        EXPECT_TRUE(enemy->isEnemy());
        // The flag starts true and is cleared by a player's hit with another weapon, so a fresh
        // enemy counts as hit by the pistol alone.
        EXPECT_TRUE(enemy->hitOnlyByPistol);
        // The two checks mirror each other: the submarine takes the AcuaticRocket and not the
        // pistol, and the other kinds take the pistol and not the AcuaticRocket.
        EXPECT_EQ(enemy->canBeShotWithGunType(GunType::AcuaticRocket),
                  r.type == GameEntityType::EnemySubmarine);
        EXPECT_EQ(enemy->canBeShotWithGunType(GunType::Pistol), r.type != GameEntityType::EnemySubmarine);
    }
}

TEST_F(EnemyTest, EveryHitRemovesAtLeastOneWholePoint) {
    struct Case {
        int life;
        float damage;
        int after;
    };
    // The expected values match damage rounded up to whole points: 0.6 costs 1 (65 to 64), 1.5
    // costs 2 (65 to 63), 2.5 costs 3 (3 to 0), and 0.1 is enough to end a life of 1.
    for (const Case c : {Case{130, 1.0f, 129}, Case{3, 2.5f, 0}, Case{65, 0.6f, 64}, Case{65, 1.5f, 63},
                         Case{10, 10.0f, 0}, Case{1, 0.1f, 0}}) {
        EXPECT_EQ(Enemy::lifeAfterHit(c.life, c.damage), c.after) << c.life << " " << c.damage;
        // The same numbers then go through a real hit, so the arithmetic and its use in
        // checkGunCollision are checked together. The boat's own life is overwritten, so its kind
        // plays no part in the result.
        Enemy* enemy = enemyAt(GameEntityType::EnemyBoat);
        enemy->life = c.life;
        EXPECT_TRUE(enemy->checkGunCollision(shotAt(enemy, c.damage)));
        EXPECT_EQ(enemy->life, c.after);
        EXPECT_EQ(enemy->isAlive(), c.after > 0);
        // A killed boat has already left the layer. Only a survivor still has a parent and must be
        // taken off before the next case.
        if (enemy->getParent()) enemy->removeFromParent();
    }
}

TEST_F(EnemyTest, HitThatDoesNotKillFlashesRedOnce) {
    Enemy* enemy = enemyAt(GameEntityType::EnemyHelicopter);
    enemy->checkGunCollision(shotAt(enemy, 1.0f));
    // The flash is found by its tag. Keeping the pointer lets the check after the second hit tell
    // the same running action from a new one.
    engine::Action* flash = enemy->getActionByTag(Enemy::kRedFlashTag);
    ASSERT_NE(flash, nullptr);
    // One step lets the flash start to change the colour, so the second hit falls in the middle of
    // it and green is below 255.
    step();
    enemy->checkGunCollision(shotAt(enemy, 1.0f));
    EXPECT_EQ(enemy->getActionByTag(Enemy::kRedFlashTag), flash);
    EXPECT_EQ(enemy->getDisplayedColor().g, enemy->getColor().g);
    EXPECT_LT(enemy->getColor().g, 255);
    // Nine frames after the first hit the flash has ended and the colour is back. The second hit
    // started no other flash, yet it still cost its point: 130 - 2 = 128.
    frames(8);
    EXPECT_EQ(enemy->getActionByTag(Enemy::kRedFlashTag), nullptr);
    EXPECT_EQ(enemy->getColor().g, 255);
    EXPECT_EQ(enemy->life, 128);
}

TEST_F(EnemyTest, ShotsItCannotTakePassThrough) {
    Enemy* submarine = enemyAt(GameEntityType::EnemySubmarine);
    EXPECT_FALSE(submarine->checkGunCollision(shotAt(submarine, 5.0f, GunType::Pistol)));
    EXPECT_EQ(submarine->life, 10);
    Enemy* boat = enemyAt(GameEntityType::EnemyBoat, {200, 600});
    EXPECT_FALSE(boat->checkGunCollision(shotAt(boat, 5.0f, GunType::AcuaticRocket)));
    // The boat stays on the layer but is no longer alive, which alone is enough to refuse a pistol
    // shot that would otherwise count.
    boat->setAlive(false);
    EXPECT_FALSE(boat->checkGunCollision(shotAt(boat, 5.0f)));
    EXPECT_EQ(boat->life, 65);
    // Not overlapping: no hit.
    Gun* far = shotAt(boat, 5.0f);
    far->setPosition(Vec2(900, 100));
    // Alive again, so the refusal below can come only from the distance between the shot and the
    // boat.
    boat->setAlive(true);
    EXPECT_FALSE(boat->checkGunCollision(far));
}

TEST_F(EnemyTest, DropGrowsWithTheComboAndCapsOnlyLooseCoins) {
    struct Case {
        int coins, combo, onScreen;
        int looseCoins, bills;
    };
    // The rows fit this rule: worth is coins plus the combo, with the combo limited to twice the
    // coins; a banknote stands for 5, and the rest are loose coins up to 14 on screen. For {8, 20,
    // 0}, 8 + 16 = 24 gives 4 banknotes and 4 coins. With 20 already on screen the room is 0, not
    // negative.
    const Case cases[] = {
        {8, 3, 0, 1, 2},   // 11 coins: two banknotes and one coin
        {8, 20, 0, 4, 4},  // 24: the combo adds at most twice the worth
        {8, 0, 0, 3, 1},   //
        {3, 1, 12, 2, 0},  // 4 coins, 2 fit under the cap
        {8, 20, 14, 0, 4}, // 14 on screen: only the banknotes
        {8, 20, 20, 0, 4}, //
        {1, 0, 0, 1, 0},   //
        {0, 50, 0, 0, 0},  // the submarine drops nothing
        {5, 5, 0, 0, 2},   // 10: two banknotes, no coin
    };
    for (const Case& c : cases) {
        const Enemy::Drop drop = Enemy::computeDrop(c.coins, c.combo, c.onScreen);
        EXPECT_EQ(drop.coins, c.looseCoins) << c.coins << " " << c.combo << " " << c.onScreen;
        EXPECT_EQ(drop.bills, c.bills) << c.coins << " " << c.combo << " " << c.onScreen;
    }
}

TEST_F(EnemyTest, ShotDownEnemyDropsScoresRecordsAndLeaves) {
    Enemy* enemy = enemyAt(GameEntityType::EnemyHelicopter, {600, 500});
    // Thirteen coins leave room for one more under the limit of 14 seen in the cases above. They
    // lie well away from the enemy, so the banknotes' position can be told apart.
    for (int i = 0; i < 13; ++i) {
        auto* coin = GameEntity::create(GameEntityType::Coin);
        layer->place(coin, {100.0f + 10.0f * static_cast<float>(i), 700});
    }
    run().combo = 3;
    layer->bulletTime = true;
    Gun* gun = shotAt(enemy, 200.0f, GunType::HeavyMachineGun);
    layer->addEntity(gun);
    // Reset just before the hit, so that the streak of 1 checked below comes from this kill alone.
    run().killStreak = 0;
    EXPECT_TRUE(enemy->checkGunCollision(gun));
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_FALSE(enemy->isAlive());
    EXPECT_EQ(count(GameEntityType::Coin), 14u); // one loose coin fits under the cap
    EXPECT_EQ(count(GameEntityType::Bill), 2u);
    for (GameEntity* bill : layer->entitiesOfType(GameEntityType::Bill))
        EXPECT_EQ(bill->getPosition(), Vec2(600, 500));
    EXPECT_EQ(run().points, 200);
    // ASSERT rather than EXPECT, because the next lines index the first record.
    ASSERT_EQ(run().kills.size(), 1u);
    EXPECT_EQ(run().kills[0].entityType, GameEntityType::EnemyHelicopter);
    EXPECT_EQ(run().kills[0].gunType, GunType::HeavyMachineGun);
    EXPECT_EQ(run().kills[0].position, Vec2(600, 500));
    EXPECT_TRUE(run().kills[0].inBulletTime);
    // The kill is credited through shotId, the key that ties a gun to its record in the run.
    EXPECT_EQ(run().shots[gun->shotId].kills, 1);
    EXPECT_EQ(run().killStreak, 1);
    // The killing shot came from another weapon, so the pistol count stays at 0.
    EXPECT_EQ(run().helicoptersPistolOnly, 0);
}

TEST_F(EnemyTest, SubmarineShotDownDropsNothingWhateverTheCombo) {
    Enemy* submarine = enemyAt(GameEntityType::EnemySubmarine);
    // The combo's share is limited to twice the enemy's coins. The submarine has 0, so even a
    // combo of 30 adds nothing, while the 500 points are still scored.
    run().combo = 30;
    EXPECT_TRUE(submarine->checkGunCollision(shotAt(submarine, 10.0f, GunType::AcuaticRocket)));
    EXPECT_EQ(count(GameEntityType::Coin), 0u);
    EXPECT_EQ(count(GameEntityType::Bill), 0u);
    EXPECT_EQ(run().points, 500);
}

TEST_F(EnemyTest, HelicopterCountsAsShotWithThePistolAloneOnlyWhenNothingElseHitIt) {
    Enemy* first = enemyAt(GameEntityType::EnemyHelicopter);
    // With 2 points of life the first shot wounds and the second kills, so the flag has to last
    // over both hits.
    first->life = 2;
    first->checkGunCollision(shotAt(first, 1.0f, GunType::Pistol));
    first->checkGunCollision(shotAt(first, 1.0f, GunType::Pistol));
    EXPECT_EQ(run().helicoptersPistolOnly, 1);

    Enemy* second = enemyAt(GameEntityType::EnemyHelicopter);
    second->life = 2;
    // One hit by another weapon clears the flag for good: the pistol fires the killing shot next,
    // and the count still stays at 1.
    second->checkGunCollision(shotAt(second, 1.0f, GunType::HeavyMachineGun));
    EXPECT_FALSE(second->hitOnlyByPistol);
    second->checkGunCollision(shotAt(second, 1.0f, GunType::Pistol));
    EXPECT_EQ(run().helicoptersPistolOnly, 1);

    // An enemy's shot leaves the flag, but its kill is credited to no shot and counts nothing.
    Enemy* third = enemyAt(GameEntityType::EnemyHelicopter);
    third->life = 1;
    Gun* enemyShot = shotAt(third, 1.0f, GunType::HeavyMachineGun, true);
    third->checkGunCollision(enemyShot);
    EXPECT_TRUE(third->hitOnlyByPistol);
    EXPECT_EQ(run().helicoptersPistolOnly, 1);
    // Asks with count because operator[] on the map would insert the very entry that must not be
    // there.
    EXPECT_EQ(run().shots.count(enemyShot->shotId), 0u);
    EXPECT_EQ(run().kills.size(), 3u);
}

TEST_F(EnemyTest, DestroyScoresNothingAndRecordsAKillWithoutAShot) {
    Enemy* enemy = enemyAt(GameEntityType::EnemyBomber);
    // A combo above zero would show up in the drop or in the points if destroy gave a reward, and
    // it lets the last check see whether the kill changes it.
    run().combo = 4;
    enemy->destroy();
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_FALSE(enemy->isAlive());
    EXPECT_EQ(run().points, 0);
    EXPECT_EQ(count(GameEntityType::Coin) + count(GameEntityType::Bill), 0u);
    ASSERT_EQ(run().kills.size(), 1u);
    EXPECT_EQ(run().kills[0].gunType, GunType::None);
    EXPECT_EQ(run().combo, 4); // a kill without a shot does not raise the combo
}

TEST_F(EnemyTest, TargetAndDestroyTwiceMakesOneDestruction) {
    Enemy* mine = enemyAt(GameEntityType::EnemyMine);
    // The first call puts a cross-hair on the mine and destroys it after a delay. The second call,
    // 10 frames later, falls within that delay and must add neither another cross-hair nor another
    // kill.
    mine->targetAndDestroy();
    frames(10);
    mine->targetAndDestroy();
    EXPECT_EQ(mine->getChildrenCount(), 2u); // its sprite and one cross-hair
    EXPECT_EQ(mine->getParent(), layer->getEntityLayer());
    // The mine was still there after 10 frames and is gone after 35, so the delay lies between the
    // two.
    frames(25);
    EXPECT_EQ(mine->getParent(), nullptr);
    EXPECT_EQ(run().kills.size(), 1u);
    EXPECT_EQ(run().minesCrushed, 1);

    Enemy* boat = enemyAt(GameEntityType::EnemyBoat);
    boat->targetAndDestroy();
    frames(40);
    EXPECT_EQ(boat->getParent(), nullptr);
    EXPECT_EQ(run().kills.size(), 2u);
    EXPECT_EQ(run().minesCrushed, 1); // only mines count for the crusher
}

TEST_F(EnemyTest, RemoveFromParentAfterFimeWaitsTheSeconds) {
    Enemy* enemy = enemyAt(GameEntityType::EnemyJetpack);
    enemy->removeFromParentAfterFime(0.5f);
    // At 60 frames a second 0.5 s is 30 frames, so 25 is just before the removal and 35 just
    // after. The empty kill list shows that leaving this way is no kill.
    frames(25);
    EXPECT_NE(enemy->getParent(), nullptr);
    frames(10);
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_TRUE(run().kills.empty());
}

} // namespace

namespace {

// The shared behaviours, seen through a boat whose protected helpers a test reaches.
class ProbeBoat : public Enemy {
public:
    // Builds the probe without GameEntity::create. The base values are set only once init has
    // succeeded; a failed init makes the callback return false. The entity type is not set here,
    // so boatAt does that.
    static ProbeBoat* create() {
        return engine::createRef(new (std::nothrow) ProbeBoat(), [](ProbeBoat* b) {
            if (!b->init()) return false;
            b->setBaseValues(GameEntityType::EnemyBoat);
            return true;
        });
    }
    // Uses the boat's shape by name, so that overlap checks such as checkFirstTouch have a body to
    // work with.
    void createBody() override { createBodyWithShape("enemyBoatBody"); }
    using Enemy::checkFirstTouch;
    using Enemy::dodge;
    using Enemy::fire;
    using GameEntity::setIdentity;

private:
    ProbeBoat() = default;
};

class EnemySharedTest : public WorldTest {
protected:
    ProbeBoat* boatAt(Vec2 position) {
        ProbeBoat* boat = ProbeBoat::create();
        // The probe does not come from the factory, so its type is set by hand before it is
        // placed. The dodge record and the shooter type of a fired shot are both checked against
        // it.
        boat->setIdentity(GameEntityType::EnemyBoat);
        layer->place(boat, position);
        return boat;
    }
};

TEST_F(EnemySharedTest, DodgeRecordsTheKindAndLeavesWithoutReward) {
    ProbeBoat* boat = boatAt({500, 300});
    // A dodge goes into its own count by kind. It is neither a kill nor worth points, unlike a
    // shot that kills.
    boat->dodge();
    EXPECT_EQ(boat->getParent(), nullptr);
    EXPECT_EQ(run().getNumDodges(GameEntityType::EnemyBoat), 1);
    EXPECT_EQ(run().points, 0);
    EXPECT_TRUE(run().kills.empty());
}

TEST_F(EnemySharedTest, FirstTouchOfPlayerOneSetsTheFlagOnce) {
    ProbeBoat* boat = boatAt({500, 300});
    TestCharacter* soldier = layer->addCharacter(1, {100, 600});
    // The flag is passed by reference. The call returns true, sets it and adds one effect only
    // when the soldier overlaps the boat and the flag is still false; here he is too far away.
    EXPECT_FALSE(boat->checkFirstTouch(run().boatTouched));
    soldier->setPosition(Vec2(500, 300));
    EXPECT_TRUE(boat->checkFirstTouch(run().boatTouched));
    EXPECT_TRUE(run().boatTouched);
    EXPECT_EQ(layer->effectNodes, 1);
    // He still overlaps the boat, but the flag is set now, so there is no second effect. The touch
    // never counts as a hit on him either.
    EXPECT_FALSE(boat->checkFirstTouch(run().boatTouched));
    EXPECT_EQ(layer->effectNodes, 1);
    EXPECT_EQ(soldier->hitsTaken, 0);
}

TEST_F(EnemySharedTest, FiredShotIsAnEnemyShotOfTheKind) {
    ProbeBoat* boat = boatAt({500, 300});
    // fire creates the shot, marks it with the boat's kind, puts it on the entity layer and
    // returns it. For NoProjectile it returns null, so a caller has to check before using the
    // result.
    Gun* shot = boat->fire(GunType::Bomb, {500, 320}, {100, 500});
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->isEnemyShot);
    EXPECT_EQ(shot->shooterType, GameEntityType::EnemyBoat);
    EXPECT_EQ(shot->getParent(), layer->getEntityLayer());
    EXPECT_EQ(shot->getLocalZOrder(), 37 + 4);
    EXPECT_EQ(boat->fire(GunType::NoProjectile, {}, {}), nullptr);
}

} // namespace
