/*
 * Runs the base bomb's setup first, then loops an animation on the child tagged 1, if present.
 */
#include "world/guns/GunSharkBomb.h"

#include "engine/scene/Node.h"
#include "world/WorldSprites.h"

void GunSharkBomb::configure() {
    GunBomb::configure();
    if (engine::Node* sprite = getChildByTag(1)) {
        if (engine::Action* loop = createLoopAnimation("gunSharkBomb%.2d.png", 3, 0.075f))
            sprite->runAction(loop);
    }
}
