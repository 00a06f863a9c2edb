#include "world/pickups/SpecialCoin.h"

SpecialCoin* SpecialCoin::create() {
    return engine::createRef(new (std::nothrow) SpecialCoin(), [&](SpecialCoin* o) { return o->init(); });
}

bool SpecialCoin::init() {
    if (!GameEntity::init()) return false;
    return true;
}

void SpecialCoin::createBody() {
    createBodyWithShape("coin");
}
