#pragma once
// The base of every projectile (a play object of kind 37): it moves itself, tests its own hits
// once per sub-step, reports its life to the run and removes itself.
//
// One trigger pull is one shot id: the factory numbers each shot it makes, and a parent gives its
// sub-projectiles its own id before adding them, so a launcher and its pellets, or a bullet and
// its ricochet, open and close one id in the run's records.
//
// A concrete class supplies four steps: configure (motion and visuals, once the common fields are
// set), updateTransform (move; false ends the shot), canCollide (may this node be tested at all)
// and didCollide (react to a hit; false ends the shot). Left alone they make a launcher, which
// spawns its sub-projectiles on entering and ends on its first update; the body comes from the
// type's row unless the class overrides createBody.
//
// Positions are the play layer's points; speeds are metres per second times getPTMRatio().
// Game thread only: shots are made, updated and removed inside the play layer's sub-steps.
#include <vector>

#include "engine/base/Ref.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "play/GameEntity.h"

class PlayHost;
struct GunRow;

class Gun : public GameEntity {
public:
    // The class of the type, constructed but not initialised, autoreleased; null for 13 and for any
    // value outside 1..26.
    static Gun* create(GunType type);
    // A shot aimed at an entity, held by the shot; targetPoint is the entity's collision centre.
    // Autoreleased and outside the scene: the maker may set damage, isOvercharged and shotId, then
    // adds it to the entity layer. Null for a type that makes no shot; when initialisation fails
    // (no collision world) the object comes back without its fields or configuration.
    static Gun* create(GunType type, const engine::Vec2& start, GameEntity* target, bool enemyShot,
                       GameEntityType shooter);
    // The same with no target entity.
    static Gun* create(GunType type, const engine::Vec2& start, const engine::Vec2& target, bool enemyShot,
                       GameEntityType shooter);
    // The set-up both makers do, on an object from create(GunType), with an explicit target point;
    // false (and nothing set) when GameEntity::init fails.
    bool init(GunType type, const engine::Vec2& start, GameEntity* target, const engine::Vec2& targetPoint,
              bool enemyShot, GameEntityType shooter);

    bool isGun() const override { return true; }
    // The body of the type's row (createBodyFromRow); a shot with another body overrides it.
    void createBody() override { createBodyFromRow(); }
    // A player's shot reports didFireShot when it enters; subclasses add their entry work after.
    void onEnter() override;
    // One sub-step: move, test the characters (an enemy shot) or the entity layer (a player's),
    // and finish when the motion or a hit ends the shot.
    void update(float dt) override;

    // Held by the play layer around a sub-step's updates: the shots' hit tests may share the
    // entity layer's snapshot from one shot to the next while it is open (Gun.cpp).
    struct SubStepScope {
        SubStepScope();
        ~SubStepScope();
        SubStepScope(const SubStepScope&) = delete;
        SubStepScope& operator=(const SubStepScope&) = delete;
    };

    // The window in points grown by 10 % of its width and height on every side.
    static engine::Rect getRectLimits();
    static void playWhisperSound();
    // The id the last shot was given; ids grow for the life of the library.
    static int getShotCounter() { return shotCounter; }

    // --- The shot's record (read by what it hits; the maker may overwrite the marked ones) ---
    GunType gunType = GunType::None;
    GameEntityType shooterType = GameEntityType::None; // the enemy that fired it; None for players
    engine::RefPtr<GameEntity> targetEntity;           // held until the shot is destroyed
    engine::Vec2 startPoint;
    engine::Vec2 targetPoint;
    bool isEnemyShot = false;
    float damage = 1.0f;        // maker
    bool isOvercharged = false; // maker
    int shotId = 0;             // maker (a parent's id)
    bool missed = true;         // until the shot hits something

protected:
    Gun() = default;

    // The steps default to a launcher's: nothing to set up, over on its first update, nothing
    // tested (its sub-projectiles do the flying).
    virtual void configure() {}
    virtual bool updateTransform(float /*dt*/) { return false; }
    virtual bool canCollide(CollisionNode* /*node*/) { return false; }
    virtual bool didCollide(CollisionNode* /*node*/) { return false; }

    // The row of this shot's type in the gun table.
    const GunRow& row() const;
    // Outside the limits, or at a position that is not a finite number.
    bool isOutsideLimits() const;
    // At or under the sea at its x; false without a sea. Call after isOutsideLimits(): no
    // position that is not finite reaches the sea.
    bool isInWater() const;
    // A gun hit and a hit sound chosen by the material of the node.
    void bulletImpact(PlayHost* host, CollisionNode* node);
    // A small water impact at x and a water-hit sound.
    void waterHit(PlayHost* host);
    // Position and rotation from the start point and a direction of flight.
    void placeAt(const engine::Vec2& position, const engine::Vec2& direction);
    // A sub-projectile of this pull: the same side and shooter, this shot's id and the damage
    // given, not yet added. Null when the type makes none.
    Gun* makeSubShot(GunType type, const engine::Vec2& start, const engine::Vec2& target, float shotDamage);
    // Adds a shot to the play layer this shot is in.
    void addToLayer(Gun* shot);
    // Straight flight by velocity x dt, then the bullets' ends: outside the limits (whispering when
    // the row says so) or at the sea (a water hit). False when the shot ended.
    bool flyStraight(float dt, const engine::Vec2& velocity);
    // The unit vector from the start point to the target point.
    engine::Vec2 aimDirection() const;
    // The body of the row: a named shape, a circle, or none at all.
    void createBodyFromRow();

private:
    void finish();
    bool testCharacters(PlayHost* host);
    bool testEntities();

    static int shotCounter;
    bool _finished = false;
};
