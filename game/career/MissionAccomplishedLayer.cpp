/*
 * Runs the screen that pays for accomplished missions and, when all of the rank's missions are
 * done, promotes the player. One tap on the get-it button starts a timed chain: the rows pay out,
 * promote() stores the rank reward and swaps the insignia, the rows take the new rank's missions,
 * and unlocked items appear one pop-up at a time. The next button shows up only when the chain
 * ends or no promotion is due, and it closes the screen through the delegate. Steps after the
 * promotion ask getCurrentRange again and so work on the new rank.
 */
#include "career/MissionAccomplishedLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "career/MissionAccomplishedLayerDelegate.h"
#include "career/MissionRow.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/ItemConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/GAHelper.h"
#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "rewards/Achievement.h"
#include "world/pickups/Coin.h"

namespace {

const char* const kFont = "fontMedium.fnt";
// Seconds between the payouts of two rows; the first row also waits this long.
constexpr float kRewardEvery = 0.5f;
// Added after the last payout, so the promotion does not overlap the rows.
constexpr float kPromotionAfterRewards = 1.0f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kRowReplaceEvery = 0.25f;
constexpr float kFirstPopUpAfter = 0.5f;
// Out of 255, so the screen behind a pop-up stays visible at a little over a third of its
// brightness.
constexpr uint8_t kBackdropOpacity = 160;

// The wait starts when a node runs the returned action, so each caller picks the node that carries
// the callback.
engine::Action* after(float seconds, std::function<void()> then) {
    return engine::Sequence::create(engine::DelayTime::create(seconds),
                                    engine::CallFunc::create(std::move(then)));
}

// The longest 32-bit value, "-2147483648", takes 11 characters and the terminator, which fits in
// 16.
std::string formatInt(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Compares addresses, not contents, which is enough because the lists hold pointers to the
// catalogue's own items.
template <typename Item> bool contains(const std::deque<Item*>& list, const Item* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Catalogue items not yet owned that the rank unlocks, in catalogue order.
template <typename Item>
void appendUnlocked(const std::vector<Item*>& items, MilitarRangeType rank, std::deque<ItemConfig*>& queue) {
    // The rank must match exactly: at rank 5 an unbought item that unlocks at rank 4 is not
    // announced again.
    for (Item* item : items)
        if (!item->isPurchased() && item->unlockRank == static_cast<int>(rank)) queue.push_back(item);
}

} // namespace

MissionAccomplishedLayer* MissionAccomplishedLayer::create() {
    return engine::createRef(new (std::nothrow) MissionAccomplishedLayer());
}

// The containers and buttons are looked up by tag on each use instead of being held in members.
// The result is null when the layout could not be read, so callers either test it or run only
// after _laidOut is true.
engine::Node* MissionAccomplishedLayer::getMissionsContainer() const {
    engine::Node* layout = getChildByTag(kLayoutTag);
    return layout ? layout->getChildByTag(kMissionsTag) : nullptr;
}
engine::Node* MissionAccomplishedLayer::getRankContainer() const {
    engine::Node* layout = getChildByTag(kLayoutTag);
    return layout ? layout->getChildByTag(kRankTag) : nullptr;
}
engine::MenuItemSprite* MissionAccomplishedLayer::getGetItButton() const {
    engine::Node* menu = getChildByTag(kMenuTag);
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kGetItTag)) : nullptr;
}
engine::MenuItemSprite* MissionAccomplishedLayer::getNextButton() const {
    engine::Node* menu = getChildByTag(kMenuTag);
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kNextTag)) : nullptr;
}

bool MissionAccomplishedLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    _delegate = nullptr;
    _multiplayerUnlockPending = _eliteUnlockPending = false;
    // Comes before the buttons because its result decides which of them starts visible.
    _laidOut = readLayout();

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 0, kMenuTag);
    engine::MenuItemSprite* getIt = makeButton("MISSION_GET_IT", &MissionAccomplishedLayer::didTapGetItItem);
    engine::MenuItemSprite* next = makeButton("MISSION_NEXT", &MissionAccomplishedLayer::didTapCloseItem);
    const engine::Size own = getIt->getContentSize();
    // Placed one button width from the right edge and one button height from the bottom: a 200 by
    // 80 button in a window 960 wide goes to (760, 80).
    getIt->setPosition(getContentSize().width - own.width, own.height);
    // Both buttons share one spot, so at most one of them may be visible at a time.
    next->setPosition(getIt->getPosition());
    menu->addChild(getIt, 0, kGetItTag);
    menu->addChild(next, 0, kNextTag);
    if (_laidOut) {
        next->setVisible(false);
        next->setEnabled(false);
    } else {
        // Without its layout the screen can only be closed: the end of the run goes on.
        getIt->setVisible(false);
        getIt->setEnabled(false);
    }
    return true;
}

// Takes a member function so both buttons share the same setup. A caption that cannot be made
// leaves a working button without text.
engine::MenuItemSprite* MissionAccomplishedLayer::makeButton(const char* captionKey,
                                                             void (MissionAccomplishedLayer::*action)()) {
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(
        spriteOrEmpty("formButtonLargeNormal.png"), spriteOrEmpty("formButtonLargeSelected.png"),
        [this, action](engine::Ref*) { (this->*action)(); });
    if (engine::Label* caption = engine::Label::createWithBitmapFont(kFont, LocalizedString(captionKey))) {
        const engine::Size size = button->getContentSize();
        caption->setPosition(0.5f * size.width, 0.5f * size.height);
        caption->setScale(0.6f);
        button->addChild(caption);
    }
    return button;
}

bool MissionAccomplishedLayer::readLayout() {
    engine::Node* layout = engine::Node::create();
    if (!LayoutReaderHelper::readNodeFromFile(kLayoutFile, layout)) return false;
    const engine::Size window = getContentSize();
    layout->setPosition(0.5f * window.width, 0.5f * window.height);
    // Has to be added before the lookups below, since the container getters search from this
    // layer's child with kLayoutTag.
    addChild(layout, 0, kLayoutTag);

    engine::Node* missions = getMissionsContainer();
    engine::Node* rank = getRankContainer();
    auto* image = rank ? dynamic_cast<engine::Sprite*>(rank->getChildByTag(kRankImageTag)) : nullptr;
    auto* name = rank ? dynamic_cast<engine::Label*>(rank->getChildByTag(kRankNameTag)) : nullptr;
    auto* level = rank ? dynamic_cast<engine::Label*>(rank->getChildByTag(kRankLevelTag)) : nullptr;
    if (!missions || !image || !name || !level) {
        engine::log("MissionAccomplishedLayer: %s lacks a tagged child", kLayoutFile);
        // Takes the layout out again so that the getters return null and no half-filled screen
        // remains.
        removeChild(layout, true);
        return false;
    }

    // No reward has been paid yet, so this is still the rank whose missions are being settled.
    const MilitarRange* current = MilitarRange::getCurrentRange();
    image->setSpriteFrame(current->imageName);
    level->enableShadow();
    level->setString(LocalizedFormat("MILITAR_RANGE_LEVEL", current->level));
    name->enableShadow();
    name->setMaxLineWidth(0.9f * rank->getContentSize().width);
    name->setAlignment(engine::TextHAlignment::Center);
    name->setString(current->name);

    const engine::Size box = missions->getContentSize();
    const std::vector<Mission*> list = Mission::getMissions(current->type);
    for (size_t i = 0; i < list.size(); ++i) {
        MissionRow* row = MissionRow::create(list[i], engine::Size(box.width, box.height / 4.0f), true);
        if (!row) continue;
        // Each row is centred in its quarter, from the top down: in a box 400 high the centres are
        // at 350, 250, 150 and 50.
        row->setPosition(0.5f * box.width,
                         box.height - box.height / 8.0f - static_cast<float>(i) * box.height / 4.0f);
        missions->addChild(row);
        _rows.push_back(row);
    }

    // Both start off screen and slide in when the layer enters the stage.
    rank->setPositionX(rank->getPositionX() - window.width);
    missions->setPositionX(missions->getPositionX() + window.width);
    return true;
}

void MissionAccomplishedLayer::onEnter() {
    SwallowTouchesLayer::onEnter();
    // The moves are relative, so a second entry without this flag would push both containers past
    // their places.
    if (_slidIn || !_laidOut) return;
    _slidIn = true;
    const float width = getContentSize().width;
    // The containers are not null here: _laidOut is true only when readLayout found both.
    getRankContainer()->runAction(
        engine::EaseExponentialOut::create(engine::MoveBy::create(kSlideSeconds, engine::Vec2(width, 0.0f))));
    getMissionsContainer()->runAction(engine::EaseExponentialOut::create(
        engine::MoveBy::create(kSlideSeconds, engine::Vec2(-width, 0.0f))));
    SoundManager::playEffect("woosh.ogg");
}

void MissionAccomplishedLayer::didTapGetItItem() {
    engine::MenuItemSprite* getIt = getGetItButton();
    if (!getIt || !getIt->isVisible() || _closed) return;
    SoundManager::playEffect("buttonOpen.ogg");
    // Hidden before anything is scheduled, so a second tap or the back button cannot start the
    // payouts twice.
    getIt->setVisible(false);
    getIt->setEnabled(false);

    float t = 0.0f;
    bool all = true;
    for (MissionRow* row : _rows) {
        Mission* mission = row->getMission();
        // Must be evaluated for each row before the continue below, so that one open mission
        // anywhere in the list rules out the promotion.
        all = all && mission->isAccomplished();
        if (!mission->isAccomplished() || mission->isRewarded()) continue;
        // Only rows that still pay take a time slot. With three of them the payouts come at 0.5,
        // 1.0 and 1.5 seconds and the promotion at 2.5.
        t += kRewardEvery;
        row->runAction(after(t, [row] { row->reward(); }));
    }
    // With a mission still open the player may leave at once; the payouts already scheduled run on
    // their rows.
    if (!all) {
        showNextButton();
        return;
    }
    t += kPromotionAfterRewards;
    auto* image = dynamic_cast<engine::Sprite*>(getRankContainer()->getChildByTag(kRankImageTag));
    if (image) MissionRow::addPulsingCopy(image, kPulseTag);
    runAction(after(t, [this] { promote(); }));
}

// Pays and stores first, then starts the animation. The new rank is therefore already in the store
// when the insignia begins to move.
void MissionAccomplishedLayer::promote() {
    // Fetched before setRewarded, because after it the same call returns the next rank.
    MilitarRange* completed = MilitarRange::getCurrentRange();
    const int coins = completed->rewardCoins;
    const int specialCoins = completed->rewardSpecialCoins;
    _rewardCoins = coins;
    {
        // The rank's reward and its flag reach the store together: stopped in between, the app
        // would pay the reward again, or promote without paying.
        SDCloudUserDefaults::Batch batch;
        GameManager* profile = GameManager::getInstance();
        profile->_money += coins;
        profile->_specialCoins += specialCoins;
        // The count of games belongs to the rank just completed, so it starts over for the new
        // one.
        profile->_gamesPlayedInRange = 0;
        profile->save();
        completed->setRewarded(true);
        SDCloudUserDefaults::synchronize();
    }
    // On the last rank of the ladder this returns the completed rank itself, as there is nothing
    // after it.
    const MilitarRange* next = MilitarRange::getCurrentRange();

    engine::Node* rank = getRankContainer();
    auto* old = dynamic_cast<engine::Sprite*>(rank->getChildByTag(kRankImageTag));
    engine::Sprite* image = spriteOrEmpty(next->imageName);
    if (old) image->setPosition(old->getPosition());
    // Starts ten times too large and shrinks to the old insignia's scale in half a second, as if
    // it were falling onto it.
    image->setScale(10.0f);
    rank->addChild(image, 1);
    SoundManager::playEffect("bulletTime.ogg");

    // Counted from here: impact at 0.5 seconds, coins at 1.5, new rows at 2.5 and unlocked items
    // at 4.5. The sequence runs on the new image because impact() removes the old one.
    image->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, old ? old->getScale() : 1.0f),
        engine::CallFunc::create([this, next, image] { impact(next, image); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this, coins] { showCoinPrize(coins); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { replaceRows(); }),
        engine::DelayTime::create(2.0f), engine::CallFunc::create([this] { showUnlockedItems(); })));

    Achievement::didAccomplishRange();
    // The events name the level reached, while the amounts are those of the rank completed.
    const std::string level = formatInt(next->level);
    GAHelper::addResourceEvent(GAResourceType::Source, "Coin", coins, "LevelUp", level);
    GAHelper::addResourceEvent(GAResourceType::Source, "Gem", specialCoins, "LevelUp", level);
}

// Runs when the new insignia reaches its final size; until then the old name, level and image stay
// on show.
void MissionAccomplishedLayer::impact(const MilitarRange* newRank, engine::Sprite* newImage) {
    SoundManager::playEffect("slam.ogg");
    SoundManager::playEffect("levelUp.ogg");
    engine::Node* rank = getRankContainer();
    for (const char* file : {"particlesDustUpgradeRange.plist", "particlesMeltUpgradeRange.plist"}) {
        // Each effect is optional: a file that gives no particles is passed over and the promotion
        // goes on.
        if (engine::ParticleSystem* particles =
                ParticleManager::getInstance()->createParticlesWithFile(file)) {
            particles->setPosition(newImage->getPosition());
            particles->setAutoRemoveOnFinish(true);
            rank->addChild(particles, 2);
        }
    }

    engine::LayerColor* flash = engine::LayerColor::create(engine::Color4B(255, 255, 255, 200));
    flash->setBlendFunc(engine::kAdditive);
    flash->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
    addChild(flash, kFlashZ);

    // The static casts rely on readLayout, which accepts the layout only if both children are
    // labels.
    static_cast<engine::Label*>(rank->getChildByTag(kRankNameTag))->setString(newRank->name);
    static_cast<engine::Label*>(rank->getChildByTag(kRankLevelTag))
        ->setString(LocalizedFormat("MILITAR_RANGE_LEVEL", newRank->level));

    // Still finds the old insignia, since the new one gets the tag only at the end of this method.
    auto* old = dynamic_cast<engine::Sprite*>(rank->getChildByTag(kRankImageTag));
    if (engine::Label* levelUp = engine::Label::createWithBitmapFont(kFont, "Level Up!")) {
        const engine::Vec2 at = old ? old->getPosition() : newImage->getPosition();
        const float height = old ? old->getContentSize().height * old->getScaleY() : 0.0f;
        // Sits above the insignia by 0.6 of its drawn height: 200 high at scale 0.5 gives 100, so
        // the label is 60 higher than the centre.
        levelUp->setPosition(at.x, at.y + 0.6f * height);
        levelUp->enableShadow();
        levelUp->runAction(
            engine::Sequence::create(engine::Blink::create(5.0f, 10), engine::RemoveSelf::create()));
        rank->addChild(levelUp, 100);
    }
    // The old image goes before the tag is handed over, so later lookups by kRankImageTag find
    // just the new one.
    if (old) rank->removeChild(old, true);
    newImage->setTag(kRankImageTag);
}

void MissionAccomplishedLayer::showCoinPrize(int coins) {
    engine::Node* rank = getRankContainer();
    // Only the visual is made here, as promote() has already added the coins to the profile. The
    // sound plays even without a prize node.
    if (engine::Node* prize = Coin::createCoinPrizeNode(coins)) {
        prize->setPosition(rank->getChildByTag(kRankLevelTag)->getPosition());
        rank->addChild(prize, 3);
    }
    SoundManager::playEffect("buttonBuy.ogg");
}

void MissionAccomplishedLayer::replaceRows() {
    const std::vector<Mission*> missions = Mission::getMissions(MilitarRange::getCurrentRange()->type);
    if (missions.empty()) return; // the last rank: the rows keep the completed missions
    for (size_t i = 0; i < _rows.size() && i < missions.size(); ++i) {
        MissionRow* row = _rows[i];
        Mission* mission = missions[i];
        // The rows change at 0.25, 0.5, 0.75 and 1.0 seconds, all within the 2 seconds promote()
        // leaves before the unlocked items.
        runAction(after(static_cast<float>(i + 1) * kRowReplaceEvery,
                        [row, mission] { row->replaceMission(mission); }));
    }
}

// Collects the announcements in the order they will appear: avatars, their weapons, vehicles,
// gadgets, and last the game modes. The queue is complete before free items are marked as
// purchased, because the collection skips purchased items.
void MissionAccomplishedLayer::showUnlockedItems() {
    const MilitarRange* rank = MilitarRange::getCurrentRange();
    _unlockQueue.clear();

    const std::vector<AvatarConfig*> avatars = AvatarConfig::getAvatars();
    std::deque<AvatarConfig*> newAvatars;
    for (AvatarConfig* avatar : avatars) {
        if (avatar->isPurchased() || avatar->unlockRank != static_cast<int>(rank->type)) continue;
        _unlockQueue.push_back(avatar);
        newAvatars.push_back(avatar);
    }
    // A weapon is announced when a new avatar brings it and no avatar the player could already
    // use carries it.
    for (const AvatarConfig* avatar : newAvatars) {
        for (WeaponConfig* weapon : avatar->weapons) {
            // Skips empty weapon slots, and a weapon already queued because two new avatars share
            // it.
            if (!weapon || contains<ItemConfig>(_unlockQueue, weapon)) continue;
            // The new avatars are left out of the test, since they all carry their own weapons and
            // would hide each of them. One unlocked older avatar with the weapon is enough to drop
            // the announcement.
            const bool carried = std::any_of(avatars.begin(), avatars.end(), [&](const AvatarConfig* other) {
                return !contains(newAvatars, other) && !other->isLocked() &&
                       other->isWeaponAvailable(weapon->type);
            });
            if (!carried) _unlockQueue.push_back(weapon);
        }
    }
    appendUnlocked(VehicleConfig::getVehicles(), rank->type, _unlockQueue);
    appendUnlocked(GadgetConfig::getGadgets(), rank->type, _unlockQueue);

    if (!_unlockQueue.empty()) {
        // The marks, the free items and the count of new items reach the store together.
        SDCloudUserDefaults::Batch batch;
        for (ItemConfig* item : _unlockQueue)
            item->setIsNew(true);
        // Free items become the player's right away; the others are only announced and still have
        // to be bought.
        for (ItemConfig* item : _unlockQueue) {
            if (!item->getPrice().isFree()) continue;
            item->setIsPurchased(true);
            // Weapons get no currency name, so a free weapon is granted without an event.
            const char* currency = item->isGadget()    ? "Gadget"
                                   : item->isVehicle() ? "Vehicle"
                                   : item->isAvatar()  ? "Avatar"
                                                       : nullptr;
            if (currency)
                GAHelper::addResourceEvent(GAResourceType::Source, currency, 1, "Reward", item->key);
        }
        GameManager* profile = GameManager::getInstance();
        // Adds to the earlier count, so new items not yet looked at stay included: two avatars, a
        // weapon and a vehicle add 4.
        profile->_newItems += static_cast<int>(_unlockQueue.size());
        profile->save();
    }

    // Tests for equality, so each mode is announced at one promotion only: on reaching level 3 and
    // on reaching level 10.
    _multiplayerUnlockPending = rank->level == MilitarRange::getMultiplayerUnlockLevel();
    _eliteUnlockPending = rank->level == MilitarRange::getEliteModeUnlockLevel();
    runAction(after(kFirstPopUpAfter, [this] { showNextUnlockedItem(); }));
}

// Shows one announcement per call and is called again when that pop-up closes. Items come first,
// then the multiplayer mode, then the elite mode; with none left it removes the backdrop and
// offers the next button.
void MissionAccomplishedLayer::showNextUnlockedItem() {
    UnlockNode* popUp = nullptr;
    bool attempted = true;
    GameManager* profile = GameManager::getInstance();
    if (!_unlockQueue.empty()) {
        ItemConfig* item = _unlockQueue.front();
        // Taken off the queue before the pop-up is made, so the call after closing goes on with
        // the following item.
        _unlockQueue.pop_front();
        popUp = UnlockNode::create(item);
    } else if (_multiplayerUnlockPending) {
        _multiplayerUnlockPending = false;
        popUp =
            UnlockNode::create("formMultiplayer.png",
                               LocalizedFormat("MISSION_UNLOCK", LocalizedString("MENU_MULTIPLAYER")), false);
        // Stored whether or not the pop-up could be made, so the notification outlives this
        // screen.
        profile->_notificationMultiplayer = true;
        profile->save();
    } else if (_eliteUnlockPending) {
        _eliteUnlockPending = false;
        popUp =
            UnlockNode::create("formCrazyMode.png",
                               LocalizedFormat("MISSION_UNLOCK", LocalizedString("MENU_CRAZY_MODE")), false);
        profile->_notificationEliteMode = true;
        profile->save();
    } else {
        attempted = false;
    }

    if (!popUp) {
        if (attempted) {
            // A pop-up that cannot be made ends the announcements.
            _unlockQueue.clear();
            _multiplayerUnlockPending = _eliteUnlockPending = false;
        }
        removeChildByTag(kBackdropTag, true);
        showNextButton();
        return;
    }
    // Closing the pop-up reports back to didCloseUnlockNode, which keeps the chain going; without
    // the delegate the next button would not appear.
    popUp->delegate = this;
    const engine::Size window = getContentSize();
    popUp->setPosition(0.5f * window.width, 0.5f * window.height);
    addChild(popUp, kUnlockZ);
    SoundManager::playEffect("bonus.ogg");
    SoundManager::playEffect("slam.ogg");
    // Made for the first pop-up and kept until the last has closed, so the screen does not flicker
    // between two of them.
    if (!getChildByTag(kBackdropTag)) {
        engine::LayerColor* backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
        backdrop->runAction(engine::FadeTo::create(0.5f, kBackdropOpacity));
        addChild(backdrop, kBackdropZ, kBackdropTag);
    }
}

void MissionAccomplishedLayer::didCloseUnlockNode() {
    showNextUnlockedItem();
}

// Ends both paths: the one with a mission still open and the one after the last announcement.
void MissionAccomplishedLayer::showNextButton() {
    if (engine::MenuItemSprite* next = getNextButton()) {
        next->setVisible(true);
        next->setEnabled(true);
    }
}

void MissionAccomplishedLayer::didTapCloseItem() {
    if (_closed) return;
    // Set before the delegate is told, so a second close request arriving during that call returns
    // at once.
    _closed = true;
    SoundManager::playEffect("buttonClose.ogg");
    // Holds a reference because the delegate may drop the layer, and removeFromParent below still
    // needs the object.
    engine::RefPtr<MissionAccomplishedLayer> self(this);
    if (_delegate) _delegate->didFinishMissionAccomplished();
    removeFromParent(true);
}

// Acts as the button now visible. While payouts lead to a promotion or announcements are running
// both are hidden, so the back button does nothing and cannot cut the chain short.
void MissionAccomplishedLayer::didTapAndroidBackButton() {
    const engine::MenuItemSprite* getIt = getGetItButton();
    const engine::MenuItemSprite* next = getNextButton();
    if (getIt && getIt->isVisible())
        didTapGetItItem();
    else if (next && next->isVisible())
        didTapCloseItem();
}
