#include "menus/MenuLayer.h"

#include <new>

#include "career/MilitarRange.h"
#include "career/MissionLayer.h"
#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/text/LocalizedString.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/DebugMenu.h"
#include "menus/MultiplayerLayer.h"
#include "menus/QuitLayer.h"
#include "menus/SettingsLayer.h"
#include "online/LeaderboardLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "rewards/AchievementLayer.h"
#include "rewards/DailyRewardLayer.h"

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

    // The settings button in the top-right corner, away from the middle where a tap plays.
    engine::MenuItemImage* settings = engine::MenuItemImage::create(
        "menuSettings.png", "menuSettings.png", [this](engine::Ref*) { didTapSettingsItem(); });
    if (settings) {
        if (auto* pressed = dynamic_cast<engine::Sprite*>(settings->getSelectedImage()))
            pressed->setBlendFunc(engine::kAdditive);
        const engine::Size& size = getContentSize();
        const engine::Size& button = settings->getContentSize();
        if (engine::Label* caption = engine::Label::createWithBitmapFont(
                "fontSmall.fnt", LocalizedString("SETTINGS_TITLE"), engine::TextHAlignment::Center)) {
            caption->setPosition(0.5f * button.width, 0.5f * button.height);
            const float width = caption->getContentSize().width;
            if (width > button.width) caption->setScale(button.width / width);
            settings->addChild(caption, 1);
        }
        settings->setPosition(size.width - 0.75f * button.width, size.height - 0.75f * button.height);
        settings->setTag(kSettingsItemTag);
    }
    engine::MenuItemImage* dailyReward = engine::MenuItemImage::create(
        "menuDailyReward.png", "menuDailyReward.png", [this](engine::Ref*) { didTapDailyRewardItem(); });
    if (dailyReward) {
        const engine::Size& size = getContentSize();
        const engine::Size& item = dailyReward->getContentSize();
        dailyReward->setPosition(engine::Vec2(0.75f * item.width, 0.5f * size.height));
        dailyReward->setTag(kDailyRewardItemTag);
    }
    engine::MenuItemSprite* missions =
        engine::MenuItemSprite::create(spriteOrEmpty(kMissionsItemFrame), spriteOrEmpty(kMissionsItemFrame),
                                       [this](engine::Ref*) { didTapMissionsItem(); });
    if (missions) {
        const engine::Size& item = missions->getContentSize();
        missions->setPosition(0.75f * item.width, 0.75f * item.height);
    }
    engine::MenuItemSprite* achievements = engine::MenuItemSprite::create(
        spriteOrEmpty(kAchievementsItemFrame), spriteOrEmpty(kAchievementsItemFrame),
        [this](engine::Ref*) { didTapAchievementsItem(); });
    if (achievements) {
        if (auto* pressed = dynamic_cast<engine::Sprite*>(achievements->getSelectedImage()))
            pressed->setBlendFunc(engine::kAdditive);
        const engine::Size& item = achievements->getContentSize();
        if (engine::Label* caption = engine::Label::createWithBitmapFont(
                "fontSmall.fnt", LocalizedString("ACHIEVEMENTS"), engine::TextHAlignment::Center)) {
            caption->setPosition(0.5f * item.width, 0.5f * item.height);
            const float width = caption->getContentSize().width;
            if (width > item.width) caption->setScale(item.width / width);
            achievements->addChild(caption, 1);
        }
        achievements->setPosition(getContentSize().width - 0.75f * item.width, 0.75f * item.height);
    }
    // Drawn above the layer, the buttons take their touches before the tap to play does.
    if (engine::Menu* buttons = engine::Menu::create()) {
        buttons->setPosition(0.0f, 0.0f);
        if (settings) buttons->addChild(settings, 0, kSettingsItemTag);
        if (dailyReward) buttons->addChild(dailyReward, 0, kDailyRewardItemTag);
        if (missions) buttons->addChild(missions, 0, kMissionsItemTag);
        if (achievements) buttons->addChild(achievements, 0, kAchievementsItemTag);
        addChild(buttons, 1, kButtonsTag);
    }
    DebugMenu::addButton(this);
    return true;
}

void MenuLayer::didTapSettingsItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    if (SettingsLayer* settings = engine::createRef(new (std::nothrow) SettingsLayer()))
        addChild(settings, kSettingsZ);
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

void MenuLayer::didTapAndroidBackButton() {
    if (!AndroidBackButtonDelegate::propagate(this)) QuitLayer::show();
}

void MenuLayer::didTapDailyRewardItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    if (DailyRewardLayer* popUp = DailyRewardLayer::create()) addChild(popUp, kPopUpZ);
}

void MenuLayer::didTapMissionsItem() {
    if (_started || getChildByTag(kMissionsLayerTag)) return;
    SoundManager::playEffect("buttonOpen.ogg");
    if (MissionLayer* missions = MissionLayer::create()) addChild(missions, kPopUpZ, kMissionsLayerTag);
}

void MenuLayer::didTapAchievementsItem() {
    if (_started) return;
    SoundManager::playEffect("buttonOpen.ogg");
    if (AchievementLayer* screen = AchievementLayer::create()) addChild(screen, kPopUpZ);
}

void MenuLayer::didTapMultiplayerItem() {
    engine::Node* scene = getParent();
    if (!scene || scene->getChildByTag(MultiplayerLayer::kTag)) return;
    if (MultiplayerLayer* setup = MultiplayerLayer::create())
        scene->addChild(setup, 5, MultiplayerLayer::kTag);
}

void MenuLayer::didTapLeaderboardItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    if (LeaderboardLayer* popUp = engine::createRef(new (std::nothrow) LeaderboardLayer()))
        addChild(popUp, kPopUpZ);
}
