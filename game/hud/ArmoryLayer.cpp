/*
 * Offers a player power-ups during a run, or a revive when no lives are left, and charges the
 * profile for the item tapped. init() builds the items and their tags from the state of the run,
 * places them and then starts the countdown, whose end closes the layer. The prices stored on an
 * item while its tag is made are what a later tap takes. A priced item is paid, applied, reported
 * and then the layer is hidden. The video item instead steps through _videoState as ad events
 * arrive, with the countdown paused meanwhile.
 */
#include "hud/ArmoryLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/AdHelper.h"
#include "core/services/GAHelper.h"
#include "core/services/InternetConnectionChecker.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/CashNode.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/ArmoryMenuItem.h"
#include "hud/GUILayer.h"
#include "hud/ProgressionLayer.h"
#include "play/Box2DHelpers.h"
#include "play/GameEntityNames.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "rewards/Achievement.h"
#include "world/pickups/PowerUp.h"

namespace {

const engine::Color3B kCoinColor(255, 243, 47);
const engine::Color3B kSpecialCoinColor(149, 203, 38);
const engine::Color3B kFreeColor(207, 253, 75);

constexpr const char* kFontMedium = "fontMedium.fnt";
constexpr const char* kFontSmall = "fontSmall.fnt";
constexpr const char* kAdvanceTicketsKey = "gameManagerConsumablesPowerUpAdvance";
constexpr int kMenuZ = 0;
constexpr int kTagZ = 0;
constexpr int kMaskZ = 1;
constexpr int kHeartZ = 2;
constexpr float kItemPulseSeconds = 0.6f;
constexpr float kItemPulseScale = 1.05f;
constexpr float kHeartPulseScale = 1.15f;
constexpr float kTwoPlayerScale = 0.7f;
constexpr float kItemSpacing = 1.25f; // reference cells between two items
constexpr float kItemsHeight = 2.7f;  // m above the layer's middle
constexpr float kVideoItemOpacity = 120;
constexpr float kIconCopySeconds = 0.5f;
constexpr uint8_t kMaskOpacity = 100;
constexpr uint8_t kVerticalBarOpacity = 100;
constexpr uint8_t kRisingSunOpacity = 192;

// "weapon1" for the first load of a type in this run ... "weapon4" from the fourth on.
const char* const kWeaponPriceKeys[] = {"weapon1", "weapon2", "weapon3", "weapon4"};
// "1" for the first paid revive ... "5" from the fifth on.
const char* const kRebornPriceKeys[] = {"1", "2", "3", "4", "5"};

struct Price {
    int coins = 0;
    int gems = 0;
};

// An entry of the parameter table's group; a missing group, entry or field reads 0.
Price readPrice(const char* group, const char* entry) {
    // Both levels are checked to be maps before they are opened. A price of 0 and 0 is not an
    // error to the callers: the health pack is then tagged free, a weapon as 0 special coins.
    const engine::Value& table = ParamManager::getInstance()->getValueForKey(group);
    if (table.getType() != engine::Value::Type::Map) return {};
    const engine::Value& row = engine::valueForKey(table.asValueMap(), entry);
    if (row.getType() != engine::Value::Type::Map) return {};
    return {engine::valueForKey(row.asValueMap(), "coins").asInt(),
            engine::valueForKey(row.asValueMap(), "gems").asInt()};
}

engine::Label* tagLabel(const std::string& text, float scale, const engine::Color3B& color) {
    // Null when the label cannot be made; both frame builders accept that and give a tag without
    // text.
    engine::Label* label = engine::Label::createWithBitmapFont(kFontMedium, text);
    if (!label) return nullptr;
    label->setScale(scale);
    label->setColor(color);
    return label;
}

// The tag's background with the label centred in it.
engine::Sprite* labelFrame(engine::Label* label) {
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("formButtonPrice.png");
    if (!frame) return nullptr;
    if (label) {
        const engine::Size size = frame->getContentSize();
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        frame->addChild(label);
    }
    return frame;
}

// The tag's background with the currency icon and the amount after it, centred together.
engine::Sprite* amountFrame(const char* icon, int amount, const engine::Color3B& color) {
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("formButtonPrice.png");
    if (!frame) return nullptr;
    const engine::Size size = frame->getContentSize();
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName(icon);
    engine::Label* label = tagLabel(NumberFormat::formatInteger(amount), 0.6f, color);
    float iconWidth = 0.0f;
    if (coin && coin->getContentSize().height > 0.0f) {
        // Scales the icon to three quarters of the tag's height: for a tag 40 high and an icon 60
        // high the scale is 0.75 * 40 / 60 = 0.5. The height test above keeps a zero from the
        // division.
        coin->setScale(0.75f * size.height / coin->getContentSize().height);
        iconWidth = coin->getContentSize().width * coin->getScale();
    }
    const float labelWidth = label ? label->getContentSize().width * label->getScale() : 0.0f;
    // Shares the space left over between both ends. A tag 100 wide with an icon of 30 and a label
    // of 40 starts at 15: icon 15 to 45, label 45 to 85, and 15 free on the right. A wider content
    // gives a negative start and spills over evenly.
    const float left = (size.width - iconWidth - labelWidth) * 0.5f;
    if (coin) {
        // Anchored at the middle of its left edge, so the x computed above is where the icon
        // begins; the label below is placed likewise.
        coin->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        coin->setPosition(left, size.height * 0.5f);
        frame->addChild(coin);
    }
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(left + iconWidth, size.height * 0.5f);
        frame->addChild(label);
    }
    return frame;
}

// Hangs the tag just below the item.
void hangTag(engine::Node* item, engine::Sprite* tag) {
    if (!tag) return;
    // The item's bottom edge is y = 0, so a tag 20 high centred at -10 reaches from -20 up to that
    // edge. As a child of the item it moves and scales with it.
    tag->setPosition(item->getContentSize().width * 0.5f, -tag->getContentSize().height * 0.5f);
    item->addChild(tag, kTagZ);
}

// Coins when the coin price is at least 1, else special coins, even 0 of them.
void setCoinsOrGems(ArmoryMenuItem* item, Price price) {
    // One currency is charged, never both: a price of 50 coins and 3 gems sets 50 coins and drops
    // the gems.
    if (price.coins >= 1) {
        item->coinPrice = price.coins;
        hangTag(item, ArmoryLayer::createFrameWithCoins(price.coins));
    } else {
        item->specialCoinPrice = price.gems;
        hangTag(item, ArmoryLayer::createFrameWithSpecialCoins(price.gems));
    }
}

engine::Action* pulseForever(float scale) {
    // The second step undoes the first, as scale times 1 / scale is 1, so the size does not drift
    // however long it runs. The steps are relative and so also suit an item that is not at scale
    // 1.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleBy::create(kItemPulseSeconds, scale),
                                 engine::ScaleBy::create(kItemPulseSeconds, 1.0f / scale)));
}

int playerIndex(int player) {
    // Any number but 1 counts as the second player, so the index stays within the two places used
    // for lives.
    return player == 1 ? 0 : 1;
}

Character* characterOf(int player) {
    GameLayer* layer = GameState::getGameLayer();
    if (!layer) return nullptr;
    engine::Vector<Character*> characters = layer->getCharacters();
    const int index = playerIndex(player);
    // The list can be shorter than the number of players; a player without an entry gives null.
    return index < static_cast<int>(characters.size()) ? characters.at(index) : nullptr;
}

// One life back (never above the run's maximum); a dead player is reborn.
void giveLife(GameState& state, int player) {
    // A reference, so the capped value is written straight into the run's state: 3 lives of at
    // most 3 stay 3.
    int& lives = state.lives[playerIndex(player)];
    lives = std::min(lives + 1, state.maxLives);
    // A living player just gains the life. The count below rises for revives alone, and the next
    // health pack's price is chosen from it.
    if (!state.isPlayerDead(player)) return;
    if (Character* character = characterOf(player)) character->reborn();
    ++state.reborns;
}

} // namespace

ArmoryLayer* ArmoryLayer::create(float seconds, int player) {
    return engine::createRef(new (std::nothrow) ArmoryLayer(),
                             [=](ArmoryLayer* l) { return l->init(seconds, player); });
}

ArmoryLayer::~ArmoryLayer() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The callbacks hold a bare pointer to this layer, so they must leave the dispatcher before it
    // is gone.
    for (auto& listener : _listeners)
        if (listener) dispatcher->removeListener(listener.get());
}

bool ArmoryLayer::init(float seconds, int player) {
    if (!engine::Layer::init()) return false;
    _player = player == 1 ? 1 : 2;
    // Set before the items are built, because addHealthPackItem() may replace it.
    _countdown = seconds;
    engine::Menu* menu = engine::Menu::create();
    // The layer cannot do without its menu: addItem() later fetches it by tag and uses it
    // unchecked.
    if (!menu) return false;
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu, kMenuZ, kMenuTag);

    GameScene* scene = GameState::getGameScene();
    // Without a scene or state the menu stays empty, but the countdown, the updates and the
    // listeners are still set up below.
    GameState* state = scene ? scene->getGameState() : nullptr;
    if (state) {
        // Kept in a field because layOut() needs the same answer for the wallet and the caption.
        _noLives = state->lives[playerIndex(_player)] < 1;
        const bool firstGame = GameManager::getInstance()->_gamesPlayed == 0;
        if (!_noLives) {
            addWeaponItems(*state);
        } else {
            // The health pack comes first: the video item takes its size from it and is placed
            // right after it.
            addHealthPackItem(*state, firstGame);
            // The video is offered to a lone player who has finished a game before, has had no
            // video revive in this run and is online.
            if (!firstGame && state->numPlayers == 1 && !state->videoReborn &&
                InternetConnectionChecker::isConnectionAvailable())
                addVideoItem();
            if (state->numPlayers == 1) {
                if (ProgressionLayer* strip = ProgressionLayer::create()) addChild(strip, 0, kProgressionTag);
            }
        }
        if (state->getCurrentLevel() == LevelType::Entry && state->numPlayers == 1) addAdvanceItem();
        // Placing waits until the last item is added, since the row is centred by the number of
        // items.
        layOut(*state);
    }
    // Comes after the items for two reasons: they may have changed the time, and a mask is laid on
    // those that exist by now.
    startCountdown();
    scheduleUpdate();
    attachListeners();
    return true;
}

ArmoryMenuItem* ArmoryLayer::addItem(GameEntityType type) {
    auto* menu = static_cast<engine::Menu*>(getChildByTag(kMenuTag));
    ArmoryMenuItem* item = ArmoryMenuItem::create(
        type, [this](engine::Ref* sender) { didTapArmoryItem(static_cast<ArmoryMenuItem*>(sender)); });
    if (!item) return nullptr;
    menu->addChild(item);
    // The order of creation is the order in the row, from left to right.
    _items.push_back(item);
    return item;
}

ArmoryMenuItem* ArmoryLayer::getItem(GameEntityType type) const {
    // Null when the type is not on offer, as after a failed creation; callers must test for it.
    for (ArmoryMenuItem* item : _items)
        if (item->getType() == type) return item;
    return nullptr;
}

void ArmoryLayer::addWeaponItems(GameState& state) {
    AvatarConfig* avatar = state.getAvatar(_player);
    if (!avatar) return;
    // Free loads with the first-weapon gadget while nothing but advances was bought.
    const int advances = state.getNumPowerUpsBuyed(GameEntityType::PowerUpAdvance);
    // Compares all purchases with the advances among them: 2 of 2 keeps the first load free, while
    // 3 with 2 advances means something else was bought and ends the offer.
    const bool gadgetFree = state.numPlayers == 1 && state.isGadgetEnabled(GadgetType::FirstWeaponFree) &&
                            state.getNumPowerUpsBuyed() == advances;
    for (WeaponConfig* weapon : avatar->weapons) {
        if (!weapon || weapon->powerUpType == GameEntityType::None) continue;
        ArmoryMenuItem* item = addItem(weapon->powerUpType);
        if (!item) continue;
        const engine::Size size = item->getContentSize();
        for (int i = 0; i < 5; ++i) {
            // A weapon of level 3 gets its first three stars lit and the other two dark.
            engine::Sprite* star = engine::Sprite::createWithSpriteFrameName(
                i < weapon->level ? "armoryStarOn.png" : "armoryStarOff.png");
            if (!star) continue;
            star->setScale(0.5f);
            if (i < 3) {
                // The lower row stands at 0.25, 0.5 and 0.75 of the item's width.
                star->setPosition(size.width * (0.25f + 0.25f * i), size.height * 1.15f);
            } else {
                const float starHeight = star->getContentSize().height * star->getScale();
                // The last two stars form an upper row at 0.375 and 0.625, over the gaps of the
                // lower one. It is raised by 0.7 of a star's height, less than a full star, so the
                // rows overlap.
                star->setPosition(size.width * (i == 3 ? 0.375f : 0.625f),
                                  size.height * 1.15f + 0.7f * starHeight);
            }
            // Falling z values, 5 down to 1, put the earlier stars in front where they overlap.
            item->addChild(star, 5 - i);
        }
        // The order matters: a free load is taken before a stored one, so usesStoredItem is not
        // set here and the tap spends no stored item.
        if (gadgetFree) {
            hangTag(item, createFrameFree());
        } else if (weapon->getNumConsumables() >= 1) {
            item->usesStoredItem = true;
            hangTag(item, createFrameWithNumItems(weapon->getNumConsumables()));
        } else {
            // The index is capped at the last key: after 1 load it is 1, "weapon2", and after 5 it
            // is 3, "weapon4".
            const int bought = std::min(state.getNumPowerUpsBuyed(weapon->powerUpType), 3);
            setCoinsOrGems(item, readPrice("PowerUps", kWeaponPriceKeys[bought]));
        }
    }
}

void ArmoryLayer::addHealthPackItem(GameState& state, bool firstGame) {
    ArmoryMenuItem* item = addItem(GameEntityType::PowerUpHealthPack);
    if (!item) return;
    if (firstGame) item->runAction(pulseForever(kItemPulseScale));
    // A revive by video is counted in reborns but was not paid for, so it must not raise the
    // price: 3 reborns with a video give 2, which picks the key "3".
    const int paid = std::max(state.reborns - (state.videoReborn ? 1 : 0), 0);
    if (firstGame && paid == 0) {
        // Replaces the seconds passed to init(); this takes effect because the countdown has not
        // been started yet.
        _countdown = kEndlessCountdown;
        hangTag(item, createFrameFree());
    } else {
        // The cap at 4 keeps the index inside the five keys, so from the fifth paid revive on the
        // price stays the same.
        const Price price = readPrice("Reborn", kRebornPriceKeys[std::min(paid, 4)]);
        item->coinPrice = price.coins;
        item->specialCoinPrice = price.gems;
        if (price.coins >= 1)
            hangTag(item, createFrameWithCoins(price.coins));
        else if (price.gems >= 1)
            hangTag(item, createFrameWithSpecialCoins(price.gems));
        else
            hangTag(item, createFrameFree());
    }
    if (engine::Sprite* heart = engine::Sprite::createWithSpriteFrameName("armoryHeart.png")) {
        heart->setPosition(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f);
        item->addChild(heart, kHeartZ);
        // The heart beats on its own within the item, and more strongly than the item itself does
        // in the first game.
        heart->runAction(pulseForever(kHeartPulseScale));
    }
}

void ArmoryLayer::addVideoItem() {
    // Two sprites of the same frame are needed because the menu item takes one node for each of
    // its two looks; additive blending makes the pressed one brighter.
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("formVideoIcon.png");
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("formVideoIcon.png");
    if (!normal || !pressed) return;
    pressed->setBlendFunc(engine::kAdditive);
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* sender) {
            didTapVideoItem(static_cast<engine::MenuItem*>(sender));
        });
    if (!item) return;
    // As large as the health pack, its pictures centred in it.
    ArmoryMenuItem* pack = getItem(GameEntityType::PowerUpHealthPack);
    // If the health pack could not be made, the picture's own size is used instead.
    const engine::Size size = pack ? pack->getContentSize() : normal->getContentSize();
    item->setContentSize(size);
    for (engine::Sprite* image : {normal, pressed}) {
        image->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        image->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    if (engine::Sprite* sun = engine::Sprite::createWithSpriteFrameName("armoryRisingSun.png")) {
        sun->setBlendFunc(engine::kAdditive);
        sun->setScale(5.0f);
        sun->setOpacity(kRisingSunOpacity);
        sun->setPosition(size.width * 0.5f, size.height * 0.5f);
        // A negative z puts the turning rays behind the item's pictures.
        item->addChild(sun, -1);
        sun->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.0f, 360.0f)));
    }
    hangTag(item, createFrameFree());
    // It joins the menu but not _items, as it is no ArmoryMenuItem. Loops over _items therefore
    // miss it: it gets no countdown mask, and layOut() has to insert it by hand.
    getChildByTag(kMenuTag)->addChild(item);
    _videoItem = item;
}

void ArmoryLayer::addAdvanceItem() {
    ArmoryMenuItem* item = addItem(GameEntityType::PowerUpAdvance);
    if (!item) return;
    if (engine::Label* caption =
            engine::Label::createWithBitmapFont(kFontSmall, LocalizedFormat("GAME_LEVEL_ENTRY", 2))) {
        const engine::Size size = item->getContentSize();
        caption->setPosition(size.width * 0.5f, size.height + 0.65f * caption->getContentSize().height);
        item->addChild(caption, kTagZ);
    }
    const int tickets = GameManager::getInstance()->_consumablesPowerUpAdvance;
    if (tickets > 0) {
        // Tells didTapArmoryItem() to take a ticket; no price is set on this path.
        item->usesStoredItem = true;
        hangTag(item, createFrameWithNumItems(tickets));
        return;
    }
    // The key is fixed, so unlike a weapon's the price does not depend on how many were bought in
    // the run.
    setCoinsOrGems(item, readPrice("PowerUps", "boost"));
}

void ArmoryLayer::layOut(const GameState& state) {
    const engine::Size layer = getContentSize();
    const float p = getPTMRatio();
    // The width of one icon is the unit of the spacing. It stays 0 when the frame is missing, and
    // the items then share one x instead of failing.
    float w = 0.0f;
    if (engine::SpriteFrame* cell =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("armoryIconFlameShot.png"))
        w = cell->getOriginalSize().width;
    const bool twoPlayers = state.numPlayers == 2;
    const float s = twoPlayers ? kTwoPlayerScale : 1.0f;
    const float d = kItemSpacing * w * s;
    // The middle of the player's half of the screen, as a share of the width; it is used with two
    // players only.
    const float half = _player == 1 ? 0.25f : 0.75f;

    // The menu's items in menu order: the priced items with the video item after the health pack.
    std::vector<engine::Node*> items;
    for (ArmoryMenuItem* item : _items) {
        items.push_back(item);
        if (_videoItem && item->getType() == GameEntityType::PowerUpHealthPack) items.push_back(_videoItem);
    }
    const int n = static_cast<int>(items.size());
    // Centres the row by the items' middles. With a width of 480, three items and d = 100 the
    // first is at (480 - 200) / 2 = 140, then 240 and 340. For player 1 of two with d = 70 it is
    // 120 - 70 = 50, then 120 and 190.
    const float firstX =
        twoPlayers ? layer.width * half - d * (n - 1) / 2.0f : (layer.width - d * (n - 1)) / 2.0f;
    const float y = layer.height / 2.0f + kItemsHeight * p;
    for (int i = 0; i < n; ++i) {
        items[i]->setPosition(firstX + d * i, y);
        items[i]->setScale(s);
    }

    // The divider is left to player 1's layer, so that two open layers do not both draw it.
    if (twoPlayers && _player == 1 && !state.isPlayerDead(2)) {
        if (engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("armoryVerticalBar.png")) {
            bar->setPosition(layer.width * 0.5f, layer.height * 0.5f);
            // Stretches the bar to half the layer's height: a bar 80 high in a layer of 320 gets
            // 160 / 80 = 2. A bar without height is left unscaled to avoid dividing by zero.
            if (bar->getContentSize().height > 0.0f)
                bar->setScaleY(layer.height * 0.5f / bar->getContentSize().height);
            bar->setOpacity(kVerticalBarOpacity);
            addChild(bar);
        }
    }

    _wallet = CashNode::create(_noLives);
    if (_wallet) {
        _wallet->setScale(s);
        addChild(_wallet);
        const engine::Size wallet = _wallet->getContentSize();
        // The place used when no item could be made: the middle of the player's area, at the
        // height of the row.
        float x = twoPlayers ? layer.width * half : layer.width * 0.5f;
        float walletY = y;
        if (n >= 1) {
            engine::Node* last = items.back();
            const engine::Size size = last->getContentSize();
            // Drops the wallet below the last item and its tag: for an item 100 high and a wallet
            // 40 high, both at scale 1, by 90 + 30 = 120.
            walletY = last->getPositionY() -
                      (0.9f * size.height * last->getScale() + 0.75f * wallet.height * _wallet->getScale());
            // Lines up the right edges. A last item at 340 and 100 wide ends at 390, so a wallet
            // 60 wide is centred at 360. A single item keeps the wallet centred under it.
            if (n >= 2)
                x = last->getPositionX() + size.width * last->getScale() / 2.0f -
                    wallet.width * _wallet->getScale() / 2.0f;
        }
        _wallet->setPosition(x, walletY);
    }

    if (_noLives) {
        if (engine::Label* caption =
                engine::Label::createWithBitmapFont(kFontMedium, LocalizedString("POKER_SECOND_CHANCE"))) {
            caption->enableShadow(engine::Color4B::BLACK, engine::Size(2.0f, -2.0f));
            caption->setPosition(twoPlayers ? layer.width * half : layer.width * 0.5f, y + 0.7f * d);
            addChild(caption);
        }
    }
}

void ArmoryLayer::startCountdown() {
    // With no time given there is no countdown node, no ticking and no automatic close; code that
    // uses _countdownNode must expect null.
    if (_countdown <= 0.0f) return;
    if (_countdown <= kMaskedCountdownLimit) {
        // The masks are children of their items, so they follow the scale set in layOut().
        for (ArmoryMenuItem* item : _items) {
            engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("armoryMask.png");
            engine::ProgressTimer* mask = picture ? engine::ProgressTimer::create(picture) : nullptr;
            if (!mask) continue;
            mask->setType(engine::ProgressTimer::Type::Radial);
            mask->setMidpoint(engine::Vec2(0.5f, 0.5f));
            // Begins empty; update() fills it up to 100 as the time runs.
            mask->setPercentage(0.0f);
            mask->setOpacity(kMaskOpacity);
            const engine::Size size = item->getContentSize();
            mask->setPosition(size.width * 0.5f, size.height * 0.5f);
            item->addChild(mask, kMaskZ);
            _masks.push_back(mask);
        }
    }
    // The timer lives on a node of its own, so that pausing it for a video stops the closing and
    // the ticking while the items go on moving.
    engine::Node* node = engine::Node::create();
    if (!node) return;
    addChild(node, 0, kCountdownTag);
    _countdownNode = node;
    engine::Action* countdown = engine::Sequence::create(engine::DelayTime::create(_countdown),
                                                         engine::CallFunc::create([this] { close(); }));
    countdown->setTag(kCountdownActionTag);
    node->runAction(countdown);
    // The wait comes first, so the first tick sounds after one second and not as the layer opens.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(1.0f),
                                 engine::CallFunc::create([] { SoundManager::playEffect("ticTac.ogg"); }))));
}

void ArmoryLayer::attachListeners() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Pairs an ad event with the method that handles it; a new event needs one more row here and
    // no other change to the loop.
    const std::pair<const std::string*, void (ArmoryLayer::*)()> events[] = {
        {&AdHelper::AdHelperReceivedOffersNotification, &ArmoryLayer::videoDidRequest},
        {&AdHelper::AdHelperVideoStartedNotification, &ArmoryLayer::videoDidStart},
        {&AdHelper::AdHelperVideoFinishedNotification, &ArmoryLayer::videoDidFinish},
        {&AdHelper::AdHelperVideoCancelledNotification, &ArmoryLayer::videoDidCancel},
    };
    for (const auto& [name, handler] : events) {
        // The handler is copied into the callback under its own name, since a structured binding
        // can not be captured directly before C++20.
        engine::RefPtr<engine::CustomEventListener> listener(engine::CustomEventListener::create(
            *name, [this, handler = handler](engine::CustomEvent*) { (this->*handler)(); }));
        if (!listener) continue;
        dispatcher->addListener(listener.get(), this);
        // Kept so that the destructor can find and remove it.
        _listeners.push_back(listener);
    }
}

// --- Menu and background ---

void ArmoryLayer::enableMenu(bool enabled) {
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag))) menu->setEnabled(enabled);
}

bool ArmoryLayer::isMenuEnabled() const {
    auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
    return menu && menu->isEnabled();
}

void ArmoryLayer::showDarkBackground(float seconds) {
    if (getChildByTag(kDarkBackgroundTag)) return;
    // Starts fully transparent so that the fade below has somewhere to begin; z -1 keeps it behind
    // the menu.
    engine::LayerColor* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    if (!dark) return;
    addChild(dark, -1, kDarkBackgroundTag);
    dark->runAction(engine::FadeTo::create(seconds, kDarkOpacity));
}

void ArmoryLayer::hideDarkBackground(float seconds) {
    engine::Node* dark = getChildByTag(kDarkBackgroundTag);
    if (!dark) return;
    // A fade-in still running would go on setting the opacity against the fade-out.
    dark->stopAllActions();
    dark->runAction(engine::FadeOut::create(seconds));
}

// --- Price tags ---

engine::Sprite* ArmoryLayer::createFrameFree() {
    return labelFrame(tagLabel(LocalizedString("SHOP_FREE"), 0.6f, kFreeColor));
}

engine::Sprite* ArmoryLayer::createFrameWithNumItems(int count) {
    char text[128];
    // snprintf() never writes past the buffer; a longer translation is cut off.
    std::snprintf(text, sizeof text, "%s (%d)", LocalizedString("SHOP_FREE"), count);
    return labelFrame(tagLabel(text, 0.5f, engine::Color3B::WHITE));
}

engine::Sprite* ArmoryLayer::createFrameWithCoins(int amount) {
    return amountFrame("guiCoin.png", amount, kCoinColor);
}

engine::Sprite* ArmoryLayer::createFrameWithSpecialCoins(int amount) {
    return amountFrame("guiSpecialCoin.png", amount, kSpecialCoinColor);
}

// --- Countdown ---

void ArmoryLayer::close() {
    GameScene* scene = GameState::getGameScene();
    if (!scene) return;
    if (GameState* state = scene->getGameState()) {
        // Running out of time counts as a refusal just for a player without lives. One who was
        // choosing a weapon simply has the layer closed.
        if (state->lives[playerIndex(_player)] <= 0) state->setSecondChanceRefused(true, _player);
    }
    scene->hideArmory(_player);
}

void ArmoryLayer::update(float dt) {
    // The masks keep in step with the countdown: they stand still while it is paused.
    if (_countdownNode && !_countdownNode->isPaused() && _countdown > 0.0f) {
        // The share of the countdown that passed in this frame, in percent: 0.1 s of 5 s adds 2,
        // so the mask is full after 50 such frames.
        const float grow = dt * 100.0f / _countdown;
        for (engine::ProgressTimer* mask : _masks)
            mask->setPercentage(std::min(mask->getPercentage() + grow, 100.0f));
    }
    // The watchdog covers the time until the video starts. Playing is left out, or a long video
    // would be cut off in the middle.
    if (_videoState != VideoState::Waiting && _videoState != VideoState::Showing) return;
    _videoWait += dt;
    if (_videoWait < kVideoWatchdogSeconds) return;
    // Ending the attempt first moves the state to Over, so an ad event that still arrives late is
    // ignored and gives no life.
    endVideo();
    if (GameScene* scene = GameState::getGameScene()) {
        scene->hideArmory(_player);
        scene->resumeGame();
    }
}

// --- Purchase ---

void ArmoryLayer::didTapArmoryItem(ArmoryMenuItem* item) {
    if (!item) return;
    GameManager* profile = GameManager::getInstance();
    // Both balances are checked before anything is changed. Too little of either leaves the layer
    // open and takes nothing.
    if (profile->_money < item->coinPrice || profile->_specialCoins < item->specialCoinPrice) return;
    GameScene* scene = GameState::getGameScene();
    GameState* state = scene ? scene->getGameState() : nullptr;
    if (!state) return;
    const GameEntityType type = item->getType();

    // The purchase is booked twice: in the run's counters and, below, in the profile's balances
    // and totals. Both must use the same price fields.
    state->powerUpsTaken += 1;
    state->coinsSpent += item->coinPrice;
    state->specialCoinsSpent += item->specialCoinPrice;
    profile->_money -= item->coinPrice;
    profile->_specialCoins -= item->specialCoinPrice;
    profile->_moneySpent += item->coinPrice;
    profile->_specialCoinsSpent += item->specialCoinPrice;
    {
        // A spent ticket lands with the balances: a stopped app never hands it back.
        SDCloudUserDefaults::Batch batch;
        if (type == GameEntityType::PowerUpAdvance && item->usesStoredItem) {
            // A stored weapon is taken further down, through its WeaponConfig; the ticket belongs
            // to the profile and is handled here. The count never falls below 0.
            profile->_consumablesPowerUpAdvance = std::max(profile->_consumablesPowerUpAdvance - 1, 0);
            SDCloudUserDefaults::setIntegerForKey(profile->_consumablesPowerUpAdvance, kAdvanceTicketsKey);
        }
        profile->saveJustCoinsAndSpecialCoins();
    }
    Achievement::didWasteMoney();

    // The position is relative to the menu, while the effects below belong to the game layer, so
    // it is converted through the parent.
    const engine::Vec2 world = item->getParent()->convertToWorldSpace(item->getPosition());
    GameLayer* layer = GameState::getGameLayer();
    if (layer) {
        if (engine::Sprite* copy =
                engine::Sprite::createWithSpriteFrameName(PowerUp::getLargeIconFrameName(type))) {
            copy->setBlendFunc(engine::kAdditive);
            copy->setPosition(world);
            copy->setScale(item->getScale());
            // The copy is given to the game layer so that it can play out after this layer has
            // been hidden.
            layer->addNodeInParticlesContainer(copy);
            // It fades and doubles in size at the same time for half a second, then removes
            // itself, so nobody has to keep track of it.
            copy->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::FadeOut::create(kIconCopySeconds),
                                      engine::ScaleTo::create(kIconCopySeconds, item->getScale() * 2.0f)),
                engine::RemoveSelf::create()));
        }
    }

    // Must run before the report: a revive raises reborns in here, and the report sends the raised
    // count.
    applyPurchase(*state, item);
    // An advance has no pick-up effect at this place, and its ticket was already taken above.
    if (type != GameEntityType::PowerUpAdvance) {
        if (layer) layer->addPickEntityParticles(world);
        if (GUILayer* hud = scene->getGUILayer()) hud->didPickPowerUp(type, world, _player);
        if (item->usesStoredItem) {
            // A weapon's number is that of its power-up less 7, here and in applyPurchase(); the
            // two enums must keep that distance. The health pack does not get here, as it is never
            // marked as a stored item.
            const WeaponType weapon = static_cast<WeaponType>(static_cast<int>(type) - 7);
            if (WeaponConfig* config = WeaponConfig::getWeapon(weapon)) config->removeConsumable();
        }
    }
    // Feeds the count from which addWeaponItems() picks the next price and decides whether the
    // gadget's free load is used up.
    state->addPowerUpBuyed(type);
    reportPurchase(*state, item);
    // Hidden last, as the steps above still read the item and this layer.
    scene->hideArmory(_player);
}

void ArmoryLayer::applyPurchase(GameState& state, ArmoryMenuItem* item) {
    const GameEntityType type = item->getType();
    if (type == GameEntityType::PowerUpAdvance) {
        SoundManager::playEffect("powerUpAdvance.ogg");
        // The sound plays even without a game layer; the advance itself is then left out.
        if (GameLayer* layer = GameState::getGameLayer()) layer->enablePowerUpAdvance(true);
        return;
    }
    SoundManager::playEffect(PowerUp::getPickSound(type));
    if (type == GameEntityType::PowerUpHealthPack) {
        // A revive loads no weapon and leaves the item box timer alone, hence the early return.
        giveLife(state, _player);
        return;
    }
    state.loadWeapon(static_cast<WeaponType>(static_cast<int>(type) - 7), _player);
    state.resetWeaponItemBoxTimer();
}

void ArmoryLayer::reportPurchase(const GameState& state, const ArmoryMenuItem* item) const {
    const GameEntityType type = item->getType();
    if (type == GameEntityType::PowerUpHealthPack) {
        const std::string revives = std::to_string(state.reborns);
        // A revive is labelled with its running number, where other items use their name. Both
        // currencies are sent, even when one of them is 0.
        GAHelper::addResourceEvent(GAResourceType::Sink, "Coin", item->coinPrice, "Continue", revives);
        GAHelper::addResourceEvent(GAResourceType::Sink, "Gem", item->specialCoinPrice, "Continue", revives);
        GAHelper::addResourceEvent(GAResourceType::Source, "Lives", 1, "Purchase",
                                   std::to_string(state.getCurrentLevelNumber()));
        return;
    }
    const std::string name = getGameEntityName(type);
    GAHelper::addResourceEvent(GAResourceType::Sink, "Coin", item->coinPrice, "Continue", name);
    GAHelper::addResourceEvent(GAResourceType::Sink, "Gem", item->specialCoinPrice, "Continue", name);
    // The power-up is used the moment it is bought, so one in and one out are reported together
    // and the balance stays even.
    GAHelper::addResourceEvent(GAResourceType::Source, "PowerUp", 1, "Purchase", name);
    GAHelper::addResourceEvent(GAResourceType::Sink, "PowerUp", 1, "Use", name);
}

// --- Video revive ---

bool ArmoryLayer::videoInProgress() const {
    // Covers the attempt from the tap to its end; Idle and Over count as not in progress.
    return _videoState == VideoState::Waiting || _videoState == VideoState::Showing ||
           _videoState == VideoState::Playing;
}

void ArmoryLayer::didTapVideoItem(engine::MenuItem* item) {
    // Nothing in this class sets the state back to Idle, so one layer allows one attempt, even
    // after a cancelled video.
    if (_videoState != VideoState::Idle) return;
    // Otherwise the time could run out and close the layer while the video is loading or playing.
    // The masks stop with it.
    if (_countdownNode) _countdownNode->pause();
    if (item) {
        item->setEnabled(false);
        item->setOpacity(static_cast<uint8_t>(kVideoItemOpacity));
    }
    SoundManager::playEffect("buttonOpen.ogg");
    // The watchdog measures from the tap.
    _videoWait = 0.0f;
    if (AdHelper::isVideoRewardReady()) {
        // The state is set before the call, so that an event raised from inside it already finds
        // the layer in Showing. The other branch does the same with Waiting.
        _videoState = VideoState::Showing;
        AdHelper::showVideoReward();
    } else {
        _videoState = VideoState::Waiting;
        AdHelper::loadVideoReward();
    }
    if (GameScene* scene = GameState::getGameScene()) scene->showLoadingLayer();
}

void ArmoryLayer::videoDidRequest() {
    // An offer that comes at another time was not asked for by this layer, or the video is already
    // on its way.
    if (_videoState != VideoState::Waiting) return;
    if (AdHelper::isVideoRewardReady()) {
        _videoState = VideoState::Showing;
        AdHelper::showVideoReward();
        return;
    }
    // Nothing to show after all: the revive is given as if watched.
    _videoState = VideoState::Playing;
    // videoDidFinish() accepts Showing and Playing only, so the state had to leave Waiting first.
    videoDidFinish();
}

void ArmoryLayer::videoDidStart() {
    // Leaving Showing also switches off the watchdog in update().
    if (_videoState == VideoState::Showing) _videoState = VideoState::Playing;
}

void ArmoryLayer::videoDidFinish() {
    // Showing is accepted too, in case the finish comes without a start. A second finish meets
    // Over and returns, so one video gives one life.
    if (_videoState != VideoState::Showing && _videoState != VideoState::Playing) return;
    endVideo();
    GameScene* scene = GameState::getGameScene();
    GameState* state = scene ? scene->getGameState() : nullptr;
    if (!state) return;
    SoundManager::playEffect("powerUpHealthPack.ogg");
    // Bars another video in this run and keeps this revive out of the count that sets the health
    // pack's price.
    state->videoReborn = true;
    // The first player is meant without asking _player, because the video is offered in one-player
    // runs only.
    state->lives[0] = std::min(state->lives[0] + 1, state->maxLives);
    if (Character* character = characterOf(1)) character->reborn();
    ++state->reborns;
    // The layer is hidden before the game resumes, so the revived player is not left playing under
    // an open offer.
    scene->hideArmory(_player);
    scene->resumeGame();
    GAHelper::addResourceEvent(GAResourceType::Source, "Lives", 1, "Video",
                               std::to_string(state->getCurrentLevelNumber()));
    GAHelper::addDesignEvent("Navigation:Continue:video_true");
}

void ArmoryLayer::videoDidCancel() {
    if (_videoState != VideoState::Showing && _videoState != VideoState::Playing) return;
    endVideo();
    // The countdown goes on with the time that was left, and the player may still buy the health
    // pack.
    if (_countdownNode) _countdownNode->resume();
    if (GameScene* scene = GameState::getGameScene()) scene->resumeGame();
    GAHelper::addDesignEvent("Navigation:Continue:video_false");
}

void ArmoryLayer::endVideo() {
    // The common end of a finished, a cancelled and a timed-out attempt: it blocks later events
    // and takes away the loading layer put up by the tap.
    _videoState = VideoState::Over;
    if (GameScene* scene = GameState::getGameScene()) scene->removeLoadingLayer();
}
