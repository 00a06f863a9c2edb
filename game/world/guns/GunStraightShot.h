#pragma once
// The projectiles whose own behaviour is not written yet: each flies straight from its start
// towards its target point at its row's speed with its row's body, ends at its first hit, at the
// sea or past the limits. Launchers made this way fly as one ball. A row without speed is a
// blast: it hits everything it overlaps in its first update and ends in its second.
#include "world/guns/Gun.h"

class GunStraightShot : public Gun {
public:
    explicit GunStraightShot(GunType type) { gunType = type; }
    void createBody() override { createBodyFromRow(); }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

private:
    bool isBlast() const;
    engine::Vec2 _velocity; // points/s
    bool _pending = true;   // a blast that has not gone off
};
