#include "world/markers/ItemBox.h"

ItemBox* ItemBox::create() {
    return engine::createRef(new (std::nothrow) ItemBox(), [&](ItemBox* o) { return o->init(); });
}

bool ItemBox::init() {
    if (!GameEntity::init()) return false;
    _material = CollisionMaterial::Wood;
    return true;
}

void ItemBox::createBody() {
    createBodyWithShape("itemBoxBody");
}
