/*
 * Runs a collectable coin that adds to two counters when touched, and builds the burst nodes that
 * show the same coin as a reward. Each update either collects the coin and removes it, or moves it
 * and checks whether it should leave. The bursts are separate nodes and change no counter.
 */
#include "world/pickups/SpecialCoin.h"

#include <algorithm>
#include <cstdlib>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/text/NumberFormat.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/effects/Sfx.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/PrizeParts.h"

namespace {

// Shared by the coin's own loop and the burst's, so both follow a change in the number of
// pictures.
constexpr int kFrames = 9;

} // namespace

SpecialCoin* SpecialCoin::create() {
    return engine::createRef(new (std::nothrow) SpecialCoin(), [](SpecialCoin* o) { return o->init(); });
}

bool SpecialCoin::init() {
    if (!GameEntity::init()) return false;
    _motion.floating = false;
    _motion.launch(0);
    engine::Sprite* sprite = createWorldSprite("specialCoin01.png");
    addChild(sprite, 0, kSpriteTag);
    if (engine::Action* loop = createLoopAnimation("specialCoin%.2d.png", kFrames, 0.075f))
        sprite->runAction(loop);
    addRisingSun(this, "specialCoinRisingSun.png", 6.0f, engine::Color3B(0, 255, 0));
    return true;
}

void SpecialCoin::createBody() {
    createBodyWithShape("coin");
}

void SpecialCoin::update(float dt) {
    if (_motion.findCollector(this) >= 0) {
        // Keeps the coin alive through its own removal below. The label and particles come before
        // that, while the coin is still in the scene.
        engine::RefPtr<SpecialCoin> self(this);
        const engine::Vec2 position = getPosition();
        // Without a game state the run's count is skipped, but the profile's still goes up.
        if (GameState* state = getGameState()) ++state->specialCoins;
        ++GameManager::getInstance()->_specialCoins;
        if (PlayHost* host = PlayHost::of(this)) host->addPickEntityParticles(position);
        if (GameLayer* layer = getPlayGameLayer(this)) layer->addSpecialCoinLabel(1, position);
        SoundManager::playEffect("fish.ogg");
        removeFromParent();
        return;
    }
    _motion.move(this, dt, engine::Vec2());
    if (_motion.shouldLeave(this)) removeFromParent();
}

engine::Node* SpecialCoin::createSpecialCoinPrizeNode() {
    return createPrizeBurstNode("specialCoin01.png",
                                [] { return createLoopAnimation("specialCoin%.2d.png", kFrames, 0.05f); });
}

engine::Node* SpecialCoin::createSpecialCoinPrizeNode(int amount) {
    engine::Node* node = createSpecialCoinPrizeNode();
    // The amount changes only the label, not the burst, and is passed on unchecked, zero and
    // negative values included.
    addPrizeAmountLabel(node, amount, engine::Color3B(149, 203, 38));
    return node;
}
