#include "shop/ShopScene.h"

#include <new>

#include "career/MissionLayer.h"
#include "core/media/SoundManager.h"
#include "core/scenes/SceneManager.h"
#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyboardListener.h"
#include "play/GameScene.h"
#include "play/GameState.h"

ShopScene* ShopScene::create(bool takeRunState) {
    return engine::createRef(new (std::nothrow) ShopScene(),
                             [&](ShopScene* s) { return s->init(takeRunState); });
}

ShopScene::~ShopScene() {
    if (_keyboardListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_keyboardListener.get());
}

bool ShopScene::init(bool take) {
    if (!engine::Scene::init()) return false;
    takeRunState = take;
    _keyboardListener = engine::KeyboardListener::create();
    _keyboardListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(_keyboardListener.get(), this);
    return true;
}

void ShopScene::didStartTransition() {
    if (!takeRunState || runState) return;
    auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (play) runState = play->releaseGameState(); // it now outlives the play scene
}

std::vector<std::string> ShopScene::getNonPreloadTextureFilenames() {
    std::vector<std::string> names = {"form", "shop"};
    names.reserve(113);
    for (int i = 1; i <= 17; ++i)
        names.push_back("avatarPreview" + std::to_string(i));
    for (const char* name : {"vehiclePreview01", "vehiclePreview02", "vehiclePreview03", "gadget01",
                             "gadget02", "armory", "rangeMini", "sfx", "stats"})
        names.emplace_back(name);
    for (int i = 1; i <= 66; ++i)
        names.push_back("mission" + std::to_string(i));
    for (int i = 1; i <= 19; ++i)
        names.push_back("achievement" + std::to_string(i));
    return names;
}

std::vector<std::string> ShopScene::getPreloadTextureFilenames() {
    return {};
}

std::vector<std::string> ShopScene::getSoundFilenames() {
    std::vector<std::string> sounds;
    sounds.reserve(22);
    for (const char* avatar : {"Amber", "Arnold", "Drakhelis", "Han", "Jacqueline", "King", "Mambo", "Rose",
                               "Sambinho", "Sammy", "Vincent"}) {
        sounds.push_back(std::string("select") + avatar + "01.ogg");
        sounds.push_back(std::string("select") + avatar + "02.ogg");
    }
    return sounds;
}

void ShopScene::loadScene() {}

void ShopScene::didFinishTransition() {
    SoundManager::playBackgroundMusic("musicShop.ogg", true);
}

void ShopScene::didTapBackButton() {
    SoundManager::playEffect("buttonClose.ogg");
    const bool hadRunState = runState != nullptr;
    GameScene* scene = GameScene::create(false, 1, false, std::move(runState));
    if (!scene) return; // the run state stays with the shop
    if (SceneManager::getInstance()->loadAndReplaceNextScene(scene)) return; // the new play scene owns it
    // Refused (a second press on the way out, another switch running): the scene is thrown
    // away at the end of the frame and must not take the run state with it.
    if (hadRunState) runState = scene->releaseGameState();
}

void ShopScene::didTapMissionsButton() {
    if (MissionLayer* missions = MissionLayer::create()) addChild(missions, 6);
    SoundManager::playEffect("buttonOpen.ogg");
}

void ShopScene::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    if (key == engine::KeyCode::Back) AndroidBackButtonDelegate::propagate(this);
}
