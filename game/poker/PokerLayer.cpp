/*
 * Runs the poker screen: it builds the table from a layout, takes payment for a hand, lets the
 * player hold cards, then shows and pays the prize. didTapDrawItem() starts a hand by setting
 * isHolding, the hold buttons fill holdCard, revealFinalHand() records the result and opens the
 * prize panel, and didTapGetPrize() credits it. The button rows follow from chips, isHolding and
 * isRunMode() through updateGUI(), which has to run after a change to any of them. Short touch
 * blockers and the flags _prizePending, _revealPending and _exiting keep input from cutting into a
 * step that is still under way.
 */
#include "poker/PokerLayer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "career/MissionLayer.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/services/GAHelper.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/AutoRemoveLayerColor.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/SpriteOrEmpty.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/GUILayer.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "poker/PokerCardHand.h"
#include "poker/PokerLayerDelegate.h"
#include "poker/PokerPrize.h"
#include "rewards/Achievement.h"
#include "rewards/MultiplierLayer.h"
#include "shop/HeaderLayer.h"
#include "world/pickups/Coin.h"
#include "world/pickups/PowerUp.h"
#include "world/pickups/SpecialCoin.h"

namespace {

// Shared by the draw price and the prize panel, so an amount has the same colour in both places.
const engine::Color3B kCoinColor(255, 243, 47);
const engine::Color3B kSpecialCoinColor(149, 203, 38);

constexpr float kEntryBlock = 0.5f;
constexpr float kSlideInTime = 0.75f;
// Used both for a card's move and for the touch block that covers it, so the two end together.
constexpr float kHoldTime = 0.1f;

// Reads one number from a two-level table. A table or entry that is not a map gives 0, which
// callers take as "no price in this currency".
int pokerEntry(const engine::Value& table, const char* entry, const char* field) {
    if (table.getType() != engine::Value::Type::Map) return 0;
    const engine::Value& e = engine::valueForKey(table.asValueMap(), entry);
    if (e.getType() != engine::Value::Type::Map) return 0;
    return engine::valueForKey(e.asValueMap(), field).asInt();
}

// Nodes are looked up by tag and may be absent from the layout, so null is accepted here instead
// of being tested at each call.
void setVisibleIf(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The label's scale, brought down so that it fits the width.
void fitLabel(engine::Node* label, float width, float cap) {
    // The cap is the largest scale allowed. For a width of 90 and a cap of 0.6, a text 200 wide
    // gets 90 / 200 = 0.45, while one 100 wide would get 0.9 and is held at 0.6. An empty text has
    // no width and keeps its scale, which also avoids dividing by zero.
    if (!label) return;
    const float w = label->getContentSize().width;
    if (w > 0.0f) label->setScale(std::min(cap, width / w));
}

// Without a current rank the list is empty, so the loops that notify missions simply do nothing.
std::vector<Mission*> currentMissions() {
    MilitarRange* rank = MilitarRange::getCurrentRange();
    return rank ? Mission::getMissions(rank->type) : std::vector<Mission*>{};
}

} // namespace

PokerLayer* PokerLayer::create(int chips) {
    // The frames go into the cache before anything else, because configure() builds sprites by
    // frame name and derives scales and positions from their sizes.
    preloadTextures();
    return engine::createRef(new (std::nothrow) PokerLayer(), [chips](PokerLayer* l) {
        // configure() runs only once the layout has been read into the layer, since it finds its
        // cards, buttons and labels there by tag.
        if (!l->init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, l)) return false;
        l->configure(chips);
        return true;
    });
}

std::vector<std::string> PokerLayer::getPlistFiles() {
    return {"cardLayout.plist", "cardLayoutHand.plist", "cardLayoutBackground.plist"};
}

std::vector<std::string> PokerLayer::getTextureFiles() {
    return {"cardLayout.png", "cardLayoutHand.png", "cardLayoutBackground.jpg"};
}

void PokerLayer::preloadTextures() {
    for (const std::string& plist : getPlistFiles())
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    // Both lists are walked in full: the plists register the frames, the images fill the texture
    // cache. A new sheet needs an entry in getPlistFiles() and in getTextureFiles(), or
    // removeTextures() will not release it either.
    for (const std::string& texture : getTextureFiles())
        engine::Director::getInstance()->getTextureCache()->addImage(texture);
}

// Only asks the cache to fetch the images ahead of time. The sprite frames are not registered
// here, so preloadTextures() is still needed before the screen is built.
void PokerLayer::prefetchTextures() {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const std::string& texture : getTextureFiles())
        cache->prefetchImage(texture, engine::TextureCache::PrefetchOrder::First);
}

// Undoes preloadTextures() from the same two lists, dropping the frames before the images they are
// cut from.
void PokerLayer::removeTextures() {
    for (const std::string& plist : getPlistFiles())
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    for (const std::string& texture : getTextureFiles())
        engine::Director::getInstance()->getTextureCache()->removeTextureForKey(texture);
}

// Null whenever the running scene is not a GameScene, so callers must test the result.
GameState* PokerLayer::getGameState() {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameState() : nullptr;
}

// A source set in _random replaces std::rand(). It then decides both whether a surprise is a
// weapon and which weapon it is, in that order of calls.
int PokerLayer::random() {
    return _random ? _random() : std::rand();
}

// The condition for the second chance. It is asked when the prize is shown and again when it is
// collected, so both moments apply the same rule.
bool PokerLayer::isOnePlayerRun() const {
    const GameState* state = getGameState();
    return isRunMode() && state && state->numPlayers == 1;
}

// --- Building the screen ---

void PokerLayer::configure(int startChips) {
    delegate = nullptr;
    numHandsPlayed = 0;
    // chips goes down as hands are played, while initialChips keeps the starting number and
    // decides whether the draw button shows a chip or a price.
    initialChips = chips = startChips;
    isHolding = false;
    holdCard.fill(false);

    const engine::Value& table = ParamManager::getInstance()->getValueForKey("Poker");
    playPriceCoins = pokerEntry(table, "play", "coins");
    playPriceSpecialCoins = pokerEntry(table, "play", "gems");
    cashInCoins = pokerEntry(table, "cash in", "coins");
    cashInSpecialCoins = pokerEntry(table, "cash in", "gems");

    const engine::Size size = getContentSize();
    const float w = size.width, h = size.height;

    // Backdrop.
    if (SwallowTouchesLayer* swallow = SwallowTouchesLayer::create()) addChild(swallow, -4);
    engine::Sprite* background = spriteOrEmpty("cardLayoutBackgroundBackground.png");
    background->setBlendFunc(engine::kDisable);
    background->setPosition(engine::Vec2(0.5f * w, 0.5f * h));
    const engine::Size bs = background->getContentSize();
    // The larger ratio makes the picture cover the screen without distortion. On a 1000 x 600
    // screen an 800 x 600 image gets max(1.25, 1.0) = 1.25 and becomes 1000 x 750, with the excess
    // height cut off evenly above and below.
    if (bs.width > 0.0f && bs.height > 0.0f) background->setScale(std::max(w / bs.width, h / bs.height));
    addChild(background, -3);
    engine::Sprite* shadow = spriteOrEmpty("cardLayoutShadow.png");
    shadow->setPosition(background->getPosition());
    const engine::Size ss = shadow->getContentSize();
    if (ss.width > 0.0f && ss.height > 0.0f) {
        // Each axis is scaled by itself, so the shadow stretches to the screen's shape. The factor
        // 1.01 lets it reach half a percent past each edge, leaving no uncovered line at the
        // border.
        shadow->setScaleX(1.01f * w / ss.width);
        shadow->setScaleY(1.01f * h / ss.height);
    }
    addChild(shadow, -2);

    // Header with its back button and chip counter.
    float headerHeight = HeaderLayer::getDefaultHeight();
    if (HeaderLayer* header = HeaderLayer::create()) {
        header->delegate = this;
        headerHeight = header->headerHeight;
        addChild(header, 1);
    }
    engine::MenuItemSprite* back = engine::MenuItemSprite::create(spriteOrEmpty("formButtonNormal.png"),
                                                                  spriteOrEmpty("formButtonSelected.png"),
                                                                  [this](engine::Ref*) { didTapBackItem(); });
    // These defaults stand if the back button can't be created; the chip counter is then laid out
    // from the left edge.
    engine::Vec2 backPosition(0.0f, h - 0.5f * headerHeight);
    float backWidth = 0.0f;
    if (engine::Menu* headerMenu = engine::Menu::create()) {
        headerMenu->setPosition(engine::Vec2::ZERO);
        addChild(headerMenu, 2, kHeaderMenuTag);
        if (back) {
            backWidth = back->getContentSize().width;
            backPosition.x = 0.65f * backWidth;
            back->setPosition(backPosition);
            headerMenu->addChild(back, 0, kHeaderBackItemTag);
            if (engine::Label* label =
                    engine::Label::createWithBitmapFont("fontMedium.fnt", LocalizedString("SHOP_BACK"))) {
                label->setPosition(
                    engine::Vec2(0.5f * back->getContentSize().width, 0.5f * back->getContentSize().height));
                fitLabel(label, 0.9f * backWidth, 0.6f);
                back->addChild(label, 1);
            }
        }
    }
    engine::Sprite* chip = spriteOrEmpty("formPokerChip.png");
    chip->setScale(0.6f);
    // Leaves a gap of a tenth of the button's width. With a button 100 wide its centre is at 65
    // and its right edge at 115; a chip 50 wide is drawn 30 wide with its centre at 65 + 60 + 15 =
    // 140, so it starts at 125.
    chip->setPosition(engine::Vec2(
        backPosition.x + 0.6f * backWidth + 0.5f * chip->getContentSize().width * 0.6f, backPosition.y));
    addChild(chip, 1, kHeaderChipSpriteTag);
    if (engine::Label* count = engine::Label::createWithBitmapFont("fontMedium.fnt", "0")) {
        count->setScale(0.6f);
        // Anchored at its left edge, so a longer number grows away from the chip instead of over
        // it.
        count->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        count->setPosition(engine::Vec2(chip->getPositionX() + 0.75f * chip->getContentSize().width * 0.6f,
                                        chip->getPositionY()));
        addChild(count, 1, kHeaderChipLabelTag);
    }

    // Cards: each placeholder becomes a node holding the card back.
    engine::Node* container = getContainer();
    // The new node takes over the placeholder's position, scale, z order and tag, so getCard()
    // finds it exactly where the layout put the original.
    for (int i = 0; container && i < kCards; ++i) {
        engine::Node* placeholder = container->getChildByTag(kFirstCardTag + i);
        if (!placeholder) continue;
        engine::Node* card = engine::Node::create();
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        card->setPosition(placeholder->getPosition());
        card->setScaleX(placeholder->getScaleX());
        card->setScaleY(placeholder->getScaleY());
        engine::Sprite* cardBack = spriteOrEmpty("cardBack.png");
        card->addChild(cardBack);
        // Read before the removal, since the container may hold the last reference to the
        // placeholder.
        const int z = placeholder->getLocalZOrder();
        container->removeChild(placeholder);
        container->addChild(card, z, kFirstCardTag + i);
        // Each card overwrites these two values, so the last one counts and the cards are expected
        // to lie in one row. The raise is a quarter of the card back's unscaled height: a back 200
        // high lifts the card by 50.
        cardRestY = card->getPositionY();
        cardRaisedY = cardRestY + 0.25f * cardBack->getContentSize().height;
    }

    // Texts.
    auto setText = [](engine::Label* label, const char* key) {
        if (label) label->setString(LocalizedString(key));
    };
    if (engine::Label* hand = getHandLabel()) hand->setString("");
    setText(getContainerLabel(kPrizesLabelTag), "POKER_PRIZES");
    setText(getContainerLabel(kCloseLabelTag), "POKER_CLOSE");
    setText(getContainerLabel(kCashInLabelTag), "POKER_CASH_IN");
    setText(getContainerLabel(kDrawLabelTag), "POKER_DRAW");
    setText(getPrizeLabel(kPrizeHeartLabelTag), "POKER_SECOND_CHANCE");
    const float drawWidth = getDrawItem() ? getDrawItem()->getContentSize().width : 0.0f;
    // The label's own scale is the cap, so a text can shrink below the size set in the layout but
    // is not enlarged beyond it.
    auto fitWithin = [](engine::Node* label, float width) {
        if (label) fitLabel(label, width, label->getScaleX());
    };
    fitWithin(getContainerLabel(kDrawLabelTag), 0.7f * drawWidth);
    fitWithin(getContainerLabel(kPrizesLabelTag), 0.9f * drawWidth);

    // The price of a hand in menu mode.
    auto* priceIcon = dynamic_cast<engine::Sprite*>(getContainerChild(kCoinDrawSpriteTag));
    engine::Label* priceLabel = getContainerLabel(kCoinDrawLabelTag);
    // Coins take precedence: the special coin price and icon appear only when the coin price is
    // below 1. With 0 coins and 2 special coins the label reads 2 in the special colour.
    const bool special = playPriceCoins < 1;
    if (priceIcon) priceIcon->setSpriteFrame(special ? "formSpecialCoin.png" : "formCoin.png");
    if (priceLabel) {
        priceLabel->setString(NumberFormat::formatInteger(special ? playPriceSpecialCoins : playPriceCoins));
        priceLabel->setColor(special ? kSpecialCoinColor : kCoinColor);
    }

    // The deal and hold buttons' labels.
    if (engine::MenuItemSprite* deal = getDealItem())
        if (engine::Label* label =
                engine::Label::createWithBitmapFont("fontMedium.fnt", LocalizedString("POKER_DEAL"))) {
            fitLabel(label, 0.9f * deal->getContentSize().width, 0.75f);
            label->setPosition(
                engine::Vec2(0.5f * deal->getContentSize().width, 0.5f * deal->getContentSize().height));
            deal->addChild(label, 1);
        }
    engine::Size holdSize;
    for (int p = 1; p <= kCards; ++p) {
        engine::MenuItemSprite* hold = getHoldItem(p);
        if (!hold) continue;
        // The first button's size is the measure for the whole row. It has to be noted here,
        // before the loop below enlarges the buttons.
        if (p == 1) holdSize = hold->getContentSize();
        if (engine::Label* label =
                engine::Label::createWithBitmapFont("fontSmall.fnt", LocalizedString("POKER_HOLD"))) {
            label->setPosition(
                engine::Vec2(0.5f * hold->getContentSize().width, 0.5f * hold->getContentSize().height));
            fitLabel(label, 0.9f * hold->getContentSize().width, label->getScaleX());
            hold->addChild(label, 1);
        }
    }
    // Makes the buttons five times as tall, which enlarges the area that takes a tap. This must
    // follow the labels, which are centred on the original height: on a button 40 high the text
    // sits at 20, but after the change to 200 it would land at 100.
    for (int p = 1; p <= kCards; ++p)
        if (engine::MenuItemSprite* hold = getHoldItem(p))
            hold->setContentSize(engine::Size(holdSize.width, 5.0f * holdSize.height));

    // The prize panel blocks the screen while it shows.
    if (engine::Node* panel = getPrizeContainer()) {
        // Above the header at 1 and its menu at 2, so the back button can't cover the panel.
        panel->setLocalZOrder(3);
        if (engine::Node* colour = panel->getChildByTag(kPrizeLayerColorTag))
            if (SwallowTouchesLayer* swallow = SwallowTouchesLayer::create()) colour->addChild(swallow, -1);
        if (engine::Node* sun = panel->getChildByTag(kPrizeRisingSunTag))
            sun->runAction(engine::RepeatForever::create(engine::RotateBy::create(6.0f, 360.0f)));
        if (engine::Label* getIt = getPrizeLabel(kPrizeGetItLabelTag)) {
            getIt->setString(LocalizedString("POKER_PRIZE_GET_IT"));
            fitWithin(getIt, 0.9f * drawWidth);
        }
        panel->setVisible(false);
    }

    // Starts one screen width to the right; onEnter() slides the layer in to the origin.
    setPosition(engine::Vec2(w, 0.0f));

    auto bind = [this](engine::MenuItemSprite* item, std::function<void(engine::Ref*)> callback) {
        if (item) item->setCallback(std::move(callback));
    };
    bind(getPrizesItem(), [this](engine::Ref*) { didTapPrizesItem(); });
    bind(getCloseItem(), [this](engine::Ref*) { didTapBackItem(); });
    bind(getCashInItem(), [this](engine::Ref*) { didTapCashInItem(); });
    bind(getDrawItem(), [this](engine::Ref*) { didTapDrawItem(); });
    bind(getDealItem(), [this](engine::Ref*) { didTapDealItem(); });
    // The hold buttons share one handler, which works out the card from the sender's tag.
    for (int p = 1; p <= kCards; ++p)
        bind(getHoldItem(p), [this](engine::Ref* sender) { didTapHoldCardItem(sender); });
    bind(getPrizeMenuItem(), [this](engine::Ref*) { didTapGetPrize(); });

    // Last, because it sets the visibility and images of nodes created or replaced above.
    updateGUI();
}

void PokerLayer::onEnter() {
    engine::Layer::onEnter();
    // Touches return before the slide of 0.75 seconds is over. With this easing the layer has
    // already covered about 99 percent of the way after 0.5 seconds, so the buttons are
    // practically in place.
    disableMenuWithEnableDelay(kEntryBlock);
    SoundManager::playEffect("woosh.ogg");
    runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideInTime, engine::Vec2::ZERO)));
}

// --- State on screen ---

void PokerLayer::updateGUI() {
    // While cards are being held, only the deal and hold buttons of the table show. Otherwise, in
    // a run with 2 chips the player sees draw and cash in, and with 0 chips only close. Outside a
    // run draw stays available without chips, because the hand is paid for with money.
    const bool drawShows = !isHolding && (chips >= 1 || !isRunMode());
    setVisibleDeal(isHolding);
    setVisibleHold(isHolding);
    setVisibleDraw(drawShows);
    setVisibleCashIn(!isHolding && chips > 0);
    setVisibleClose(!isHolding && chips == 0 && isRunMode());
    // Outside a run the header's back button is the way out and stays visible even while cards are
    // held.
    setVisibleBack(!isRunMode());
    setVisibleIf(getHeaderPokerChipSprite(), isRunMode());
    setVisibleIf(getHeaderPokerChipLabel(), isRunMode());

    if (engine::Label* count = getHeaderPokerChipLabel())
        count->setString(NumberFormat::formatInteger(chips));
    if (engine::Label* amount = getContainerLabel(kCashInCoinsLabelTag))
        amount->setString(NumberFormat::formatInteger(chips * cashInCoins));
    // Clears the previous hand's text once a new one is in play; otherwise it would stand over
    // cards it does not describe.
    if (isHolding)
        if (engine::Label* hand = getHandLabel()) hand->setString("");
    // Positions and tags count from 1, holdCard from 0.
    for (int p = 1; p <= kCards; ++p)
        if (engine::MenuItemSprite* hold = getHoldItem(p))
            if (auto* image = dynamic_cast<engine::Sprite*>(hold->getNormalImage()))
                image->setSpriteFrame(holdCard[p - 1] ? "cardLayoutHoldButtonSelected.png"
                                                      : "cardLayoutHoldButton.png");
}

void PokerLayer::setVisibleDraw(bool visible) {
    setVisibleIf(getDrawItem(), visible);
    setVisibleIf(getContainerChild(kDrawLabelTag), visible);
    // Tests initialChips and not chips, so the button keeps its kind of price when the last chip
    // is gone.
    setVisibleIf(getContainerChild(kCoinDrawSpriteTag), visible && initialChips == 0);
    setVisibleIf(getContainerChild(kCoinDrawLabelTag), visible && initialChips == 0);
    setVisibleIf(getContainerChild(kChipDrawSpriteTag), visible && initialChips > 0);
    setVisibleIf(getContainerChild(kChipDrawLabelTag), visible && initialChips > 0);
}

void PokerLayer::setVisibleHold(bool visible) {
    for (int p = 1; p <= kCards; ++p)
        setVisibleIf(getHoldItem(p), visible);
}

void PokerLayer::setVisibleDeal(bool visible) {
    setVisibleIf(getDealItem(), visible);
}

void PokerLayer::setVisibleCashIn(bool visible) {
    setVisibleIf(getCashInItem(), visible);
    setVisibleIf(getContainerChild(kCashInLabelTag), visible);
    setVisibleIf(getContainerChild(kCashInCoinsSpriteTag), visible);
    setVisibleIf(getContainerChild(kCashInCoinsLabelTag), visible);
}

void PokerLayer::setVisibleClose(bool visible) {
    setVisibleIf(getCloseItem(), visible);
    setVisibleIf(getContainerChild(kCloseLabelTag), visible);
}

void PokerLayer::setVisibleBack(bool visible) {
    setVisibleIf(getHeaderBackItem(), visible);
}

void PokerLayer::setVisiblePrizeContainer(bool visible) {
    setVisibleIf(getPrizeContainer(), visible);
}

void PokerLayer::disableMenuWithEnableDelay(float seconds) {
    // Covers the screen with a layer that takes the touches and removes itself when the time is
    // up. Blockers can overlap, each with its own timer, so touches return when the last one ends.
    // If none can be created, input simply stays open.
    SwallowTouchesLayer* blocker = SwallowTouchesLayer::create();
    if (!blocker) return;
    // The tag doubles as the z order. didTapAndroidBackButton() looks for this tag, because the
    // key does not pass through the touch layer.
    addChild(blocker, kBlockerTag, kBlockerTag);
    blocker->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}

// --- Hands ---

void PokerLayer::didTapDrawItem() {
    GameManager* profile = GameManager::getInstance();
    // A hand costs money outside a run or when no chip is left; otherwise it costs one chip.
    if (!isRunMode() || chips < 1) {
        // Each currency is checked only if it has a price, and both checks come before anything is
        // taken, so a player short of one of them loses nothing.
        if ((playPriceCoins > 0 && profile->_money < playPriceCoins) ||
            (playPriceSpecialCoins > 0 && profile->_specialCoins < playPriceSpecialCoins))
            return;
        profile->_money -= playPriceCoins;
        profile->_moneySpent += playPriceCoins;
        profile->_specialCoins -= playPriceSpecialCoins;
        profile->_specialCoinsSpent += playPriceSpecialCoins;
        // The payment is saved before the cards are drawn, so it is already on record when the
        // hand begins.
        profile->save();
        for (Mission* mission : currentMissions())
            mission->updateBecauseDidPlayWithoutPokerChips();
        Achievement::didWasteMoney();
        GAHelper::addResourceEvent(GAResourceType::Sink, "Coin", playPriceCoins, "PokerHome", "Chip");
        GAHelper::addResourceEvent(GAResourceType::Sink, "Gem", playPriceSpecialCoins, "PokerHome", "Chip");
        // A paid hand is reported as gaining one chip. revealFinalHand() reports one chip spent
        // for each hand, so the two entries balance.
        GAHelper::addResourceEvent(GAResourceType::Source, "Chip", 1, "Purchase", "Home");
        holdCard.fill(false);
        isHolding = true;
        updateGUI();
        drawCards();
    } else {
        --chips;
        isHolding = true;
        // The holds of the last hand have to be cleared before updateGUI(), which picks the button
        // images from holdCard.
        holdCard.fill(false);
        updateGUI();
        // A profile with no counted poker games gets its cards from dealFirstHand(), but only when
        // playing with a chip; a hand paid with money uses drawCards() in any case.
        if (profile->_pokerGames == 0)
            dealFirstHand();
        else
            drawCards();
    }
    runAnimationDrawCards();
    SoundManager::playEffect("buttonBuy.ogg");
}

void PokerLayer::didTapHoldCardItem(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // The hold tags are consecutive: the third button has kFirstHoldItemTag + 2, giving position 3
    // and index 2. A sender that is not a node gives 0, which the range check below rejects.
    const int position = item ? item->getTag() - kFirstHoldItemTag + 1 : 0;
    bool held = false;
    if (position >= 1 && position <= kCards) {
        const int i = position - 1;
        // Gets the new state, since holdCard is switched only on the next line.
        moveCard(i, !holdCard[i]);
        holdCard[i] = !holdCard[i];
        held = holdCard[i];
    }
    updateGUI();
    // Covers the card's move, so a second tap can't reverse it halfway.
    disableMenuWithEnableDelay(kHoldTime);
    SoundManager::playEffect(held ? "cardHold.ogg" : "cardUnhold.ogg");
}

void PokerLayer::moveCard(int index, bool raised) {
    engine::Node* card = getCard(index + 1);
    if (!card) return;
    // An earlier move is stopped first, or two actions would pull the card to different heights.
    // The targets are absolute, so a card stopped midway still ends exactly at rest or raised.
    card->stopActionByTag(kHoldItemActionTag);
    engine::Action* move = engine::MoveTo::create(
        kHoldTime, engine::Vec2(card->getPositionX(), raised ? cardRaisedY : cardRestY));
    move->setTag(kHoldItemActionTag);
    card->runAction(move);
}

// --- Prizes ---

void PokerLayer::fillPrizeContainer(PokerCardHandType hand) {
    if (auto* image = dynamic_cast<engine::Sprite*>(getPrizeChild(kPrizeHandSpriteTag)))
        image->setSpriteFrame(PokerCardHand::getHandFile(hand));
    if (engine::Label* name = getPrizeLabel(kPrizeHandLabelTag))
        name->setString(PokerCardHand::getHandName(hand));
    engine::Label* label = getPrizeLabel(kPrizeLabelTag);
    auto* icon = dynamic_cast<engine::Sprite*>(getPrizeChild(kPrizeSpriteTag));
    engine::Color3B colour = kCoinColor;
    std::string text, frame;
    if (PokerCardHand::isPrizeSurprise(hand)) {
        // The advance is the default and stays the prize if no weapon is found. The choice is
        // stored in these members because didTapGetPrize() pays out what was shown here and must
        // not draw again.
        surprisePrizeType = GameEntityType::PowerUpAdvance;
        // The texts below spell out "1 x", so another quantity has to be changed there as well.
        surprisePrizeQuantity = 1;
        const WeaponConfig* weapon = nullptr;
        // Four remainders out of five lead to a weapon: 7 leaves 2 and picks one, 10 leaves 0 and
        // keeps the advance.
        if (random() % 5 != 0) {
            weapon = randomWeaponOfAvatar();
            if (!weapon)
                engine::logWarning("Poker: no weapon of the equipped avatar, the advance is the prize");
        }
        if (weapon) {
            surprisePrizeType = weapon->powerUpType;
            text = "1 x " + weapon->name;
            frame = weapon->image;
        } else {
            text = "1 x " + LocalizedFormat("GAME_LEVEL_ENTRY", 2);
            frame = "armoryIconAdvance.png";
        }
        colour = PowerUp::getRisingSunColor(surprisePrizeType);
    } else if (PokerCardHand::getPrizeCoins(hand) < 1) {
        text = LocalizedFormat("POKER_SPECIAL_COINS",
                               NumberFormat::formatInteger(PokerCardHand::getPrizeSpecialCoins(hand)));
        colour = kSpecialCoinColor;
        frame = "formSpecialCoin.png";
    } else {
        text =
            LocalizedFormat("POKER_COINS", NumberFormat::formatInteger(PokerCardHand::getPrizeCoins(hand)));
        frame = "formCoin.png";
    }
    if (label) {
        label->setString(text);
        label->setColor(colour);
    }
    if (icon) icon->setSpriteFrame(frame);
    if (engine::Node* sun = getPrizeChild(kPrizeRisingSunTag)) sun->setColor(colour);

    engine::Node* heart = getPrizeChild(kPrizeHeartLabelTag);
    setVisibleIf(getPrizeChild(kPrizeHeartSpriteTag), false);
    if (heart) {
        // Ends the blinking left from an earlier prize before visibility is set, as a running
        // blink would keep switching it.
        heart->stopAllActions();
        const bool secondChance = PokerCardHand::isPrizeReborn(hand) && isOnePlayerRun();
        heart->setVisible(secondChance);
        if (secondChance) heart->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, 1)));
    }
}

const WeaponConfig* PokerLayer::randomWeaponOfAvatar() {
    const AvatarConfig* avatar =
        AvatarConfig::getAvatar(static_cast<AvatarType>(GameManager::getInstance()->_avatar));
    if (!avatar) return nullptr; // a stored avatar the catalogue lacks
    // The cast to an unsigned type keeps the index in range even if the random source returns a
    // negative number.
    const WeaponConfig* weapon = avatar->weapons[static_cast<size_t>(random()) % avatar->weapons.size()];
    // An empty slot or a weapon without a power-up gives null, and the caller falls back to the
    // advance.
    return weapon && weapon->powerUpType != GameEntityType::None ? weapon : nullptr;
}

// Books the finished hand and, if it wins, prepares the panel. The profile is not credited here:
// the analytics entries below already report the prize, but the coins or items are added in
// didTapGetPrize().
void PokerLayer::revealFinalHand(const PokerCardHand& hand) {
    const PokerCardHandType kind = hand.getHand();
    playedHands.push_back(kind);
    const char* itemType = isRunMode() ? "PokerGame" : "PokerHome";
    if (hand.isWinning()) {
        fillPrizeContainer(kind);
        // The panel appears after 0.5 seconds and touches return after 1.0, so for its first half
        // second it can't be dismissed by a tap meant for the table.
        disableMenuWithEnableDelay(1.0f);
        // Set until the panel is up, so that the back key can't leave the screen or cash in while
        // a prize is about to show.
        _prizePending = true;
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                                               _prizePending = false;
                                               setVisiblePrizeContainer(true);
                                           })));
        const std::string ident = hand.getIdent();
        GAHelper::addResourceEvent(GAResourceType::Source, "Coin", PokerCardHand::getPrizeCoins(kind),
                                   itemType, ident);
        GAHelper::addResourceEvent(GAResourceType::Source, "Gem", PokerCardHand::getPrizeSpecialCoins(kind),
                                   itemType, ident);
        // The label's visibility stands for the second chance, so fillPrizeContainer() must have
        // run for this hand first.
        if (const engine::Node* heart = getPrizeChild(kPrizeHeartLabelTag); heart && heart->isVisible())
            GAHelper::addResourceEvent(GAResourceType::Source, "Lives", 1, itemType, ident);
        if (PokerCardHand::isPrizeSurprise(kind)) {
            // Created only to read the name for the report; the RefPtr lets go of it at the end of
            // the block.
            engine::RefPtr<GameEntity> object(GameEntity::create(surprisePrizeType));
            GAHelper::addResourceEvent(GAResourceType::Source, "PowerUp", surprisePrizeQuantity, itemType,
                                       object ? object->getName() : std::string());
        }
    }
    ++numHandsPlayed;
    GameManager* profile = GameManager::getInstance();
    profile->addPokerGameWithHand(kind);
    profile->save();
    // Counts this hand too, as it was added to playedHands at the top. Missions thus receive
    // totals that include the hand just played, like numHandsPlayed.
    const int winning =
        static_cast<int>(std::count_if(playedHands.begin(), playedHands.end(),
                                       [](PokerCardHandType k) { return k != PokerCardHandType::Nothing; }));
    for (Mission* mission : currentMissions())
        mission->updateWithCards(tableCards, hand, numHandsPlayed, winning);
    Achievement::didPlayPoker();
    GAHelper::addResourceEvent(GAResourceType::Sink, "Chip", 1, itemType, hand.getIdent());
}

void PokerLayer::didTapGetPrize() {
    // The hand is evaluated again from tableCards, so these must stay unchanged between the reveal
    // and this tap.
    const PokerCardHand hand(tableCards);
    const PokerCardHandType kind = hand.getHand();
    GameManager* profile = GameManager::getInstance();
    const int coins = PokerCardHand::getPrizeCoins(kind);
    const int specialCoins = PokerCardHand::getPrizeSpecialCoins(kind);
    const bool surprise = PokerCardHand::isPrizeSurprise(kind);
    if (!surprise) {
        profile->_money += coins;
        profile->_specialCoins += specialCoins;
        profile->save();
    } else if (surprisePrizeType == GameEntityType::PowerUpAdvance) {
        profile->_consumablesPowerUpAdvance += surprisePrizeQuantity;
        profile->save();
    } else if (const AvatarConfig* avatar =
                   AvatarConfig::getAvatar(static_cast<AvatarType>(profile->_avatar))) {
        // Finds the weapon again by its power-up type and credits the first match only, so two
        // slots of the same type don't both receive the prize.
        for (WeaponConfig* weapon : avatar->weapons)
            if (weapon && weapon->powerUpType == surprisePrizeType) {
                weapon->addConsumable(surprisePrizeQuantity);
                weapon->saveConsumables();
                break;
            }
    }
    addPrizeEffect(coins, specialCoins, surprise);
    setVisiblePrizeContainer(false);
    updateGUI();
    SoundManager::playEffect("buttonBuy.ogg");
    // Comes last because revive() removes this layer from the scene; the prize is already saved
    // and the panel closed by then.
    if (PokerCardHand::isPrizeReborn(kind) && isOnePlayerRun()) revive();
}

void PokerLayer::addPrizeEffect(int coins, int specialCoins, bool surprise) {
    engine::Node* effect = nullptr;
    // One effect at most, chosen in the order coins, special coins, surprise. A hand that pays
    // both currencies is credited with both but shows the coin effect.
    if (coins >= 1) {
        effect = Coin::createCoinPrizeNode(coins);
    } else if (specialCoins > 0) {
        effect = SpecialCoin::createSpecialCoinPrizeNode(specialCoins);
    } else if (surprise) {
        engine::ParticleSystem* melt =
            ParticleManager::getInstance()->createParticlesWithFile("particlesMeltUpgradeRange.plist");
        if (melt) {
            const engine::Color3B c = PowerUp::getRisingSunColor(surprisePrizeType);
            // The particle colours run from 0 to 1 and the prize colours from 0 to 255, so 255
            // becomes 1.0 and 51 becomes 0.2. Start and end get the same colour, so the particles
            // don't change hue as they fade.
            const engine::Color4F colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
            melt->setStartColor(colour);
            melt->setEndColor(colour);
            // Nothing else removes the effect, so it has to take itself off the layer when it
            // finishes.
            melt->setAutoRemoveOnFinish(true);
            melt->setPositionVariance(melt->getPositionVariance() * 0.3f);
            melt->setLife(melt->getLife() * 0.5f);
            melt->setLifeVariance(melt->getLifeVariance() * 0.5f);
            melt->setStartSize(melt->getStartSize() * 0.3f);
            melt->setStartSizeVariance(melt->getStartSizeVariance() * 0.3f);
            melt->setEndSize(melt->getEndSize() * 0.3f);
            melt->setEndSizeVariance(melt->getEndSizeVariance() * 0.3f);
            melt->setSpeed(melt->getSpeed() * 0.5f);
            melt->setSpeedVariance(melt->getSpeedVariance() * 0.5f);
            melt->setBlendFunc(engine::kAdditive);
            effect = melt;
        }
    }
    if (!effect) return;
    // Where the panel shows its prize (the panel itself spans the screen from its corner).
    const engine::Node* panel = getPrizeContainer();
    const engine::Node* icon = getPrizeChild(kPrizeSpriteTag);
    if (panel) effect->setPosition(icon ? panel->getPosition() + icon->getPosition() : panel->getPosition());
    addChild(effect, 10);
}

// Returns player 1 to the interrupted run with one life. The state is set before the game resumes,
// and the layer leaves the scene at the end. Without a game scene nothing happens.
void PokerLayer::revive() {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    GameState* state = scene ? scene->getGameState() : nullptr;
    if (!state) return;
    state->lives[0] = 1;
    // Chips that were not played go back to the run.
    state->pokerChipsToPlay = chips;
    state->pokerChipsSinceLastPoker = 0;
    ++state->reborns;
    ++state->pokerReborns;
    state->setSecondChanceRefused(false, 1);
    // Keeps the layer alive until this method returns, even if resuming the game or leaving the
    // parent drops the other references.
    engine::RefPtr<PokerLayer> self(this);
    _exiting = true; // nothing of this screen runs again
    scene->resumeGame();
    if (GUILayer* hud = scene->getGUILayer()) hud->runEntry();
    if (GameLayer* play = scene->getGameLayer())
        for (Character* character : play->getCharacters())
            if (character->getPlayer() == 1) character->reborn();
    SoundManager::playEffect("powerUpHealthPack.ogg");
    removeFromParent();
}

void PokerLayer::didTapCashInItem() {
    // Guards against a second call after the chips have been cashed in.
    if (chips <= 0) return;
    // Both rewards are worked out while chips still has its value: 3 chips at 50 coins give 150.
    // The count is set to 0 only after the effect, the profile and the reports have used it.
    const int coins = chips * cashInCoins;
    const int specialCoins = chips * cashInSpecialCoins;
    if (engine::Node* reward = createRewardNodeWithCoins(coins, specialCoins)) {
        if (const engine::Node* button = getCashInItem()) reward->setPosition(button->getPosition());
        if (engine::Node* container = getContainer()) container->addChild(reward, 10);
    }
    for (Mission* mission : currentMissions())
        mission->updateBecauseCashInPokerChips();
    GameManager* profile = GameManager::getInstance();
    profile->_pokerChipsCashedIn += chips;
    profile->_money += coins;
    profile->_specialCoins += specialCoins;
    profile->save();
    GAHelper::addResourceEvent(GAResourceType::Source, "Coin", coins, "Reward", "Chip");
    GAHelper::addResourceEvent(GAResourceType::Source, "Gem", specialCoins, "Reward", "Chip");
    chips = 0;
    SoundManager::playEffect("buttonBuy.ogg");
    // With no chips left this hides the cash in button and, in a run, shows close in its place.
    updateGUI();
}

void PokerLayer::didTapPrizesItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    AutoRemoveLayerColor* popUp = AutoRemoveLayerColor::create();
    if (!popUp) return;
    if (PokerPrize* prize = PokerPrize::create(isOnePlayerRun())) {
        const engine::Size size = popUp->getContentSize();
        prize->setPosition(engine::Vec2(0.5f * size.width, 0.5f * size.height));
        popUp->addChild(prize, 1);
    }
    // At z 0 the pop-up stays below the header at 1 and its menu at 2.
    addChild(popUp, 0);
}

void PokerLayer::didTapBackItem() {
    if (_exiting) return;
    SoundManager::playEffect("buttonClose.ogg");
    runAnimationExit();
}

void PokerLayer::didTapAndroidBackButton() {
    // A blocker up (a turn, the prize about to show, a hold's move), a reveal to come or the
    // exit under way: the key would cut the hand short or run the end-of-run chain twice.
    if (_exiting || _revealPending || _prizePending || getChildByTag(kBlockerTag)) return;
    const engine::Node* panel = getPrizeContainer();
    // An open prize comes first: the key collects it rather than leaving it behind.
    if (panel && panel->isVisible()) {
        didTapGetPrize();
        return;
    }
    const engine::Node* close = getCloseItem();
    const engine::Node* back = getHeaderBackItem();
    if ((close && close->isVisible()) || (back && back->isVisible())) {
        SoundManager::playEffect("buttonClose.ogg");
        runAnimationExit();
        return;
    }
    const engine::Node* cashIn = getCashInItem();
    // Reached in a run with chips left, where neither close nor back shows. The first press cashes
    // the chips in, which brings up close, and the next one leaves. While cards are held in a run
    // none of these buttons shows, so the key does nothing.
    if (cashIn && cashIn->isVisible()) didTapCashInItem();
}

void PokerLayer::didTapMissionsButton() {
    if (MissionLayer* missions = MissionLayer::create()) addChild(missions, kPopUpZ);
    SoundManager::playEffect("buttonOpen.ogg");
}

void PokerLayer::didTapMultiplierButton() {
    if (MultiplierLayer* multiplier = MultiplierLayer::create()) addChild(multiplier, kPopUpZ);
    SoundManager::playEffect("buttonOpen.ogg");
}

// --- Children ---

engine::Node* PokerLayer::getContainer() const {
    return getChildByTag(kContainerTag);
}

// Finds direct children only, and gives null if the container or the tag is missing. The other
// table getters build on it and pass that null on.
engine::Node* PokerLayer::getContainerChild(int tag) const {
    const engine::Node* container = getContainer();
    return container ? container->getChildByTag(tag) : nullptr;
}

engine::Label* PokerLayer::getContainerLabel(int tag) const {
    // Also null if the tag belongs to a node that is not a label.
    return dynamic_cast<engine::Label*>(getContainerChild(tag));
}

engine::Label* PokerLayer::getHandLabel() const {
    return getContainerLabel(kHandLabelTag);
}

engine::Node* PokerLayer::getCard(int position) const {
    // Positions run from 1 to kCards; anything else gives null, so an odd position can't reach a
    // neighbouring tag.
    return position >= 1 && position <= kCards ? getContainerChild(kFirstCardTag + position - 1) : nullptr;
}

// Has kCards entries in table order, with null for a card the layout lacks, so an index still
// matches holdCard.
std::vector<engine::Node*> PokerLayer::getCardNodes() const {
    std::vector<engine::Node*> cards;
    for (int p = 1; p <= kCards; ++p)
        cards.push_back(getCard(p));
    return cards;
}

engine::Menu* PokerLayer::getMenu() const {
    return dynamic_cast<engine::Menu*>(getContainerChild(kMenuTag));
}

engine::MenuItemSprite* PokerLayer::getMenuItem(int tag) const {
    // The table's buttons are children of the menu, not of the container, so they need this second
    // step.
    const engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
}

engine::Node* PokerLayer::getHeaderMenu() const {
    return getChildByTag(kHeaderMenuTag);
}

engine::MenuItemSprite* PokerLayer::getHeaderBackItem() const {
    const engine::Node* menu = getHeaderMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kHeaderBackItemTag)) : nullptr;
}

engine::Node* PokerLayer::getHeaderPokerChipSprite() const {
    return getChildByTag(kHeaderChipSpriteTag);
}

engine::Label* PokerLayer::getHeaderPokerChipLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kHeaderChipLabelTag));
}

engine::Node* PokerLayer::getHeaderEqLabel() const {
    return getChildByTag(kHeaderEqLabelTag);
}

engine::Node* PokerLayer::getPrizeContainer() const {
    return getChildByTag(kPrizeContainerTag);
}

// The panel hangs on the layer itself, beside the container, so its children are not found through
// getContainerChild().
engine::Node* PokerLayer::getPrizeChild(int tag) const {
    const engine::Node* panel = getPrizeContainer();
    return panel ? panel->getChildByTag(tag) : nullptr;
}

engine::Label* PokerLayer::getPrizeLabel(int tag) const {
    return dynamic_cast<engine::Label*>(getPrizeChild(tag));
}

engine::MenuItemSprite* PokerLayer::getPrizeMenuItem() const {
    const engine::Node* menu = getPrizeChild(kPrizeMenuTag);
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kPrizeMenuItemTag)) : nullptr;
}
