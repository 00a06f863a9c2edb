/*
 * The table row alone decides between a flying shot and a standing blast, which share this class.
 */
#include "world/guns/GunStraightShot.h"

#include "play/Box2DHelpers.h"
#include "world/PlayHost.h"
#include "world/guns/GunTable.h"

void GunStraightShot::configure() {
    const engine::Vec2 d = aimDirection();
    _velocity = d * ((isEnemyShot ? row().enemySpeed : row().speed) * getPTMRatio());
    placeAt(startPoint, d);
}

bool GunStraightShot::isBlast() const {
    // Reads the player's speed even for an enemy's shot.
    return row().speed == 0.0f;
}

bool GunStraightShot::updateTransform(float dt) {
    if (!isBlast()) return flyStraight(dt, _velocity);
    // The old flag is the answer: true once, then false.
    const bool pending = _pending;
    _pending = false;
    return pending && !isOutsideLimits();
}

bool GunStraightShot::didCollide(CollisionNode* node) {
    if (isBlast()) return true;
    bulletImpact(PlayHost::of(this), node);
    return false;
}
