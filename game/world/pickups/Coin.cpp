#include "world/pickups/Coin.h"

Coin* Coin::create() {
    return engine::createRef(new (std::nothrow) Coin(), [&](Coin* o) { return o->init(); });
}

bool Coin::init() {
    if (!GameEntity::init()) return false;
    return true;
}

void Coin::createBody() {
    createBodyWithShape("coin");
}
