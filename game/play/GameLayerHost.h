#pragma once
// The play layer seen as the play objects' host (PlayHost.h): what world/ asks, answered by the
// GameLayer, its characters and its scene's HUD. PlayHost::of binds the one adapter to the layer
// it finds, so the pointer it returns serves the call in progress and is not kept.
//
// An enemy shot and the magnet's pull are the soldier's own answers (Character::checkCollisionWithGun,
// which takes the hit, and Character::getMagnetForceWithNode). Game thread only.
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
