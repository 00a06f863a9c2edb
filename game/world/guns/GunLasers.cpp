/*
 * Builds a bolt of one or two parallel sprites and keeps track of what it has pierced.
 * createBody() and configure() both ask the virtual isDoubleLaser(), so an override changes body
 * and picture together. In flight, didCollide() fills the _hitNodes list that canCollide() checks.
 */
#include "world/guns/GunLasers.h"

#include <algorithm>

#include "core/media/SoundManager.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameState.h"
#include "world/WorldSprites.h"
#include "world/guns/GunParts.h"
#include "world/guns/GunTable.h"

namespace {

constexpr float kBeamOffset = 0.3f; // of the sprite's height, each beam off the axis
constexpr int kHitNodesReserve = 8;

const std::vector<std::string> kLaser = {"laser01.ogg", "laser02.ogg", "laser03.ogg"};
const std::vector<std::string> kLaserHit = {"laserHit01.ogg", "laserHit02.ogg", "laserHit03.ogg"};

} // namespace

bool GunLaser::isDoubleLaser() const {
    return gunWeaponAtTopLevel(WeaponType::Laser);
}

bool GunRedLaser::isDoubleLaser() const {
    return gunWeaponAtTopLevel(WeaponType::RedLaser);
}

void GunLaser::createBody() {
    createBodyWithShape(isDoubleLaser() ? "gunLaserDouble" : "gunLaser");
}

void GunLaser::configure() {
    _enemiesPierced = 0;
    const engine::Vec2 d = aimDirection();
    _velocity = d * (row().speed * getPTMRatio());
    placeAt(startPoint, d);
    _hitNodes.reserve(kHitNodesReserve);
    engine::Sprite* first = createWorldSprite(getSpriteName());
    addChild(first, 0);
    if (isDoubleLaser()) {
        engine::Sprite* second = createWorldSprite(getSpriteName());
        addChild(second, 0);
        // Each beam moves 0.3 of the height off the axis: a sprite 20 points high gives +6 and -6.
        const float offset = kBeamOffset * first->getContentSize().height;
        first->setPosition(engine::Vec2(0.0f, offset));
        second->setPosition(engine::Vec2(0.0f, -offset));
    }
}

void GunLaser::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kLaser);
}

bool GunLaser::canCollide(CollisionNode* node) {
    return std::none_of(_hitNodes.begin(), _hitNodes.end(),
                        [node](const engine::RefPtr<CollisionNode>& hit) { return hit.get() == node; });
}

bool GunLaser::didCollide(CollisionNode* node) {
    SoundManager::playRandomEffect(kLaserHit);
    // Holding a reference stops a new node from taking the address of a destroyed one and being
    // passed over as already hit.
    _hitNodes.emplace_back(node);
    const auto* entity = dynamic_cast<const GameEntity*>(node);
    // The cast gives null for nodes that are not entities. The record is the best single bolt:
    // three enemies against a record of five leave it at five.
    if (entity && entity->isEnemy()) {
        ++_enemiesPierced;
        if (GameState* state = getGameState())
            state->maxLaserHits = std::max(state->maxLaserHits, _enemiesPierced);
    }
    return true;
}
