#include "world/markers/Bird.h"

Bird* Bird::create() {
    return engine::createRef(new (std::nothrow) Bird(), [&](Bird* o) { return o->init(); });
}

bool Bird::init() {
    if (!GameEntity::init()) return false;
    return true;
}

void Bird::createBody() {
    createBodyWithShape("bird");
}
