#include "world/markers/Fish.h"

Fish* Fish::create() {
    return engine::createRef(new (std::nothrow) Fish(), [&](Fish* o) { return o->init(); });
}

bool Fish::init() {
    if (!GameEntity::init()) return false;
    return true;
}

void Fish::createBody() {
    createBodyWithShape("fish");
}
