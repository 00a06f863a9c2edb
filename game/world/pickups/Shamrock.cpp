#include "world/pickups/Shamrock.h"

Shamrock* Shamrock::create() {
    return engine::createRef(new (std::nothrow) Shamrock(), [&](Shamrock* o) { return o->init(); });
}

bool Shamrock::init() {
    if (!GameEntity::init()) return false;
    return true;
}

void Shamrock::createBody() {
    createBodyWithShape("pokerChip");
}
