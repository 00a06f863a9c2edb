#include "core/scenes/SceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "core/scenes/DoorLayer.h"
#include "core/scenes/ResourceScene.h"
#include "core/services/LocalNotification.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// The page pictures of the game's fonts (each font has one, beside its ".fnt").
const char* const kFontPages[] = {"fontSmall.png", "fontMedium.png", "fontLarge.png", "fontCombo.png"};

} // namespace

SceneManager* SceneManager::getInstance() {
    static SceneManager* instance = new SceneManager();
    return instance;
}

SceneManager::SceneManager() {
    // A fresh director (a new test, a restart of the host) starts with no switch running;
    // the scenes of the old one are gone by then.
    engine::Director::getInstance()->addCacheHooks("SceneManager", {}, [this] { forgetSwitch(); });
}

void SceneManager::forgetSwitch() {
    _switching = false;
    _doorLayer = nullptr;
    _nextScene = nullptr;
    _texturesLoaded = false;
    _soundsLoaded = false;
    _pendingTextures.clear();
    _pendingSounds.clear();
    _pendingSheets.clear();
    _nextSheet = 0;
    _waitingWorkDone = false;
    _readPreloads.clear();
    _nextPreloadRead = 0;
    ++_switchNumber;
    _holdNextScene.reset(); // last: releasing it may destroy the scene, which calls back here
}

bool SceneManager::loadAndReplaceNextScene(ResourceScene* scene) {
    if (_switching) return false; // a switch runs already: this scene is simply not shown
    if (!scene) {
        engine::log("SceneManager: no scene to switch to");
        return false;
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) {
        engine::log("SceneManager: no running scene to switch from");
        return false;
    }

    DoorLayer* doors = DoorLayer::create();
    if (!doors) {
        engine::log("SceneManager: the door layer could not be made; the switch is refused");
        return false;
    }

    _switching = true;
    _texturesLoaded = false;
    _soundsLoaded = false;
    _pendingTextures.clear();
    _pendingSounds.clear();
    _pendingSheets.clear();
    _nextSheet = 0;
    _waitingWorkDone = false;
    _readPreloads.clear();
    _nextPreloadRead = 0;
    ++_switchNumber;
    _nextScene = scene;
    _holdNextScene = scene;
    scene->didStartTransition();

    _doorLayer = doors;
    running->stopAllActions();
    running->addChild(doors, kDoorLayerZOnRunningScene);
    doors->closeDoors();
    return true;
}

void SceneManager::didCloseDoors() {
    if (!_switching || !_doorLayer || !_nextScene) return;
    DoorLayer* doors = _doorLayer;
    ResourceScene* next = _nextScene;
    engine::RefPtr<DoorLayer> holdDoors(doors);

    // Without clean-up, so the door actions survive the move; they wait until the next
    // scene runs.
    doors->removeFromParent(false);
    next->addChild(doors, kDoorLayerZOnNextScene);
    engine::Director::getInstance()->replaceScene(next);
    _holdNextScene.reset(); // the director holds it now

    _soundsLoaded = true;
    for (const std::string& sound : next->getSoundFilenames())
        _pendingSounds.insert(sound);
    for (const std::string& sound : _pendingSounds)
        SoundManager::preload(sound);

    doors->runAction(engine::Sequence::create(engine::DelayTime::create(kReplaceDelay),
                                              engine::CallFunc::create([this] { startLoading(); })));
    auto* poll = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kPollInterval), engine::CallFunc::create([this] { check(); })));
    poll->setTag(kPollActionTag);
    doors->runAction(poll);
}

void SceneManager::startLoading() {
    if (!_switching || !_nextScene || !_doorLayer) return; // the doors run every step
    // The purge has this frame to itself; the requests, the lists and the first slices of
    // the sheets and of the scene's own work come with the next one.
    engine::AnimationCache::getInstance()->purge();
    engine::Director::getInstance()->purgeCachedData();
    const uint64_t switchNumber = _switchNumber;
    _doorLayer->runAction(engine::CallFunc::create([this, switchNumber] {
        if (switchNumber == _switchNumber) startRequests();
    }));
}

void SceneManager::startRequests() {
    if (!_switching || !_nextScene || !_doorLayer) return;
    // Every screen writes with the game's fonts: their pages are decoded ahead from now on.
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (const char* page : kFontPages)
        textures->prefetchImage(page, engine::TextureCache::PrefetchOrder::First);
    for (const std::string& name : _nextScene->getPreloadTextureFilenames()) {
        _pendingTextures.insert(name);
        _readPreloads.push_back(ReadSheet{name, {}, {}});
    }
    std::set<std::string> seen;
    for (const std::string& name : _nextScene->getNonPreloadTextureFilenames())
        if (seen.insert(name).second) _pendingSheets.push_back(name);
    _nextSheet = 0;
    loadTexturesAsync();

    registerSheetBatch();
    if (getPendingSheetCount() > 0) {
        auto* batches =
            engine::RepeatForever::create(engine::CallFunc::create([this] { registerSheetBatch(); }));
        batches->setTag(kSheetActionTag);
        _doorLayer->runAction(batches);
    }

    runWaitingWork();
    if (!_waitingWorkDone && _doorLayer) {
        auto* slices = engine::RepeatForever::create(engine::CallFunc::create([this] { runWaitingWork(); }));
        slices->setTag(kWaitingWorkActionTag);
        _doorLayer->runAction(slices);
    }
    check(); // the poll of the purge's frame found nothing asked yet
}

void SceneManager::runWaitingWork() {
    if (!_switching || !_nextScene || _waitingWorkDone) return;
    bool more = _nextScene->loadWhileWaiting();

    if (_nextPreloadRead < _readPreloads.size()) {
        ReadSheet& read = _readPreloads[_nextPreloadRead++];
        read.path = engine::FileUtils::getInstance()->fullPathFor(read.name + ".plist");
        // A file not found is left to the registering, which names it; one that does not parse
        // was named by the reader and registers nothing.
        if (!read.path.empty()) read.sheet = engine::FileUtils::getInstance()->readValueMap(read.path);
        more = more || _nextPreloadRead < _readPreloads.size();
    }
    if (more) return;
    _waitingWorkDone = true;
    if (_doorLayer && _doorLayer->getActionByTag(kWaitingWorkActionTag)) {
        _doorLayer->stopActionByTag(kWaitingWorkActionTag);
        check();
    }
}

void SceneManager::registerSheetBatch() {
    if (!_switching) return;
    const size_t end = std::min(_pendingSheets.size(), _nextSheet + kSheetsPerFrame);
    for (; _nextSheet < end; ++_nextSheet)
        SpriteFrameCacheHelper::addSpriteFramesWithFile(_pendingSheets[_nextSheet] + ".plist", false);
    if (getPendingSheetCount() > 0) return;
    if (_doorLayer && _doorLayer->getActionByTag(kSheetActionTag)) {
        _doorLayer->stopActionByTag(kSheetActionTag);
        check(); // the textures may have been ready for a while
    }
}

void SceneManager::loadTexturesAsync() {
    if (_pendingTextures.empty()) {
        _texturesLoaded = true;
        return;
    }
    const std::string name = *_pendingTextures.begin();
    const uint64_t switchNumber = _switchNumber;
    // A texture that fails still completes (with null) and the chain moves on.
    engine::Director::getInstance()->getTextureCache()->addImageAsync(
        name + ".png", [this, switchNumber, name](engine::Texture*) {
            if (switchNumber != _switchNumber) return; // that switch was abandoned
            _pendingTextures.erase(name);
            loadTexturesAsync();
        });
}

void SceneManager::loadSoundsAsync() {
    if (_pendingSounds.empty()) {
        _soundsLoaded = true;
        return;
    }
    const std::string name = *_pendingSounds.begin();
    const uint64_t switchNumber = _switchNumber;
    SoundManager::preload(name, [this, switchNumber, name](bool) {
        if (switchNumber != _switchNumber) return;
        _pendingSounds.erase(name);
        loadSoundsAsync();
    });
}

void SceneManager::check() {
    if (!_switching || !_doorLayer || !_nextScene) return;
    if (!_texturesLoaded || !_soundsLoaded || getPendingSheetCount() > 0 || !_waitingWorkDone) return;
    // The polls run on the door layer, which runs only once its new scene does; the test
    // keeps the promise that a scene builds itself as the running scene.
    if (engine::Director::getInstance()->getRunningScene() != _nextScene) return;

    DoorLayer* doors = _doorLayer;
    ResourceScene* next = _nextScene;
    engine::RefPtr<DoorLayer> holdDoors(doors);
    engine::RefPtr<ResourceScene> holdNext(next);
    doors->stopActionByTag(kPollActionTag);

    // The first-use sheets are registered already (registerSheetBatch); the engine's loader
    // replaces any frame of theirs that a preloaded sheet names too, as it would have after them.
    for (const std::string& name : next->getPreloadTextureFilenames()) {
        auto read = std::find_if(_readPreloads.begin(), _readPreloads.end(),
                                 [&](const ReadSheet& r) { return r.name == name && !r.path.empty(); });
        if (read != _readPreloads.end())
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(read->sheet, read->path);
        else
            SpriteFrameCacheHelper::addSpriteFramesWithFile(name + ".plist", true);
    }
    _readPreloads.clear(); // the frames hold what they need
    next->loadScene();
    LocalNotification::askAppTrackingTransparency();
    next->didFinishTransition();
    if (_doorLayer == doors) doors->openDoors();
}

void SceneManager::didOpenDoors() {
    DoorLayer* doors = _doorLayer;
    engine::RefPtr<DoorLayer> holdDoors(doors);
    forgetSwitch(); // the next request is accepted from now on
    if (doors) doors->removeFromParent(true);
}

void SceneManager::didDestroyDoorLayer(DoorLayer* layer) {
    if (!layer || layer != _doorLayer) return;
    engine::log("SceneManager: the doors went away during a switch; the switch is abandoned");
    forgetSwitch();
}
