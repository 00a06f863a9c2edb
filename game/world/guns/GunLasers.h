#pragma once
// Laser bolts: fly straight at 45 m/s and pierce everything, hitting each node once, and count
// the enemies pierced for the run's record (prize boxes and markers do not count). The laser and
// the red laser fly two parallel beams with a wider body while their own weapon is at level 5;
// the bike's red-laser bolt is always single.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "world/guns/Gun.h"

class GunLaser : public Gun {
public:
    // Made during initialisation: the wide body for a double beam.
    void createBody() override;
    void onEnter() override;
    virtual bool isDoubleLaser() const;
    virtual std::string getSpriteName() const { return "gunLaser.png"; }
    int getEnemiesPierced() const { return _enemiesPierced; }

protected:
    void configure() override;
    bool updateTransform(float dt) override { return flyStraight(dt, _velocity); }
    bool canCollide(CollisionNode* node) override;
    bool didCollide(CollisionNode* node) override;

private:
    int _enemiesPierced = 0;
    engine::Vec2 _velocity; // points/s
    std::vector<engine::RefPtr<CollisionNode>> _hitNodes;
};

class GunRedLaser : public GunLaser {
public:
    bool isDoubleLaser() const override;
    std::string getSpriteName() const override { return "gunRedLaser.png"; }
};

class GunRedLaserBike : public GunRedLaser {
public:
    bool isDoubleLaser() const override { return false; }
};
