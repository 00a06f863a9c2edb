#pragma once
// The play layer seen as the play objects' host (PlayHost.h): what world/ asks, answered by the
// GameLayer, its characters and its scene's HUD. PlayHost::of binds the one adapter to the layer
// it finds, so the pointer it returns serves the call in progress and is not kept.
//
// Characters answer an enemy shot by the soldier's guards (a player who is dead, the post-hit
// blink with action tag 5, no overlap: no hit); the magnet's pull is the soldier's: within 12 m,
// towards him, at max((12 m - d) / 12 m, 0.2). Game thread only.
#include "world/PlayHost.h"

class GameLayer;

class GameLayerHost : public PlayHost {
public:
    static PlayHost* bind(GameLayer* layer);

    int getCharacterCount() const override;
    CollisionNode* getCharacter(int index) const override;
    int getCharacterPlayer(int index) const override;
    bool checkCharacterCollisionWithGun(int index, Gun* gun) override;
    engine::Vec2 getMagnetForceWithNode(int index, engine::Node* node) const override;
    engine::Size getLayerSize() const override;
    void addEntity(GameEntity* entity) override;
    void addNodeInParticlesContainer(engine::Node* node) override;
    bool isBulletTimeEnabled() const override;
    void addGunHit(const engine::Vec2& position) override;
    void addSmallWaterImpact(float x) override;
    void playRandomWaterHit() override;
    void addPickEntityParticles(const engine::Vec2& position) override;
    void addBigExplosion(const engine::Vec2& position) override;
    void addGrapeshots(const engine::Vec2& position) override;
    void addBloodExplosion(const engine::Vec2& position) override;
    void playRandomExplosion() override;
    void addSmallExplosion(const engine::Vec2& position) override;
    void addBigWaterImpact(float x) override;
    void addGrapeShot(const engine::Vec2& position) override;
    void playRandomWaterExplosion() override;
    engine::ParticleSystem* addSmokeTrailParticles() override;
    engine::Vec2 getCoinIconPosition() const override;

private:
    GameLayer* _layer = nullptr;
};
