#pragma once
// A play scene with a stand-in play layer and a stand-in rider, for the vehicles and avatars:
// the layer owns a collision world and a real sea (tag 2) as the play layer does, records every
// effect asked of it. The run is in play from the start.
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "play/CollisionNode.h"
#include "play/CollisionWorld.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/VehicleRider.h"

class StageStandIn : public engine::Layer, public RiderStage {
public:
    static StageStandIn* create() { return engine::createRef(new (std::nothrow) StageStandIn()); }
    bool init() {
        if (!engine::Layer::init() || !world.openFor(reinterpret_cast<GameLayer*>(this), this)) return false;
        sea = SeaLayer::create(nullptr);
        addChild(sea, 8, 2);
        world.setSeaLayer(sea);
        return true;
    }
    CollisionWorldOwner world;
    SeaLayer* sea = nullptr;

    struct Effect {
        std::string what;
        engine::Vec2 point;
        float value = 0.0f; // x of a splash, rotation of a burst
    };
    std::vector<Effect> effects;
    int count(const std::string& what) const {
        int n = 0;
        for (const Effect& e : effects)
            n += e.what == what;
        return n;
    }

    void addNodeInParticlesContainer(engine::Node* node) override { addChild(node, 6); }
    const engine::Color3B& getWaterParticlesColorStart() const override { return waterStart; }
    const engine::Color3B& getWaterParticlesColorEnd() const override { return waterEnd; }
    engine::Color3B waterStart{10, 20, 30}, waterEnd{40, 50, 60};
    void addWaterSplash(float x) override { effects.push_back({"waterSplash", {}, x}); }
    void addWaterJumpSplash(float x) override { effects.push_back({"waterJumpSplash", {}, x}); }
    void addBigExplosion(const engine::Vec2& p) override { effects.push_back({"bigExplosion", p, 0}); }
    void playRandomExplosion() override { effects.push_back({"explosionSound", {}, 0}); }
    engine::ParticleSystem* addSmokeDustParticles() override {
        engine::ValueMap definition;
        definition["duration"] = engine::Value(0.1);
        auto* puff = engine::ParticleSystem::create(engine::Value(definition));
        addChild(puff, 7);
        puffs.push_back(puff);
        effects.push_back({"smokeDust", {}, 0});
        return puff;
    }
    void addBurstStar(const engine::Vec2& p, float r) override { effects.push_back({"burstStar", p, r}); }
    void addBurstBig(const engine::Vec2& p, float r) override { effects.push_back({"burstBig", p, r}); }
    void addBurstLaser(const engine::Vec2& p, float r) override { effects.push_back({"burstLaser", p, r}); }
    void addBurstRedLaser(const engine::Vec2& p, float r) override {
        effects.push_back({"burstRedLaser", p, r});
    }
    void addBurstPlasma(const engine::Vec2& p, float r) override { effects.push_back({"burstPlasma", p, r}); }
    void addAmmunition(const engine::Vec2& p) override { effects.push_back({"ammunition", p, 0}); }

    std::vector<engine::RefPtr<engine::ParticleSystem>> puffs;

protected:
    StageStandIn() = default;
};

// A collision node without a body, as the character is one.
class RiderStandIn : public CollisionNode, public VehicleRider {
public:
    static RiderStandIn* create(int player = 1) {
        return engine::createRef(new (std::nothrow) RiderStandIn(), [player](RiderStandIn* r) {
            r->player = player;
            return r->init();
        });
    }
    bool init() { return CollisionNode::init(); }
    void createBody() override {}

    int player = 1;
    bool touchingWater = true;
    bool accelerating = false;
    bool aura = false;
    float previousX = 0.0f;

    int getPlayer() const override { return player; }
    bool isTouchingWater() const override { return touchingWater; }
    bool isAccelerating() const override { return accelerating; }
    bool isAuraEnabled() const override { return aura; }
    float getPreviousPositionX() const override { return previousX; }

protected:
    RiderStandIn() = default;
};

// A running play scene whose play layer is the stand-in, and a rider on it at (400, 300).
class RiderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = GameScene::create(false, 1, false, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        stage = StageStandIn::create();
        scene->addChild(stage, 0, 1);
        rider = RiderStandIn::create();
        rider->setPosition({400.0f, 300.0f});
        rider->previousX = 400.0f;
        stage->addChild(rider, 5, 3);
        state()->runStarted = true;
        step(); // the scene enters
    }
    GameState* state() const { return scene->getGameState(); }
    // One sub-step of the play layer for what the character drives.
    template <typename T> void subStep(T* node, float dt = kFrameTime) { node->update(dt); }

    GameScene* scene = nullptr;
    StageStandIn* stage = nullptr;
    RiderStandIn* rider = nullptr;
};
