#pragma once
// The real play scene with its play layer, driven by hand, and a stand-in rider on its character
// layer at (400, 300): a collision node without a body that answers what the vehicle and the
// avatar ask of their character as the test sets. The run is in play from the start.
#include <cstdlib>
#include <functional>
#include <vector>

#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/CollisionNode.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/VehicleRider.h"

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
    bool flying = false;
    engine::Vector<GameEntity*> inShootRange;

    int getPlayer() const override { return player; }
    bool isTouchingWater() const override { return touchingWater; }
    bool isAccelerating() const override { return accelerating; }
    bool isAuraEnabled() const override { return aura; }
    float getPreviousPositionX() const override { return previousX; }
    bool isFlying() const override { return flying; }
    engine::Vector<GameEntity*> getEntitiesInShootRange() const override { return inShootRange; }

protected:
    RiderStandIn() = default;
};

class RiderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::srand(20261227);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sfx.plist");
        scene = GameScene::create(false, 1, false, nullptr);
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        scene->loadScene();
        layer = scene->getGameLayer();
        ASSERT_NE(layer, nullptr);
        layer->unscheduleUpdate(); // the test is the frame loop
        rider = RiderStandIn::create();
        rider->setPosition({400.0f, 300.0f});
        rider->previousX = 400.0f;
        layer->getCharacterLayer()->addChild(rider);
        state()->runStarted = true;
        step();
    }
    GameState* state() const { return scene->getGameState(); }
    SeaLayer* sea() const { return layer->getSeaLayer(); }
    // One sub-step of the play layer for what the character drives.
    template <typename T> void subStep(T* node, float dt = kFrameTime) { node->update(dt); }

    // The layer's children that the call added, at a local z (any when z is -1), in child order.
    std::vector<engine::RefPtr<engine::Node>> added(const std::function<void()>& call, int z = -1) {
        const engine::Vector<engine::Node*> before = layer->getChildren();
        call();
        std::vector<engine::RefPtr<engine::Node>> out;
        for (engine::Node* child : layer->getChildren())
            if (!before.contains(child) && (z < 0 || child->getLocalZOrder() == z)) out.emplace_back(child);
        return out;
    }
    static bool shows(const engine::Node* node, const char* frame) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ==
                             engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    static bool isParticles(const engine::Node* node) {
        return dynamic_cast<const engine::ParticleSystem*>(node);
    }

    GameScene* scene = nullptr;
    GameLayer* layer = nullptr;
    RiderStandIn* rider = nullptr;
};
