/*
 * Builds an armory item in two steps: create allocates it, and init loads the icon, wires the
 * callback and stores the type as the tag.
 */
#include "hud/ArmoryMenuItem.h"

#include <new>

#include "engine/scene/Sprite.h"
#include "world/pickups/PowerUp.h"

ArmoryMenuItem* ArmoryMenuItem::create(GameEntityType type, const Callback& callback) {
    return engine::createRef(new (std::nothrow) ArmoryMenuItem(),
                             [&](ArmoryMenuItem* item) { return item->init(type, callback); });
}

bool ArmoryMenuItem::init(GameEntityType type, const Callback& callback) {
    const std::string frame = PowerUp::getLargeIconFrameName(type);
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(frame);
    // A second sprite of the same frame, because the additive blend below must not touch the
    // normal picture.
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(frame);
    if (!normal || !pressed) return false;
    pressed->setBlendFunc(engine::kAdditive);
    if (!initWithImages(normal, pressed, nullptr, callback)) return false;
    setTag(static_cast<int>(type));
    return true;
}
