#include "world/enemies/EnemyParachutist.h"

EnemyParachutist* EnemyParachutist::create() {
    return engine::createRef(new (std::nothrow) EnemyParachutist(),
                             [&](EnemyParachutist* o) { return o->init(); });
}

bool EnemyParachutist::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyParachutist);
    return true;
}

void EnemyParachutist::createBody() {
    createBodyWithShape("enemyParachutistBody");
}
