#include "world/enemies/EnemyHelicopter.h"

EnemyHelicopter* EnemyHelicopter::create() {
    return engine::createRef(new (std::nothrow) EnemyHelicopter(),
                             [&](EnemyHelicopter* o) { return o->init(); });
}

bool EnemyHelicopter::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyHelicopter);
    return true;
}

void EnemyHelicopter::createBody() {
    createBodyWithShape("enemyHelicopterBody");
}
