// The police boat's shield and the pirate ship's counterattack under the real soldier's hits:
// enemy shots reaching player 1 on the real play layer.
#include <gtest/gtest.h>

#include "catalogue/VehicleConfig.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "play/GameState.h"
#include "player/CharacterFixture.h"
#include "player/states/CharacterStateRunning.h"
#include "player/vehicles/VehiclePirate.h"
#include "player/vehicles/VehiclePolice.h"
#include "world/guns/Gun.h"

namespace {
constexpr int kBlinkTag = 5; // the post-hit blink on a character

class VehicleHitsOnTheSoldierTest : public CharacterTest {
protected:
    void ride(VehicleType type) {
        VehicleConfig::getVehicle(type)->setIsEquipped(true);
        startRun();
        ASSERT_EQ(character->getVehicleType(), type);
        inPlay();
        character->setState(new CharacterStateRunning());
        place(400, yWithFloatLineAbove(0));
    }
    // An enemy's bullet on the soldier; true when he took it. The blink of a hit is cut short so
    // that the next shot counts at once.
    bool shoot() {
        const engine::Vec2 at = character->getPosition();
        Gun* shot =
            Gun::create(GunType::Pistol, at, at + engine::Vec2(1, 0), true, GameEntityType::EnemyJetpack);
        shot->setPosition(at);
        layer->addEntity(shot);
        const bool hit = character->checkCollisionWithGun(shot);
        character->stopActionByTag(kBlinkTag);
        return hit;
    }
    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : engine::AudioEngine::getLog())
            n += e.call == "play" && e.file == file && e.id > 0;
        return n;
    }
};

TEST_F(VehicleHitsOnTheSoldierTest, ThePoliceShieldCostsNoLifeOnceARunThenTheSirenSounds) {
    ride(VehicleType::Police);
    auto* police = dynamic_cast<VehiclePolice*>(character->getVehicle());
    ASSERT_NE(police, nullptr);
    EXPECT_TRUE(shoot());
    EXPECT_EQ(state->lives[0], 3);
    EXPECT_FALSE(character->isBlinking());
    EXPECT_EQ(plays("shieldBroken.ogg"), 1);
    EXPECT_EQ(plays("siren.ogg"), 0);
    EXPECT_TRUE(shoot());
    EXPECT_EQ(state->lives[0], 2);
    EXPECT_EQ(plays("siren.ogg"), 1);
    EXPECT_TRUE(police->getRedLight()->isVisible());
}

TEST_F(VehicleHitsOnTheSoldierTest, ThePirateStrikesBackOnTheFirstAndSecondHitOfThreeLives) {
    ride(VehicleType::Pirate);
    ASSERT_NE(dynamic_cast<VehiclePirate*>(character->getVehicle()), nullptr);
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        state->krakenReleased = false;
        const int screams = plays("krakenScream.ogg");
        EXPECT_TRUE(shoot());
        EXPECT_EQ(state->lives[0], 3 - hit);
        advance(3.0);
        EXPECT_EQ(plays("krakenScream.ogg") - screams, hit < 3 ? 1 : 0);
        EXPECT_EQ(state->krakenReleased, hit < 3);
    }
}
} // namespace
