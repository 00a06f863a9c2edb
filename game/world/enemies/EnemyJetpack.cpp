#include "world/enemies/EnemyJetpack.h"

EnemyJetpack* EnemyJetpack::create() {
    return engine::createRef(new (std::nothrow) EnemyJetpack(), [&](EnemyJetpack* o) { return o->init(); });
}

bool EnemyJetpack::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyJetpack);
    return true;
}

void EnemyJetpack::createBody() {
    createBodyWithShape("enemyJetpackBody");
}
