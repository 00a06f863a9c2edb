#include "world/enemies/EnemyMine.h"

EnemyMine* EnemyMine::create() {
    return engine::createRef(new (std::nothrow) EnemyMine(), [&](EnemyMine* o) { return o->init(); });
}

bool EnemyMine::init() {
    if (!Enemy::init()) return false;
    _material = CollisionMaterial::Metal;
    return true;
}

void EnemyMine::createBody() {
    createBodyWithShape("enemyMineBody");
}
