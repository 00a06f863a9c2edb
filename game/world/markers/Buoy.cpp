#include "world/markers/Buoy.h"

Buoy* Buoy::create() {
    return engine::createRef(new (std::nothrow) Buoy(), [&](Buoy* o) { return o->init(); });
}

bool Buoy::init() {
    if (!GameEntity::init()) return false;
    _material = CollisionMaterial::Metal;
    return true;
}

void Buoy::createBody() {
    createBodyWithShape("buoy");
}
