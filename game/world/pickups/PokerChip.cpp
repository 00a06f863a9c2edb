#include "world/pickups/PokerChip.h"

PokerChip* PokerChip::create() {
    return engine::createRef(new (std::nothrow) PokerChip(), [&](PokerChip* o) { return o->init(); });
}

bool PokerChip::init() {
    if (!GameEntity::init()) return false;
    return true;
}

void PokerChip::createBody() {
    createBodyWithShape("pokerChip");
}
