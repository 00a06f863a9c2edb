#pragma once
// What the shots, enemies and pickups of world/ ask of the play layer that holds them: its
// characters, its sea, its effects, the HUD of its scene and the record of its run. The play
// layer answers through this interface; an object finds it through the collision world its body
// lives in (PlayHost::of), so an object whose layer is gone, or one made outside a play layer,
// finds none and does nothing that needs it.
//
// Positions are the play layer's points. Every call is made inside a sub-step or an engine action,
// on the game thread; none may remove the calling object.
#include "engine/base/Geometry.h"
#include "kinds/GadgetType.h"
#include "kinds/GameEntityType.h"

class CollisionNode;
class GameEntity;
class GameState;
class Gun;
struct Kill;
namespace engine {
class Node;
}

class PlayHost {
public:
    virtual ~PlayHost() = default;

    // The host of the play layer whose collision world holds the node's body; null when the node
    // has no body, or the world's layer is gone or is no host.
    static PlayHost* of(const CollisionNode* node);

    // --- Characters, player 1 first ---
    virtual int getCharacterCount() const = 0;
    virtual CollisionNode* getCharacter(int index) const = 0;
    virtual int getCharacterPlayer(int index) const = 0; // 1 or 2
    // The character's own test of an enemy shot: true when it took the hit (or its shield did).
    virtual bool checkCharacterCollisionWithGun(int index, Gun* gun) = 0;
    // The magnet's pull on the node: length 0, or 0.2..1 towards the character.
    virtual engine::Vec2 getMagnetForceWithNode(int index, engine::Node* node) const = 0;

    // --- Sea: the water surface at x; x is always finite ---
    virtual float getSeaHeightWithX(float x) const = 0;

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

    // --- HUD: the world position of player 1's coin icon ---
    virtual engine::Vec2 getCoinIconPosition() const = 0;

    // --- The run ---
    virtual GameState* getGameState() const = 0; // handed to the achievement hooks; may be null
    virtual bool isPlayerDead(int player) const = 0;
    virtual bool isGadgetEnabled(GadgetType type) const = 0;
    virtual float getDifficultyFactor() const = 0;
    virtual int getCombo() const = 0;
    virtual void didFireShot(int shotId) = 0;
    virtual void didFinishShot(int shotId, bool hit) = 0;
    virtual void didKillWithShot(int shotId) = 0;
    virtual void addKill(const Kill& kill) = 0;
    // One projectile ended: a player's or an enemy's, having hit or not.
    virtual void countProjectileEnd(bool enemyShot, bool hit) = 0;
    virtual void addPoints(int points) = 0;
    virtual void addHelicopterShotWithPistolOnly() = 0;
    virtual void addMineCrushed() = 0;
    // Coins reaching the HUD: the run's coins grow by value, and its tally of coins collected
    // while dead too when whileDead. (The profile's balance is the caller's.)
    virtual void addCoins(int value, bool whileDead) = 0;
};
