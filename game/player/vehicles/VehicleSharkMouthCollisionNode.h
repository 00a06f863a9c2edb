#pragma once
// The shark vehicle's mouth: a collision node of the shape "vehicleSharkMouth", drawn around
// the character's origin like the vehicles' shapes. The shark bites the play objects it touches
// whose canBeBitten() answers true.
#include "play/CollisionNode.h"

class VehicleSharkMouthCollisionNode : public CollisionNode {
public:
    static VehicleSharkMouthCollisionNode* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    VehicleSharkMouthCollisionNode() = default;
    bool init() { return CollisionNode::init(); }
};
