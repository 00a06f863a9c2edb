#include "world/pickups/PowerUp.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

PowerUp* PowerUp::create(GameEntityType type) {
    return engine::createRef(new (std::nothrow) PowerUp(), [&](PowerUp* o) { return o->init(type); });
}

bool PowerUp::init(GameEntityType type) {
    if (type < GameEntityType::PowerUpHeavyMachineGun || type > GameEntityType::PowerUpSamba) return false;
    if (!GameEntity::init()) return false;
    return true;
}

void PowerUp::createBody() {
    // One circle fitted to the icon, the same for every kind.
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("powerUpIconHeavyMachineGun.png")) {
        createCircleBody(icon);
    } else {
        engine::log("PowerUp: sprite frame powerUpIconHeavyMachineGun.png is not loaded; no body");
    }
}
