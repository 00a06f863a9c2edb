/*
 * Runs the panel where two players on one device each pick a character and a vehicle, then starts
 * their game. Four carousels show the two catalogue lists, one pair per player, and an entry's
 * position in its carousel is its index in the list; purchase, selection and saving all rest on
 * that match. The state is two confirmed flags plus the carousels' current indices. Taps and
 * finished scrolls change it, and updateMenuItems then derives the look of every button and entry
 * from it. Play writes the four picks to the profile and loads the play scene.
 */
#include "menus/MultiplayerMenuNode.h"

#include <new>

#include "career/MilitarRange.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/PagedScrollLayer.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "play/GameScene.h"
#include "rewards/Achievement.h"
#include "shop/ItemPurchase.h"

namespace {

const engine::Color3B kCoinsColor(255, 243, 47);
const engine::Color3B kSpecialCoinsColor(149, 203, 38);
const engine::Color3B kFreeColor(207, 253, 75);
const engine::Color3B kConfirmedLabelColor(149, 203, 38);
const engine::Color3B kChoosingLabelColor(19, 225, 249);
const engine::Color3B kConfirmedButtonColor(166, 166, 166);

constexpr const char* kFrame = "avatarPreviewFrame.png";
constexpr const char* kHighlight = "formRowSelected.png";

// Gives the position of the first entry of that type, or -1 when the list has none, as when a
// saved type is not in the catalogue.
template <typename List, typename Type> int indexOfType(const List& list, Type type) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->type == type) return static_cast<int>(i);
    return -1;
}

// An entry's item, by the carousel it sits in.
ItemConfig* itemAt(const MultiplayerMenuNode& panel, int scrollTag, int index) {
    // Both players' carousels are filled from the same lists, so only the kind of carousel matters
    // here. Player 1's tag therefore serves to look up player 2's entry as well.
    const bool avatar = scrollTag == MultiplayerMenuNode::kScrollCharactersPlayer1Tag ||
                        scrollTag == MultiplayerMenuNode::kScrollCharactersPlayer2Tag;
    // An index of -1 arrives here when a carousel does not exist; it gives null, as does an index
    // past the end of the list.
    if (index < 0) return nullptr;
    if (avatar) return index < static_cast<int>(panel.avatars.size()) ? panel.avatars[index] : nullptr;
    return index < static_cast<int>(panel.vehicles.size()) ? panel.vehicles[index] : nullptr;
}

} // namespace

MultiplayerMenuNode* MultiplayerMenuNode::create() {
    return engine::createRef(new (std::nothrow) MultiplayerMenuNode(), [](MultiplayerMenuNode* node) {
        if (!node->engine::Node::init()) return false;
        // The layout has to be read before configure, which finds the labels, buttons and lines by
        // tag and measures the panel and its background to place the carousels.
        LayoutReaderHelper::readNodeFromFile(kLayoutFile, node);
        node->configure();
        return true;
    });
}

// Null both when no child has the tag and when the child is of another class, so each caller has
// to test the result. Only the panel's direct children are searched.
template <typename T> T* MultiplayerMenuNode::childAs(int tag) const {
    return dynamic_cast<T*>(getChildByTag(tag));
}

engine::Sprite* MultiplayerMenuNode::getSpriteBackground() const {
    return childAs<engine::Sprite>(kBackgroundTag);
}
engine::Label* MultiplayerMenuNode::getLabelPlayer1() const {
    return childAs<engine::Label>(kLabelPlayer1Tag);
}
engine::Label* MultiplayerMenuNode::getLabelPlayer2() const {
    return childAs<engine::Label>(kLabelPlayer2Tag);
}
engine::Label* MultiplayerMenuNode::getLabelCharacter() const {
    return childAs<engine::Label>(kLabelCharacterTag);
}
engine::Label* MultiplayerMenuNode::getLabelVehicle() const {
    return childAs<engine::Label>(kLabelVehicleTag);
}
engine::Menu* MultiplayerMenuNode::getMenu() const {
    return childAs<engine::Menu>(kMenuTag);
}
// The buttons are children of the menu, so they are looked up there and not with childAs; no menu
// means no button.
engine::MenuItemSprite* MultiplayerMenuNode::getItemPlay() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kItemPlayTag)) : nullptr;
}
engine::MenuItemSprite* MultiplayerMenuNode::getItemSelectPlayer1() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kItemSelectPlayer1Tag)) : nullptr;
}
engine::MenuItemSprite* MultiplayerMenuNode::getItemSelectPlayer2() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kItemSelectPlayer2Tag)) : nullptr;
}
engine::Label* MultiplayerMenuNode::getLabelPlay() const {
    return childAs<engine::Label>(kLabelPlayTag);
}
engine::Label* MultiplayerMenuNode::getLabelSelectPlayer1() const {
    return childAs<engine::Label>(kLabelSelectPlayer1Tag);
}
engine::Label* MultiplayerMenuNode::getLabelSelectPlayer2() const {
    return childAs<engine::Label>(kLabelSelectPlayer2Tag);
}
engine::Sprite* MultiplayerMenuNode::getHorizontalLineCharacter() const {
    return childAs<engine::Sprite>(kLineCharacterTag);
}
engine::Sprite* MultiplayerMenuNode::getHorizontalLineVehicle() const {
    return childAs<engine::Sprite>(kLineVehicleTag);
}
engine::MenuItemSprite* MultiplayerMenuNode::getItemScreen() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kItemScreenTag)) : nullptr;
}
engine::Sprite* MultiplayerMenuNode::getSpriteSharedScreen() const {
    return childAs<engine::Sprite>(kSpriteSharedScreenTag);
}
engine::Sprite* MultiplayerMenuNode::getSpriteSplitScreen() const {
    return childAs<engine::Sprite>(kSpriteSplitScreenTag);
}
engine::Label* MultiplayerMenuNode::getLabelSharedScreen() const {
    return childAs<engine::Label>(kLabelSharedScreenTag);
}
engine::Label* MultiplayerMenuNode::getLabelSplitScreen() const {
    return childAs<engine::Label>(kLabelSplitScreenTag);
}
engine::Label* MultiplayerMenuNode::getLabelScreen() const {
    return childAs<engine::Label>(kLabelScreenTag);
}
PagedScrollLayer* MultiplayerMenuNode::getScrollCharactersPlayer1() const {
    return childAs<PagedScrollLayer>(kScrollCharactersPlayer1Tag);
}
PagedScrollLayer* MultiplayerMenuNode::getScrollCharactersPlayer2() const {
    return childAs<PagedScrollLayer>(kScrollCharactersPlayer2Tag);
}
PagedScrollLayer* MultiplayerMenuNode::getScrollVehiclesPlayer1() const {
    return childAs<PagedScrollLayer>(kScrollVehiclesPlayer1Tag);
}
PagedScrollLayer* MultiplayerMenuNode::getScrollVehiclesPlayer2() const {
    return childAs<PagedScrollLayer>(kScrollVehiclesPlayer2Tag);
}

// -1 stands for a missing carousel; itemAt turns it into a null item, which in turn blocks
// selecting and playing.
int MultiplayerMenuNode::indexOf(int scrollTag) const {
    const auto* scroll = childAs<PagedScrollLayer>(scrollTag);
    return scroll ? scroll->getScrollIndex() : -1;
}
int MultiplayerMenuNode::getAvatarIndexPlayer1() const {
    return indexOf(kScrollCharactersPlayer1Tag);
}
int MultiplayerMenuNode::getAvatarIndexPlayer2() const {
    return indexOf(kScrollCharactersPlayer2Tag);
}
int MultiplayerMenuNode::getVehicleIndexPlayer1() const {
    return indexOf(kScrollVehiclesPlayer1Tag);
}
int MultiplayerMenuNode::getVehicleIndexPlayer2() const {
    return indexOf(kScrollVehiclesPlayer2Tag);
}

// Fills the node after its layout is read: lists and saved picks first, then texts and callbacks,
// then the four carousels, and last the refresh of all states. Parts the layout lacks are skipped.
void MultiplayerMenuNode::configure() {
    isPlayer1Selected = isPlayer2Selected = false;
    avatars = AvatarConfig::getAvatars();
    vehicles = VehicleConfig::getVehicles();
    const GameManager* profile = GameManager::getInstance();
    // The order is characters 1, characters 2, vehicles 1, vehicles 2, the same as in the tags
    // array below; the loop reads both arrays with one index, so they must change together.
    const int startIndex[4] = {
        indexOfType(avatars, static_cast<AvatarType>(profile->_avatar)),
        indexOfType(avatars, static_cast<AvatarType>(profile->_avatarPlayer2)),
        indexOfType(vehicles, static_cast<VehicleType>(profile->_vehicle)),
        indexOfType(vehicles, static_cast<VehicleType>(profile->_vehiclePlayer2)),
    };

    const std::pair<int, const char*> texts[] = {
        {kLabelPlayer1Tag, "MENU_PLAYER_1"},
        {kLabelPlayer2Tag, "MENU_PLAYER_2"},
        {kLabelCharacterTag, "MENU_CHARACTER"},
        {kLabelVehicleTag, "MENU_VEHICLE"},
        {kLabelSelectPlayer1Tag, "MENU_SELECT"},
        {kLabelSelectPlayer2Tag, "MENU_SELECT"},
        {kLabelPlayTag, "MENU_PLAY"},
        {kLabelScreenTag, "SETTINGS_SCREEN"},
    };
    for (const auto& [tag, key] : texts)
        if (auto* label = childAs<engine::Label>(tag)) label->setString(LocalizedString(key));
    if (auto* item = getItemPlay()) item->setCallback([this](engine::Ref*) { didTapPlayItem(); });
    if (auto* item = getItemScreen()) item->setCallback([this](engine::Ref*) { didTapScreenItem(); });
    if (auto* item = getItemSelectPlayer1())
        item->setCallback([this](engine::Ref*) { didTapSelectPlayer1Item(); });
    if (auto* item = getItemSelectPlayer2())
        item->setCallback([this](engine::Ref*) { didTapSelectPlayer2Item(); });

    const engine::Size frame = spriteFrameSize(kFrame);
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const engine::Sprite* background = getSpriteBackground();
    const float backgroundHeight =
        background ? background->getContentSize().height * background->getScaleY() : 0.0f;
    // The carousels take the window's left and right ends, in the panel's coordinates with the
    // panel centred on the window. For a window 1000 wide, a background 400 high and a panel 600
    // wide, the width is 500 - 180 = 320, leftX is -200 and rightX is 800 - 320 = 480.
    const float width = 0.5f * window.width - 0.45f * backgroundHeight;
    const engine::Size panel = getContentSize();
    const float leftX = 0.5f * (panel.width - window.width);
    const float rightX = 0.5f * (panel.width + window.width) - width;
    const engine::Label* characterLabel = getLabelCharacter();
    const engine::Label* vehicleLabel = getLabelVehicle();
    // A label at y 300 and a frame 100 high put the row at 250; a missing label counts as y 0.
    const float avatarY = (characterLabel ? characterLabel->getPositionY() : 0.0f) - 0.5f * frame.height;
    const float vehicleY = (vehicleLabel ? vehicleLabel->getPositionY() : 0.0f) - 0.5f * frame.height;

    const int tags[4] = {kScrollCharactersPlayer1Tag, kScrollCharactersPlayer2Tag, kScrollVehiclesPlayer1Tag,
                         kScrollVehiclesPlayer2Tag};
    for (int k = 0; k < 4; ++k) {
        auto* scroll = new (std::nothrow) PagedScrollLayer();
        // Until autorelease is called nothing else owns the carousel, so a failed one is deleted
        // by hand. The others are still built, but the player who lacks one gets index -1 for it
        // and cannot confirm.
        if (!scroll || !scroll->init()) {
            delete scroll;
            continue;
        }
        scroll->autorelease();
        scroll->setScrollSize(engine::Size(width, frame.height));
        scroll->setScrollPadding(1.25f * frame.width);
        scroll->setScrollMargin(engine::Vec2(0.5f * width, 0.5f * frame.height));
        scroll->setIsPagedScroll(true);
        scroll->clipHeight = false;
        scroll->dragFactor = 2.0f;
        scroll->maxScale = 1.0f;
        scroll->minScale = 0.6f;
        // The carousel reports back through didScrollToIndex and didFinishScrollToIndex.
        scroll->delegate = this;
        // Even k is player 1, odd k player 2; 0 and 1 hold characters, 2 and 3 vehicles.
        const bool player1 = k % 2 == 0, avatar = k < 2;
        scroll->setPosition(player1 ? leftX : rightX, avatar ? avatarY : vehicleY);
        // Player 2's vehicles get z -1 and are thus drawn below the other three carousels, which
        // have 0.
        addChild(scroll, k == 3 ? -1 : 0, tags[k]);

        const size_t count = avatar ? avatars.size() : vehicles.size();
        for (size_t i = 0; i < count; ++i) {
            // The cast gives both arms of the conditional a common type, as the two lists hold
            // pointers to different classes.
            ItemConfig* item = avatar ? static_cast<ItemConfig*>(avatars[i]) : vehicles[i];
            // The entry is the frame's size around its anchor, so that a tap finds it; its
            // pictures sit on the anchor.
            engine::Node* entry = engine::Node::create();
            entry->setContentSize(frame);
            entry->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const engine::Vec2 origin(0.5f * frame.width, 0.5f * frame.height);
            engine::Sprite* frameSprite = spriteOrEmpty(kFrame);
            frameSprite->setPosition(origin);
            entry->addChild(frameSprite, 0);
            engine::Sprite* preview = spriteOrEmpty(item->image);
            preview->setPosition(origin);
            entry->addChild(preview, 1, kPreviewTag);
            // Only items not yet owned carry a price button. Its tag is what updateScrollItems
            // uses to take it off again after a purchase.
            if (!item->isPurchased()) {
                engine::Menu* price = getMenuForScroll(item);
                // The button sits a little below the middle: 32 lower for a picture 200 high.
                price->setPosition(origin + engine::Vec2(0.0f, -0.16f * preview->getContentSize().height));
                entry->addChild(price, 2, kPriceMenuTag);
            }
            // Entries go in without gaps and in list order. Skipping or sorting one here would
            // make itemAt return the wrong item for a carousel index.
            scroll->addChildInScroll(entry);
        }

        // Carousels 1 to 3 run this in any case, the first one only when it has no saved entry to
        // scroll to.
        if (k > 0) scroll->runEaseAnimation(false);
        if (startIndex[k] >= 0)
            scroll->runScrollToIndex(startIndex[k], true);
        else if (k == 0)
            scroll->runEaseAnimation(false);

        engine::Sprite* highlight = spriteOrEmpty(kHighlight);
        // The test avoids a division by zero when the picture has no width. With a carousel 320
        // wide and a picture 64 wide the scale is 1.1 x 320 / 64 = 5.5, one tenth wider than the
        // carousel.
        if (highlight->getContentSize().width > 0.0f)
            highlight->setScaleX(1.1f * width / highlight->getContentSize().width);
        if (const engine::Sprite* line = avatar ? getHorizontalLineCharacter() : getHorizontalLineVehicle())
            highlight->setScaleY(line->getScaleY());
        highlight->setPosition(0.5f * width, 0.5f * frame.height);
        highlight->setOpacity(kHighlightOpacity);
        // Added to the carousel itself and not through addChildInScroll, so the highlight is no
        // entry and does not shift the indices; z -1 puts it behind them.
        scroll->addChild(highlight, -1);
    }
    // Has to come after the loop, since it reads the indices of all four carousels.
    updateMenuItems();
}

// Builds the price button of one entry: a menu with a single item whose face shows an icon and an
// amount, or the free text. The amount is fixed when the button is built, while buy asks the item
// for its price again.
engine::Menu* MultiplayerMenuNode::getMenuForScroll(ItemConfig* item) {
    const ItemPrice price = item->getPrice();
    engine::Sprite* normal = spriteOrEmpty("formButtonNormal.png");
    // The callback keeps a plain pointer to the item, so the catalogue's item has to outlive the
    // button.
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(
        normal, spriteOrEmpty("formButtonSelected.png"), [this, item](engine::Ref*) { buy(item); });
    button->setPosition(0.0f, 0.0f);
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(0.0f, 0.0f);

    engine::Label* label =
        engine::Label::createWithBitmapFont("fontMedium.fnt", "", engine::TextHAlignment::Center);
    // Without the font the button still works, only with a bare face.
    if (!label) return menu;
    label->setName("priceLabel");
    const char* icon = nullptr;
    // One currency is shown: coins if the price has them, otherwise gems. Zero in both means free,
    // which has no icon, and that is what selects the centred label further down.
    if (price.coins > 0) {
        icon = "formCoin.png";
        label->setString(NumberFormat::formatInteger(price.coins));
        label->setColor(kCoinsColor);
    } else if (price.gems > 0) {
        icon = "formSpecialCoin.png";
        label->setString(NumberFormat::formatInteger(price.gems));
        label->setColor(kSpecialCoinsColor);
    } else {
        label->setString(LocalizedString("SHOP_FREE"));
        label->setColor(kFreeColor);
    }
    const engine::Size b = button->getContentSize();
    label->setScale(0.6f);
    if (icon) {
        engine::Sprite* sprite = spriteOrEmpty(icon);
        sprite->setName(price.coins > 0 ? "coin" : "specialCoin");
        sprite->setScale(0.37f);
        // Content sizes leave out the node's scale, so both widths are multiplied by the scales
        // set above before they are added up.
        const float iconWidth = sprite->getContentSize().width * 0.37f;
        const float labelWidth = label->getContentSize().width * 0.6f;
        // Centres icon and label as one group. On a button 200 wide, with an icon 20 and a label
        // 60 wide after scaling, the icon's centre is 100 - 40 + 10 = 70 and the label's 70 + 10 +
        // 30 = 110, so the group covers 60 to 140.
        const float iconX = 0.5f * b.width - 0.5f * (labelWidth + iconWidth) + 0.5f * iconWidth;
        sprite->setPosition(iconX, 0.5f * b.height);
        label->setPosition(iconX + 0.5f * iconWidth + 0.5f * labelWidth, 0.5f * b.height);
        button->addChild(sprite);
    } else {
        label->setPosition(0.5f * b.width, 0.5f * b.height);
    }
    button->addChild(label);
    return menu;
}

// Buys the item for the profile, not for one player: the ownership counts in both players'
// carousels.
void MultiplayerMenuNode::buy(ItemConfig* item) {
    // Read before the item is marked as purchased, so that the report below gets the state from
    // before the sale.
    const bool wasLocked = item->isLocked();
    const ItemPrice price = item->getPrice();
    GameManager* profile = GameManager::getInstance();
    // Both currencies must suffice, and an exact balance is enough: 100 coins buy an item for 100.
    // Otherwise the tap ends here with nothing changed and no sound.
    if (price.coins > profile->_money || price.gems > profile->_specialCoins) return;
    {
        // The owned flag and the price paid reach the store together.
        SDCloudUserDefaults::Batch batch;
        item->setIsPurchased(true);
        ItemPurchase::pay(profile, price);
        profile->save();
    }
    SoundManager::playEffect("buttonBuy.ogg");
    Achievement::didWasteMoney();
    ItemPurchase::reportItemBought(item, price, wasLocked);
    updateScrollItems();
}

// Takes the price button off every entry whose item is now owned. An item stands in two carousels,
// one per player, so all four are gone through; removing a button that is already gone changes
// nothing.
void MultiplayerMenuNode::updateScrollItems() {
    for (int tag : {kScrollCharactersPlayer1Tag, kScrollCharactersPlayer2Tag, kScrollVehiclesPlayer1Tag,
                    kScrollVehiclesPlayer2Tag}) {
        auto* scroll = childAs<PagedScrollLayer>(tag);
        if (!scroll) continue;
        const engine::Vector<engine::Node*> entries = scroll->getChildrenInScroll();
        for (size_t i = 0; i < entries.size(); ++i) {
            const ItemConfig* item = itemAt(*this, tag, static_cast<int>(i));
            if (item && item->isPurchased()) entries.at(i)->removeChildByTag(kPriceMenuTag, true);
        }
    }
}

// Tells whether the player may confirm the current pair: both items must exist and be owned, and
// once the other player has confirmed, neither may equal the other's. If player 2 has confirmed
// character 2 with vehicle 0, player 1 on character 3 with vehicle 0 is refused because of the
// vehicle.
bool MultiplayerMenuNode::canSelect(int player) const {
    const int avatar = player == 1 ? getAvatarIndexPlayer1() : getAvatarIndexPlayer2();
    const int vehicle = player == 1 ? getVehicleIndexPlayer1() : getVehicleIndexPlayer2();
    const ItemConfig* a = itemAt(*this, kScrollCharactersPlayer1Tag, avatar);
    const ItemConfig* v = itemAt(*this, kScrollVehiclesPlayer1Tag, vehicle);
    if (!a || !v || !a->isPurchased() || !v->isPurchased()) return false;
    const bool otherConfirmed = player == 1 ? isPlayer2Selected : isPlayer1Selected;
    // An unconfirmed choice reserves nothing, so both carousels may rest on the same entry until
    // one player confirms.
    if (!otherConfirmed) return true;
    const int otherAvatar = player == 1 ? getAvatarIndexPlayer2() : getAvatarIndexPlayer1();
    const int otherVehicle = player == 1 ? getVehicleIndexPlayer2() : getVehicleIndexPlayer1();
    return avatar != otherAvatar && vehicle != otherVehicle;
}

bool MultiplayerMenuNode::canSelectPlayer1() const {
    return canSelect(1);
}

bool MultiplayerMenuNode::canSelectPlayer2() const {
    return canSelect(2);
}

// Compares positions only, whether or not anything is confirmed or owned. Two missing carousels
// count as equal, as both give -1.
bool MultiplayerMenuNode::isSameAvatarOrVehicleSelected() const {
    return getAvatarIndexPlayer1() == getAvatarIndexPlayer2() ||
           getVehicleIndexPlayer1() == getVehicleIndexPlayer2();
}

void MultiplayerMenuNode::didTapSelectPlayer1Item() {
    didTapSelectItem(1);
}

void MultiplayerMenuNode::didTapSelectPlayer2Item() {
    didTapSelectItem(2);
}

// Toggles a player's confirmation. Taking it back is possible at any time, while giving it needs
// canSelect; a refused tap plays no sound and only refreshes the panel.
void MultiplayerMenuNode::didTapSelectItem(int player) {
    // A reference, so the assignments below change the member flag itself.
    bool& selected = player == 1 ? isPlayer1Selected : isPlayer2Selected;
    if (selected) {
        SoundManager::playEffect("buttonClose.ogg");
        selected = false;
    } else if (canSelect(player)) {
        SoundManager::playEffect("buttonOpen.ogg");
        selected = true;
        if (player == 1) {
            flashEntry(getScrollCharactersPlayer1(), getAvatarIndexPlayer1());
            flashEntry(getScrollVehiclesPlayer1(), getVehicleIndexPlayer1());
        } else {
            flashEntry(getScrollCharactersPlayer2(), getAvatarIndexPlayer2());
            flashEntry(getScrollVehiclesPlayer2(), getVehicleIndexPlayer2());
        }
    }
    updateMenuItems();
}

void MultiplayerMenuNode::flashEntry(PagedScrollLayer* scroll, int index) {
    // Guards the at() call below against -1 from a missing carousel and against an empty one.
    if (!scroll || index < 0 || index >= static_cast<int>(scroll->getNumberOfEntries())) return;
    const engine::Vector<engine::Node*> entries = scroll->getChildrenInScroll();
    for (engine::Node* child : entries.at(index)->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Skips the price menu, which is no sprite, and pictures without a frame, which leave
        // nothing to copy.
        if (!sprite || !sprite->getSpriteFrame()) continue;
        engine::Sprite* flash = engine::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
        flash->setBlendFunc(engine::kAdditive);
        const engine::Size size = sprite->getContentSize();
        flash->setPosition(0.5f * size.width, 0.5f * size.height);
        // The copy hangs on the picture, not on the entry, so the list of children being walked
        // does not change under the loop. The position above is therefore the middle in the
        // picture's own space.
        sprite->addChild(flash);
        // Two actions run side by side: the copy grows to twice its size while it fades for the
        // same half second, then removes itself. Without that last step each confirmation would
        // leave another invisible sprite behind.
        flash->runAction(engine::ScaleTo::create(0.5f, 2.0f));
        flash->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
    }
}

// Brings one carousel in line with both players' states. The entry the other player has confirmed
// is greyed, and once this player has confirmed, only the own entry stays visible. With the other
// player confirmed on 2 and this one still choosing at 4, entry 2 is grey and all are shown.
void MultiplayerMenuNode::refreshEntries(PagedScrollLayer* scroll, bool otherConfirmed, int otherIndex,
                                         bool confirmed, int ownIndex) {
    if (!scroll) return;
    const engine::Vector<engine::Node*> entries = scroll->getChildrenInScroll();
    for (size_t n = 0; n < entries.size(); ++n) {
        const int i = static_cast<int>(n);
        engine::Node* entry = entries.at(n);
        // Entries that are not greyed get 255 each time, which undoes the greying when the other
        // player takes the choice back.
        const uint8_t opacity = otherConfirmed && i == otherIndex ? kGreyedOpacity : 255;
        for (engine::Node* child : entry->getChildren())
            child->setOpacity(opacity);
        entry->setVisible(!confirmed || i == ownIndex);
        // Only the current entry's price button reacts, so a tap on a neighbour cannot buy it.
        if (auto* price = dynamic_cast<engine::Menu*>(entry->getChildByTag(kPriceMenuTag)))
            price->setEnabled(i == ownIndex);
    }
    // A confirmed carousel is paused to hold its choice, and resumed when the choice is withdrawn.
    if (confirmed)
        scroll->pause();
    else
        scroll->resume();
}

// Sets the whole panel from the two flags and the four indices, without relying on what was shown
// before, so it can be called again at any time. It must follow every change of a flag or an
// index, or buttons and greying would show the old state.
void MultiplayerMenuNode::updateMenuItems() {
    if (engine::MenuItemSprite* screen = getItemScreen()) {
        screen->setEnabled(false);
        screen->setVisible(false);
    }
    for (int tag : {kLabelScreenTag, kSpriteSharedScreenTag, kSpriteSplitScreenTag, kLabelSharedScreenTag,
                    kLabelSplitScreenTag})
        if (engine::Node* node = getChildByTag(tag)) node->setVisible(false);

    const bool p1 = isPlayer1Selected, p2 = isPlayer2Selected;
    // Play appears only when both players have confirmed; didTapPlayItem relies on this and does
    // not check the flags itself.
    if (engine::MenuItemSprite* play = getItemPlay()) {
        play->setEnabled(p1 && p2);
        play->setVisible(p1 && p2);
    }
    if (engine::Label* label = getLabelPlay()) label->setVisible(p1 && p2);

    auto refreshSelect = [](engine::MenuItemSprite* item, engine::Label* label, bool confirmed,
                            bool canSelect) {
        if (item) {
            // A confirmed player's button stays enabled because the same button withdraws the
            // choice.
            item->setEnabled(confirmed || canSelect);
            if (engine::Node* image = item->getNormalImage())
                image->setColor(confirmed ? kConfirmedButtonColor : engine::Color3B::WHITE);
        }
        if (label) {
            label->setString(LocalizedString(confirmed ? "SHOP_EQUIPED" : "SHOP_AVAILABLE"));
            label->setColor(confirmed ? kConfirmedLabelColor : kChoosingLabelColor);
        }
    };
    // The flags are passed along with a fresh canSelect, because one player's confirmation can
    // close or reopen the other's choice.
    refreshSelect(getItemSelectPlayer1(), getLabelSelectPlayer1(), p1, canSelectPlayer1());
    refreshSelect(getItemSelectPlayer2(), getLabelSelectPlayer2(), p2, canSelectPlayer2());

    const int i50 = getAvatarIndexPlayer1(), i51 = getAvatarIndexPlayer2();
    const int i52 = getVehicleIndexPlayer1(), i53 = getVehicleIndexPlayer2();
    // The first flag and index belong to the other player, the second pair to the carousel's
    // owner; exchanging them would grey a player's own choice.
    refreshEntries(getScrollCharactersPlayer1(), p2, i51, p1, i50);
    refreshEntries(getScrollVehiclesPlayer1(), p2, i53, p1, i52);
    refreshEntries(getScrollCharactersPlayer2(), p1, i50, p2, i51);
    refreshEntries(getScrollVehiclesPlayer2(), p1, i52, p2, i53);
}

void MultiplayerMenuNode::didTapPlayItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    // The downcasts hold because itemAt takes character tags to the avatar list and vehicle tags
    // to the vehicle list.
    const AvatarConfig* a1 =
        static_cast<AvatarConfig*>(itemAt(*this, kScrollCharactersPlayer1Tag, getAvatarIndexPlayer1()));
    const AvatarConfig* a2 =
        static_cast<AvatarConfig*>(itemAt(*this, kScrollCharactersPlayer2Tag, getAvatarIndexPlayer2()));
    const VehicleConfig* v1 =
        static_cast<VehicleConfig*>(itemAt(*this, kScrollVehiclesPlayer1Tag, getVehicleIndexPlayer1()));
    const VehicleConfig* v2 =
        static_cast<VehicleConfig*>(itemAt(*this, kScrollVehiclesPlayer2Tag, getVehicleIndexPlayer2()));
    if (!a1 || !a2 || !v1 || !v2) return; // a carousel without entries
    GameManager* profile = GameManager::getInstance();
    // Types are saved, not positions, so the picks survive a reordered catalogue; configure turns
    // them back into indices with indexOfType.
    profile->_avatar = static_cast<int>(a1->type);
    profile->_avatarPlayer2 = static_cast<int>(a2->type);
    profile->_vehicle = static_cast<int>(v1->type);
    profile->_vehiclePlayer2 = static_cast<int>(v2->type);
    profile->save();
    // Elite needs both the switch and the rank, and the unlock level itself is enough: with an
    // unlock level of 10, rank 10 passes and 9 does not.
    const bool elite = isEliteModeSelected() &&
                       MilitarRange::getCurrentRange()->level >= MilitarRange::getEliteModeUnlockLevel();
    // If the scene cannot be created the panel stays as it is, with the picks already saved.
    if (GameScene* next = GameScene::create(true, 2, elite, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

void MultiplayerMenuNode::didTapScreenItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    // The refresh hides and disables the screen controls again.
    updateMenuItems();
}

void MultiplayerMenuNode::didScrollToIndex(int) {
    // Passing an entry only clicks; the panel is refreshed once the scroll has finished.
    SoundManager::playEffect("scrollClick.ogg");
}

void MultiplayerMenuNode::didFinishScrollToIndex(int) {
    // The index is now settled, so the select buttons, the greying and the active price button are
    // worked out for the new entry.
    updateMenuItems();
}
