#include "world/enemies/EnemyHelicopter.h"

EnemyHelicopter* EnemyHelicopter::create() {
    return engine::createRef(new (std::nothrow) EnemyHelicopter(),
                             [&](EnemyHelicopter* o) { return o->init(); });
}

bool EnemyHelicopter::init() {
    if (!Enemy::init()) return false;
    _material = CollisionMaterial::Metal;
    return true;
}

void EnemyHelicopter::createBody() {
    createBodyWithShape("enemyHelicopterBody");
}
