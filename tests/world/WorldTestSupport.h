#pragma once
// World tests: a play scene with its real run state, holding a play layer of the tests' own that
// answers the play objects' questions (PlayHost) as the play layer does: it owns the collision
// world, a real sea (flat at its rest level) at tag 2, characters at tag 3, the entity layer at
// tag 4, and runs one sub-step per frame over a snapshot of the entity layer. Characters are
// circles of 1 m that take an enemy shot as the soldier does (not while dead or blinking).
// The layer holds every entity it was given for the whole test.
#include <box2d/b2_circle_shape.h>

#include <memory>
#include <vector>

#include "common/GameFixture.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "play/CollisionNode.h"
#include "play/CollisionWorld.h"
#include "play/GameEntity.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "world/PlayHost.h"

class SeaLayer;

class TestCharacter : public CollisionNode {
public:
    static TestCharacter* create(int player, float radiusMetres = 1.0f);
    void createBody() override;
    // The soldier's test of an enemy shot: false while dead or blinking, or without overlap.
    bool checkCollisionWithGun(Gun* gun);

    int player = 1;
    bool blinking = false;
    int hitsTaken = 0;

private:
    TestCharacter() = default;
    float _radius = 1.0f;
};

class WorldTestLayer : public engine::Layer, public PlayHost {
public:
    static constexpr int kTag = 1;
    static WorldTestLayer* create();

    TestCharacter* addCharacter(int player, const engine::Vec2& position);
    // Adds the entity at the position to the entity layer (as the play layer's addEntity).
    void place(GameEntity* entity, const engine::Vec2& position);
    engine::Node* getEntityLayer() const { return _entities; }
    SeaLayer* getSea() const { return _sea; }
    float seaLevel() const;
    // The entities of the entity layer of a kind (37 for shots).
    std::vector<GameEntity*> entitiesOfType(GameEntityType type) const;
    // One sub-step over a snapshot of the entity layer.
    void subStep(float dt);
    void update(float dt) override { subStep(dt); }
    void onEnter() override;

    // PlayHost
    int getCharacterCount() const override { return static_cast<int>(_characters.size()); }
    CollisionNode* getCharacter(int index) const override {
        return _characters.at(static_cast<size_t>(index)).get();
    }
    int getCharacterPlayer(int index) const override {
        return _characters.at(static_cast<size_t>(index))->player;
    }
    bool checkCharacterCollisionWithGun(int index, Gun* gun) override;
    engine::Vec2 getMagnetForceWithNode(int index, engine::Node* node) const override;
    engine::Size getLayerSize() const override { return getContentSize(); }
    void addEntity(GameEntity* entity) override;
    void addNodeInParticlesContainer(engine::Node* node) override;
    bool isBulletTimeEnabled() const override { return bulletTime; }
    void addGunHit(const engine::Vec2&) override { ++gunHits; }
    void addSmallWaterImpact(float) override { ++smallWaterImpacts; }
    void playRandomWaterHit() override { ++waterHitSounds; }
    void addPickEntityParticles(const engine::Vec2&) override { ++pickParticles; }
    void addBigExplosion(const engine::Vec2&) override { ++bigExplosions; }
    void addGrapeshots(const engine::Vec2&) override {}
    void addBloodExplosion(const engine::Vec2&) override {}
    void playRandomExplosion() override {}
    void addSmallExplosion(const engine::Vec2&) override { ++smallExplosions; }
    void addBigWaterImpact(float) override { ++bigWaterImpacts; }
    void addGrapeShot(const engine::Vec2&) override { ++grapeShotBursts; }
    void playRandomWaterExplosion() override { ++waterExplosionSounds; }
    // The play layer's trail: an emitter in the particles container (counted there).
    engine::ParticleSystem* addSmokeTrailParticles() override;
    engine::Vec2 getCoinIconPosition() const override { return coinIcon; }

    bool bulletTime = false;
    engine::Vec2 coinIcon{40.0f, 700.0f};
    int gunHits = 0;
    int smallWaterImpacts = 0;
    int waterHitSounds = 0;
    int pickParticles = 0;
    int bigExplosions = 0;
    int effectNodes = 0;
    int smallExplosions = 0;
    int bigWaterImpacts = 0;
    int grapeShotBursts = 0;
    int waterExplosionSounds = 0;

private:
    WorldTestLayer() = default;
    bool init();

    CollisionWorldOwner _world;
    // Every entity ever added, so that a test may look at an object after it left the layer.
    std::vector<engine::RefPtr<GameEntity>> _added;
    SeaLayer* _sea = nullptr;
    engine::Node* _charactersLayer = nullptr;
    engine::Node* _entities = nullptr;
    std::vector<engine::RefPtr<TestCharacter>> _characters;
    std::vector<engine::RefPtr<engine::Node>> _snapshot;
};

class WorldTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    GameState& run() { return *scene->getGameState(); }
    // Frames of 1/60 s; each is one sub-step of the layer.
    void frames(int count);
    // A sprite frame of that size, so that sprites made from it have a content size.
    static void addFrame(const std::string& name, float width, float height);

    engine::RefPtr<GameScene> scene;
    WorldTestLayer* layer = nullptr;
};
