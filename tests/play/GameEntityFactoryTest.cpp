/*
 * Checks that GameEntity::create turns a kind number into an object of the right class, with the
 * name, body and answers that belong to that kind. A table pairs the numbers 1 to 36 with a class
 * test and a name; one test builds an entity for each row, another only looks the names up. Two
 * more tests carry small tables of their own for hit rules and physics bodies, and one covers the
 * cases that give null. The fixture holds a play layer throughout, because creation gives null
 * once that layer is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/GameFixture.h"
#include "engine/platform/BodyShapeCache.h"
#include "play/CollisionTestSupport.h"
#include "play/GameEntity.h"
#include "play/GameEntityNames.h"
#include "world/enemies/EnemyBoat.h"
#include "world/enemies/EnemyBomber.h"
#include "world/enemies/EnemyHelicopter.h"
#include "world/enemies/EnemyJetpack.h"
#include "world/enemies/EnemyMine.h"
#include "world/enemies/EnemyParachutist.h"
#include "world/enemies/EnemySubmarine.h"
#include "world/markers/Bird.h"
#include "world/markers/BullsEye.h"
#include "world/markers/Buoy.h"
#include "world/markers/Fish.h"
#include "world/markers/ItemBox.h"
#include "world/pickups/Bill.h"
#include "world/pickups/BonusLetter.h"
#include "world/pickups/Coin.h"
#include "world/pickups/PokerChip.h"
#include "world/pickups/PowerUp.h"
#include "world/pickups/Shamrock.h"
#include "world/pickups/SpecialCoin.h"

namespace {

class GameEntityFactoryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
        // The pool is drained only after the RefPtr has taken the layer. From then on this member
        // is what keeps the layer alive, so a test can end it at a chosen moment with
        // layer.reset().
        layer = PlayLayerStandIn::create();
        drainAutoreleasePool();
    }
    void TearDown() override {
        // The layer goes before the base fixture takes down the surroundings it was created in.
        layer.reset();
        GameTest::TearDown();
    }
    engine::RefPtr<PlayLayerStandIn> layer;
};

// Each instantiation is a plain function, so a table row can hold its address. The cast also
// accepts subclasses of T and gives false for null.
template <class T> bool is(GameEntity* e) {
    return dynamic_cast<T*>(e) != nullptr;
}

struct Row {
    // Kept as an int so that it prints in failure messages and can be compared with the last enemy
    // number, 7.
    int type;
    bool (*isClass)(GameEntity*);
    const char* name;
};

// Rows 1 to 7 must stay the enemies, since a test below derives isEnemy from the number. Rows 9 to
// 22 share PowerUp and 23 to 27 share BonusLetter, so there only the type and name tell one kind
// from the next.
const Row kTable[] = {
    {1, is<EnemyHelicopter>, "enemy helicopter"},
    {2, is<EnemyBoat>, "enemy boat"},
    {3, is<EnemyParachutist>, "enemy parachutist"},
    {4, is<EnemyJetpack>, "enemy jetpack"},
    {5, is<EnemyBomber>, "enemy bomber"},
    {6, is<EnemySubmarine>, "enemy submarine"},
    {7, is<EnemyMine>, "enemy mine"},
    {8, is<ItemBox>, "item box"},
    {9, is<PowerUp>, "powerup heavy machine gun"},
    {10, is<PowerUp>, "powerup rocket launcher"},
    {11, is<PowerUp>, "powerup flame thrower"},
    {12, is<PowerUp>, "powerup spread gun"},
    {13, is<PowerUp>, "powerup laser"},
    {14, is<PowerUp>, "powerup cluster"},
    {15, is<PowerUp>, "powerup homing missile"},
    {16, is<PowerUp>, "powerup plasma"},
    {17, is<PowerUp>, "powerup cannon"},
    {18, is<PowerUp>, "powerup football"},
    {19, is<PowerUp>, "powerup red laser"},
    {20, is<PowerUp>, "powerup health pack"},
    {21, is<PowerUp>, "powerup advance"},
    {22, is<PowerUp>, "powerup samba"},
    {23, is<BonusLetter>, "bonus b"},
    {24, is<BonusLetter>, "bonus o"},
    {25, is<BonusLetter>, "bonus n"},
    {26, is<BonusLetter>, "bonus u"},
    {27, is<BonusLetter>, "bonus s"},
    {28, is<Coin>, "coin"},
    {29, is<SpecialCoin>, "special coin"},
    {30, is<PokerChip>, "poker chip"},
    {31, is<Bill>, "bill"},
    {32, is<Buoy>, "buoy"},
    {33, is<Fish>, "fish"},
    {34, is<BullsEye>, "bullseye"},
    {35, is<Shamrock>, "shamrock"},
    {36, is<Bird>, "bird"},
};

TEST_F(GameEntityFactoryTest, EveryKindMakesItsClassWithItsNameAndType) {
    for (const Row& row : kTable) {
        const auto type = static_cast<GameEntityType>(row.type);
        engine::RefPtr<GameEntity> entity = GameEntity::create(type);
        // Stops the test on null, because the checks below dereference the entity.
        ASSERT_NE(entity.get(), nullptr) << row.type;
        EXPECT_TRUE(row.isClass(entity.get())) << row.type;
        EXPECT_EQ(entity->getType(), type);
        EXPECT_EQ(entity->getName(), row.name);
        // The lookup returns a C string; wrapping it makes EXPECT_EQ compare the text and not two
        // addresses.
        EXPECT_EQ(std::string(getGameEntityName(type)), row.name);
        EXPECT_TRUE(entity->isAlive()) << row.type;
        EXPECT_FALSE(entity->isGun());
        // The mine, 7, is the last enemy; the item box, 8, is the first kind that is not one.
        EXPECT_EQ(entity->isEnemy(), row.type <= 7) << row.type;
        EXPECT_FALSE(entity->checkGunCollision(nullptr)) << row.type;
    }
}

TEST_F(GameEntityFactoryTest, QuestionsAnswerPerKind) {
    // The three answers vary independently: the submarine can be bitten and hit by the torpedo but
    // not the pistol, while the helicopter only yields to the pistol.
    struct Case {
        GameEntityType type;
        bool bitten;
        bool pistol;
        bool torpedo;
    };
    for (const Case& c :
         {Case{GameEntityType::EnemyHelicopter, false, true, false},
          Case{GameEntityType::EnemyBoat, true, true, false},
          Case{GameEntityType::EnemyParachutist, true, true, false},
          Case{GameEntityType::EnemyJetpack, true, true, false},
          Case{GameEntityType::EnemyBomber, false, true, false},
          Case{GameEntityType::EnemySubmarine, true, false, true},
          Case{GameEntityType::EnemyMine, false, true, false},
          Case{GameEntityType::Coin, false, false, false}, Case{GameEntityType::Fish, false, false, false},
          Case{GameEntityType::Bird, false, false, false}}) {
        engine::RefPtr<GameEntity> e = GameEntity::create(c.type);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->canBeBitten(), c.bitten) << e->getName();
        EXPECT_EQ(e->canBeShotWithGunType(GunType::Pistol), c.pistol) << e->getName();
        EXPECT_EQ(e->canBeShotWithGunType(GunType::AcuaticRocket), c.torpedo) << e->getName();
    }
}

TEST_F(GameEntityFactoryTest, OtherKindsAndMissingWorldMakeNothing) {
    // 0 and 37 lie directly outside the table's range of 1 to 36; the others lie further out on
    // both sides.
    for (int value : {-1, 0, 37, 38, 1000})
        EXPECT_EQ(GameEntity::create(static_cast<GameEntityType>(value)), nullptr) << value;
    EXPECT_STREQ(getGameEntityName(GameEntityType::Gun), "gun");
    // An unknown kind gives an empty string and not null, so callers can print the result
    // unchecked.
    EXPECT_STREQ(getGameEntityName(static_cast<GameEntityType>(0)), "");
    EXPECT_STREQ(getGameEntityName(static_cast<GameEntityType>(38)), "");

    layer.reset(); // no play layer: no world to build bodies in
    EXPECT_EQ(GameEntity::create(GameEntityType::Coin), nullptr);
}

TEST_F(GameEntityFactoryTest, NamesComeFromTheTableWithoutDrawingRandomNumbers) {
    // The first number after seed 77 is noted and the seed set again. If a lookup drew even one
    // number, the final rand() would return a later one of the sequence.
    srand(77);
    const int expected = rand();
    srand(77);
    for (const Row& row : kTable)
        EXPECT_STREQ(getGameEntityName(static_cast<GameEntityType>(row.type)), row.name);
    EXPECT_EQ(rand(), expected);
}

TEST_F(GameEntityFactoryTest, BodiesComeFromTheirNamedShapes) {
    struct Case {
        GameEntityType type;
        int fixtures;
        bool fast;
        CollisionMaterial material;
    };
    for (const Case& c : {Case{GameEntityType::EnemyHelicopter, 2, false, CollisionMaterial::Metal},
                          Case{GameEntityType::EnemyBoat, 2, false, CollisionMaterial::Flesh},
                          Case{GameEntityType::EnemyMine, 1, true, CollisionMaterial::Metal},
                          Case{GameEntityType::ItemBox, 1, false, CollisionMaterial::Wood},
                          Case{GameEntityType::Coin, 1, true, CollisionMaterial::None},
                          Case{GameEntityType::Shamrock, 1, true, CollisionMaterial::None}}) {
        engine::RefPtr<GameEntity> e = GameEntity::create(c.type);
        ASSERT_TRUE(e);
        ASSERT_NE(e->getBody(), nullptr);
        int count = 0;
        // Box2D chains a body's fixtures in a linked list, so they are counted by walking it to
        // the null end.
        for (const b2Fixture* f = e->getBody()->GetFixtureList(); f; f = f->GetNext())
            ++count;
        EXPECT_EQ(count, c.fixtures) << e->getName();
        EXPECT_EQ(e->hasFastCollisions(), c.fast) << e->getName();
        EXPECT_EQ(e->getMaterial(), c.material) << e->getName();
    }
}

} // namespace
