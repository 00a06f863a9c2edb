// The automatic fire on the real play layer: shoot range and targets, the nearest target and its
// ties, the fire interval, the muzzle under the sea, damage and ammunition, the overcharge, the
// buoy's bullet time and the gadgets. The character stands still above a flat sea at (400, 400).
#include "catalogue/WeaponConfig.h"
#include "engine/platform/AudioEngine.h"
#include "play/GameState.h"
#include "player/Avatar.h"
#include "player/CharacterFixture.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"

namespace {

// The length of one sub-step. Tests set the fire timer half a step short of a limit, so that a
// single sub-step clearly crosses it without depending on rounding.
constexpr float kDt = 1.0f / 60.0f;

// A play object of a given kind that every shot can hurt and nothing moves.
class Target : public GameEntity {
public:
    // Sets the identity only after init has succeeded; a failed init makes the lambda report
    // false.
    static Target* create(GameEntityType type) {
        return engine::createRef(new Target(), [type](Target* t) {
            if (!t->GameEntity::init()) return false;
            t->setIdentity(type);
            return true;
        });
    }
    void createBody() override {}
    // Accepting every gun type keeps the choice of target down to range, position and life.
    bool canBeShotWithGunType(GunType) const override { return true; }
};

// Counts over the whole audio log, so a sound from earlier in the same test is included.
int playsOf(const std::string& file) {
    int count = 0;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == "play" && entry.file == file) ++count;
    return count;
}

class CharacterFiringTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // The hook has to run after the base fixture is ready and before the run starts, so that a
        // derived fixture can change weapon settings the scene is built with.
        beforeScene();
        startRun();
        inPlay();
        character->setState(new CharacterState()); // stands still
        place(400, 400);
        // The shoot range follows from the layer's height, so the distances used in these tests
        // hold only for 768.
        ASSERT_FLOAT_EQ(layer->getContentSize().height, 768.0f);
    }
    virtual void beforeScene() {}
    GameEntity* addTarget(float x, float y, GameEntityType type = GameEntityType::EnemyMine) {
        GameEntity* target = Target::create(type);
        target->setPosition(x, y);
        layer->addEntity(target);
        return target;
    }
    std::vector<Gun*> shots() const {
        std::vector<Gun*> guns;
        // The cast relies on the layer keeping nothing but Gun objects in this list.
        for (GameEntity* entity : layer->getGuns())
            guns.push_back(static_cast<Gun*>(entity));
        return guns;
    }
    Gun* lastShot() const {
        const std::vector<Gun*> guns = shots();
        return guns.empty() ? nullptr : guns.back();
    }
    // Fires at once in the next sub-step.
    void fireNow() {
        // 100 s is far beyond the fire interval, so only a missing target or a rule against firing
        // can stop the shot.
        character->setFireTimer(100.0f);
        subSteps(1);
    }
    float pistolRate() const { return state->getWeapon(1)->getFireRate(); }
};

TEST_F(CharacterFiringTest, TheShootRangeIsThreeQuartersOfTheSkyAndTheSniperWidensIt) {
    EXPECT_FLOAT_EQ(character->getShootRange(), 408.0f); // (768 - 7 x 32) x 0.75
    state->gadgets[2] = GadgetType::Sniper;
    EXPECT_FLOAT_EQ(character->getShootRange(), 408.0f * 1.3f);
}

TEST_F(CharacterFiringTest, TargetsAreAliveShootableOnTheLayerAndStrictlyInRange) {
    struct Row {
        const char* name;
        engine::Vec2 position;
        bool alive;
        GameEntityType type;
        bool in;
    };
    // The rows at x -1 and y -1 are 401 away, inside the range of 408, so it is the layer's edge
    // that rules them out. The edge itself still counts as inside. The range does not: a target
    // exactly 408 away is left out.
    const Row rows[] = {
        {"just inside", {400 + 407.9f, 400}, true, GameEntityType::EnemyMine, true},
        {"exactly at the range", {400 + 408, 400}, true, GameEntityType::EnemyMine, false},
        {"not alive", {500, 400}, false, GameEntityType::EnemyMine, false},
        {"left of the layer", {-1, 400}, true, GameEntityType::EnemyMine, false},
        {"on the bottom edge", {400, 0}, true, GameEntityType::EnemyMine, true}, // 400 away
        {"under the layer", {400, -1}, true, GameEntityType::EnemyMine, false},  // 401 away
    };
    for (const Row& row : rows) {
        GameEntity* target = addTarget(row.position.x, row.position.y, row.type);
        target->setAlive(row.alive);
        const engine::Vector<GameEntity*> inRange = character->getEntitiesInShootRange();
        bool found = false;
        // Looks for this one target instead of counting, since the scene may hold other entities
        // in range.
        for (GameEntity* entity : inRange)
            found |= entity == target;
        EXPECT_EQ(found, row.in) << row.name;
        target->removeFromParent();
    }
    // A fish cannot be shot with the pistol.
    for (GameEntity* entity : character->getEntitiesInShootRange())
        EXPECT_NE(entity->getType(), GameEntityType::Fish);
}

TEST_F(CharacterFiringTest, TheNearestIsShotAndOfEqualOnesTheFirstInTheLayer) {
    struct Row {
        const char* name;
        engine::Vec2 first, second;
        int expected; // 0 the first added, 1 the second
    };
    // In the ties both targets are 100 away, and the first one added wins on either side. In the
    // last row they are 200 and 50 away, so distance goes before order.
    const Row rows[] = {
        {"tie, right first", {500, 400}, {300, 400}, 0},
        {"tie, left first", {300, 400}, {500, 400}, 0},
        {"the nearer second", {600, 400}, {450, 400}, 1},
    };
    for (const Row& row : rows) {
        GameEntity* targets[2] = {addTarget(row.first.x, row.first.y), addTarget(row.second.x, row.second.y)};
        fireNow();
        ASSERT_NE(lastShot(), nullptr) << row.name;
        EXPECT_EQ(lastShot()->targetEntity.get(), targets[row.expected]) << row.name;
        EXPECT_EQ(lastShot()->getLocalZOrder(), 37 + 1) << row.name; // the pistol among the shots
        EXPECT_EQ(character->getFireTimer(), 0.0f);
        // A target left behind could be the nearest in the next row, and an old shot could be
        // mistaken for the new one.
        for (GameEntity* target : targets)
            target->removeFromParent();
        for (Gun* shot : shots())
            shot->removeFromParent();
    }
}

TEST_F(CharacterFiringTest, ShotsComeAtTheFireIntervalHalvedInBulletTime) {
    addTarget(600, 400);
    character->setFireTimer(pistolRate() - 0.5f * kDt);
    subSteps(1); // the timer reaches the interval in this sub-step
    EXPECT_EQ(shots().size(), 1u);
    // One and a half steps short: the first sub-step still leaves half a step to go and the second
    // crosses the interval.
    character->setFireTimer(pistolRate() - 1.5f * kDt);
    subSteps(1);
    EXPECT_EQ(shots().size(), 1u); // still short of it: the character only aims
    subSteps(1);
    EXPECT_EQ(shots().size(), 2u);

    layer->enableBulletTime(true);
    character->setFireTimer(0.5f * pistolRate() - 0.5f * kDt);
    subSteps(1);
    EXPECT_EQ(shots().size(), 3u);
    // The bonus of 0.5 halves the interval that bullet time has already halved: 0.5 x 0.5 = 0.25.
    state->fireRateBonus = 0.5f; // a quarter of the interval in bullet time
    character->setFireTimer(0.25f * pistolRate() - 0.5f * kDt);
    subSteps(1);
    EXPECT_EQ(shots().size(), 4u);
}

TEST_F(CharacterFiringTest, UnderTheSeaTheCharacterAimsAndFiresOnceTheMuzzleClears) {
    addTarget(600, 300);
    place(400, 60); // the muzzle well under the sea at 224
    character->setFireTimer(100.0f);
    subSteps(3);
    EXPECT_TRUE(shots().empty());
    // Being under the sea delays the shot without resetting or stopping the timer, which is why
    // the first sub-step above the water fires.
    EXPECT_NEAR(character->getFireTimer(), 100.0f + 3 * kDt, 1e-3f); // kept growing
    place(400, 400);
    subSteps(1);
    EXPECT_EQ(shots().size(), 1u);
}

TEST_F(CharacterFiringTest, AShotDealsTheWeaponsPowerAndCostsItsAmmunition) {
    addTarget(600, 400);
    state->powerBonus = 0.5f;
    state->loadWeapon(WeaponType::HeavyMachineGun, 1);
    const WeaponConfig* gun = state->getWeapon(1);
    ASSERT_EQ(gun->type, WeaponType::HeavyMachineGun);
    // ammo is indexed from 0 while the weapon calls take player 1, so slot 0 belongs to that
    // player.
    state->ammo[0] = 2;
    fireNow();
    ASSERT_NE(lastShot(), nullptr);
    EXPECT_EQ(lastShot()->gunType, gun->gunType);
    EXPECT_FALSE(lastShot()->isEnemyShot);
    EXPECT_EQ(lastShot()->shooterType, GameEntityType::None);
    // The power bonus is added to 1, so 0.5 makes the damage one and a half times the weapon's
    // power.
    EXPECT_FLOAT_EQ(lastShot()->damage, 1.5f * static_cast<float>(gun->getFirePower()));
    EXPECT_EQ(state->ammo[0], 1);
    // The count would go from 1 to 0. Instead the pistol is loaded in the same sub-step and the
    // count becomes -1, which stands for unlimited and is not reduced by later shots.
    fireNow(); // the last round: the pistol comes back at once
    EXPECT_EQ(state->getWeapon(1)->type, WeaponType::Pistol);
    EXPECT_EQ(state->ammo[0], -1);
    fireNow();
    EXPECT_EQ(state->ammo[0], -1); // unlimited stays unlimited
}

TEST_F(CharacterFiringTest, DontShootSilencesTheGunOutsideTheTutorial) {
    addTarget(600, 400);
    state->gadgets[0] = GadgetType::DontShoot;
    character->setFireTimer(100.0f);
    subSteps(5);
    EXPECT_TRUE(shots().empty());
    // Unlike under the sea, the timer does not grow while the gadget silences the gun. It is kept
    // at its value, so the tutorial's first sub-step can fire at once.
    EXPECT_FLOAT_EQ(character->getFireTimer(), 100.0f); // stands still
    state->tutorial = true;
    subSteps(1);
    EXPECT_EQ(shots().size(), 1u);
}

TEST_F(CharacterFiringTest, ShootingABuoyStartsHalfASecondOfBulletTime) {
    addTarget(600, 400, GameEntityType::Buoy);
    fireNow();
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_TRUE(layer->isBulletTimeEnabled());
    // Scaled time runs at a quarter of the real speed here: 0.2 s count as 0.05 s, and 2.2 s in
    // total as 0.55 s, just past the half second.
    advance(0.2); // 0.5 s of scaled time take 2 s
    EXPECT_TRUE(layer->isBulletTimeEnabled());
    advance(2.0);
    EXPECT_FALSE(layer->isBulletTimeEnabled());
}

TEST_F(CharacterFiringTest, TheMineCrusherMarksMinesLeftOfTheRightLimit) {
    state->gadgets[1] = GadgetType::Crusher;
    // Real mines are used instead of Target. They stand one unit on either side of the limit, and
    // the mark shows as an action with the cross-hair tag.
    GameEntity* near = GameEntity::create(GameEntityType::EnemyMine);
    GameEntity* far = GameEntity::create(GameEntityType::EnemyMine);
    ASSERT_NE(near, nullptr);
    near->setPosition(right() - 1, 300);
    far->setPosition(right() + 1, 300);
    layer->addEntity(near);
    layer->addEntity(far);
    subSteps(1);
    EXPECT_NE(near->getActionByTag(Enemy::kCrossHairTag), nullptr);
    EXPECT_EQ(far->getActionByTag(Enemy::kCrossHairTag), nullptr);
}

class CharacterOverchargeTest : public CharacterFiringTest {
protected:
    // The level is raised before the scene is built, and the test below expects to find the glow
    // on the character from the start.
    void beforeScene() override {
        WeaponConfig::getWeapon(WeaponType::Pistol)->level = WeaponConfig::kMaxLevel;
    }
};

TEST_F(CharacterOverchargeTest, APistolRestingTwoSecondsFiresOneTripleShot) {
    engine::Node* glow = character->getChildByTag(Character::kOverchargeTag);
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->isVisible());
    character->setFireTimer(2.0f);
    subSteps(1); // no target: the timer passes 2 s
    EXPECT_TRUE(glow->isVisible());
    EXPECT_EQ(glow->getPosition(), character->getAvatar()->getGunOverchargerPosition());
    EXPECT_EQ(playsOf("overcharge.ogg"), 1);
    // The sound belongs to the moment the timer passes 2 s; while the charge is held it is not
    // played again.
    subSteps(1);
    EXPECT_EQ(playsOf("overcharge.ogg"), 1);

    addTarget(600, 400);
    subSteps(1);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_TRUE(lastShot()->isOvercharged);
    // The overcharge triples the weapon's fire power for this one shot, and firing it sets the
    // timer back to 0.
    EXPECT_FLOAT_EQ(lastShot()->damage, 3.0f * static_cast<float>(state->getWeapon(1)->getFirePower()));
    EXPECT_EQ(playsOf("pistolOvercharge.ogg"), 1);
    EXPECT_FALSE(glow->isVisible()); // hidden in the same sub-step: the timer restarted

    state->setPlayerDead(true, 1);
    // 5 s would be enough for the glow, so only the player's death keeps it hidden.
    character->setFireTimer(5.0f);
    subSteps(1);
    EXPECT_FALSE(glow->isVisible());
}

} // namespace
