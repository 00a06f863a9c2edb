/*
 * Slides two door sprites between the window's edges and its middle, and tells SceneManager when
 * each move has ended. closeDoors() leads to didCloseDoors(), where the manager moves this layer
 * to the next scene; openDoors() leads to didOpenDoors(), where it takes the layer away. Both stop
 * the tagged moves first, so an interrupted move never reports its end. The destructor drops the
 * door art and has it decoded again for the next switch.
 */
#include "core/scenes/DoorLayer.h"

#include <algorithm>
#include <new>

#include "core/media/SoundManager.h"
#include "core/scenes/SceneManager.h"
#include "core/ui/Spinner.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/LoadingLayer.h"

namespace {
const char* const kDoorSheet = "loading.plist";
const char* const kDoorTexture = "loading.jpg";
const char* const kDoor1Frame = "loadingDoor1.png";
const char* const kDoor2Frame = "loadingDoor2.png";
const char* const kCloseSound = "doorClose.ogg";
const char* const kOpenSound = "doorOpen.ogg";
} // namespace

DoorLayer* DoorLayer::create() {
    return engine::createRef(new (std::nothrow) DoorLayer());
}

engine::Sprite* DoorLayer::makeDoor(const char* frameName) {
    engine::Sprite* door = engine::Sprite::createWithSpriteFrameName(frameName);
    return door ? door : engine::Sprite::create(); // the sprite cache logged the name
}

bool DoorLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    // Must come before makeDoor(), which looks the frames up by name.
    SpriteFrameCacheHelper::addSpriteFramesWithFile(kDoorSheet, true);
    _door1 = makeDoor(kDoor1Frame);
    _door2 = makeDoor(kDoor2Frame);
    // Missing art has already been replaced by an empty sprite, so this fails only when even that
    // could not be made.
    if (!_door1 || !_door2) return false;
    addChild(_door1, 0, kDoor1Tag);
    addChild(_door2, 0, kDoor2Tag);

    // Door 1's size serves for both, so a door 2 of another size gets the same factor.
    const engine::Size& layer = getContentSize();
    const engine::Size& door = _door1->getContentSize();
    // The larger ratio covers both directions: a 1000 by 600 layer and a 500 by 400 door give 2
    // and 1.5, and factor 2 makes the door 1000 by 800. An empty door sprite keeps 1, which avoids
    // dividing by zero.
    float scale = 1.0f;
    if (door.width > 0.0f && door.height > 0.0f)
        scale = std::max(layer.width / door.width, layer.height / door.height);
    _door1->setScale(scale);
    _door2->setScale(scale);
    return true;
}

DoorLayer::~DoorLayer() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kDoorSheet);
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    textures->removeTextureForKey(kDoorTexture);
    // Only after the removal above, which would otherwise throw away what was just requested.
    prefetchTextures();
    // The manager ignores a layer that is not its current one. After a normal opening it has
    // already forgotten this layer, so the call matters only when the doors vanish during a
    // switch.
    SceneManager::getInstance()->didDestroyDoorLayer(this);
}

void DoorLayer::prefetchTextures() {
    engine::Director::getInstance()->getTextureCache()->prefetchImage(
        kDoorTexture, engine::TextureCache::PrefetchOrder::First);
    Spinner::prefetchImage();
}

int DoorLayer::closeDoors() {
    _door1->stopActionByTag(kDoorActionTag);
    _door2->stopActionByTag(kDoorActionTag);
    // Each door starts centred on its edge, its visible half off screen.
    _door1->setNormalizedPosition(engine::Vec2(0.0f, 0.5f));
    _door2->setNormalizedPosition(engine::Vec2(1.0f, 0.5f));
    const float middle = getContentSize().width * 0.5f;

    auto* close1 = engine::Sequence::create(
        engine::EaseExponentialOut::create(
            engine::MoveTo::create(kCloseDuration, engine::Vec2(middle, _door1->getPositionY()))),
        engine::DelayTime::create(kClosedPause),
        engine::CallFunc::create([] { SceneManager::getInstance()->didCloseDoors(); }));
    // Carries no callback: door 1's sequence reports for both, so the manager hears of the closing
    // once.
    auto* close2 = engine::EaseExponentialOut::create(
        engine::MoveTo::create(kCloseDuration, engine::Vec2(middle, _door2->getPositionY())));
    close1->setTag(kDoorActionTag);
    close2->setTag(kDoorActionTag);
    _door1->runAction(close1);
    _door2->runAction(close2);

    // Clears an overlay left by an earlier call, so two never share the tag.
    removeChildByTag(kLoadingLayerTag, true);
    if (LoadingLayer* overlay = LoadingLayer::create()) addChild(overlay, 1, kLoadingLayerTag);
    return SoundManager::playEffect(kCloseSound, false, 1.0f);
}

int DoorLayer::openDoors() {
    removeChildByTag(kLoadingLayerTag, true);
    _door1->stopActionByTag(kDoorActionTag);
    _door2->stopActionByTag(kDoorActionTag);
    // Opening starts from the middle even if the closing move was stopped halfway.
    _door1->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    _door2->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    const float width = getContentSize().width;

    // The callback stays last, because didOpenDoors() removes this layer from its scene and may
    // release it.
    auto* open1 = engine::Sequence::create(
        engine::EaseExponentialIn::create(
            engine::MoveTo::create(kOpenDuration, engine::Vec2(0.0f, _door1->getPositionY()))),
        engine::CallFunc::create([] { SceneManager::getInstance()->didOpenDoors(); }));
    auto* open2 = engine::EaseExponentialIn::create(
        engine::MoveTo::create(kOpenDuration, engine::Vec2(width, _door2->getPositionY())));
    open1->setTag(kDoorActionTag);
    open2->setTag(kDoorActionTag);
    _door1->runAction(open1);
    _door2->runAction(open2);
    return SoundManager::playEffect(kOpenSound, false, 1.0f);
}
