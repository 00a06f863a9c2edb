#include "world/enemies/EnemyBoat.h"

EnemyBoat* EnemyBoat::create() {
    return engine::createRef(new (std::nothrow) EnemyBoat(), [&](EnemyBoat* o) { return o->init(); });
}

bool EnemyBoat::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyBoat);
    return true;
}

void EnemyBoat::createBody() {
    createBodyWithShape("enemyBoatBody");
}
