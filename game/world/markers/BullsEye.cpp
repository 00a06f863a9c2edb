#include "world/markers/BullsEye.h"

BullsEye* BullsEye::create() {
    return engine::createRef(new (std::nothrow) BullsEye(), [&](BullsEye* o) { return o->init(); });
}

bool BullsEye::init() {
    if (!GameEntity::init()) return false;
    _material = CollisionMaterial::Wood;
    return true;
}

void BullsEye::createBody() {
    createBodyWithShape("bullseye");
}
