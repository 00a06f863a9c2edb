/*
 * Creates the shark's mouth as a collision node and gives it its body from a named shape.
 */
#include "player/vehicles/VehicleSharkMouthCollisionNode.h"

VehicleSharkMouthCollisionNode* VehicleSharkMouthCollisionNode::create() {
    return engine::createRef(new (std::nothrow) VehicleSharkMouthCollisionNode(),
                             [](VehicleSharkMouthCollisionNode* o) { return o->init(); });
}

void VehicleSharkMouthCollisionNode::createBody() {
    createBodyWithShape("vehicleSharkMouth");
}
