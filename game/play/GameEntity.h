#pragma once
// The base of every play object that is not a player: enemies, the prize box, pickups, markers
// and every shot. It adds to CollisionNode the object's kind, its short name and its alive flag,
// and the questions that shots, characters and the play layer ask of any object.
//
// Objects of kinds 1..36 come from GameEntity::create; shots (37) from the gun factory, which
// sets their identity with setIdentity(GameEntityType::Gun). Every play object lives as a child
// of the play layer's entity layer.
#include <string>

#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "play/CollisionNode.h"

class Gun;

class GameEntity : public CollisionNode {
public:
    // The object of a kind 1..36, initialised (power-ups and bonus letters with their kind),
    // then named and typed; autoreleased: the caller adds it to the entity layer or lets it go.
    // Null for any other kind, or when the initialiser fails (no collision world): skip it.
    static GameEntity* create(GameEntityType type);

    GameEntityType getType() const { return _type; }
    const std::string& getName() const { return _name; }
    // Only alive objects are targets, take hits or hurt players.
    bool isAlive() const { return _alive; }
    void setAlive(bool alive) { _alive = alive; }

    virtual bool isEnemy() const { return false; }
    virtual bool isGun() const { return false; }
    // Whether a shot of the type can hurt the object.
    virtual bool canBeShotWithGunType(GunType /*type*/) const { return false; }
    // Whether the shark's bite takes the object.
    virtual bool canBeBitten() const { return false; }
    // Tests the shot against the object and, on a hit, applies it and answers true; the shot
    // then handles the hit on its side. The default lets every shot pass through, and marks the
    // object so: its answer never changes, so the shots' hit tests may pass over it.
    virtual bool checkGunCollision(Gun* /*gun*/) {
        _letsShotsPass = true;
        return false;
    }
    // True once the default checkGunCollision has answered for the object.
    bool letsShotsPass() const { return _letsShotsPass; }
    // True for the kinds whose checkGunCollision answers no, having done nothing, whenever the
    // shot's shape does not touch theirs: the shots' hit tests then pass over them on the box
    // test alone (CollisionNode::mayTouch). A subclass that does more before its shape test
    // clears it again.
    bool missesShotsQuietly() const { return _missesShotsQuietly; }

protected:
    GameEntity() = default;
    // CollisionNode::init, then alive.
    bool init();
    // Stores the kind and its name (GameEntityNames.h). Run after initialisation: an initialiser
    // never sees its own type, the typed ones get it as their argument.
    void setIdentity(GameEntityType type);

    GameEntityType _type = GameEntityType::None;
    std::string _name;
    bool _alive = false;
    bool _missesShotsQuietly = false;

private:
    bool _letsShotsPass = false;
};
