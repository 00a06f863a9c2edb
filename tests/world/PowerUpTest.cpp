// Power-ups: the tables of icons, halos and sounds; who collects; weapon loads, the health pack
// and the common pick effects.
#include <gtest/gtest.h>

#include "PrizeTestSupport.h"
#include "engine/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/GUILayer.h"
#include "play/PlayLayerFixture.h"
#include "world/pickups/PowerUp.h"

namespace {

using engine::Color3B;
using engine::Vec2;
using E = GameEntityType;

// The tests check the power-up's static lookups by kind, then place power-ups on a character and
// step one frame, which is enough for a pick. The results are read from the run state: loaded
// weapons, lives and the number taken, which rises with each pick whatever the kind. The last test
// repeats a pick on the real play layer, where the HUD takes part.
class PowerUpTest : public PrizeTest {
protected:
    PowerUp* powerUpAt(E type, Vec2 position) { return make<PowerUp>(type, position); }
};

TEST(PowerUpTable, IconsHalosAndSoundsByKind) {
    struct Row {
        E type;
        const char* small;
        const char* large;
        Color3B halo;
        const char* sound;
    };
    // Two kinds share one icon for both sizes: Advance uses its armory icon and Samba its small
    // one. Advance has no sound. The last two rows are no power-ups and get the fallback: empty
    // names and a white halo.
    const Row rows[] = {
        {E::PowerUpHeavyMachineGun,
         "powerUpIconHeavyMachineGun.png",
         "armoryIconHeavyMachineGun.png",
         {255, 255, 0},
         "powerUpHeavyMachineGun.ogg"},
        {E::PowerUpRocketLauncher,
         "powerUpIconRocketLauncher.png",
         "armoryIconRocketLauncher.png",
         {50, 200, 255},
         "powerUpRocketLauncher.ogg"},
        {E::PowerUpFlameShot,
         "powerUpIconFlameShot.png",
         "armoryIconFlameShot.png",
         {255, 0, 0},
         "powerUpFlameThrower.ogg"},
        {E::PowerUpSpreadGun,
         "powerUpIconSpreadGun.png",
         "armoryIconSpreadGun.png",
         {0, 255, 0},
         "powerUpSpreadGun.ogg"},
        {E::PowerUpLaser,
         "powerUpIconLaser.png",
         "armoryIconLaser.png",
         {50, 200, 255},
         "powerUpLaserGun.ogg"},
        {E::PowerUpCluster,
         "powerUpIconCluster.png",
         "armoryIconCluster.png",
         {255, 127, 0},
         "powerUpCluster.ogg"},
        {E::PowerUpHomingMissile,
         "powerUpIconHomingMissile.png",
         "armoryIconHomingMissile.png",
         {0, 255, 0},
         "powerUpHomingMissile.ogg"},
        {E::PowerUpPlasma,
         "powerUpIconPlasma.png",
         "armoryIconPlasma.png",
         {255, 0, 255},
         "powerUpPlasma.ogg"},
        {E::PowerUpCannon, "powerUpIconCannon.png", "armoryIconCannon.png", {255, 0, 0}, "powerUpCannon.ogg"},
        {E::PowerUpFootball,
         "powerUpIconFootball.png",
         "armoryIconFootball.png",
         {255, 255, 0},
         "powerUpFootball.ogg"},
        {E::PowerUpRedLaser,
         "powerUpIconRedLaser.png",
         "armoryIconRedLaser.png",
         {255, 0, 0},
         "powerUpRedLaser.ogg"},
        {E::PowerUpHealthPack,
         "powerUpIconHealthPack.png",
         "armoryIconHealthPack.png",
         {255, 127, 0},
         "powerUpHealthPack.ogg"},
        {E::PowerUpAdvance, "armoryIconAdvance.png", "armoryIconAdvance.png", {255, 255, 0}, ""},
        {E::PowerUpSamba, "powerUpIconSamba.png", "powerUpIconSamba.png", {255, 0, 255}, "powerUpSamba.ogg"},
        {E::BonusB, "", "", {255, 255, 255}, ""},
        {E::EnemyBoat, "", "", {255, 255, 255}, ""},
    };
    for (const Row& row : rows) {
        // Adds the kind's number to a failure message, since all rows run through the same checks.
        SCOPED_TRACE(static_cast<int>(row.type));
        EXPECT_EQ(PowerUp::getSmallIconFrameName(row.type), row.small);
        EXPECT_EQ(PowerUp::getLargeIconFrameName(row.type), row.large);
        const Color3B halo = PowerUp::getRisingSunColor(row.type);
        EXPECT_EQ(halo.r, row.halo.r);
        EXPECT_EQ(halo.g, row.halo.g);
        EXPECT_EQ(halo.b, row.halo.b);
        EXPECT_EQ(PowerUp::getPickSound(row.type), row.sound);
    }
}

TEST_F(PowerUpTest, StartsAboveTheTopEdgeAndFallsStraightDownToDrift) {
    auto* powerUp = dynamic_cast<PowerUp*>(GameEntity::create(E::PowerUpLaser));
    ASSERT_NE(powerUp, nullptr);
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    // Read before the entity is placed, because place overwrites the starting position.
    EXPECT_FLOAT_EQ(powerUp->getPositionX(), 0.75f * window.width);
    EXPECT_FLOAT_EQ(powerUp->getPositionY(), 1.25f * window.height);
    EXPECT_FLOAT_EQ(powerUp->getVerticalSpeed(), 10.0f * ptm());
    // Put just above the water so that the fall is short.
    layer->place(powerUp, Vec2(500, sea() + 40));
    held.emplace_back(powerUp);
    while (!powerUp->isFloating())
        frames(1);
    EXPECT_FLOAT_EQ(powerUp->getPositionX(), 500.0f);
    // The landing frame itself leaves x unchanged; the drift to the left shows one frame later.
    frames(1);
    EXPECT_LT(powerUp->getPositionX(), 500.0f);
}

TEST_F(PowerUpTest, WeaponKindsLoadTheirWeaponForTheCollectingPlayer) {
    run().playerDead = {false, false};
    // Player 1 stands elsewhere; player 2 collects.
    layer->addCharacter(1, Vec2(100, 600));
    layer->addCharacter(2, Vec2(400, 300));
    // Runs over consecutive enum values, so the weapon kinds must stay together from the heavy
    // machine gun to the red laser: eleven kinds, hence the 11 taken at the end.
    for (int t = static_cast<int>(E::PowerUpHeavyMachineGun); t <= static_cast<int>(E::PowerUpRedLaser);
         ++t) {
        SCOPED_TRACE(t);
        const size_t loadsBefore = run().loadedWeapons.size();
        powerUpAt(static_cast<E>(t), Vec2(400, 300));
        frames(1);
        // Each pick appends exactly one load. The check must stop the test, as back() on an empty
        // list is undefined.
        ASSERT_EQ(run().loadedWeapons.size(), loadsBefore + 1);
        // The weapon's number is the entity type's number less 7, so both enums must list the
        // weapons in the same order. A kind inserted into only one of them shifts all that follow.
        EXPECT_EQ(static_cast<int>(run().loadedWeapons.back()), t - 7);
    }
    EXPECT_EQ(run().powerUpsTaken, 11);
}

TEST_F(PowerUpTest, ADeadPlayerCollectsNoPowerUp) {
    // Player 1 is the dead one here. Unlike a coin, a power-up is not given to a dead player, so
    // it stays on the layer until a living one touches it.
    run().playerDead = {true, false};
    layer->addCharacter(1, Vec2(400, 300));
    auto* powerUp = powerUpAt(E::PowerUpSamba, Vec2(400, 300));
    frames(1);
    EXPECT_TRUE(onLayer(powerUp));
    EXPECT_EQ(run().powerUpsTaken, 0);
    // The living player behind him in the list collects it.
    layer->addCharacter(2, Vec2(400, 300));
    frames(1);
    EXPECT_FALSE(onLayer(powerUp));
    EXPECT_EQ(run().powerUpsTaken, 1);
}

TEST_F(PowerUpTest, HealthPackGivesALifeUpToTheMaximum) {
    layer->addCharacter(1, Vec2(400, 300));
    struct Case {
        int lives, expected;
    };
    // Lives go from 1 to 2 and from 2 to 3; at 3 the pack is still used up but adds nothing.
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{3, 3}}) {
        run().lives[0] = c.lives;
        // The counters run on through the loop, so each case compares with its own starting
        // values.
        const int taken = run().powerUpsTaken;
        const int particles = layer->pickParticles;
        powerUpAt(E::PowerUpHealthPack, Vec2(400, 300));
        frames(1);
        EXPECT_EQ(run().lives[0], c.expected) << c.lives;
        // The common pick effects happen at full lives too.
        EXPECT_EQ(run().powerUpsTaken, taken + 1);
        EXPECT_EQ(layer->pickParticles, particles + 1);
    }
}

TEST_F(PowerUpTest, AdvanceShowsOnlyTheCommonPickEffects) {
    layer->addCharacter(1, Vec2(400, 300));
    const auto lives = run().lives;
    const size_t loads = run().loadedWeapons.size();
    powerUpAt(E::PowerUpAdvance, Vec2(400, 300));
    frames(1);
    EXPECT_EQ(run().powerUpsTaken, 1);
    // Compares the lives of all players at once, not just the collector's.
    EXPECT_EQ(run().lives, lives);
    EXPECT_EQ(run().loadedWeapons.size(), loads);
    EXPECT_EQ(layer->effectNodes, 1); // the flash of its icon
}

TEST_F(PowerUpTest, LeavesPastTheLeftEdgeOnly) {
    // Starts inside the left limit of a tenth of the width, at 0.09, and 50 points under the
    // screen. Only the later move to 0.11 takes it out.
    auto* powerUp = powerUpAt(E::PowerUpCannon, Vec2(-0.09f * layer->getContentSize().width, -50));
    // The test asks for its parent after the layer has let go of it, so it needs an owner of its
    // own.
    held.emplace_back(powerUp);
    frames(1);
    EXPECT_TRUE(onLayer(powerUp)); // no lower bound
    powerUp->setPositionX(-0.11f * layer->getContentSize().width);
    frames(1);
    EXPECT_FALSE(onLayer(powerUp));
}

} // namespace

namespace {

using E = GameEntityType;

using PowerUpOnPlayLayerTest = PrizeOnPlayLayerTest;

TEST_F(PowerUpOnPlayLayerTest, TheHudFliesThePickedIconToThePlayersSlot) {
    // Registers a frame under the icon's name, so that the HUD has something to show and the last
    // check something to compare with.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create("worldTest.png", engine::Rect(0, 0, 48, 48)), "powerUpIconLaser.png");
    Character* soldier = layer->getFirstCharacter();
    ASSERT_NE(soldier, nullptr);
    GUILayer* hud = scene->getGUILayer();
    ASSERT_NE(hud, nullptr);
    auto* powerUp = dynamic_cast<PowerUp*>(GameEntity::create(E::PowerUpLaser));
    // Keeps the power-up alive once the pick removes it from the layer.
    engine::RefPtr<PowerUp> hold(powerUp);
    // Placed right on the soldier, so that a single update collects it.
    powerUp->setPosition(soldier->getPosition());
    layer->addEntity(powerUp);
    layer->update(1.0f / 60.0f);
    ASSERT_EQ(powerUp->getParent(), nullptr);
    EXPECT_EQ(state->powerUpsTaken, 1);
    engine::Sprite* slot = hud->getPowerUpSlot(1);
    ASSERT_NE(slot, nullptr);
    // The icon reaches the slot only after its flight, so the slot is read a little over a second
    // later.
    advance(1.1);
    ASSERT_NE(slot->getSpriteFrame(), nullptr);
    // Compares pointers: the slot must hold the very frame object from the cache, not one that
    // merely looks the same.
    EXPECT_EQ(slot->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("powerUpIconLaser.png"));
}

} // namespace
