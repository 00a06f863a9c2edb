#include "world/enemies/EnemySubmarine.h"

EnemySubmarine* EnemySubmarine::create() {
    return engine::createRef(new (std::nothrow) EnemySubmarine(),
                             [&](EnemySubmarine* o) { return o->init(); });
}

bool EnemySubmarine::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemySubmarine);
    return true;
}

void EnemySubmarine::createBody() {
    createBodyWithShape("enemySubmarineBody");
}
