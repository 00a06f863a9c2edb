/*
 * Builds the shop's tabs, gadget slots and item cards, then moves the cards between four lists and
 * one shared scroll. The lists hold a reference to each card for the layer's life, so a category
 * change takes cards out of the scroll and adds others without making any again. Each load runs in
 * the same order: beginLoad empties the scroll, the category's cards go in, the scroll is aimed at
 * one entry, and endLoad brings slots and gadget cards up to date. Card and slot callbacks come
 * back here and refresh cards in place; the order within the scroll changes at the next load.
 */
#include "shop/ShopLayer.h"

#include <algorithm>
#include <new>

#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/services/GAHelper.h"
#include "core/text/LocalizedString.h"
#include "core/ui/PagedScrollLayer.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameScene.h"
#include "shop/GadgetSlot.h"
#include "shop/HeaderLayer.h"
#include "shop/ShopItem.h"
#include "shop/ShopScene.h"

namespace {

const char* const kFont = "fontMedium.fnt";
const char* const kTabNormalFrame = "shopButtonCategoryNormal.png";
const char* const kTabSelectedFrame = "shopButtonCategorySelected.png";
const char* const kBackButtonFrame = "shopButtonSmallNormal.png";
constexpr uint8_t kDimLabelOpacity = 90;

template <typename Items> int countNew(const Items& items) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const ItemConfig* item) { return item->isNew(); }));
}

// The tab's label on one of its images.
engine::Label* tabLabel(engine::Node* image) {
    return image ? dynamic_cast<engine::Label*>(image->getChildByTag(ShopLayer::kTabLabelTag)) : nullptr;
}

// The slot must be 0 to 3, as nothing checks it. The profile is read anew on each call, so callers
// see an equip or unequip that has just happened.
int gadgetOfSlot(int slot) {
    const GameManager* profile = GameManager::getInstance();
    const int gadgets[4] = {profile->_gadget1, profile->_gadget2, profile->_gadget3, profile->_gadget4};
    return gadgets[slot];
}

} // namespace

ShopLayer* ShopLayer::create() {
    return engine::createRef(new (std::nothrow) ShopLayer());
}

// The cards must be in place before createRef, because init runs there and draws on them.
ShopLayer* ShopLayer::create(engine::Vector<ShopItem*> blankCards) {
    ShopLayer* layer = new (std::nothrow) ShopLayer();
    if (layer) layer->_blankCards = std::move(blankCards);
    return engine::createRef(layer);
}

// With 57 catalogue items this gives 58. The extra one is the card init measures, which joins no
// list.
size_t ShopLayer::getCardCount() {
    return 1 + AvatarConfig::getAvatars().size() + VehicleConfig::getVehicles().size() +
           GadgetConfig::getGadgets().size() + WeaponConfig::getWeapons().size();
}

ShopLayer::~ShopLayer() = default; // the four lists release their cards

bool ShopLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float headerHeight = HeaderLayer::getDefaultHeight();
    const engine::Size tab = spriteFrameSize(kTabNormalFrame);

    // Tabs and slots share one menu placed at the origin, so their positions below are in the
    // layer's own coordinates. Its z of 3 keeps it above the scroll, whose cards are not clipped
    // in height.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 3);

    // The counts as the shop opens: a purchase while it shows does not change them.
    const int newWeapons = countNew(WeaponConfig::getWeapons());
    const int newAvatars = countNew(AvatarConfig::getAvatars());
    const int newVehicles = countNew(VehicleConfig::getVehicles());
    const int newGadgets = countNew(GadgetConfig::getGadgets());
    struct TabRow {
        const char* textKey;
        int count;
        engine::MenuItemSprite** tab;
        void (ShopLayer::*handler)();
    };
    // The rows run from left to right on screen. Each names the member that receives its tab; a
    // tab that cannot be made leaves that member null, which lightCategoryItem accepts.
    const TabRow tabs[] = {
        {"SHOP_WEAPONS", newWeapons, &weaponTab, &ShopLayer::didTapWeaponTabButton},
        {"SHOP_CHARACTERS", newAvatars, &characterTab, &ShopLayer::didTapCharacterTabButton},
        {"SHOP_VEHICLES", newVehicles, &vehicleTab, &ShopLayer::didTapVehicleTabButton},
        {"SHOP_GADGETS", newGadgets, &gadgetTab, &ShopLayer::didTapGadgetTabButton},
    };
    // Four tabs leave five equal gaps, the outer two at the window's edges. With a window 1000
    // wide and tabs 200 wide the gap is 40 and the centres fall at 140, 380, 620 and 860.
    const float gap = (window.width - 4.0f * tab.width) / 5.0f;
    for (int k = 0; k < 4; ++k) {
        engine::MenuItemSprite* item = createCategoryItem(LocalizedString(tabs[k].textKey), tabs[k].count);
        if (!item) continue;
        // Copied out of the row because the callback outlives this local table.
        const auto handler = tabs[k].handler;
        item->setCallback([this, handler](engine::Ref*) { (this->*handler)(); });
        item->setPosition(gap + 0.5f * tab.width + k * (tab.width + gap), 0.56f * tab.height);
        menu->addChild(item);
        *tabs[k].tab = item;
    }

    // The small slots in the top row, on the header's middle line, right of the back button.
    for (int slot = 0; slot < 4; ++slot) {
        GadgetSlot* item = GadgetSlot::createWithType(static_cast<GadgetType>(gadgetOfSlot(slot)), true);
        if (!item) continue;
        gadgetSlots[slot] = item;
        menu->addChild(item);
        item->delegate = this;
    }
    // The first slot's width spaces all four. With a back button 80 wide and slots 100 wide the
    // slots stand at x 120, 166, 212 and 258.
    const float slotWidth = gadgetSlots[0] ? gadgetSlots[0]->getContentSize().width : 0.0f;
    for (int slot = 0; slot < 4; ++slot)
        if (gadgetSlots[slot])
            gadgetSlots[slot]->setPosition(spriteFrameSize(kBackButtonFrame).width + 0.4f * slotWidth +
                                               slot * 0.46f * slotWidth,
                                           window.height - 0.5f * headerHeight);

    // Cards fill the scroll's height with a little room to spare.
    const float scrollHeight = window.height - 2.0f * tab.height;
    // A card made ahead is the same as one made here: the layout read, no item loaded yet.
    auto blankCard = [this]() -> ShopItem* {
        if (_blankCards.empty()) return ShopItem::create();
        ShopItem* card = _blankCards.back();
        // The retain has to come before popBack, which drops the list's reference and could
        // otherwise destroy the card. The autorelease then balances the retain.
        card->retain();
        card->autorelease(); // held until the next drain, as a new card would be
        _blankCards.popBack();
        return card;
    };
    engine::Size card;
    // This card is used for its unscaled size and nothing else. No list keeps it, so it goes with
    // the autorelease pool unless something else holds it.
    if (ShopItem* measure = blankCard()) card = measure->getContentSize();
    // The factor 1.05 is the spare room. A scroll 630 high and a card 400 high give 630 / 420 =
    // 1.5, so the card stands 600 high. Without a measured height the scale stays 1.
    _cardScale = card.height > 0.0f ? scrollHeight / (card.height * 1.05f) : 1.0f;
    // A card enters its list after loadConfig has given it an item. The load functions rely on
    // this: they read card->config without a null test.
    auto makeCards = [this, &blankCard](const auto& items, engine::Vector<ShopItem*>& cards) {
        for (ItemConfig* item : items) {
            ShopItem* shopItem = blankCard();
            if (!shopItem) continue; // the layout's fault, logged once per card
            shopItem->loadConfig(item);
            shopItem->setScale(_cardScale);
            shopItem->delegate = this;
            cards.pushBack(shopItem);
        }
    };
    makeCards(AvatarConfig::getAvatars(), avatarCards);
    makeCards(VehicleConfig::getVehicles(), vehicleCards);
    makeCards(GadgetConfig::getGadgets(), gadgetCards);
    makeCards(WeaponConfig::getWeapons(), weaponCards);

    // Without a scroll the layer still works: getScroll then returns null and the loads skip their
    // scroll steps.
    PagedScrollLayer* scroll = engine::createRef(new (std::nothrow) PagedScrollLayer());
    if (scroll) {
        scroll->setScrollSize(engine::Size(window.width, scrollHeight));
        // The scroll starts above the tabs. Its height was cut by two tab heights, so one tab
        // height also stays free at the top for the slots' row.
        scroll->setPosition(0.0f, tab.height);
        scroll->setScrollPadding(_cardScale * card.width * 1.1f);
        scroll->setScrollMargin(engine::Vec2(0.5f * window.width, 0.5f * scrollHeight));
        scroll->setIsPagedScroll(true);
        scroll->dragFactor = 2.0f;
        scroll->clipWidth = true;
        scroll->clipHeight = false;
        // The largest scale equals the one given to the cards above, so the two must change
        // together.
        scroll->maxScale = _cardScale;
        scroll->minScale = 0.75f * _cardScale;
        scroll->delegate = this;
        addChild(scroll, 0, kScrollTag);
    }

    // This has to come last: it reads the weapon list, lights the tabs and finds the scroll by its
    // tag among the children.
    loadWeaponsWithAnimation(false);
    return true;
}

// Both images carry their own copy of the text because the item shows one or the other. The badge
// hangs on the item itself, so it stays whichever image is showing.
engine::MenuItemSprite* ShopLayer::createCategoryItem(const std::string& text, int count) {
    engine::Sprite* normal = spriteOrEmpty(kTabNormalFrame);
    engine::Sprite* selected = spriteOrEmpty(kTabSelectedFrame);
    selected->setBlendFunc(engine::kAdditive);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, selected, nullptr);
    if (!item) return nullptr;
    const float width = item->getContentSize().width;
    for (engine::Sprite* image : {normal, selected}) {
        engine::Label* label = engine::Label::createWithBitmapFont(kFont, text);
        if (!label) continue;
        label->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        const float labelWidth = label->getContentSize().width;
        // Text no wider than the tab takes scale 0.8; wider text shrinks to fill 80 % of the tab.
        // On a tab 200 wide, text 160 wide gets 0.8 and text 400 wide gets 0.4.
        label->setScale(labelWidth > 0.0f ? std::min(0.8f * width / labelWidth, 0.8f) : 0.8f);
        image->addChild(label, 0, kTabLabelTag);
    }
    if (count > 0) {
        engine::Sprite* badge = spriteOrEmpty("formNotification.png");
        badge->setNormalizedPosition(engine::Vec2(0.9f, 0.8f));
        item->addChild(badge, 1, kTabBadgeTag);
        if (engine::Label* number =
                engine::Label::createWithBitmapFont("fontSmall.fnt", std::to_string(count))) {
            number->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
            const float height = number->getContentSize().height;
            // Scaled by height rather than width, so "3" and "12" have digits of the same size. A
            // badge 50 wide and a number 20 high give 2.0.
            if (height > 0.0f) number->setScale(0.8f * badge->getContentSize().width / height);
            badge->addChild(number);
        }
    }
    return item;
}

// The two images keep their roles in the menu item and just exchange frames. Frames and opacities
// are set outright, not toggled, so lighting a tab twice is harmless.
void ShopLayer::lightCategoryItem(engine::MenuItemSprite* tab, bool lit) {
    if (!tab) return;
    auto* normal = dynamic_cast<engine::Sprite*>(tab->getNormalImage());
    auto* selected = dynamic_cast<engine::Sprite*>(tab->getSelectedImage());
    if (normal) normal->setSpriteFrame(lit ? kTabSelectedFrame : kTabNormalFrame);
    if (selected) selected->setSpriteFrame(lit ? kTabNormalFrame : kTabSelectedFrame);
    // The opacity goes with the frame: the label over the selected frame is full, the one over the
    // normal frame is dimmed.
    if (engine::Label* label = tabLabel(normal)) label->setOpacity(lit ? 255 : kDimLabelOpacity);
    if (engine::Label* label = tabLabel(selected)) label->setOpacity(lit ? kDimLabelOpacity : 255);
}

PagedScrollLayer* ShopLayer::getScroll() const {
    return dynamic_cast<PagedScrollLayer*>(getChildByTag(kScrollTag));
}

ShopScene* ShopLayer::getShopScene() const {
    return dynamic_cast<ShopScene*>(engine::Director::getInstance()->getRunningScene());
}

// False as well when the running scene is not a shop.
bool ShopLayer::tutorialSet() const {
    const ShopScene* shop = getShopScene();
    return shop && shop->weaponUpgradeTutorial;
}

std::string ShopLayer::getScrollString() const {
    switch (currentCategory) {
    case ShopCategory::Characters:
        return "Avatar";
    case ShopCategory::Vehicles:
        return "Vehicle";
    case ShopCategory::Weapons:
        return "Weapon";
    case ShopCategory::Gadgets:
        return "Gadget";
    }
    return "";
}

// Must run before any card is added. Reloading the category already shown adds the same nodes
// again, and a node can have just one parent.
void ShopLayer::beginLoad(ShopCategory category) {
    currentCategory = category;
    lightCategoryItem(weaponTab, category == ShopCategory::Weapons);
    lightCategoryItem(characterTab, category == ShopCategory::Characters);
    lightCategoryItem(vehicleTab, category == ShopCategory::Vehicles);
    lightCategoryItem(gadgetTab, category == ShopCategory::Gadgets);
    // Without cleanup: the cards keep their running actions, and the lists keep them alive.
    if (PagedScrollLayer* scroll = getScroll()) scroll->removeAllChildren(false);
}

// Call it once the cards are in the scroll, since target is an index among its entries.
void ShopLayer::aim(int target, bool bounce) {
    PagedScrollLayer* scroll = getScroll();
    if (!scroll) return;
    if (bounce) {
        scroll->runEaseAnimation(true);
        return;
    }
    // The jump to entry 0 makes the glide start from the first card, wherever the previous
    // category was left.
    scroll->runScrollToIndex(0, false);
    scroll->runScrollToIndex(target, true);
}

void ShopLayer::endLoad(const char* event) {
    updateGadgets();
    GAHelper::addDesignEvent(event);
}

// The index counts the cards shown, not the catalogue's. With weapons A, B (locked) and C (new), C
// is entry 1, and that is the target.
void ShopLayer::loadWeaponsWithAnimation(bool animated) {
    beginLoad(ShopCategory::Weapons);
    PagedScrollLayer* scroll = getScroll();
    const bool tutorial = tutorialSet();
    int target = 0, index = 0;
    for (ShopItem* card : weaponCards) {
        // The lock is asked at each load, so a weapon unlocked while the shop is open appears the
        // next time this runs.
        if (card->config->isLocked()) continue;
        if (scroll) scroll->addChildInScroll(card);
        if (card->config->isNew() && !tutorial) target = index;
        ++index;
    }
    if (!animated) {
        if (scroll) scroll->runScrollToIndex(target, false);
    } else {
        // Target 0 means nothing is new, the tutorial is set, or the new weapon is already first;
        // the scroll then bounces instead of gliding.
        aim(target, target == 0);
    }
    endLoad("Navigation:Store:weapon");
}

// Expects at most one equipped card: the first loop stops at the first it finds and the second
// passes over equipped ones. With A, B (equipped) and C (new) the scroll holds B, A, C and the
// target is 2. An equipped card that is new does not become the target.
void ShopLayer::loadEquippedFirst(const engine::Vector<ShopItem*>& cards) {
    PagedScrollLayer* scroll = getScroll();
    int index = 0;
    for (ShopItem* card : cards) {
        if (!card->config->isEquipped()) continue;
        if (scroll) scroll->addChildInScroll(card);
        ++index;
        break;
    }
    int target = 0;
    for (ShopItem* card : cards) {
        if (card->config->isEquipped()) continue;
        if (scroll) scroll->addChildInScroll(card);
        if (card->config->isNew()) target = index;
        ++index;
    }
    aim(target, target <= 0);
}

void ShopLayer::loadAvatars() {
    beginLoad(ShopCategory::Characters);
    loadEquippedFirst(avatarCards);
    endLoad("Navigation:Store:avatar");
}

void ShopLayer::loadVehicles() {
    beginLoad(ShopCategory::Vehicles);
    loadEquippedFirst(vehicleCards);
    endLoad("Navigation:Store:vehicle");
}

// Several gadgets can be equipped, so the first loop does not stop early. With two equipped and
// nothing new the target is entry 1; with one equipped it is entry 0 and the scroll bounces. A new
// gadget among the others overrides either.
void ShopLayer::loadGadgets() {
    beginLoad(ShopCategory::Gadgets);
    PagedScrollLayer* scroll = getScroll();
    int target = 0, index = 0;
    for (ShopItem* card : gadgetCards) {
        if (!card->config->isEquipped()) continue;
        if (scroll) scroll->addChildInScroll(card);
        target = index++;
    }
    for (ShopItem* card : gadgetCards) {
        if (card->config->isEquipped()) continue;
        if (scroll) scroll->addChildInScroll(card);
        if (card->config->isNew()) target = index;
        ++index;
    }
    aim(target, target < 1);
    endLoad("Navigation:Store:gadget");
}

// Loads the item's category first, then looks for its key among the scroll's entries, because
// their order differs from the catalogue's. A null item matches no row, and a locked weapon
// matches its row but is not found; both end at loadAvatars below.
void ShopLayer::runScrollToItem(ItemConfig* item) {
    struct KindRow {
        ItemKind kind;
        void (ShopLayer::*load)();
    };
    static const KindRow kinds[] = {
        {ItemKind::Avatar, &ShopLayer::loadAvatars},
        {ItemKind::Vehicle, &ShopLayer::loadVehicles},
        {ItemKind::Gadget, &ShopLayer::loadGadgets},
        {ItemKind::Weapon, nullptr},
    };
    for (const KindRow& row : kinds) {
        if (!item || item->kind != row.kind) continue;
        if (row.load)
            (this->*row.load)();
        else
            loadWeaponsWithAnimation(false);
        PagedScrollLayer* scroll = getScroll();
        if (!scroll) break;
        int index = 0;
        for (engine::Node* entry : scroll->getChildrenInScroll()) {
            const auto* card = dynamic_cast<const ShopItem*>(entry);
            if (card && card->config && card->config->key == item->key) {
                // Not animated, so the card is centred directly instead of at the end of the glide
                // that the load may have started.
                scroll->runScrollToIndex(index, false);
                return;
            }
            ++index;
        }
    }
    loadAvatars();
}

// Also run at the end of every category load, so the slots and gadget cards follow the profile
// even when another category is on show.
void ShopLayer::updateGadgets() {
    for (int slot = 0; slot < 4; ++slot)
        if (gadgetSlots[slot]) gadgetSlots[slot]->setType(static_cast<GadgetType>(gadgetOfSlot(slot)));
    refreshAll(gadgetCards);
}

// Refreshes cards whether or not they are in the scroll. It neither adds nor moves any, so a newly
// equipped card takes the first place at the next load.
void ShopLayer::refreshAll(const engine::Vector<ShopItem*>& cards) {
    for (ShopItem* card : cards)
        card->refresh();
}

void ShopLayer::refreshAvatars() {
    refreshAll(avatarCards);
}
void ShopLayer::refreshVehicles() {
    refreshAll(vehicleCards);
}
void ShopLayer::refreshGadgets() {
    refreshAll(gadgetCards);
}
void ShopLayer::refreshWeapons() {
    refreshAll(weaponCards);
}

void ShopLayer::didScrollToIndex(int) {
    SoundManager::playEffect("scrollClick.ogg");
}

// Redraws the weapon cards; a weapon this purchase unlocked joins the scroll when the weapons are
// next loaded.
void ShopLayer::didBuyAvatar(AvatarType) {
    refreshAll(weaponCards);
}

// The whole list is refreshed because the avatar worn before must lose its equipped look too.
void ShopLayer::didEquipAvatar(AvatarType avatar) {
    refreshAll(avatarCards);
    if (const AvatarConfig* item = AvatarConfig::getAvatar(avatar))
        GAHelper::addDesignEvent("Select_Avatar:" + item->key);
}

void ShopLayer::didEquipVehicle(VehicleType vehicle) {
    refreshAll(vehicleCards);
    if (const VehicleConfig* item = VehicleConfig::getVehicle(vehicle))
        GAHelper::addDesignEvent("Select_Vehicle:" + item->key);
}

void ShopLayer::didEquipGadget(GadgetType gadget) {
    updateGadgets();
    if (const GadgetConfig* item = GadgetConfig::getGadget(gadget))
        GAHelper::addDesignEvent("Select_Gadget:" + item->key);
}

void ShopLayer::didUnequipGadget(GadgetType) {
    updateGadgets();
}

// Which slot was tapped makes no difference: the gadget is ignored and None is passed on. The
// first tap from another category just brings up the gadgets; a further tap opens the form.
void ShopLayer::didTapGadgetSlot(GadgetType) {
    SoundManager::playEffect("buttonOpen.ogg");
    if (currentCategory != ShopCategory::Gadgets) {
        loadGadgets();
        return;
    }
    if (ShopScene* shop = getShopScene()) shop->showCurrentGadgetsFormWithGadgetReplacement(GadgetType::None);
}

void ShopLayer::didTapAndroidBackButton() {
    if (tutorialSet()) return;
    didTapBackButton();
}

// When the menu scene cannot be made, the shop stays on screen.
void ShopLayer::didTapBackButton() {
    SoundManager::playEffect("buttonClose.ogg");
    if (GameScene* menu = GameScene::create(false, 1, false, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(menu);
}

void ShopLayer::didTapWeaponTabButton() {
    loadWeaponsWithAnimation(true);
    SoundManager::playEffect("buttonOpen.ogg");
}
// Tapping the tab already lit loads its category again, which puts a newly equipped card first.
void ShopLayer::didTapCharacterTabButton() {
    loadAvatars();
    SoundManager::playEffect("buttonOpen.ogg");
}
void ShopLayer::didTapVehicleTabButton() {
    loadVehicles();
    SoundManager::playEffect("buttonOpen.ogg");
}
void ShopLayer::didTapGadgetTabButton() {
    loadGadgets();
    SoundManager::playEffect("buttonOpen.ogg");
}
