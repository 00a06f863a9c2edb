#include "menus/MenuLayer.h"

#include <new>

#include "career/MilitarRange.h"
#include "career/MissionLayer.h"
#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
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

    // The missions item sits in the bottom-left corner, away from the middle where a tap plays.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 1, kMissionsMenuTag);
    if (engine::MenuItemSprite* missions = engine::MenuItemSprite::create(
            spriteOrEmpty(kMissionsItemFrame), spriteOrEmpty(kMissionsItemFrame),
            [this](engine::Ref*) { didTapMissionsItem(); })) {
        const engine::Size item = missions->getContentSize();
        missions->setPosition(0.75f * item.width, 0.75f * item.height);
        menu->addChild(missions);
    }
    return true;
}

void MenuLayer::didTapMissionsItem() {
    if (_started || getChildByTag(kMissionsLayerTag)) return;
    SoundManager::playEffect("buttonOpen.ogg");
    if (MissionLayer* missions = MissionLayer::create()) addChild(missions, 3, kMissionsLayerTag);
}

void MenuLayer::didTapAndroidBackButton() {
    if (auto* missions = dynamic_cast<MissionLayer*>(getChildByTag(kMissionsLayerTag)))
        missions->didTapAndroidBackButton();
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
