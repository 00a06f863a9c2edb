// The poker screen's animations: the cards turning one after another, a card's face, the reveal
// of the hand, the slide-out and the floating amount of a cash-in.
#include "core/media/SoundManager.h"
#include "core/text/NumberFormat.h"
#include "core/ui/SpriteOrEmpty.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "poker/PokerCardHand.h"
#include "poker/PokerLayer.h"
#include "poker/PokerLayerDelegate.h"

namespace {

// Turns start 0.2 s after the deal and then 0.1 s apart. With five cards turning, the last one
// starts at 0.6 s, takes two half turns and is done at 0.9 s, and the reveal comes at 1.2 s.
// Longer turns need a longer kRevealAfterTurns, or the hand is named before its last card shows.
constexpr float kFirstTurn = 0.2f;
constexpr float kTurnStep = 0.1f;
constexpr float kRevealAfterTurns = 0.5f;
constexpr float kHalfTurn = 0.15f;
constexpr float kCardMove = 0.1f;
constexpr float kSlideOutTime = 0.7f;
constexpr float kFlashTime = 1.0f;
constexpr float kRewardRise = 2.0f;

const engine::Color3B kRedSuit(231, 29, 6);

// Null stands for a number without a letter; createFrontNode then builds the frame name from the
// digits, such as "cardNumber7.png".
const char* numberFrameOfFace(int number) {
    switch (number) {
    case 1:
        return "cardNumberA.png";
    case 11:
        return "cardNumberJ.png";
    case 12:
        return "cardNumberQ.png";
    case 13:
        return "cardNumberK.png";
    default:
        return nullptr;
    }
}

// Null for 2 to 10, whose faces carry just the number and the suit.
const char* pictureFrame(int number) {
    switch (number) {
    case 1:
        return "cardA.png";
    case 11:
        return "cardJ.png";
    case 12:
        return "cardQ.png";
    case 13:
        return "cardK.png";
    default:
        return nullptr;
    }
}

} // namespace

// Expects tableCards to hold the new cards already, while holdCard still tells which positions
// keep theirs and so do not turn.
void PokerLayer::runAnimationDrawCards() {
    if (tableCards.size() != kCards) return;
    // didTapDealItem clears isHolding before it calls this, so the cards held through a deal are
    // not lowered here.
    if (isHolding)
        for (int i = 0; i < kCards; ++i)
            moveCard(i, false);
    // Counts the cards that turn, not the positions, so held cards leave no pause. With the first
    // and third held, the other three start at 0.2, 0.3 and 0.4 s.
    int k = 0;
    for (int i = 0; i < kCards; ++i) {
        if (holdCard[static_cast<size_t>(i)]) continue;
        engine::Node* card = getCard(i + 1);
        if (!card) continue;
        // Copied now because the turn runs later and must show the card of this deal.
        const PokerCardConfig config = tableCards[static_cast<size_t>(i)];
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kFirstTurn + kTurnStep * static_cast<float>(k)),
            engine::CallFunc::create([this, card, config] { runAnimationFlip(card, config); })));
        ++k;
    }
    // From 0.7 s when all five cards are held to 1.2 s when none is.
    const float reveal = kFirstTurn + kTurnStep * static_cast<float>(k) + kRevealAfterTurns;
    // Cleared before runAnimationHand is called, so whatever that sets off already finds no reveal
    // pending.
    _revealPending = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(reveal), engine::CallFunc::create([this] {
                                           _revealPending = false;
                                           runAnimationHand();
                                       })));
    // Lasts as long as the reveal delay, so touches cannot change the holds or start another deal
    // while cards are still turning.
    disableMenuWithEnableDelay(reveal);
}

// Squeezes the card to zero width, swaps its children while nothing can be seen, and widens it
// again. The card node itself stays, and with it its tag and position. The scale read here is the
// one restored at the end, so a turn must not start while another is running on the same card.
void PokerLayer::runAnimationFlip(engine::Node* card, PokerCardConfig config) {
    playRandomFlipSound();
    const float scaleX = card->getScaleX(), scaleY = card->getScaleY();
    card->runAction(engine::Sequence::create(
        engine::EaseCubicIn::create(engine::ScaleTo::create(kHalfTurn, 0.0f, scaleY)),
        engine::CallFunc::create([this, card, config] {
            card->removeAllChildren();
            if (engine::Node* front = createFrontNode(config)) card->addChild(front);
        }),
        engine::ScaleTo::create(kHalfTurn, scaleX, scaleY)));
}

// Stacks the number, picture and suit over the blank face, all centred on the same point, so where
// each one appears on the card is decided by its frame. The node takes the size of the face.
engine::Node* PokerLayer::createFrontNode(PokerCardConfig config) {
    engine::Node* node = engine::Node::create();
    if (!node) return nullptr;
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Sprite* face = spriteOrEmpty("cardFront.png");
    const engine::Size size = face->getContentSize();
    node->setContentSize(size);
    const engine::Vec2 middle(0.5f * size.width, 0.5f * size.height);
    face->setPosition(middle);
    node->addChild(face);
    auto add = [&](const std::string& frame) {
        engine::Sprite* sprite = spriteOrEmpty(frame);
        sprite->setPosition(middle);
        node->addChild(sprite, 1);
        return sprite;
    };
    // A card whose number lies outside 1 to 13 gets neither number nor picture, just its suit
    // frame.
    if (config.number >= 1 && config.number <= 13) {
        const char* named = numberFrameOfFace(config.number);
        engine::Sprite* number =
            add(named ? std::string(named) : "cardNumber" + std::to_string(config.number) + ".png");
        // Only the number is tinted; picture and suit keep the colours of their frames.
        number->setColor(config.isRed() ? kRedSuit : engine::Color3B::BLACK);
        if (const char* picture = pictureFrame(config.number)) add(picture);
    }
    static const char* const kSuitFrames[] = {"cardClub.png", "cardDiamond.png", "cardHeart.png",
                                              "cardSpade.png", "cardJoker.png"};
    // The suit is used directly as the index, so kSuitFrames must keep the order of the suit
    // constants. The check keeps other values out of the array.
    if (config.suit >= PokerCardConfig::kClubs && config.suit <= PokerCardConfig::kJoker)
        add(kSuitFrames[config.suit]);
    return node;
}

// Takes its draw from the same source as the dealing, so each card turned uses up one number of a
// seeded or scripted sequence.
void PokerLayer::playRandomFlipSound() {
    static const char* const kSounds[] = {"flipCard01.ogg", "flipCard02.ogg", "flipCard03.ogg"};
    SoundManager::playEffect(kSounds[random() % 3]);
}

// Runs after both the first draw and the replacement. It names the hand, raises the cards that
// form it and marks them as held, which gives the player a suggested hold after the first draw.
// Only with isHolding cleared is the hand final and passed to revealFinalHand.
void PokerLayer::runAnimationHand() {
    if (tableCards.size() != kCards) return;
    const PokerCardHand hand(tableCards);
    engine::Label* label = getHandLabel();
    if (label) label->setString(hand.getHandName());
    if (hand.isWinning()) {
        SoundManager::playEffect("bonus.ogg");
        // A second copy of the name glows over the label, doubling in size while it fades for a
        // second, then removes itself. It is added beside the label, so the label's position can
        // be used unchanged.
        if (label && label->getParent())
            if (engine::Label* flash =
                    engine::Label::createWithBitmapFont("fontLarge.fnt", hand.getHandName())) {
                flash->setPosition(label->getPosition());
                flash->setScale(label->getScaleX());
                flash->setBlendFunc(engine::kAdditive);
                label->getParent()->addChild(flash, label->getLocalZOrder() + 1);
                flash->runAction(
                    engine::Sequence::create(engine::Spawn::create(engine::ScaleBy::create(kFlashTime, 2.0f),
                                                                   engine::FadeOut::create(kFlashTime)),
                                             engine::RemoveSelf::create()));
            }
    }
    for (int i = 0; i < kCards; ++i) {
        // Overwrites whatever the player had held before.
        holdCard[static_cast<size_t>(i)] = hand.isCardInHand(tableCards[static_cast<size_t>(i)]);
        moveCard(i, holdCard[static_cast<size_t>(i)]);
    }
    updateGUI();
    if (!isHolding) revealFinalHand(hand);
}

// The flag lets the exit run once, so the delegate is told once however often this is called. The
// blocker added here has no delay and stays up for the whole slide of one screen width to the
// left.
void PokerLayer::runAnimationExit() {
    if (_exiting) return;
    _exiting = true;
    if (SwallowTouchesLayer* blocker = SwallowTouchesLayer::create()) addChild(blocker, kBlockerTag);
    const float w = getContentSize().width;
    SoundManager::playEffect("woosh.ogg");
    runAction(engine::Sequence::create(
        engine::EaseExponentialIn::create(engine::MoveBy::create(kSlideOutTime, engine::Vec2(-w, 0.0f))),
        engine::CallFunc::create([this] {
            engine::RefPtr<PokerLayer> self(this); // the delegate may lay the next screen first
            if (delegate) delegate->didCloseCardLayout();
            removeFromParent();
        })));
}

// The x is read when the move starts, so only the height changes.
void PokerLayer::runAnimationBack(engine::Node* card) {
    if (card)
        card->runAction(engine::MoveTo::create(kCardMove, engine::Vec2(card->getPositionX(), cardRestY)));
}

void PokerLayer::runAnimationHold(engine::Node* card) {
    if (card)
        card->runAction(engine::MoveTo::create(kCardMove, engine::Vec2(card->getPositionX(), cardRaisedY)));
}

// Shows one currency: with 50 coins and 3 special coins only the 50 appears, and special coins are
// used when coins is below 1. The caller places the node and removes it, as the parts merely fade
// out.
engine::Node* PokerLayer::createRewardNodeWithCoins(int coins, int specialCoins) {
    engine::Node* node = engine::Node::create();
    if (!node) return nullptr;
    const bool inCoins = coins >= 1;
    engine::Label* label = engine::Label::createWithBitmapFont(
        "fontMedium.fnt", NumberFormat::formatInteger(inCoins ? coins : specialCoins));
    if (!label) return node;
    label->setColor(inCoins ? engine::Color3B(255, 243, 47) : engine::Color3B(149, 203, 38));
    node->addChild(label);
    engine::Sprite* icon = spriteOrEmpty(inCoins ? "guiCoin.png" : "guiSpecialCoin.png");
    // Puts the icon against the left edge of the label: a label 60 wide and an icon 20 wide give x
    // = -40.
    icon->setPosition(
        engine::Vec2(-(0.5f * label->getContentSize().width + 0.5f * icon->getContentSize().width),
                     label->getPositionY()));
    node->addChild(icon, 2);
    const engine::Vec2 rise(0.0f, 2.0f * label->getContentSize().height);
    // Both parts run their own actions, so the fade does not depend on the node passing its
    // opacity down.
    for (engine::Node* part : {static_cast<engine::Node*>(label), static_cast<engine::Node*>(icon)})
        part->runAction(engine::Spawn::create(engine::MoveBy::create(kRewardRise, rise),
                                              engine::FadeOut::create(kRewardRise)));
    return node;
}
