#include "world/enemies/EnemyBomber.h"

EnemyBomber* EnemyBomber::create() {
    return engine::createRef(new (std::nothrow) EnemyBomber(), [&](EnemyBomber* o) { return o->init(); });
}

bool EnemyBomber::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyBomber);
    return true;
}

void EnemyBomber::createBody() {
    createBodyWithShape("enemyBomberBody");
}
