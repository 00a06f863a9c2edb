#pragma once
// The plasma ball. Below weapon level 5 a hit bounces it on to the nearest other target within
// 0.35 W, at most twice, each bounce with 0.75 of the damage and a smaller ball; only the node just
// hit is excluded from the next bounce. At level 5 it ends at its first hit, and lightning jumps
// from there to the first three other targets (in the entity layer's order) within 0.5 W, each of
// which takes the plasma's full damage at once. Targets are alive, accept the plasma and lie
// within the play layer's rectangle.
#include "engine/base/Ref.h"
#include "world/guns/Gun.h"

class GameEntity;

class GunPlasma : public Gun {
public:
    void onEnter() override;
    // The node hit last is let go.
    void onExit() override;
    int getBounces() const { return _bounces; }
    CollisionNode* getLastHitNode() const { return _lastHitNode.get(); }
    const engine::Vec2& getVelocity() const { return _velocity; }

    static constexpr int kMaxChainTargets = 3;

protected:
    void configure() override;
    bool updateTransform(float dt) override { return flyStraight(dt, _velocity); }
    bool canCollide(CollisionNode* node) override { return node != _lastHitNode.get(); }
    bool didCollide(CollisionNode* node) override;

private:
    static bool qualifies(const GameEntity* entity, const CollisionNode* justHit,
                          const engine::Rect& layerRect);
    GameEntity* findBounceTarget(const CollisionNode* justHit) const;
    void strikeChain(const CollisionNode* justHit);

    engine::RefPtr<CollisionNode> _lastHitNode;
    engine::Vec2 _velocity; // points/s
    int _bounces = 0;
    float _speed = 0.0f; // points/s
};
