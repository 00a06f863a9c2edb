#include "world/pickups/Bill.h"

Bill* Bill::create() {
    return engine::createRef(new (std::nothrow) Bill(), [&](Bill* o) { return o->init(); });
}

bool Bill::init() {
    if (!GameEntity::init()) return false;
    return true;
}

void Bill::createBody() {
    createBodyWithShape("bill");
}
