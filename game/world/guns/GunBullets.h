#pragma once
// The straight-flying bullets: the pistol (players and enemy soldiers; the enemy's slow bullets
// leave afterimages), the heavy machine gun (players and helicopters; a player's bullet at weapon
// level 5 ricochets once from what it hits), and the spread gun, a launcher that fans out 3
// pellets, or 5 at weapon level 5. Each ends at its first hit with a bullet impact, at the sea
// with a water hit, or past the play-area limits.
#include "engine/base/Ref.h"
#include "world/guns/Gun.h"

class GunPistol : public Gun {
public:
    void onEnter() override;

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

private:
    void leaveAfterimage();
    engine::Vec2 _velocity;   // points/s
    float _ghostTimer = 0.0f; // s since the last afterimage
};

class GunHeavyMachineGun : public Gun {
public:
    void onEnter() override;
    // A player's bullet while the heavy machine gun is at upgrade level 5.
    virtual bool canCreateGrapeshots() const;

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

    engine::Vec2 _velocity; // points/s
};

// The ricochet: half the damage, never the node it bounced from, never a ricochet of its own.
class GunHeavyMachineGunGrapeShot : public GunHeavyMachineGun {
public:
    bool canCreateGrapeshots() const override { return false; }
    void onEnter() override { Gun::onEnter(); }
    void onExit() override;
    // Holds the node (releasing any earlier one).
    void avoidCollisionNode(CollisionNode* node) { _avoidedNode = node; }
    CollisionNode* getAvoidedNode() const { return _avoidedNode.get(); }

protected:
    void configure() override;
    bool canCollide(CollisionNode* node) override { return node != _avoidedNode.get(); }

private:
    engine::RefPtr<CollisionNode> _avoidedNode;
};

// The spread-gun launcher: spawns its pellets on entering and ends on its first update.
class GunSpreadGun : public Gun {
public:
    void onEnter() override;
};

class GunSpreadGunCartridge : public Gun {
public:
protected:
    void configure() override;
    bool updateTransform(float dt) override { return flyStraight(dt, _velocity); }
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

private:
    engine::Vec2 _velocity; // points/s
};
