/*
 * Builds the main menu and routes its taps to a run, the shop or one of the clip's screens.
 * Children are given tags when built and later looked up by them, so a handler that misses one
 * skips that step. The clip and its catcher change together: openClip lowers one and shows the
 * other, closeClip and openScreen undo both. The elite choice is a setting kept outside the
 * widgets; didTapEliteModeItem flips it, updateEliteModeItem copies it to the widgets, and
 * startGame reads it when the run begins.
 */
#include "menus/MenuLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "career/MilitarRange.h"
#include "career/MissionLayer.h"
#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/services/GAHelper.h"
#include "core/services/InternetConnectionChecker.h"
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
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/DebugMenu.h"
#include "menus/MenuButtons.h"
#include "menus/MenuClip.h"
#include "menus/MenuLayerSwallow.h"
#include "menus/MultiplayerLayer.h"
#include "menus/QuitLayer.h"
#include "menus/SettingsLayer.h"
#include "menus/Skerrin2PromoLayer.h"
#include "online/GCManager.h"
#include "online/LeaderboardLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "poker/PokerLayer.h"
#include "rewards/AchievementLayer.h"
#include "rewards/DailyRewardLayer.h"
#include "shop/EquipmentPreviewNode.h"
#include "shop/ShopScene.h"

namespace {

// Each colour is shared so that its users match: this one by the elite hint and the toggle's label
// when on, the dimmed one by the lower rank panel and the toggle's panel when off.
const engine::Color3B kEliteColor(255, 196, 0);
const engine::Color3B kDimmed(200, 200, 200);

int currentLevel() {
    return MilitarRange::getCurrentRange()->level;
}

} // namespace

MenuLayer* MenuLayer::create(GameState* state) {
    return engine::createRef(new (std::nothrow) MenuLayer(),
                             [state](MenuLayer* l) { return l->init(state); });
}

// The sheet is held in two caches, its frames under the plist and its image under the file name,
// so dropping it takes both calls.
void MenuLayer::removeTextures() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("menu.plist");
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey("menu.png");
}

void MenuLayer::preloadTextures() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menu.plist");
    engine::Director::getInstance()->getTextureCache()->addImage("menu.png");
}

bool MenuLayer::isEliteModeUnlocked() {
    return currentLevel() >= MilitarRange::getEliteModeUnlockLevel();
}

// The order of building matters. The button menu must carry its tag before buildRankPanels, which
// finds it through getButtonMenu to add the toggle. updateEliteModeItem must follow both the
// toggle and the hint, since it sets the state of each.
bool MenuLayer::init(GameState* state) {
    if (!engine::Layer::init()) return false;
    const engine::Size size = getContentSize();

    // The catcher starts hidden to match the clip, which starts closed; visible, it would take the
    // first tap meant for the menu.
    if (MenuLayerSwallow* swallow = MenuLayerSwallow::create()) {
        swallow->setVisible(false);
        addChild(swallow, kSwallowZ, kSwallowTag);
    }
    if (MenuClip* clip = MenuClip::create(this)) addChild(clip, kClipZ, kClipTag);

    engine::Menu* buttons = engine::Menu::create();
    buttons->setPosition(0.0f, 0.0f);
    addChild(buttons, 0, kButtonsTag);

    engine::MenuItemSprite* options =
        MenuButtons::litButton("menuOptions.png", [this](engine::Ref*) { didTapMenuItem(); });
    const engine::Size optionsSize = options->getContentSize();
    options->setPosition(size.width - 0.5f * optionsSize.width, size.height - 0.5f * optionsSize.height);
    buttons->addChild(options, 0, kOptionsItemTag);

    engine::MenuItemSprite* shop =
        MenuButtons::litButton("menuShop.png", [this](engine::Ref*) { didTapShopItem(); });
    const engine::Size shopSize = shop->getContentSize();
    // The centre lies 0.35 of the width from the edge, so 15 % of the button hangs off the screen:
    // at a width of 200 the right edge is 30 past it.
    shop->setPosition(size.width - 0.35f * shopSize.width, 0.5f * shopSize.height);
    if (engine::Label* caption = MenuButtons::shadowLabel(LocalizedString("MENU_SHOP"), 0.6f)) {
        caption->setPosition(0.5f * shopSize.width, 0.3f * shopSize.height);
        shop->addChild(caption, 1);
    }
    buttons->addChild(shop, 0, kShopItemTag);

    // Until the tutorial is done no toggle is built at any rank, so getEliteItem returns null and
    // updateEliteModeItem keeps the hint hidden.
    if (GameManager::getInstance()->isTutorialDone())
        buildRankPanels(state);
    else
        buttons->setVisible(false);

    if (engine::Label* tapToPlay = MenuButtons::shadowLabel(LocalizedString("MENU_TAP_TO_PLAY"), 1.0f)) {
        tapToPlay->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        const float height = tapToPlay->getContentSize().height;
        // The text stands on its bottom edge and the hint hangs from its top edge. With a text
        // height of 40 the text starts at y 80 and the hint ends at 76, a gap of a tenth of the
        // height.
        tapToPlay->setPosition(0.5f * size.width, 2.0f * height);
        addChild(tapToPlay, 0, kTapToPlayTag);
        MenuButtons::blinkForever(tapToPlay);
        if (engine::Label* hint = MenuButtons::shadowLabel(LocalizedString("MENU_CRAZY_MODE"), 0.6f)) {
            hint->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            hint->setColor(kEliteColor);
            hint->setPosition(tapToPlay->getPositionX(), tapToPlay->getPositionY() - 0.1f * height);
            addChild(hint, 0, kEliteHintTag);
            MenuButtons::blinkForever(hint);
        }
    }
    // Widgets are built in a neutral state; this call brings the stored choice into them.
    updateEliteModeItem();

    GameManager* profile = GameManager::getInstance();
    if (profile->_newItems >= 1) addBadge(shop, profile->_newItems);
    // The two-player row is hidden inside the closed clip, so its notice is also shown on the
    // button that opens the clip.
    if (profile->_notificationMultiplayer) addBadge(options, 1);

    _touchListener = engine::TouchListener::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // The listener is registered for this node, which is what the destructor's removal goes by.
    engine::Director::getInstance()->getEventDispatcher()->addListener(_touchListener.get(), this);

    DebugMenu::addButton(this);
    return true;
}

void MenuLayer::buildRankPanels(GameState* state) {
    const engine::Size size = getContentSize();
    const MilitarRange* rank = MilitarRange::getCurrentRange();

    engine::Sprite* upper = spriteOrEmpty("formButtonBackground.png");
    // The scale is set before the position throughout, because getBoundingBox returns the scaled
    // size. A frame of height 100 measures 115 here, and its centre goes 57.5 below the top so
    // that the edges meet.
    upper->setScale(1.15f);
    upper->setPosition(0.5f * size.width, size.height - 0.5f * upper->getBoundingBox().size.height);
    addChild(upper, -1);

    if (EquipmentPreviewNode* preview = EquipmentPreviewNode::create(state)) {
        preview->setScale(kPreviewScale);
        preview->setPosition(0.5f * size.width, size.height - 0.35f * preview->getBoundingBox().size.height);
        addChild(preview, 0, kPreviewTag);
    }

    engine::Sprite* lower = spriteOrEmpty("formButtonBackground.png");
    lower->setScale(0.7f);
    lower->setColor(kDimmed);
    // Centred on the upper panel's bottom edge and drawn behind it, so only the lower half of this
    // panel shows. The rank box sits 0.23 of the height below the centre, near the middle of that
    // visible half.
    lower->setPosition(upper->getPositionX(),
                       upper->getPositionY() - 0.5f * upper->getBoundingBox().size.height);
    addChild(lower, -2);
    const float lowerHeight = lower->getBoundingBox().size.height;

    engine::Node* box = engine::Node::create();
    box->setPosition(lower->getPositionX(), lower->getPositionY() - 0.23f * lowerHeight);
    addChild(box, 0, kRankBoxTag);
    engine::Sprite* insignia = spriteOrEmpty(rank->miniImageName);
    box->addChild(insignia);
    if (engine::Label* level =
            MenuButtons::shadowLabel(LocalizedFormat("MISSION_LEVEL", rank->level), 0.6f)) {
        // Insignia and text are centred as one group with a gap of 0.2 insignia widths. With i =
        // 50 and l = 80 the total is 140: the insignia's centre is at -45, covering -70 to -20,
        // and the text's at 30, covering -10 to 70. The label is measured by its bounding box
        // because it is scaled by 0.6.
        const float i = insignia->getContentSize().width;
        const float l = level->getBoundingBox().size.width;
        const float total = 1.2f * i + l;
        insignia->setPosition(0.5f * i - 0.5f * total, 0.0f);
        level->setPosition(insignia->getPositionX() + 0.7f * i + 0.5f * l, 0.0f);
        box->addChild(level);
    }

    // The toggle uses the same frame as the lower panel, so passing on that panel's scale gives
    // both the same size.
    if (rank->level >= MilitarRange::getEliteModeUnlockLevel())
        buildEliteToggle(getButtonMenu(), lower->getPositionX(), lower->getPositionY() - 0.5f * lowerHeight,
                         lower->getScale());
}

// The toggle's centre goes 0.55 of its height below the panel, leaving a gap of 5 %. Its parts are
// laid out in the unscaled content size, since as children they take on the toggle's scale.
void MenuLayer::buildEliteToggle(engine::Node* buttons, float x, float lowerPanelBottom, float scale) {
    engine::MenuItemSprite* toggle =
        MenuButtons::litButton("formButtonBackground.png", [this](engine::Ref*) { didTapEliteModeItem(); });
    toggle->setScale(scale);
    toggle->setPosition(x, lowerPanelBottom - 0.55f * toggle->getBoundingBox().size.height);
    buttons->addChild(toggle, 0, kEliteItemTag);

    const engine::Size t = toggle->getContentSize();
    const float m = 0.15f * t.height;
    engine::Sprite* icon = spriteOrEmpty("formCrazyMode.png");
    if (icon->getContentSize().height > 0.0f)
        icon->setScale(0.75f * t.height / icon->getContentSize().height);
    const float iconWidth = icon->getBoundingBox().size.width;
    icon->setPosition(m + 0.5f * iconWidth, 0.5f * t.height);
    toggle->addChild(icon, 1);

    // The off frame serves to size and place the switch. updateEliteModeItem later swaps the frame
    // without redoing either, so the on frame has to have the same size to fit.
    engine::Sprite* toggleSwitch = spriteOrEmpty("formButtonToggleOff.png");
    if (toggleSwitch->getContentSize().height > 0.0f)
        toggleSwitch->setScale(0.45f * t.height / toggleSwitch->getContentSize().height);
    const float switchWidth = toggleSwitch->getBoundingBox().size.width;
    toggleSwitch->setPosition(t.width - m - 0.5f * switchWidth, 0.5f * t.height);
    toggle->addChild(toggleSwitch, 1, kEliteSwitchTag);

    if (engine::Label* label = MenuButtons::shadowLabel(LocalizedString("MENU_CRAZY_MODE"), 1.0f)) {
        // The text gets what lies between icon and switch, less margins. On a 400 x 100 toggle m
        // is 15; with an icon of 75 and a switch of 60, left is 105 and right 310, a room of 205.
        // A 250 x 50 label then takes the smaller of 40 / 50 = 0.8 and 205 / 250 = 0.82.
        const float left = 2.0f * m + iconWidth, right = t.width - 2.0f * m - switchWidth;
        const engine::Size l = label->getContentSize();
        if (l.width > 0.0f && l.height > 0.0f)
            label->setScale(std::min(0.4f * t.height / l.height, (right - left) / l.width));
        label->setPosition(0.5f * (left + right), 0.5f * t.height);
        toggle->addChild(label, 1, kEliteLabelTag);
    }

    if (GameManager::getInstance()->_notificationEliteMode)
        MenuButtons::addNewMark(toggle, 1.0f, 0.85f, 2, kEliteNewTag);
}

// The number is scaled to 80 % of the badge's height, up or down: in a badge of 40, text of height
// 64 gets 0.5. Only the height is fitted, so a long count may grow wider than the badge.
void MenuLayer::addBadge(engine::Node* button, int count) {
    engine::Sprite* badge = spriteOrEmpty("formNotification.png");
    const engine::Size size = button->getContentSize();
    badge->setPosition(0.7f * size.width, 0.75f * size.height);
    button->addChild(badge, 1, kBadgeTag);
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    if (engine::Label* number =
            engine::Label::createWithBitmapFont("fontSmall.fnt", text, engine::TextHAlignment::Center)) {
        const engine::Size b = badge->getContentSize();
        number->setPosition(0.5f * b.width, 0.5f * b.height);
        if (number->getContentSize().height > 0.0f)
            number->setScale(0.8f * b.height / number->getContentSize().height);
        badge->addChild(number);
    }
}

// The listener's callbacks hold a bare this pointer, so it must leave the dispatcher before the
// layer is gone.
MenuLayer::~MenuLayer() {
    engine::Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
}

void MenuLayer::onEnter() {
    engine::Layer::onEnter();
}

// Claiming the touch is what brings its end to onTouchEnded, where the run is started.
bool MenuLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void MenuLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    startGame();
}

// --- The buttons ---------------------------------------------------------------------------------

engine::Node* MenuLayer::getButtonMenu() const {
    return getChildByTag(kButtonsTag);
}

engine::MenuItemSprite* MenuLayer::getOptionsItem() const {
    engine::Node* buttons = getButtonMenu();
    return buttons ? dynamic_cast<engine::MenuItemSprite*>(buttons->getChildByTag(kOptionsItemTag)) : nullptr;
}

engine::MenuItemSprite* MenuLayer::getShopItem() const {
    engine::Node* buttons = getButtonMenu();
    return buttons ? dynamic_cast<engine::MenuItemSprite*>(buttons->getChildByTag(kShopItemTag)) : nullptr;
}

// Also null while the tutorial is not done, whatever the rank, because buildRankPanels has not
// run.
engine::MenuItemSprite* MenuLayer::getEliteItem() const {
    engine::Node* buttons = getButtonMenu();
    return buttons ? dynamic_cast<engine::MenuItemSprite*>(buttons->getChildByTag(kEliteItemTag)) : nullptr;
}

MenuClip* MenuLayer::getClip() const {
    return dynamic_cast<MenuClip*>(getChildByTag(kClipTag));
}

// The rank is checked along with the setting, so a stored choice has no effect below the unlock
// level. Elite mode goes into the run state now, ahead of the delayed start.
void MenuLayer::startGame() {
    if (isEliteModeSelected() && isEliteModeUnlocked()) {
        if (GameScene* scene = GameState::getGameScene())
            if (GameState* state = scene->getGameState()) state->enableCrazyMode();
    }
    setVisible(false);
    // Without this a second tap during the delay would queue a second start.
    _touchListener->setEnabled(false);
    // The callback captures nothing and asks for the scene when it fires, so it does not depend on
    // a pointer taken half a second earlier.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay), engine::CallFunc::create([] {
                                           if (GameScene* scene = GameState::getGameScene())
                                               scene->startGame();
                                       })));
}

void MenuLayer::didTapMenuItem() {
    openClip(true);
}

void MenuLayer::openClip(bool withSound) {
    if (MenuClip* clip = getClip()) clip->open();
    // The sheets of the clip's screens that a run unloads, decoded in the background while it
    // slides down, so that the screen a tap opens finds them ready.
    AchievementLayer::prefetchTextures();
    PokerLayer::prefetchTextures();
    // Lying above the buttons and below the clip, the catcher takes taps beside the strip that
    // would otherwise press a button or start the run.
    if (engine::Node* swallow = getChildByTag(kSwallowTag)) swallow->setVisible(true);
    if (withSound) SoundManager::playEffect("menu.ogg");
}

// The catcher has to be hidden with the clip: left visible, it would keep taking the touches meant
// for the buttons and the tap to play.
void MenuLayer::closeClip(bool withSound) {
    if (MenuClip* clip = getClip()) clip->close();
    if (engine::Node* swallow = getChildByTag(kSwallowTag)) swallow->setVisible(false);
    if (withSound) SoundManager::playEffect("menu.ogg");
}

void MenuLayer::didTapShopItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    if (ShopScene* shop = ShopScene::create(false))
        SceneManager::getInstance()->loadAndReplaceNextScene(shop);
}

// The setting is flipped before the widgets are updated, since updateEliteModeItem reads it back.
// Clearing the flag without saving would let the "new" mark return with the next load of the
// profile.
void MenuLayer::didTapEliteModeItem() {
    if (!isEliteModeUnlocked()) return;
    SoundManager::playEffect("buttonOpen.ogg");
    setEliteModeSelected(!isEliteModeSelected());
    updateEliteModeItem();
    GameManager* profile = GameManager::getInstance();
    if (profile->_notificationEliteMode) {
        if (engine::MenuItemSprite* toggle = getEliteItem()) toggle->removeChildByTag(kEliteNewTag);
        profile->_notificationEliteMode = false;
        profile->save();
    }
}

// The choice counts as selected only if the toggle exists. The hint is set before the early
// return, so a menu without a toggle hides it even when the stored setting is on.
void MenuLayer::updateEliteModeItem() {
    engine::MenuItemSprite* toggle = getEliteItem();
    const bool selected = toggle && isEliteModeSelected();
    if (engine::Node* hint = getChildByTag(kEliteHintTag)) hint->setVisible(selected);
    if (!toggle) return;
    if (auto* toggleSwitch = dynamic_cast<engine::Sprite*>(toggle->getChildByTag(kEliteSwitchTag))) {
        // If the frame is not in the cache, the switch keeps the picture it has.
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                selected ? "formButtonToggleOn.png" : "formButtonToggleOff.png"))
            toggleSwitch->setSpriteFrame(frame);
    }
    if (engine::Node* label = toggle->getChildByTag(kEliteLabelTag))
        label->setColor(selected ? kEliteColor : engine::Color3B::WHITE);
    if (engine::Node* image = toggle->getNormalImage())
        image->setColor(selected ? engine::Color3B::WHITE : kDimmed);
}

void MenuLayer::didTapAndroidBackButton() {
    QuitLayer::show();
}

// --- The clip's rows -----------------------------------------------------------------------------

void MenuLayer::openScreen(engine::Node* screen) {
    // The screen is added at once, above the clip, while the strip is still sliding up beneath it.
    // With a null screen the clip is raised all the same and the player is back at the plain menu.
    if (screen) addChild(screen, kScreenZ);
    if (MenuClip* clip = getClip()) clip->close();
    if (engine::Node* swallow = getChildByTag(kSwallowTag)) swallow->setVisible(false);
}

void MenuLayer::didTapSettingsItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    openScreen(engine::createRef(new (std::nothrow) SettingsLayer()));
}

void MenuLayer::didTapAchievementsItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    openScreen(AchievementLayer::create());
}

void MenuLayer::didTapMissionsItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    openScreen(MissionLayer::create());
}

void MenuLayer::didTapDailyRewardItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    openScreen(DailyRewardLayer::create());
}

void MenuLayer::didTapPokerItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    openScreen(PokerLayer::create(0));
}

void MenuLayer::didTapMultiplayerItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    openScreen(MultiplayerLayer::create());
    GameManager* profile = GameManager::getInstance();
    // The flag is read when the clip's row and the options badge are built, so clearing and saving
    // it keeps both marks out of the next menu unless it is set again.
    if (profile->_notificationMultiplayer) {
        profile->_notificationMultiplayer = false;
        profile->save();
    }
}

// --- Handlers no item is bound to ----------------------------------------------------------------

void MenuLayer::didTapRankingItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    openScreen(engine::createRef(new (std::nothrow) LeaderboardLayer()));
}

void MenuLayer::didTapLeaderboardItem() {
    didTapRankingItem();
}

void MenuLayer::didTapGameCenterItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    GCManager* services = GCManager::getInstance();
    if (services->isLogged())
        services->showLeaderboard();
    else
        services->login(true);
    // Closed without a sound because "buttonOpen.ogg" has already been played for this tap.
    closeClip(false);
}

void MenuLayer::didTapSkerrin2Item() {
    SoundManager::playEffect("buttonOpen.ogg");
    GAHelper::addDesignEvent("Skerrin2Banner:Click");
    Skerrin2PromoLayer::openStoreLink();
}
