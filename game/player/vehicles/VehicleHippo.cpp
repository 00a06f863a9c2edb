/*
 * Runs the hippo's jump attack as a small state machine. A jump zeroes the timer, arms the flame
 * and opens the mouth; update then waits out the delay and either fires once, disarms on water or
 * stays armed until a target comes into range. Once disarmed, the next update in play closes the
 * mouth. The mouth flag changes only when an animation ends, so the action tags on the head tell
 * which movement is under way.
 */
#include "player/vehicles/VehicleHippo.h"

#include <cstdlib>

#include "core/media/SoundManager.h"
#include "core/ui/AnimationHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/effects/Sfx.h"
#include "player/VehicleRider.h"
#include "player/vehicles/VehicleMath.h"
#include "world/guns/Gun.h"

namespace {
constexpr int kOpenTag = 2; // actions on the head
constexpr int kCloseTag = 3;
constexpr const char* kRoars[] = {"hippo01.ogg", "hippo02.ogg", "hippo03.ogg"};
} // namespace

engine::Vec2 VehicleHippo::getGunStartPosition() const {
    return {0.35f * getUnit().width, -0.29f * getUnit().height};
}

void VehicleHippo::runAnimationAcceleration() {
    for (engine::Speed* loop : {getTailAnimationAction(), getLegsAnimationAction()})
        if (loop) loop->setSpeed(2.0f);
}

void VehicleHippo::runAnimationDecceleration() {
    for (engine::Speed* loop : {getTailAnimationAction(), getLegsAnimationAction()})
        if (loop) loop->setSpeed(1.0f);
}

void VehicleHippo::runAnimationJump() {
    VehiclePartSprites::runAnimationJump(); // the base splashes and "boatJump.ogg"
    SoundManager::playEffect(kRoars[std::rand() % 3]);
    _mouthTimer = 0.0f;
    _armed = true;
    openMouth();
}

void VehicleHippo::openMouth() {
    engine::Sprite* head = getHead();
    if (!head) return;
    // Already open and not closing, so there is nothing to do; an open mouth that is closing must
    // be opened again.
    if (_mouthOpen && !head->getActionByTag(kCloseTag)) return;
    if (head->getActionByTag(kOpenTag)) return;
    // Cutting the closing short also drops its callback, which would otherwise set _mouthOpen to
    // false later.
    head->stopActionByTag(kCloseTag);
    engine::Animation* open =
        engine::AnimationCache::getInstance()->getAnimation("vehicleHippoAnimationOpenMouth");
    engine::ActionInterval* frames = AnimationHelper::createActionAnimation(open);
    if (!frames) return;
    engine::Action* action =
        engine::Sequence::create(frames, engine::CallFunc::create([this] { _mouthOpen = true; }));
    action->setTag(kOpenTag);
    head->runAction(action);
}

// Mirrors openMouth, and update may call it at each step: a mouth that is shut or already closing
// is left alone.
void VehicleHippo::closeMouth() {
    engine::Sprite* head = getHead();
    if (!head) return;
    if (!_mouthOpen && !head->getActionByTag(kOpenTag)) return;
    if (head->getActionByTag(kCloseTag)) return;
    head->stopActionByTag(kOpenTag);
    engine::Animation* close =
        engine::AnimationCache::getInstance()->getAnimation("vehicleHippoAnimationCloseMouth");
    engine::ActionInterval* frames = AnimationHelper::createActionAnimation(close);
    if (!frames) return;
    engine::Action* action =
        engine::Sequence::create(frames, engine::CallFunc::create([this] { _mouthOpen = false; }));
    action->setTag(kCloseTag);
    head->runAction(action);
}

void VehicleHippo::update(float dt) {
    Vehicle::update(dt);
    if (!isRiderPlaying()) {
        // A jump cut short by death or the end of play must not fire when play resumes.
        _armed = false;
        return;
    }
    _mouthTimer += dt;
    // The test is strict: with steps of 0.25 s the third update after a jump, at 0.75 s, is the
    // first to pass. Water is not checked before then, so contact at the start of the jump does
    // not disarm.
    if (_mouthTimer <= kFlameDelay || !_armed) {
        if (!_armed) closeMouth();
        return;
    }
    const VehicleRider* rider = getCharacter();
    if (rider->isTouchingWater()) {
        _armed = false;
        return;
    }
    GameLayer* layer = getGameLayer();
    // The flame stays armed here, so each later update tries again until the rider touches water.
    if (!layer || rider->getEntitiesInShootRange().empty()) return;
    _armed = false;
    const engine::Vec2 start = toLayer(this, getGunStartPosition());
    // The aim lies one unit from the mouth along the heading; a rotation of 90 gives (0, -1),
    // straight down.
    const engine::Vec2 aim = start + vehicle_math::heading(riderRotation());
    if (Gun* flame = Gun::create(GunType::FlameShotHippo, start, aim, false, GameEntityType::None)) {
        flame->damage = kFlameDamage;
        layer->addEntity(flame);
    }
    if (engine::Sprite* halo = Sfx::createBigHalo()) {
        halo->setPosition(start);
        layer->addNodeInParticlesContainer(halo);
    }
}
