#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/scene/Sprite.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VehicleEveryKindTest = VehicleAbilityTest;

bool isFault(std::string line) {
    // Frames of other objects' sheets (crates, guns, banknotes) are theirs to check; a
    // vehicle's own missing frame is a fault.
    if (line.find("sprite frame") != std::string::npos || line.find("frames of") != std::string::npos)
        return line.find("vehicle") != std::string::npos || line.find("gunOvercharge") != std::string::npos;
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"missing", "error", "unknown", "not found", "cannot", "failed", "refused"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

// Each kind ridden through a short scripted run on the stand-in rider: cruising, a jump with a
// mid-air jump, an enemy boat and an enemy submarine ahead, a hit, a death and a rebirth.
// Returns the next value of rand() after it, which the seed must decide alone.
class KindRun {
public:
    KindRun(VehicleEveryKindTest& test, RiderStandIn& rider) : _test(test), _rider(rider) {}
    template <typename Tick, typename Place> int run(Vehicle* v, Tick tick, Place place, GameState* state) {
        place(GameEntityType::EnemyBoat, engine::Vec2(650, 290));
        place(GameEntityType::EnemySubmarine, engine::Vec2(700, 180));
        tick(60);
        v->runAnimationAcceleration();
        tick(30);
        v->runAnimationJump();
        _rider.touchingWater = false;
        _rider.flying = v->canFly();
        tick(20);
        if (v->canDoubleJump()) v->runAnimationJump();
        tick(40);
        v->runAnimationDecceleration();
        v->runAnimationDive();
        _rider.touchingWater = true;
        _rider.flying = false;
        v->runAnimationSplash();
        tick(30);
        v->runAnimationHit();
        tick(60);
        state->setPlayerDead(true, 1);
        v->runAnimationDie();
        tick(90);
        state->setPlayerDead(false, 1);
        v->runAnimationIdle();
        v->runAnimationSamba();
        tick(60);
        v->stopAnimationSamba();
        tick(30);
        (void)_test;
        return std::rand();
    }

private:
    VehicleEveryKindTest& _test;
    RiderStandIn& _rider;
};

TEST_F(VehicleEveryKindTest, EveryKindRidesThroughASeededRunWithoutAFaultAndReplays) {
    for (int kind = 0; kind <= 12; ++kind) {
        SCOPED_TRACE(kind);
        int after[2] = {0, 0};
        for (int pass = 0; pass < 2; ++pass) {
            for (GameEntity* e : layer->getEntities())
                e->removeFromParent();
            state()->lives = {3, 3};
            state()->setPlayerDead(false, 1);
            rider->touchingWater = true;
            rider->setPosition({400, 300});
            rider->setRotation(0);
            clearLog();
            std::srand(1000 + kind);
            Vehicle* v = ride<Vehicle>(static_cast<VehicleType>(kind));
            ASSERT_NE(v, nullptr);
            after[pass] = KindRun(*this, *rider)
                              .run(
                                  v, [&](int frames) { tick(v, frames); },
                                  [&](GameEntityType t, engine::Vec2 at) { place(t, at); }, state());
            for (const std::string& line : logLines())
                EXPECT_FALSE(isFault(line)) << line;
            v->removeFromParent();
            advance(3.0); // the kraken, lights and effects end
        }
        EXPECT_EQ(after[0], after[1]);
    }
}
} // namespace
