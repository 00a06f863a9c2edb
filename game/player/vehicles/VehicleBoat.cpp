/*
 * Builds a one-sprite vehicle from its two table rows and switches the body between two endless
 * loops. A successful init finds the rows, loads the sheet, makes the body, scales the row's
 * fractions by its size, caches both animations and starts the idle loop; later steps use the
 * results of earlier ones. Starting either loop first stops both by tag, and a loop already
 * running is not restarted. Until a tuning row is found, the getters answer with the base value or
 * an empty name.
 */
#include "player/vehicles/VehicleBoat.h"

#include <cstdlib>

#include "core/media/SoundManager.h"
#include "core/ui/AnimationHelper.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameLayer.h"
#include "player/VehicleRider.h"
#include "player/VehicleTable.h"

namespace {
constexpr float kDyingPause = 2.0f; // seconds after the dying frames
constexpr float kPuffInterval = 1.0f;

// The frames of a pattern in pyramid order, or the one still frame a count of 0 names.
engine::Vector<engine::SpriteFrame*> framesOf(const char* frames, int count) {
    if (count > 0) return AnimationHelper::getSpriteFramesPyramid(frames, count);
    engine::Vector<engine::SpriteFrame*> still;
    // A name the cache lacks leaves the vector empty, so no null frame is pushed.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frames))
        still.pushBack(frame);
    return still;
}

// With a count of 0, frames is a complete frame name and not a pattern, so it is returned as it
// stands.
std::string firstFrameOf(const char* frames, int count) {
    return count > 0 ? AnimationHelper::frameName(frames, 1) : std::string(frames);
}

// Removes the entry under this name before adding the new one, so a repeated build uses the frames
// found now. The sheet must be loaded first, because frames are looked up by name.
void rebuildAnimation(const char* name, const char* frames, int count, float delay) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    cache->removeAnimation(name);
    cache->addAnimation(engine::Animation::createWithSpriteFrames(framesOf(frames, count), delay), name);
}
} // namespace

bool VehicleBoat::init(VehicleType type) {
    if (!Vehicle::init(type)) return false;
    _tuning = findVehicleTuning(type);
    _look = findVehicleLook(type);
    if (!_tuning || !_look) return false;

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_look->sheet);
    const std::string bodyFrame = firstFrameOf(_look->idleFrames, _look->idleCount);
    engine::Sprite* body = engine::Sprite::createWithSpriteFrameName(bodyFrame);
    if (!body) {
        engine::log("VehicleBoat: body frame %s is missing; the vehicle is not made", bodyFrame.c_str());
        return false;
    }
    // kIdleTag has the same value, 1, but marks an action on the body, not a child, so the two do
    // not clash.
    addChild(body, 0, kSpriteTag);
    const engine::Size size = body->getContentSize();
    // The row holds fractions of the body's size: a width of 0.5 on a body 200 wide gives 100.
    const engine::Rect& f = _tuning->floatRect;
    _floatRect = engine::Rect(f.origin.x * size.width, f.origin.y * size.height, f.size.width * size.width,
                              f.size.height * size.height);

    rebuildAnimation(_look->idleAnimation, _look->idleFrames, _look->idleCount, _look->idleDelay);
    rebuildAnimation(_look->dyingAnimation, _look->dyingFrames, _look->dyingCount, _look->dyingDelay);
    enableBubbles({_tuning->bubbles.x * size.width, _tuning->bubbles.y * size.height});
    runAnimationIdle();
    return true;
}

std::string VehicleBoat::getBodyShapeName() const {
    return _tuning ? _tuning->bodyShapeName : "";
}

float VehicleBoat::getMaxDegreesPerSecond() const {
    return _tuning ? _tuning->maxDegreesPerSecond : Vehicle::getMaxDegreesPerSecond();
}

float VehicleBoat::getAccelerationAngle() const {
    // The row may leave the angle out, so it is tested before it is read.
    return _tuning && _tuning->accelerationAngle ? *_tuning->accelerationAngle
                                                 : Vehicle::getAccelerationAngle();
}

bool VehicleBoat::canFly() const {
    return _tuning ? _tuning->canFly : Vehicle::canFly();
}

engine::Sprite* VehicleBoat::getSprite() const {
    return static_cast<engine::Sprite*>(getChildByTag(kSpriteTag));
}

void VehicleBoat::stopAllAnimations() {
    if (engine::Sprite* body = getSprite()) {
        body->stopActionByTag(kIdleTag);
        body->stopActionByTag(kDyingTag);
    }
}

void VehicleBoat::runAnimationIdle() {
    engine::Sprite* body = getSprite();
    // The body is added only after init has found _look, so this test also covers the read of
    // _look below.
    if (!body || body->getActionByTag(kIdleTag)) return;
    stopAllAnimations();
    engine::Animation* idle = engine::AnimationCache::getInstance()->getAnimation(_look->idleAnimation);
    if (engine::Action* loop = AnimationHelper::createActionAnimationRepeatForever(idle)) {
        loop->setTag(kIdleTag);
        body->runAction(loop);
    }
}

// The base runs on every call, but the explosion and the dying loop start only when no dying loop
// is running.
void VehicleBoat::runAnimationDie() {
    Vehicle::runAnimationDie();
    engine::Sprite* body = getSprite();
    if (!body || body->getActionByTag(kDyingTag)) return;
    stopAllAnimations();
    runExplosion(body->getContentSize());

    engine::Animation* dying = engine::AnimationCache::getInstance()->getAnimation(_look->dyingAnimation);
    // A zero delay replaces a missing animation, so the sequence still has a first action and a
    // round lasts 2 s.
    engine::ActionInterval* frames =
        dying ? static_cast<engine::ActionInterval*>(engine::Animate::create(dying))
              : engine::DelayTime::create(0.0f);
    auto* wreck = engine::Sequence::create(frames, engine::DelayTime::create(kDyingPause));
    auto* smoke = engine::Sequence::create(engine::CallFunc::create([this] { addSmokePuff(); }),
                                           engine::DelayTime::create(kPuffInterval),
                                           engine::CallFunc::create([this] { addSmokePuff(); }));
    // A Spawn lasts as long as its longer branch, here the wreck. With 0.5 s of frames a round
    // takes 2.5 s, and puffs come at 0, 1, 2.5 and 3.5 s.
    engine::Action* loop = engine::RepeatForever::create(engine::Spawn::create(wreck, smoke));
    loop->setTag(kDyingTag);
    body->runAction(loop);
}

void VehicleBoat::addSmokePuff() {
    GameLayer* layer = getGameLayer();
    // Without a parent, getParticlesRandomPoint would scatter the puff around the origin.
    if (!layer || !getParent()) return;
    if (engine::ParticleSystem* puff = layer->addSmokeDustParticles())
        puff->setPosition(getParticlesRandomPoint());
}

engine::Vec2 VehicleBoat::getParticlesRandomPoint() const {
    const engine::Sprite* body = getSprite();
    const engine::Size size = body ? body->getContentSize() : engine::Size();
    const engine::Vec2 at = getParent() ? getParent()->getPosition() : engine::Vec2();
    const int a = std::rand() % 10;
    const int b = std::rand() % 10;
    // On a body 200 wide, x runs from at.x - 50 (a = 0) to at.x + 40 (a = 9) in steps of 10.
    return {at.x - size.width / 4 + size.width * a / 20, at.y - size.height / 4 + size.height * b / 20};
}

void VehicleBoat::runAnimationJump() {
    Vehicle::runAnimationJump();
    SoundManager::playEffect("boatJump.ogg");
}

void VehicleBoat::runAnimationDive() {
    Vehicle::runAnimationDive();
    SoundManager::playEffect("boatDive.ogg");
}

void VehicleBoat::runAnimationSplash() {
    Vehicle::runAnimationSplash();
    SoundManager::playEffect("boatSplash.ogg");
}
