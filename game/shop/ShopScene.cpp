/*
 * Builds and runs the shop screen: it names the sheets and voices to load, makes item cards in
 * small lots during the wait, then assembles background, body, header and back button in
 * loadScene. The run state comes in from the running play scene when the transition starts and
 * goes out to a new play scene on the back button. The gadget form and the weapon tutorial answer
 * through delegate calls and rely on pendingGadget and weaponUpgradeTutorial. Openers must set
 * itemToShow, initialCategory and the tutorial flag between create and loadScene, since init
 * resets the first two and loadScene reads all three.
 */
#include "shop/ShopScene.h"

#include <algorithm>
#include <new>

#include "career/MissionLayer.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SpriteOrEmpty.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyboardListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "hud/NotificationLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "rewards/MultiplierLayer.h"
#include "shop/GadgetLayer.h"
#include "shop/HeaderLayer.h"
#include "shop/ShopItem.h"
#include "shop/ShopLayer.h"

namespace {

constexpr int kBackgroundZ = 0;
constexpr int kHeaderZ = 2;
constexpr int kBodyZ = 3;
constexpr int kGadgetLayerZ = 4;
// The overlay must stay above the header, body and gadget layer, whose touches it has to swallow;
// pop-ups and notifications still draw over it.
constexpr int kTutorialZ = 5;
constexpr int kPopUpZ = 6;
constexpr int kNotificationZ = 7;
// An alpha out of 255, so the shop behind the tutorial ends about 78% darkened.
constexpr uint8_t kTutorialDim = 200;

// The body's first card showing a weapon of `type`, visible or not; the scroll order is the
// weapon list's.
ShopItem* firstWeaponCard(ShopLayer* body, WeaponType type) {
    if (!body) return nullptr;
    for (ShopItem* card : body->weaponCards) {
        // A card without a config, or with one that is no weapon, is passed over rather than
        // ending the search.
        const WeaponConfig* weapon = card->config ? card->config->asWeapon() : nullptr;
        if (weapon && weapon->type == type) return card;
    }
    return nullptr;
}

} // namespace

ShopScene* ShopScene::create(bool takeRunState) {
    return engine::createRef(new (std::nothrow) ShopScene(),
                             [&](ShopScene* s) { return s->init(takeRunState); });
}

// The listener is null when the base init failed before it was made. Otherwise it must go here,
// because its callback holds a bare pointer to this scene.
ShopScene::~ShopScene() {
    if (_keyboardListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_keyboardListener.get());
}

bool ShopScene::init(bool take) {
    if (!engine::Scene::init()) return false;
    takeRunState = take;
    // These resets run inside create, so an opener's choice has to be set on the scene create
    // returns.
    itemToShow = nullptr;
    initialCategory = ShopCategory::Weapons;
    pendingGadget = GadgetType::None;
    _keyboardListener = engine::KeyboardListener::create();
    _keyboardListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(_keyboardListener.get(), this);
    return true;
}

void ShopScene::didStartTransition() {
    // A state already held is kept: taking a second one would destroy the first.
    if (!takeRunState || runState) return;
    // The scene being left is still the running one at this point. Any other kind of scene fails
    // the cast and the shop stays without a state.
    auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (play) runState = play->releaseGameState(); // it now outlives the play scene
}

std::vector<std::string> ShopScene::getNonPreloadTextureFilenames() {
    std::vector<std::string> names = {"form", "shop"};
    // The sum of the lists below: 2 + 17 + 9 + 66 + 19 = 113. Change it with them.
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
    // 11 avatars with two voices each.
    sounds.reserve(22);
    for (const char* avatar : {"Amber", "Arnold", "Drakhelis", "Han", "Jacqueline", "King", "Mambo", "Rose",
                               "Sambinho", "Sammy", "Vincent"}) {
        sounds.push_back(std::string("select") + avatar + "01.ogg");
        sounds.push_back(std::string("select") + avatar + "02.ogg");
    }
    return sounds;
}

ShopLayer* ShopScene::getShopLayer() const {
    // The tag is the only link to the body, so this gives null until loadScene has added it, and
    // also when its creation failed. Callers have to check.
    return dynamic_cast<ShopLayer*>(getChildByTag(kShopLayerTag));
}

std::string ShopScene::getScrollString() const {
    const ShopLayer* body = getShopLayer();
    return body ? body->getScrollString() : std::string();
}

engine::Node* ShopScene::getTutorialLayer() const {
    return getChildByTag(kTutorialTag);
}

bool ShopScene::loadWhileWaiting() {
    // What the shop's first screen draws: its own sheets, the cards' and the header's.
    static const std::vector<std::string> kBuildTextures = {
        "shop.png",     "form.png", "rangeMini.png", "armory.png",     "gadget01.png",
        "gadget02.png", "sfx.png",  "fontSmall.png", "fontMedium.png",
    };
    // Kept in its own statement so the textures advance on every call, whatever the cards do.
    const bool texturesPending = _buildTextures.loadWhileWaiting(kBuildTextures);
    // The cards are asked first on purpose: the other way round, the short circuit would hold them
    // back until the last texture was in.
    return makeBlankCards() || texturesPending;
}

bool ShopScene::makeBlankCards() {
    // A card's layout names frames of the shop's sheets: they must be registered first.
    if (SceneManager::getInstance()->getPendingSheetCount() > 0) return true;
    const size_t wanted = ShopLayer::getCardCount();
    // Spreads the work over frames. With 20 cards wanted, successive calls leave 6, 12, 18 and 20
    // cards, and the fourth returns false to end the wait.
    for (size_t made = 0; made < kBlankCardsPerFrame && _blankCards.size() < wanted; ++made) {
        ShopItem* card = ShopItem::create();
        if (!card) return false; // the layout's fault, logged; the body makes its own
        _blankCards.pushBack(card);
    }
    return _blankCards.size() < wanted;
}

void ShopScene::loadScene() {
    const engine::Size window = getContentSize();

    engine::Sprite* background = spriteOrEmpty("shopBackground.png");
    // The picture is opaque and lies under everything else, so blending it would be wasted work.
    background->setBlendFunc(engine::kDisable);
    background->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    const engine::Size backgroundSize = background->getContentSize();
    // The larger ratio covers the window without bars: a 1000 x 500 picture in an 800 x 480 window
    // gives 0.8 and 0.96, so it is drawn at 960 x 480 and cropped at the sides. An empty sprite
    // has no size and would divide by zero.
    if (backgroundSize.width > 0.0f && backgroundSize.height > 0.0f)
        background->setScale(
            std::max(window.width / backgroundSize.width, window.height / backgroundSize.height));
    addChild(background, kBackgroundZ);

    ShopLayer* body = ShopLayer::create(std::move(_blankCards));
    // Makes the list definitely empty after the move, so the scene keeps no hold on cards that now
    // belong to the body.
    _blankCards.clear();
    if (body) addChild(body, kBodyZ, kShopLayerTag);

    HeaderLayer* header = HeaderLayer::create();
    if (header) {
        header->delegate = this;
        addChild(header, kHeaderZ, kHeaderTag);
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, kBodyZ);
    engine::Sprite* normal = spriteOrEmpty("shopButtonSmallNormal.png");
    engine::Sprite* selected = spriteOrEmpty("shopButtonSmallSelected.png");
    const float buttonWidth = normal->getContentSize().width;
    if (engine::MenuItemSprite* back =
            engine::MenuItemSprite::create(normal, selected, [this](engine::Ref*) { didTapBackButton(); })) {
        // The default height stands in when the header could not be made, so the way out of the
        // shop is still placed.
        const float headerHeight = header ? header->headerHeight : HeaderLayer::getDefaultHeight();
        back->setPosition(0.55f * buttonWidth, window.height - 0.5f * headerHeight);
        menu->addChild(back);
        if (engine::Label* label =
                engine::Label::createWithBitmapFont("fontMedium.fnt", LocalizedString("SHOP_BACK"))) {
            label->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
            const float labelWidth = label->getContentSize().width;
            // Shrinks a long translation to 90% of the button and caps a short one at 0.6. On a
            // 200 wide button, a 400 wide label gets 180 / 400 = 0.45, while a 200 wide one would
            // get 0.9 and is held to 0.6. A label of no width skips the division.
            label->setScale(
                labelWidth > 0.0f ? std::min(0.9f * back->getContentSize().width / labelWidth, 0.6f) : 0.6f);
            back->addChild(label);
        }
    }

    if (NotificationLayer* notices = NotificationLayer::create())
        addChild(notices, kNotificationZ, kNotificationTag);

    // Without a body there is nothing to open on, but the back button and header above are already
    // in place.
    if (!body) return;
    if (weaponUpgradeTutorial) {
        // The body keeps the weapons of its initialisation when the tutorial cannot start.
        if (startWeaponUpgradeTutorial()) return;
    }
    // Takes precedence over initialCategory, which is not read when an item is set.
    if (itemToShow) {
        body->runScrollToItem(itemToShow);
        return;
    }
    switch (initialCategory) {
    case ShopCategory::Characters:
        body->loadAvatars();
        break;
    case ShopCategory::Vehicles:
        body->loadVehicles();
        break;
    case ShopCategory::Weapons:
        body->loadWeaponsWithAnimation(false);
        break;
    case ShopCategory::Gadgets:
        body->loadGadgets();
        break;
    }
}

// Checks every condition and makes the parts that can fail before it touches the shop, so a false
// return leaves the body as it was and loadScene goes on to its normal opening.
bool ShopScene::startWeaponUpgradeTutorial() {
    ShopLayer* body = getShopLayer();
    ShopItem* card = body ? body->weaponCards.front() : nullptr;
    WeaponConfig* weapon = card && card->config ? card->config->asWeapon() : nullptr;
    // The overlay ends only through this upgrade: with a price the balances do not cover the
    // player could never leave it, so the tutorial is not offered at all.
    const GameManager* profile = GameManager::getInstance();
    // The empty price is only a filler: the test below stops at the null weapon before comparing
    // it with the balances.
    const ItemPrice next = weapon ? weapon->getNextUpgradePrice() : ItemPrice();
    const bool holds = weapon && weapon->type == WeaponType::Pistol && weapon->level == 0 &&
                       weapon->getPrice().isFree() && profile->_money >= next.coins &&
                       profile->_specialCoins >= next.gems;
    if (!holds) {
        weaponUpgradeTutorial = false; // else the shop would ignore new weapons and the back key
        return false;
    }

    ShopItem* copy = ShopItem::create();
    SwallowTouchesLayer* overlay = copy ? SwallowTouchesLayer::create() : nullptr;
    if (!overlay) {
        weaponUpgradeTutorial = false; // an overlay without its card could never end
        return false;
    }
    // Must come before the copy is placed, since the copy takes its position from where the card
    // rests.
    body->loadWeaponsWithAnimation(false); // resting on the first card, the pistol's
    addChild(overlay, kTutorialZ, kTutorialTag);
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    // Starts fully transparent and sits at z -1, behind the copy at z 6, so the fade darkens the
    // shop and not the card.
    overlay->addChild(dim, -1);
    dim->runAction(engine::FadeTo::create(kTutorialFadeSeconds, kTutorialDim));

    // Otherwise the still card would show behind the pulsing copy. didUpgradeWeapon makes it
    // visible again.
    card->setVisible(false);
    copy->loadConfig(weapon);
    // Brings the purchase on the copy back to didUpgradeWeapon, which is what ends the tutorial.
    copy->delegate = this;
    copy->setScale(card->getScale());
    // The two cards have different parents, so the position goes through world space to make the
    // copy land exactly on the real card.
    copy->setPosition(card->convertToWorldSpace(card->getAnchorPointInPoints()));
    overlay->addChild(copy, 6, kTutorialCardTag);
    // The second factor is the inverse of the first, so each two-second pulse returns to the
    // starting size and the button does not grow over time.
    copy->getButton()->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleBy::create(1.0f, 1.05f), engine::ScaleBy::create(1.0f, 1.0f / 1.05f))));
    return true;
}

// The weapon type is not needed: this scene is set as delegate on the tutorial's copy alone, and
// that copy shows the pistol.
void ShopScene::didUpgradeWeapon(WeaponType) {
    // Cleared before the overlay is looked up, so the shop returns to normal behaviour even when
    // no overlay is found.
    weaponUpgradeTutorial = false;
    SoundManager::playEffect("levelUp.ogg");
    engine::Node* overlay = getTutorialLayer();
    if (!overlay) return;
    auto* copy = dynamic_cast<ShopItem*>(overlay->getChildByTag(kTutorialCardTag));
    // The copy stays on screen until the overlay goes, and a second press in that time would buy
    // another level.
    if (copy) copy->getButton()->setEnabled(false);
    // The real card was hidden under the copy and still shows the state before the upgrade, so it
    // is both revealed and redrawn.
    if (ShopItem* card = firstWeaponCard(getShopLayer(), WeaponType::Pistol)) {
        card->setVisible(true);
        card->refresh();
    }

    const engine::Size window = getContentSize();
    if (copy) {
        if (engine::ParticleSystem* melt =
                ParticleManager::getInstance()->createParticlesWithFile("particlesMeltUpgradeRange.plist")) {
            melt->setAutoRemoveOnFinish(true);
            engine::MenuItemSprite* button = copy->getButton();
            melt->setPosition(button->convertToWorldSpace(button->getAnchorPointInPoints()));
            overlay->addChild(melt, 200);
        }
    }

    engine::Sprite* banner = spriteOrEmpty("statsButtonBackground.png");
    const float bannerScale = std::min(0.5f * window.width, 1.0f);
    banner->setScale(bannerScale);
    if (engine::Label* label = engine::Label::createWithBitmapFont(
            "fontMedium.fnt", LocalizedString("TUTORIAL_WEAPON_UPGRADE_BOUGHT"))) {
        label->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        // Divides out the banner's own scale, which the label inherits, so the text appears at 0.7
        // whatever size the banner has.
        label->setScale(0.7f / bannerScale);
        label->setMaxLineWidth(0.9f * banner->getContentSize().width);
        banner->addChild(label);
    }
    // Starts centred half a window left of the screen. The move of one full width below takes x
    // from -0.5 to 0.5 of the width, the middle.
    banner->setPosition(-0.5f * window.width, 0.5f * window.height);
    overlay->addChild(banner, 100);
    banner->runAction(
        engine::EaseExponentialOut::create(engine::MoveBy::create(0.75f, engine::Vec2(window.width, 0.0f))));

    // The copy, the particles and the banner are children of the overlay, so removing it clears
    // them all. Until then it keeps its tag and getTutorialLayer still finds it.
    overlay->runAction(engine::Sequence::create(engine::DelayTime::create(kTutorialBannerSeconds),
                                                engine::RemoveSelf::create()));
}

void ShopScene::showGadgetScroll() {
    ShopLayer* body = getShopLayer();
    if (!body) {
        // No body yet: the wish is stored and loadScene opens on it, unless the tutorial or
        // itemToShow comes first.
        initialCategory = ShopCategory::Gadgets;
        return;
    }
    // Skipped when the gadgets are already shown, which spares a reload.
    if (body->currentCategory != ShopCategory::Gadgets) body->loadGadgets();
}

void ShopScene::showCurrentGadgetsFormWithGadgetReplacement(GadgetType gadget) {
    showGadgetScroll();
    // True asks for a gadget to swap out for the pending one, false for one to simply take off.
    GadgetLayer* layer = GadgetLayer::createWithReplacement(gadget != GadgetType::None);
    if (!layer) return; // the form logged why; nothing waits for a choice
    addChild(layer, kGadgetLayerZ);
    layer->delegate = this;
    // Stored only once the form exists, since its answer in willCloseWithGadgetSelection is what
    // clears it.
    pendingGadget = gadget;
}

void ShopScene::willCloseWithGadgetSelection(GadgetType selected) {
    if (selected != GadgetType::None) {
        // The old gadget comes off before the new one goes on, so the two are not equipped
        // together. With nothing pending, this is a plain removal.
        if (GadgetConfig* off = GadgetConfig::getGadget(selected)) off->setIsEquipped(false);
        if (pendingGadget != GadgetType::None)
            if (GadgetConfig* on = GadgetConfig::getGadget(pendingGadget)) on->setIsEquipped(true);
    }
    // Cleared on a cancelled choice too, or a later removal would equip a gadget left over from
    // this one.
    pendingGadget = GadgetType::None;
    if (ShopLayer* body = getShopLayer()) body->updateGadgets();
}

void ShopScene::didTapMissionsButton() {
    if (MissionLayer* missions = MissionLayer::create()) addChild(missions, kPopUpZ);
    SoundManager::playEffect("buttonOpen.ogg");
}

void ShopScene::didTapMultiplierButton() {
    if (MultiplierLayer* multiplier = MultiplierLayer::create()) addChild(multiplier, kPopUpZ);
    SoundManager::playEffect("buttonOpen.ogg");
}

void ShopScene::didFinishTransition() {
    _buildTextures.release(); // the build holds what it shows
    SoundManager::playBackgroundMusic("musicShop.ogg", true);
}

void ShopScene::onExit() {
    {
        // The count and the marks land in the store together.
        SDCloudUserDefaults::Batch batch;
        GameManager* profile = GameManager::getInstance();
        // Has to precede save, which would otherwise store the old count.
        profile->_newItems = 0;
        profile->save();
        for (AvatarConfig* item : AvatarConfig::getAvatars())
            item->setIsNew(false);
        for (VehicleConfig* item : VehicleConfig::getVehicles())
            item->setIsNew(false);
        for (GadgetConfig* item : GadgetConfig::getGadgets())
            item->setIsNew(false);
        for (WeaponConfig* item : WeaponConfig::getWeapons())
            item->setIsNew(false);
    }
    SoundManager::stopAll();
    SoundManager::stopBackgroundMusic();
    engine::Scene::onExit();
}

void ShopScene::didTapBackButton() {
    SoundManager::playEffect("buttonClose.ogg");
    // Noted before the move, after which runState no longer tells whether there was one. It keeps
    // a refused switch from giving the shop a state it never held.
    const bool hadRunState = runState != nullptr;
    GameScene* scene = GameScene::create(false, 1, false, std::move(runState));
    if (!scene) return; // the run state stays with the shop
    if (SceneManager::getInstance()->loadAndReplaceNextScene(scene)) return; // the new play scene owns it
    // Refused (a second press on the way out, another switch running): the scene is thrown
    // away at the end of the frame and must not take the run state with it.
    if (hadRunState) runState = scene->releaseGameState();
}

void ShopScene::onKeyReleased(engine::KeyCode key, engine::Event* /*event*/) {
    // Acts on release and for this key alone; the rest of the keyboard does nothing in the shop.
    if (key == engine::KeyCode::Back) AndroidBackButtonDelegate::propagate(this);
}
