/*
 * Builds a button panel from a run's state, then turns each tap into a shop scene opened at the
 * matching item. The init method reads avatar, vehicle, gadgets and weapons once and lays them out
 * in one menu, in steps derived from the frame's width. The tap handlers don't use the pictures:
 * avatar, vehicle and gadgets are read from runState again at the tap, while a weapon button
 * carries its config with it. All four handlers end in openShop. Because runState is not owned, it
 * must outlive the panel or be set to null.
 */
#include "shop/EquipmentPreviewNode.h"

#include <algorithm>
#include <new>

#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "play/GameState.h"
#include "shop/ShopScene.h"

namespace {

const char* const kFrame = "avatarPreviewFrame.png";
constexpr int kTopRowZ = 20; // the avatar's frame; each next one a step lower

// A picture that lights up while pressed: the same frame, drawn additively, when selected.
engine::MenuItemSprite* makeItem(const std::string& frame, const engine::MenuItem::Callback& callback) {
    // Two separate sprites are needed because both become parts of the same item and need
    // different blend modes.
    engine::Sprite* selected = spriteOrEmpty(frame);
    selected->setBlendFunc(engine::kAdditive);
    return engine::MenuItemSprite::create(spriteOrEmpty(frame), selected, callback);
}

// Centres the picture using the item's size at the time of the call, so init adds the pictures
// before it shrinks the items.
void addPicture(engine::Node* item, const std::string& frame) {
    engine::Sprite* picture = spriteOrEmpty(frame);
    const engine::Size size = item->getContentSize();
    picture->setPosition(0.5f * size.width, 0.5f * size.height);
    item->addChild(picture);
}

// The upgrade-available mark, its copy swelling and fading out twice a second.
void addUpgradeMark(engine::Node* item) {
    engine::Sprite* mark = spriteOrEmpty("formUpgradeAvailable.png");
    mark->setNormalizedPosition(engine::Vec2(0.85f, 0.25f));
    mark->setScale(2.5f);
    item->addChild(mark, 1, EquipmentPreviewNode::kUpgradeMarkTag);
    engine::Sprite* pulse = spriteOrEmpty("formUpgradeAvailable.png");
    pulse->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    pulse->setBlendFunc(engine::kAdditive);
    mark->addChild(pulse);
    // ScaleBy multiplies the current scale and FadeOut ends at opacity 0, so each round must
    // finish with the reset. Without it the copy would stay invisible and its scale would grow
    // 1.5, 2.25 and so on.
    pulse->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleBy::create(0.5f, 1.5f), engine::FadeOut::create(0.5f)),
        engine::CallFunc::create([pulse] {
            pulse->setScale(1.0f);
            pulse->setOpacity(255);
        }))));
}

// The level is tested first, so no price is asked for beyond the last level. Both currencies must
// suffice, and an exact match counts: 500 coins pay a price of 500 coins and 0 gems.
bool canPayNextLevel(const WeaponConfig* weapon) {
    if (weapon->level >= WeaponConfig::kMaxLevel) return false;
    const GameManager* profile = GameManager::getInstance();
    const ItemPrice price = weapon->getNextUpgradePrice();
    return price.coins <= profile->_money && price.gems <= profile->_specialCoins;
}

} // namespace

EquipmentPreviewNode* EquipmentPreviewNode::create(GameState* state) {
    return engine::createRef(new (std::nothrow) EquipmentPreviewNode(),
                             [state](EquipmentPreviewNode* node) { return node->init(state); });
}

engine::MenuItemSprite* EquipmentPreviewNode::getGadgetItem(int slot) const {
    return slot >= 1 && slot <= 4 ? _gadgetItems[slot - 1] : nullptr;
}

bool EquipmentPreviewNode::init(GameState* state) {
    if (!engine::Node::init()) return false;
    // Cleared here, so whoever opens the panel sets it after create. The handlers read it at the
    // tap.
    takeRunState = false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    runState = state;
    _menu = engine::Menu::create();
    _menu->setPosition(0.0f, 0.0f);
    addChild(_menu);

    // A null state is accepted: the six frames then stay without pictures, and the weapon row
    // holds at most the pistol.
    AvatarConfig* avatar = state ? state->getAvatar(1) : nullptr;
    VehicleConfig* vehicle = state ? state->getVehicle(1) : nullptr;

    _avatarItem = makeItem(kFrame, [this](engine::Ref*) { didTapAvatarItem(); });
    // Measured before the touch areas shrink below, since every later position is a multiple of
    // it. The avatar sits at 0.5 step, the vehicle at 1.5 and the gadgets at 2.5 to 5.5.
    const float step = kStepOfFrame * _avatarItem->getContentSize().width;
    _avatarItem->setPosition(0.5f * step, 0.0f);
    _menu->addChild(_avatarItem);
    if (avatar) addPicture(_avatarItem, avatar->image);

    _vehicleItem = makeItem(kFrame, [this](engine::Ref*) { didTapVehicleItem(); });
    _vehicleItem->setPosition(_avatarItem->getPosition() + engine::Vec2(step, 0.0f));
    _menu->addChild(_vehicleItem);
    if (vehicle) addPicture(_vehicleItem, vehicle->image);

    for (int k = 1; k <= 4; ++k) {
        engine::MenuItemSprite* item =
            makeItem(kFrame, [this](engine::Ref* sender) { didTapGadgetItem(sender); });
        item->setPosition(_vehicleItem->getPosition() + engine::Vec2(k * step, 0.0f));
        // didTapGadgetItem gets the slot number back from this tag.
        item->setTag(k);
        _menu->addChild(item);
        _gadgetItems[k - 1] = item;
        const GadgetType gadget = state ? state->gadgets[k - 1] : GadgetType::None;
        // The item is already in the menu at this point, so an empty slot keeps its frame and can
        // still be tapped.
        if (gadget == GadgetType::None) continue;
        if (const GadgetConfig* config = GadgetConfig::getGadget(gadget)) addPicture(item, config->image);
    }

    // The last gadget is at 5.5 steps, so the panel is 6 steps wide and 2 high. With a step of 55
    // that is 330 by 110.
    setContentSize(engine::Size(_gadgetItems[3]->getPositionX() + 0.5f * step, 2.0f * step));
    // Lifts the top row, at y 0 in the menu, to the panel's middle. The weapon row, 1.1 steps
    // lower, is centred 0.1 step below the panel's lower edge.
    _menu->setPosition(0.0f, 0.5f * getContentSize().height);

    // The pictures stay; the touch areas shrink to the middle 60 % of each frame, and each
    // frame is drawn over its right-hand neighbour.
    engine::MenuItemSprite* topRow[6] = {_avatarItem,     _vehicleItem,    _gadgetItems[0],
                                         _gadgetItems[1], _gadgetItems[2], _gadgetItems[3]};
    for (int i = 0; i < 6; ++i) {
        engine::MenuItemSprite* item = topRow[i];
        const engine::Size size = item->getContentSize();
        // Shrinking an item about its centre moves its lower left corner inwards by 0.2 of the
        // size, and its children are placed from that corner. In a frame 100 wide, a picture at 50
        // goes to 30, the middle of the new width of 60, and so stays put on screen.
        for (engine::Node* child : item->getChildren())
            child->setPosition(child->getPosition() - engine::Vec2(0.2f * size.width, 0.2f * size.height));
        item->setContentSize(engine::Size(0.6f * size.width, 0.6f * size.height));
        // Frames are 0.55 of a width apart and touch areas 0.6 wide, so neighbours still overlap
        // slightly. The falling order, 20 down to 15, settles which one is in front.
        item->setLocalZOrder(kTopRowZ - i);
    }

    std::vector<WeaponConfig*> weapons = {WeaponConfig::getWeapon(WeaponType::Pistol)};
    if (avatar)
        for (WeaponConfig* weapon : avatar->weapons)
            weapons.push_back(weapon);
    // Nulls go before the count is taken, so that they leave no gaps and the row stays centred.
    // The order is kept and duplicates are not removed.
    weapons.erase(std::remove(weapons.begin(), weapons.end(), nullptr), weapons.end());
    const int n = static_cast<int>(weapons.size());
    const engine::Vec2 origin = _avatarItem->getPosition();
    for (int i = 0; i < n; ++i) {
        WeaponConfig* weapon = weapons[i];
        engine::MenuItemSprite* item =
            makeItem(weapon->image, [this](engine::Ref* sender) { didTapWeaponItem(sender); });
        // Stored as a WeaponConfig pointer and cast back to exactly that type in didTapWeaponItem.
        // Storing another type here would break that cast.
        item->setUserData(weapon);
        // Centres the row for any number of weapons. With five, the first is at 0.5 + 3 - 2.5 = 1
        // step and the last at 5; a single one is at 3, the middle of the 6 steps.
        item->setPosition(origin.x + 0.5f * getContentSize().width - 0.5f * n * step + i * step,
                          origin.y - 1.1f * step);
        item->setScale(kWeaponScale);
        _menu->addChild(item);
        _weaponItems.push_back(item);

        const engine::Size size = item->getContentSize();
        for (int j = 0; j < 5; ++j) {
            // Level 3 lights the stars with j 0, 1 and 2.
            engine::Sprite* star =
                spriteOrEmpty(weapon->level > j ? "armoryStarOn.png" : "armoryStarOff.png");
            // The weapon item's own scale applies on top, so a star is drawn at 0.5 * 1.4 = 0.7 of
            // its picture's size.
            star->setScale(0.5f);
            // 0.7 of the star's height at scale 0.5: a picture 40 high takes up 20 and the upper
            // row rises by 14, overlapping the lower one.
            const float lift = 0.7f * star->getContentSize().height * 0.5f;
            // A row of three above the icon, then two above that row.
            const engine::Vec2 places[5] = {
                {0.25f * size.width, 1.15f * size.height},
                {0.5f * size.width, 1.15f * size.height},
                {0.75f * size.width, 1.15f * size.height},
                {0.375f * size.width, 1.15f * size.height + lift},
                {0.625f * size.width, 1.15f * size.height + lift},
            };
            star->setPosition(places[j]);
            // Earlier stars get the higher order, 5 down to 1, so the lower row covers the feet of
            // the upper one.
            item->addChild(star, 5 - j);
        }
        if (canPayNextLevel(weapon)) addUpgradeMark(item);
    }
    return true;
}

namespace {

// The shop must know what to show before it is handed to the scene manager. When gadgets is true
// the item is ignored; otherwise it may be null and is passed on as it is. If no shop can be made,
// the current scene stays, though the sound has already played.
void openShop(bool takeRunState, ItemConfig* item, bool gadgets) {
    SoundManager::playEffect("buttonOpen.ogg");
    ShopScene* shop = ShopScene::create(takeRunState);
    if (!shop) return;
    if (gadgets)
        shop->showGadgetScroll();
    else
        shop->itemToShow = item;
    SceneManager::getInstance()->loadAndReplaceNextScene(shop);
}

} // namespace

void EquipmentPreviewNode::didTapAvatarItem() {
    openShop(takeRunState, runState ? runState->getAvatar(1) : nullptr, false);
}

void EquipmentPreviewNode::didTapVehicleItem() {
    openShop(takeRunState, runState ? runState->getVehicle(1) : nullptr, false);
}

// A sender that is no node counts as slot 0, which is out of range like any other wrong tag. Such
// a tap, an empty slot and a gadget without a config all open the shop's gadget list.
void EquipmentPreviewNode::didTapGadgetItem(engine::Ref* sender) {
    const auto* item = dynamic_cast<engine::Node*>(sender);
    const int slot = item ? item->getTag() : 0;
    const GadgetType gadget =
        runState && slot >= 1 && slot <= 4 ? runState->gadgets[slot - 1] : GadgetType::None;
    GadgetConfig* config = gadget != GadgetType::None ? GadgetConfig::getGadget(gadget) : nullptr;
    openShop(takeRunState, config, config == nullptr);
}

void EquipmentPreviewNode::didTapWeaponItem(engine::Ref* sender) {
    const auto* item = dynamic_cast<engine::Node*>(sender);
    openShop(takeRunState, item ? static_cast<WeaponConfig*>(item->getUserData()) : nullptr, false);
}
