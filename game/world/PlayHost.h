#pragma once
// What the shots, enemies and pickups of world/ ask of the play layer that holds them: its
// characters, its effects and the HUD of its scene. The sea and the run state they reach through
// their collision node's checked accessors (getSeaLayer, getGameState).
//
// The play layer answers through GameLayerHost: the characters are its character layer's, the
// effects its own, the coin icon the scene's GUILayer::getCoinIconPosition. A layer of another
// kind may implement it itself. An object finds its host through the collision world its body
// lives in (PlayHost::of), so an object whose layer is gone, or one made outside a play layer,
// finds none and does nothing that needs it.
//
// Positions are the play layer's points. Every call is made inside a sub-step or an engine action,
// on the game thread; none may remove the calling object.
#include "engine/base/Geometry.h"

class CollisionNode;
class GameEntity;
class Gun;
namespace engine {
class Node;
class ParticleSystem;
} // namespace engine

class PlayHost {
public:
    virtual ~PlayHost() = default;

    // The host of the play layer whose collision world holds the node's body; null when the node
    // has no body, or the world's layer is gone or is no host.
    static PlayHost* of(const CollisionNode* node);
    // Adds the entity to the play layer the node is in: through its host, or beside the node in
    // its parent at the same z the host uses. Nothing when there is neither.
    static void addEntityBeside(const CollisionNode* node, GameEntity* entity);
    // The entity layer's z of an entity: its kind, or 37 + its gun type for a shot.
    static int entityZOrder(const GameEntity* entity);

    // --- Characters, player 1 first ---
    virtual int getCharacterCount() const = 0;
    virtual CollisionNode* getCharacter(int index) const = 0;
    virtual int getCharacterPlayer(int index) const = 0; // 1 or 2
    // The character's own test of an enemy shot: true when it took the hit (or its shield did).
    virtual bool checkCharacterCollisionWithGun(int index, Gun* gun) = 0;
    // The magnet's pull on the node: length 0, or 0.2..1 towards the character.
    virtual engine::Vec2 getMagnetForceWithNode(int index, engine::Node* node) const = 0;

    // --- The layer ---
    virtual engine::Size getLayerSize() const = 0;
    // The entity layer at z = the kind, or 37 + the gun type for a shot.
    virtual void addEntity(GameEntity* entity) = 0;
    virtual void addNodeInParticlesContainer(engine::Node* node) = 0;
    virtual bool isBulletTimeEnabled() const = 0;
    virtual void addGunHit(const engine::Vec2& position) = 0;
    virtual void addSmallWaterImpact(float x) = 0;
    virtual void playRandomWaterHit() = 0;
    virtual void addPickEntityParticles(const engine::Vec2& position) = 0;
    virtual void addBigExplosion(const engine::Vec2& position) = 0;
    virtual void addGrapeshots(const engine::Vec2& position) = 0;
    virtual void addBloodExplosion(const engine::Vec2& position) = 0;
    virtual void playRandomExplosion() = 0;
    // The explosives' effects; a host without them shows nothing.
    virtual void addSmallExplosion(const engine::Vec2& /*position*/) {}
    virtual void addBigWaterImpact(float /*x*/) {}
    virtual void addGrapeShot(const engine::Vec2& /*position*/) {}
    virtual void playRandomWaterExplosion() {}
    // A smoke trail emitter in the particles container that the caller moves along; null when
    // the host has none.
    virtual engine::ParticleSystem* addSmokeTrailParticles() { return nullptr; }

    // --- HUD: the world position of player 1's coin icon ---
    virtual engine::Vec2 getCoinIconPosition() const = 0;
};
