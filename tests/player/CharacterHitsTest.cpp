// Hits, death and rebirth on the real play layer and run state: enemy shots and mines, the
// shield, the blink, the last life, the vibration, the hit's cause, the rebirth that clears the
// screen, the advance that leaves a dead player dying, and the magnet's pull.
#include <cmath>
#include <cstdlib>

#include "core/profile/DeviceSettings.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/scene/ParticleSystem.h"
#include "play/GameState.h"
#include "player/CharacterFixture.h"
#include "player/states/CharacterStateDying.h"
#include "player/states/CharacterStateFlying.h"
#include "player/states/CharacterStateRunning.h"
#include "player/vehicles/VehicleBoat.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"

namespace {

// Puts enemy shots, mines and a boat on a running character and checks what a hit costs. The
// fixture leaves the character on the water with the run in play; a test then goes through the
// collision calls or straight to didHit(). The outcome is read from the run state (lives, hit
// counts, the dead flag) and from the character (its blink and current state). Tests use advance()
// to let the blink and the rebirth run their time. Two doubles change single answers: a boat that
// reports a shield and an enemy that stays when destroyed.
std::string lastPlayed() {
    std::string file;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == "play") file = entry.file;
    return file;
}

// A boat whose shield is up.
class ShieldBoat : public VehicleBoat {
public:
    static ShieldBoat* create() {
        return engine::createRef(new ShieldBoat(), [](ShieldBoat* b) { return b->init(VehicleType::Boat); });
    }
    bool isShieldEnabled() const override { return true; }
    // Counts in place of the animation, so a test can tell that the shield took a hit even though
    // no life or hit count moves.
    void runAnimationHit() override { ++hits; }
    int hits = 0;
};

// An enemy that outlives every destroy().
class StubbornEnemy : public Enemy {
public:
    static StubbornEnemy* create() {
        return engine::createRef(new StubbornEnemy(), [](StubbornEnemy* e) { return e->Enemy::init(); });
    }
    void createBody() override {}
    // Ignoring the call keeps the enemy on the layer, which lets the rebirth test tell enemies
    // that were asked to go from those that went.
    void destroy() override {}
};

class CharacterHitsTest : public CharacterTest {
protected:
    // The order matters: startRun() makes the character and run state that the later lines use,
    // and the running state then replaces the entry state before the float line is put exactly on
    // the sea.
    void SetUp() override {
        CharacterTest::SetUp();
        startRun();
        inPlay();
        character->setState(new CharacterStateRunning());
        place(400, yWithFloatLineAbove(0));
    }
    int lives() const { return state->lives[0]; }
    // An enemy's bullet lying on the character.
    Gun* enemyShot(GameEntityType shooter = GameEntityType::EnemyJetpack) {
        const engine::Vec2 at = character->getPosition();
        Gun* shot = Gun::create(GunType::Pistol, at, at + engine::Vec2(1, 0), true, shooter);
        // Set again after creation, so that the shot overlaps the character wherever create() put
        // it.
        shot->setPosition(at);
        layer->addEntity(shot);
        return shot;
    }
    GameEntity* enemyOnCharacter(GameEntityType type) {
        GameEntity* enemy = GameEntity::create(type);
        enemy->setPosition(character->getPosition());
        layer->addEntity(enemy);
        return enemy;
    }
    // Takes the question as a member pointer, so one loop serves isEnemy and isGun; the bool adds
    // 0 or 1.
    int countOnLayer(bool (GameEntity::*is)() const) const {
        int count = 0;
        for (GameEntity* entity : layer->getEntities())
            count += (entity->*is)();
        return count;
    }
};

// The shot takes lives from 3 to 2 and starts the blink, so the mine touching in the same sub-step
// is turned away. The hit is booked under the shooter, the jetpack enemy, not under the shot.
TEST_F(CharacterHitsTest, AShotAndAMineInOneSubStepCostOneLife) {
    Gun* shot = enemyShot();
    auto* mine = static_cast<Enemy*>(enemyOnCharacter(GameEntityType::EnemyMine));
    ASSERT_TRUE(character->checkCollision(shot));
    ASSERT_TRUE(character->checkCollision(mine));
    EXPECT_TRUE(character->checkCollisionWithGun(shot));
    EXPECT_FALSE(character->checkCollisionWithEnemy(mine)); // the blink protects
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(state->getNumHits(GameEntityType::EnemyJetpack), 1);
    EXPECT_EQ(state->getNumHits(), 1);
    EXPECT_TRUE(character->isBlinking());

    // The blink lasts 12 x 0.3 = 3.6 s: at 3.5 s it still protects, at 3.7 s it is over and the
    // same mine can hurt.
    advance(3.5);
    EXPECT_TRUE(character->isBlinking());
    advance(0.2); // 12 x 0.3 s
    EXPECT_FALSE(character->isBlinking());
    EXPECT_TRUE(character->checkCollisionWithEnemy(mine));
    EXPECT_EQ(lives(), 1);
    EXPECT_EQ(state->getNumHits(GameEntityType::EnemyMine), 1);
}

TEST_F(CharacterHitsTest, AnEnemyThatIsNoMineTouchesForFree) {
    auto* boat = static_cast<Enemy*>(enemyOnCharacter(GameEntityType::EnemyBoat));
    ASSERT_TRUE(character->checkCollision(boat));
    // True reports the touch, not a loss: lives and blink stay as they were.
    EXPECT_TRUE(character->checkCollisionWithEnemy(boat));
    EXPECT_EQ(lives(), 3);
    EXPECT_FALSE(character->isBlinking());
}

TEST_F(CharacterHitsTest, NothingHurtsADeadPlayerOrFromAfar) {
    Gun* shot = enemyShot();
    // 500 points to the side there is no overlap, so this refusal comes from distance; the next
    // one has the overlap back and comes from the dead flag alone.
    shot->setPosition(character->getPosition() + engine::Vec2(500, 0));
    EXPECT_FALSE(character->checkCollisionWithGun(shot));
    shot->setPosition(character->getPosition());
    // The run state's calls number players from 1, while its lives array is indexed from 0.
    state->setPlayerDead(true, 1);
    EXPECT_FALSE(character->checkCollisionWithGun(shot));
    EXPECT_EQ(lives(), 3);
}

TEST_F(CharacterHitsTest, TheShieldTakesTheHit) {
    // The old vehicle goes first, so that the vehicle tag finds only the shielded boat.
    character->removeChildByTag(Character::kVehicleTag);
    ShieldBoat* boat = ShieldBoat::create();
    character->addChild(boat, Character::kVehicleZ, Character::kVehicleTag);
    EXPECT_TRUE(character->checkCollisionWithGun(enemyShot()));
    EXPECT_TRUE(
        character->checkCollisionWithEnemy(static_cast<Enemy*>(enemyOnCharacter(GameEntityType::EnemyMine))));
    // Both hits reach the shield because the first starts no blink that would turn the second
    // away.
    EXPECT_EQ(boat->hits, 2);
    EXPECT_EQ(lives(), 3);
    EXPECT_FALSE(character->isBlinking());
    EXPECT_EQ(state->getNumHits(), 0);
}

TEST_F(CharacterHitsTest, TheLastLifeEndsInTheDyingStateWithoutBlink) {
    // One life left, so the next hit brings the count to 0 and takes the dying path instead of the
    // blink.
    state->lives[0] = 1;
    state->setSecondChanceRefused(true, 1);
    EXPECT_TRUE(character->checkCollisionWithGun(enemyShot()));
    EXPECT_EQ(lives(), 0);
    EXPECT_NE(stateAs<CharacterStateDying>(), nullptr);
    EXPECT_TRUE(state->isPlayerDead(1));
    EXPECT_FALSE(state->isSecondChanceRefused(1)); // offered again
    EXPECT_FALSE(character->isBlinking());
}

TEST_F(CharacterHitsTest, AHitVibratesOnlyWhenTheSettingIsOn) {
    engine::Device::clearVibrationLog();
    character->didHit(GameEntityType::EnemyBoat);
    EXPECT_TRUE(engine::Device::getVibrationLog().empty());
    setVibrationEnabled(true);
    // Ends the first hit's blink, so that the second hit differs from the first in the setting
    // alone.
    character->stopActionByTag(Character::kBlinkActionTag);
    character->didHit(GameEntityType::EnemyBoat);
    ASSERT_EQ(engine::Device::getVibrationLog().size(), 1u);
    EXPECT_FLOAT_EQ(engine::Device::getVibrationLog()[0].seconds, 1.0f);
}

// Reseeding with the same number makes the next rand() repeat the first draw. If didHit() drew
// even once, the value read after it would be the second of the sequence and the comparison would
// fail.
TEST_F(CharacterHitsTest, TheHitsCauseIsNamedWithoutDrawingFromTheRandomSource) {
    // Making an enemy to read its name would draw rand() (and build a body); the name table does not.
    for (GameEntityType cause : {GameEntityType::EnemyHelicopter, GameEntityType::EnemyParachutist,
                                 GameEntityType::EnemyBomber, GameEntityType::EnemyMine}) {
        // Refilled for each cause: four hits on three lives would otherwise reach the dying path
        // at the third.
        state->lives[0] = 3;
        srand(99);
        const int expected = rand();
        srand(99);
        character->didHit(cause);
        EXPECT_EQ(rand(), expected) << static_cast<int>(cause);
        character->stopActionByTag(Character::kBlinkActionTag);
    }
}

TEST_F(CharacterHitsTest, RebirthClearsEveryEnemyAndShotAndCountsOnlyTheEnemiesThatWent) {
    // The mines stand at x 700, 720 and 740, at least 300 points from the character, so they are
    // there to be cleared and not to hit.
    for (int i = 0; i < 3; ++i)
        enemyOnCharacter(GameEntityType::EnemyMine)->setPosition(700.0f + 20.0f * i, 300.0f);
    layer->addEntity(StubbornEnemy::create());
    enemyShot()->setPosition(600, 500);
    const engine::Vec2 at = character->getPosition();
    layer->addEntity(
        Gun::create(GunType::Pistol, at, at + engine::Vec2(100, 0), false, GameEntityType::None));
    ASSERT_EQ(countOnLayer(&GameEntity::isEnemy), 4);
    ASSERT_EQ(countOnLayer(&GameEntity::isGun), 2);

    state->lives[0] = 1;
    character->didHit(GameEntityType::EnemyMine);
    ASSERT_TRUE(state->isPlayerDead(1));
    state->lives[0] = 1; // the second chance's life
    // The clearing comes at the end of the halo, not at this call: at 0.9 s the player is still
    // dead with all four enemies present, at 1.1 s he runs again.
    character->reborn();
    EXPECT_TRUE(character->isRebornRunning());
    advance(0.9);
    EXPECT_TRUE(state->isPlayerDead(1)); // the halo still grows
    EXPECT_NE(stateAs<CharacterStateDying>(), nullptr);
    EXPECT_EQ(countOnLayer(&GameEntity::isEnemy), 4);
    advance(0.2);
    EXPECT_FALSE(character->isRebornRunning());
    EXPECT_FALSE(state->isPlayerDead(1));
    EXPECT_NE(stateAs<CharacterStateRunning>(), nullptr);
    EXPECT_EQ(countOnLayer(&GameEntity::isEnemy), 1); // the stubborn one
    EXPECT_EQ(countOnLayer(&GameEntity::isGun), 0);   // the player's own shot too
    // Three of four: the enemy that ignored destroy() is still on the layer and must not be
    // counted.
    EXPECT_EQ(state->enemiesKilledByReborn, 3);
    EXPECT_EQ(lastPlayed(), "explosion01.ogg"); // after the enemies' own explosions
}

TEST_F(CharacterHitsTest, TheAdvanceLeavesADeadPlayerOneDying) {
    state->lives[0] = 1;
    character->didHit(GameEntityType::EnemyMine);
    // The request must be dropped whole. Were the dying state replaced, or the layer's flag or the
    // aura switched on, a dead player would be half in the advance.
    layer->enablePowerUpAdvance(true);
    EXPECT_NE(stateAs<CharacterStateDying>(), nullptr);
    EXPECT_FALSE(layer->isPowerUpAdvanceEnabled());
    EXPECT_FALSE(character->isAuraEnabled());
}

// The old state's finish must run before the new state's start. In the reverse order the finish
// would switch off the flag and the aura that the new advance had just switched on.
TEST_F(CharacterHitsTest, ASecondAdvanceDuringTheFirstKeepsTheAdvanceOn) {
    layer->enablePowerUpAdvance(true);
    ASSERT_TRUE(layer->isPowerUpAdvanceEnabled());
    layer->enablePowerUpAdvance(true); // the first advance state finishes, a new one starts
    EXPECT_TRUE(layer->isPowerUpAdvanceEnabled());
    EXPECT_TRUE(character->isAuraEnabled());
    character->setState(new CharacterStateRunning());
    EXPECT_FALSE(layer->isPowerUpAdvanceEnabled());
    EXPECT_FALSE(character->isAuraEnabled());
}

TEST_F(CharacterHitsTest, FlyingIsTheFlyingState) {
    EXPECT_FALSE(character->isFlying());
    character->setState(new CharacterStateFlying());
    EXPECT_TRUE(character->isFlying());
    // With no state set, isFlying() must answer false rather than look into a null pointer.
    character->setState(nullptr);
    EXPECT_FALSE(character->isFlying());
}

TEST_F(CharacterHitsTest, TheMagnetPullsWithinTwelveMetres) {
    struct Row {
        float metres; // to the right of the character
        float strength;
    };
    // Strength is 0.5 at half the range, 6 of 12 metres. At 11.9 it is still 0.2, where a straight
    // line would give 1 - 11.9 / 12 = 0.008, and at 12 it drops to 0. At distance 0 there is no
    // direction to pull in, so the force must be zero and not NaN.
    const Row rows[] = {{0.0f, 0.0f}, {6.0f, 0.5f}, {11.9f, 0.2f}, {12.0f, 0.0f}, {20.0f, 0.0f}};
    engine::Node* node = engine::Node::create();
    for (const Row& row : rows) {
        node->setPosition(character->getPosition() + engine::Vec2(row.metres * ptm(), 0));
        const engine::Vec2 force = character->getMagnetForceWithNode(node);
        EXPECT_FALSE(std::isnan(force.x) || std::isnan(force.y)) << row.metres;
        EXPECT_NEAR(force.x, -row.strength, 1e-4f) << row.metres; // towards the character
        EXPECT_FLOAT_EQ(force.y, 0.0f) << row.metres;
    }
}

} // namespace
