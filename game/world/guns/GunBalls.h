#pragma once
// The cannon and the football, two launchers that spawn their balls on entering and end on their
// first update. The cannon's ring of 3 balls (6 at weapon level 5) whirls clockwise around a
// centre flying at 30 m/s, one turn a second, on a circle that widens by 6 m/s; a ball ends at
// its first hit. The football kicks one ball (three in a 15-degree fan at level 5) at 35 m/s; a
// ball bounces off every node it meets, each once, and falls under 30 m/s^2 after its first bounce.
#include <vector>

#include "engine/base/Ref.h"
#include "world/guns/Gun.h"

class GunCannon : public Gun {
public:
    void onEnter() override;
};

class GunCannonBall : public Gun {
public:
    // The centre of its circle; the radius and the radial direction from the ball's position.
    void setPivot(const engine::Vec2& pivot);
    const engine::Vec2& getPivot() const { return _pivot; }
    const engine::Vec2& getRadial() const { return _radial; }
    float getRadius() const { return _radius; }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

private:
    engine::Vec2 _pivot;
    engine::Vec2 _radial;   // unit vector from the centre to the ball
    float _radius = 0.0f;   // points
    engine::Vec2 _velocity; // points/s, the centre's
};

class GunFootball : public Gun {
public:
    void onEnter() override;
};

class GunFootballBall : public Gun {
public:
    const engine::Vec2& getVelocity() const { return _velocity; }
    size_t getHitCount() const { return _hitNodes.size(); }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode* node) override;
    bool didCollide(CollisionNode* node) override;

private:
    engine::Vec2 _velocity; // points/s
    std::vector<engine::RefPtr<CollisionNode>> _hitNodes;
};
