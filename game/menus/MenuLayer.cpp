#include "menus/MenuLayer.h"

#include <new>

#include "career/MilitarRange.h"
#include "core/profile/DeviceSettings.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/MultiplayerLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

MenuLayer* MenuLayer::create(GameState* state) {
    return engine::createRef(new (std::nothrow) MenuLayer(),
                             [state](MenuLayer* l) { return l->init(state); });
}

void MenuLayer::removeTextures() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("menu.plist");
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey("menu.png");
}

bool MenuLayer::init(GameState* state) {
    if (!engine::Layer::init()) return false;
    _state = state;
    _touchListener = engine::TouchListener::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        return isVisible() && !_started;
    };
    _touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { startGame(); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(_touchListener.get(), this);
    return true;
}

MenuLayer::~MenuLayer() {
    engine::Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
}

void MenuLayer::startGame() {
    if (_started) return;
    _started = true;
    if (_state && isEliteModeSelected() &&
        MilitarRange::getCurrentRange()->level >= MilitarRange::getEliteModeUnlockLevel())
        _state->enableCrazyMode();
    setVisible(false);
    _touchListener->setEnabled(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay), engine::CallFunc::create([] {
                                           if (GameScene* scene = GameState::getGameScene())
                                               scene->startGame();
                                       })));
}

void MenuLayer::didTapMultiplayerItem() {
    engine::Node* scene = getParent();
    if (!scene || scene->getChildByTag(MultiplayerLayer::kTag)) return;
    if (MultiplayerLayer* setup = MultiplayerLayer::create())
        scene->addChild(setup, 5, MultiplayerLayer::kTag);
}
