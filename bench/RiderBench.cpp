// A rider's share of one play-layer sub-step: the vehicle's update (engine loop, bubbles) and
// the avatar's (the return to rest, one frame change per sub-step), for a boat in the water while
// the run is in play. The character calls both in every sub-step; together they should stay far
// under 1 % of a 60 Hz frame (167 us) and make no allocation once warm ("allocs_per_step").
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "play/CollisionNode.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Avatar.h"
#include "player/Vehicle.h"
#include "player/VehicleRider.h"

namespace {

class Rider : public CollisionNode, public VehicleRider {
public:
    static Rider* create() { return engine::createRef(new (std::nothrow) Rider()); }
    bool init() { return CollisionNode::init(); }
    void createBody() override {}
    int getPlayer() const override { return 1; }
    bool isTouchingWater() const override { return true; }
    bool isAccelerating() const override { return false; }
    bool isAuraEnabled() const override { return false; }
    float getPreviousPositionX() const override { return getPositionX(); }
};

void BM_RiderSubStep(benchmark::State& state) {
    bench::GameFolder::get();
    auto* director = bench::freshDirector(1920, 1080);
    engine::FileUtils::getInstance()->setSearchPaths(
        {"sprites/SD", "particles", "config/velmor", "config/tarnwick", "sounds/android"});
    GameScene* scene = GameScene::create(false, 1, false, nullptr);
    director->runWithScene(scene);
    scene->loadScene();
    GameLayer* layer = scene->getGameLayer();
    if (!layer) {
        state.SkipWithError("no play layer");
        return;
    }
    layer->unscheduleUpdate();
    Rider* rider = Rider::create();
    rider->setPosition({600, 300});
    layer->getCharacterLayer()->addChild(rider);
    Vehicle* vehicle = Vehicle::create(VehicleType::Boat);
    Avatar* avatar = Avatar::create(AvatarType::Vincent);
    if (!vehicle || !avatar) {
        state.SkipWithError("the boat's or Vincent's sheet is missing: build the generated assets");
        return;
    }
    rider->addChild(vehicle, 1, 2);
    rider->addChild(avatar, 2, 1);
    scene->getGameState()->runStarted = true;
    const float dt = 1.0f / 60.0f;
    int stepInSwing = 0;
    auto subStep = [&] {
        if (stepInSwing++ % 16 == 0) avatar->setDegrees(135.0f); // 15 steps back to rest, one idle
        vehicle->update(dt);
        avatar->update(dt);
    };
    for (int i = 0; i < 64; ++i)
        subStep(); // warm: the bubbles exist, the idle loop has run once
    long steps = 0;
    const long before = bench::allocationCount.load();
    for (auto _ : state) {
        subStep();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        bench::per(static_cast<double>(bench::allocationCount.load() - before), static_cast<double>(steps));
    director->reset();
}
BENCHMARK(BM_RiderSubStep);
} // namespace
