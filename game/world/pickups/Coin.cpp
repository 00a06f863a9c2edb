/*
 * Takes a coin from its launch to the moment it is credited. update lets PickupMotion move it
 * until a character touches it; pick then fixes its value and collector and starts a tagged flight
 * to the HUD, during which update does nothing. Only arrive, called at the end of that flight,
 * changes the totals and removes the coin.
 */
#include "world/pickups/Coin.h"

#include <cmath>
#include <cstdlib>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/services/RandomSource.h"
#include "core/text/NumberFormat.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/GameState.h"
#include "play/effects/Sfx.h"
#include "rewards/Achievement.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/PrizeParts.h"

namespace {

constexpr int kSpriteTag = 1;
constexpr float kFrameDelay = 0.05f;
constexpr int kFrames = 9;
// Shared by the move and the shrink, so the coin reaches zero size just as it arrives.
constexpr float kFlightTime = 1.0f;
const std::vector<std::string> kPickUp = {"coinPickUp01.ogg", "coinPickUp02.ogg", "coinPickUp03.ogg"};

engine::Action* coinAnimation() {
    return createLoopAnimation("coinCoin%.2d.png", kFrames, kFrameDelay);
}

} // namespace

Coin* Coin::create() {
    return engine::createRef(new (std::nothrow) Coin(), [&](Coin* o) { return o->init(); });
}

bool Coin::init() {
    if (!GameEntity::init()) return false;
    _motion.floating = false;
    engine::Sprite* sprite = createWorldSprite("coinCoin01.png");
    addChild(sprite, 0, kSpriteTag);
    if (engine::Action* loop = coinAnimation()) sprite->runAction(loop);
    // The remainder is cast to int before 45 is taken off; in unsigned arithmetic a draw of 10
    // would wrap round instead of giving -35.
    _motion.launch(static_cast<int>(random32() % 90u) - 45);
    return true;
}

void Coin::createBody() {
    createBodyWithShape("coin");
}

bool Coin::isFlying() const {
    return getActionByTag(kFlightTag) != nullptr;
}

void Coin::update(float dt) {
    // Keeps the coin from being collected twice and stops the fall and drift from working against
    // the flight.
    if (isFlying()) return;
    const int collector = _motion.findCollector(this);
    if (collector >= 0) {
        pick(collector);
        return;
    }
    _motion.move(this, dt, getMagnetPull(this));
    if (_motion.shouldLeave(this)) removeFromParent();
}

void Coin::pick(int collector) {
    PlayHost* host = PlayHost::of(this);
    const GameState* state = getGameState();
    // Value and collector are stored because arrive needs them a second later, when the gadget or
    // the touching character may have changed.
    _value = state && state->isGadgetEnabled(GadgetType::DoubleMoney) ? 2 : 1;
    _collectorPlayer = host ? host->getCharacterPlayer(collector) : 1;
    if (host) host->addPickEntityParticles(getPosition());
    SoundManager::playRandomEffect(kPickUp);
    const engine::Vec2 target = host ? host->getCoinIconPosition() : getPosition();

    engine::Sprite* trail = createWorldSprite("coinTrail.png");
    trail->setBlendFunc(engine::kAdditive);
    trail->setScaleY(4.0f);
    trail->setScaleX(8.0f);
    trail->setOpacity(128);
    const engine::Vec2 towards = target - getPosition();
    // Set once, because the flight is a straight line. As a child of the coin, the trail shrinks
    // with it.
    trail->setRotation(-std::atan2(towards.y, towards.x) * 57.29578f);
    addChild(trail, 1);

    runAction(engine::ScaleTo::create(kFlightTime, 0.0f));
    engine::Action* flight = runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kFlightTime, target)),
        engine::CallFunc::create([this] { arrive(); })));
    // isFlying depends on this tag, which sits on the sequence that ends in arrive and not on the
    // separate shrink.
    flight->setTag(kFlightTag);
}

void Coin::arrive() {
    GameManager::getInstance()->_money += _value;
    if (GameState* state = getGameState()) {
        state->coins += _value;
        // Tests whether the collector is dead on arrival, not at the touch. Such coins count in
        // both totals: a value of 2 adds 2 to coins and 2 to coinsWhileDead.
        if (state->isPlayerDead(_collectorPlayer)) state->coinsWhileDead += _value;
        // Comes after the additions so that the achievement check sees the new total.
        Achievement::didPickMoney(state);
    }
    removeFromParent();
}

engine::Node* Coin::createCoinPrizeNode() {
    // Passes the animation as a function, so the loops are created by the burst helper.
    return createPrizeBurstNode("coinCoin01.png", coinAnimation);
}

engine::Node* Coin::createCoinPrizeNode(int amount) {
    engine::Node* node = createCoinPrizeNode();
    // The amount is only written on the node; this method credits nothing.
    addPrizeAmountLabel(node, amount, engine::Color3B(255, 243, 47));
    return node;
}
