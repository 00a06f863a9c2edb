#include "world/enemies/EnemyMine.h"

EnemyMine* EnemyMine::create() {
    return engine::createRef(new (std::nothrow) EnemyMine(), [&](EnemyMine* o) { return o->init(); });
}

bool EnemyMine::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyMine);
    return true;
}

void EnemyMine::createBody() {
    createBodyWithShape("enemyMineBody");
}
