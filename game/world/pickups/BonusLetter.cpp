#include "world/pickups/BonusLetter.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

BonusLetter* BonusLetter::create(GameEntityType type) {
    return engine::createRef(new (std::nothrow) BonusLetter(), [&](BonusLetter* o) { return o->init(type); });
}

bool BonusLetter::init(GameEntityType type) {
    if (type < GameEntityType::BonusB || type > GameEntityType::BonusS) return false;
    if (!GameEntity::init()) return false;
    return true;
}

void BonusLetter::createBody() {
    // One circle fitted to the icon, the same for every kind.
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("bonusLetterB.png")) {
        createCircleBody(icon);
    } else {
        engine::log("BonusLetter: sprite frame bonusLetterB.png is not loaded; no body");
    }
}
