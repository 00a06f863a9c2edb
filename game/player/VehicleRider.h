#pragma once
// What a vehicle and an avatar ask of their rider, the player's character (a collision node,
// through which they also reach the sea): its player, whether it touches the water, whether it
// accelerates or shows the aura, and where it was a sub-step ago. A vehicle or avatar that is not
// yet on a rider does nothing that needs one. Game thread only.
#include "engine/base/Vector.h"
#include "play/GameEntity.h"

class VehicleRider {
public:
    virtual int getPlayer() const = 0; // 1 or 2
    virtual bool isTouchingWater() const = 0;
    virtual bool isAccelerating() const = 0;
    virtual bool isAuraEnabled() const = 0;
    // The character's x at the end of the previous sub-step, in the play layer's points.
    virtual float getPreviousPositionX() const = 0;
    // In the flying state (the cloud's and the dragon's sounds); a rider that cannot fly never is.
    virtual bool isFlying() const { return false; }
    // The live entities on screen that the rider's weapon can shoot within its range, retained
    // (the bike's orb and the hippo's flame look here); none for a rider that does not aim.
    virtual engine::Vector<GameEntity*> getEntitiesInShootRange() const { return {}; }

protected:
    ~VehicleRider() = default;
};
