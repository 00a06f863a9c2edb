/*
 * Builds a vehicle out of several sprites listed in a table row and swaps the living parts for a
 * wreck on death. init picks the word that names the sheet and frames, measures the main sprite,
 * places the parts by fractions of its size, and only then starts the loops that run on them.
 * Afterwards parts are found by child tag and their loops by kLoopTag. Visibility of the wreck
 * sprite is the only record of death, and both the idle and the die calls test it.
 */
#include "player/vehicles/VehiclePartSprites.h"

#include <cmath>
#include <cstdio>

#include "core/media/SoundManager.h"
#include "core/ui/AnimationHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "player/VehicleRider.h"
#include "player/VehicleTable.h"
#include "player/vehicles/VehicleMath.h"

namespace {
// Puts the word into the pattern's %s. A percent sign meant to survive into the result must be
// written %%, and text beyond 127 characters is cut off.
std::string named(const char* pattern, const std::string& word) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, word.c_str());
    return buffer;
}

engine::Vector<engine::SpriteFrame*> framesOf(const VehicleLoopRow& loop, const std::string& word) {
    const std::string pattern = named(loop.frames, word);
    switch (loop.order) {
    case VehicleLoopOrder::Forward:
        return AnimationHelper::getSpriteFrames(pattern, loop.count);
    case VehicleLoopOrder::Reverse:
        return AnimationHelper::getSpriteFramesReverse(pattern, loop.count);
    case VehicleLoopOrder::Pyramid:
        // Pyramid order leaves the switch for the return below it.
        break;
    }
    return AnimationHelper::getSpriteFramesPyramid(pattern, loop.count);
}
} // namespace

bool VehiclePartSprites::init(VehicleType type) {
    if (!Vehicle::init(type)) return false;
    _tuning = findVehicleTuning(type);
    _row = findVehicleParts(type);
    if (!_tuning || !_row) return false;
    // The word comes first because the sheet and frame names are built from it: "vehicleCarRed"
    // loads "vehicleCarRed.plist".
    _word = chooseWord(*_row);

    if (_row->nodeScale != 1.0f) setScale(_row->nodeScale);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(_word + ".plist");
    if (_row->extraSheet) frames->addSpriteFramesWithFile(_row->extraSheet);

    // The first part gives the unit of measure for everything else. Its row should carry tag 1,
    // since the loop below adds this sprite under that tag.
    const std::string mainFrame = named(_row->parts[0].frame, _word);
    engine::Sprite* main = engine::Sprite::createWithSpriteFrameName(mainFrame);
    if (!main) {
        engine::log("VehiclePartSprites: main frame %s is missing; the vehicle is not made",
                    mainFrame.c_str());
        return false;
    }
    _unit = main->getContentSize();
    for (const VehiclePartRow& part : _row->parts) {
        // A tag of 0 ends the list.
        if (part.tag == 0) break;
        engine::Sprite* sprite =
            part.tag == 1 ? main : engine::Sprite::createWithSpriteFrameName(named(part.frame, _word));
        if (!sprite) sprite = engine::Sprite::create(); // a missing frame draws nothing but keeps the tag
        // Offsets are fractions of the main sprite: -0.25 on a width of 200 gives -50.
        sprite->setPosition({part.offset.x * _unit.width, part.offset.y * _unit.height});
        if (part.additive) sprite->setBlendFunc(engine::kAdditive);
        sprite->setVisible(part.shown);
        addChild(sprite, part.z, part.tag);
    }
    const engine::Rect& f = _tuning->floatRect;
    _floatRect = engine::Rect(f.origin.x * _unit.width, f.origin.y * _unit.height, f.size.width * _unit.width,
                              f.size.height * _unit.height);
    // The loops run on the parts, so the parts must be children by now.
    buildLoops(*_row);
    enableBubbles({_tuning->bubbles.x * _unit.width, _tuning->bubbles.y * _unit.height});
    didBuildParts();
    runAnimationIdle();
    return true;
}

std::string VehiclePartSprites::chooseWord(const VehiclePartsRow& row) {
    return row.word;
}

// Caches an animation for each loop row up to the first without a cache name, and runs those that
// are not CacheOnly on their part.
void VehiclePartSprites::buildLoops(const VehiclePartsRow& row) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    for (const VehicleLoopRow& loop : row.loops) {
        if (!loop.cacheName) break;
        // The frames depend on the word, so an entry left by an earlier build may show another one
        // and is replaced.
        cache->removeAnimation(loop.cacheName);
        cache->addAnimation(engine::Animation::createWithSpriteFrames(framesOf(loop, _word), loop.delay),
                            loop.cacheName);
        if (loop.run == VehicleLoopRun::CacheOnly) continue;
        engine::Sprite* part = getPart(loop.partTag);
        engine::Action* forever =
            AnimationHelper::createActionAnimationRepeatForever(cache->getAnimation(loop.cacheName));
        if (!part || !forever) continue;
        engine::Action* action = forever;
        // The Speed wrapper lets the rate change while the loop runs, without restarting it.
        if (loop.run == VehicleLoopRun::InSpeed) action = engine::Speed::create(forever, 1.0f);
        // The tag goes on the outermost action, the one the part runs and getSpeedAction looks up.
        action->setTag(kLoopTag);
        part->runAction(action);
    }
}

std::string VehiclePartSprites::getBodyShapeName() const {
    return _tuning ? _tuning->bodyShapeName : "";
}

float VehiclePartSprites::getMaxDegreesPerSecond() const {
    return _tuning ? _tuning->maxDegreesPerSecond : Vehicle::getMaxDegreesPerSecond();
}

float VehiclePartSprites::getAccelerationAngle() const {
    return _tuning && _tuning->accelerationAngle ? *_tuning->accelerationAngle
                                                 : Vehicle::getAccelerationAngle();
}

bool VehiclePartSprites::canFly() const {
    return _tuning ? _tuning->canFly : Vehicle::canFly();
}

engine::Sprite* VehiclePartSprites::getPart(int tag) const {
    return static_cast<engine::Sprite*>(getChildByTag(tag));
}

// Null before init has found the row, or when no child carries the wreck's tag; isWrecked is then
// false.
engine::Sprite* VehiclePartSprites::getDying() const {
    return _row ? getPart(_row->wreckTag) : nullptr;
}

bool VehiclePartSprites::isWrecked() const {
    const engine::Sprite* wreck = getDying();
    return wreck && wreck->isVisible();
}

// A loop run without the Speed wrapper fails the cast and gives null, so callers must test the
// result.
engine::Speed* VehiclePartSprites::getSpeedAction(int partTag) const {
    const engine::Sprite* part = getPart(partTag);
    return part ? dynamic_cast<engine::Speed*>(part->getActionByTag(kLoopTag)) : nullptr;
}

// Acts only as a revival: it hides the wreck and shows the living parts, whose loops were never
// stopped. Without a visible wreck it changes nothing, as the row's own visibility still holds.
void VehiclePartSprites::runAnimationIdle() {
    if (!isWrecked()) return;
    getDying()->setVisible(false);
    for (const VehiclePartRow& part : _row->parts)
        if (part.tag != 0 && part.living)
            if (engine::Sprite* sprite = getPart(part.tag)) sprite->setVisible(true);
}

void VehiclePartSprites::runAnimationDie() {
    Vehicle::runAnimationDie();
    engine::Sprite* wreck = getDying();
    // A visible wreck means the swap is done, so a repeated call sets off no second explosion.
    if (!wreck || wreck->isVisible()) return;
    wreck->setVisible(true);
    for (const VehiclePartRow& part : _row->parts)
        if (part.tag != 0 && part.living)
            if (engine::Sprite* sprite = getPart(part.tag)) sprite->setVisible(false);
    runExplosion(_unit);
}

void VehiclePartSprites::runAnimationJump() {
    Vehicle::runAnimationJump();
    SoundManager::playEffect("boatJump.ogg");
}

void VehiclePartSprites::runAnimationDive() {
    Vehicle::runAnimationDive();
    SoundManager::playEffect("boatDive.ogg");
}

void VehiclePartSprites::runAnimationSplash() {
    Vehicle::runAnimationSplash();
    SoundManager::playEffect("boatSplash.ogg");
}

// The position is in the space of the parent's own parent; a vehicle without a parent gives the
// origin.
engine::Vec2 VehiclePartSprites::riderPosition() const {
    return getParent() ? getParent()->getPosition() : engine::Vec2();
}

float VehiclePartSprites::riderRotation() const {
    return getParent() ? getParent()->getRotation() : 0.0f;
}

// Passing through world space takes in the place, turn and scale of the nodes above. The node must
// not be null, and without a layer the world point itself is returned.
engine::Vec2 VehiclePartSprites::toLayer(const engine::Node* node, const engine::Vec2& point) const {
    const engine::Vec2 world = node->convertToWorldSpaceAR(point);
    GameLayer* layer = getGameLayer();
    return layer ? layer->convertToNodeSpace(world) : world;
}

bool VehiclePartSprites::isRiderPlaying() const {
    return vehicle_math::isRiderPlaying(*this);
}
