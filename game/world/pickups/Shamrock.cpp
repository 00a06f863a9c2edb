/*
 * Turns one touched pickup into a timed rain of other entities. Each update tests for a collector
 * first and only otherwise moves the pickup or takes it out. A pick draws the whole list of spawns
 * at once and hands it to the play layer as a single action sequence. Nothing in that sequence
 * refers back to the pickup, so it can leave the scene immediately.
 */
#include "world/pickups/Shamrock.h"

#include <cstdlib>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameLayerHost.h"
#include "play/sea/SeaLayer.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/PrizeParts.h"

namespace {

constexpr int kSpecialSpawn = 10; // the 11th

// The play layer node as the play objects' host.
PlayHost* hostOf(engine::Node* playLayer) {
    // A layer that is itself a PlayHost is used directly, a GameLayer through GameLayerHost; any
    // other node gives null, which the caller must check.
    if (auto* host = dynamic_cast<PlayHost*>(playLayer)) return host;
    if (auto* layer = dynamic_cast<GameLayer*>(playLayer)) return GameLayerHost::bind(layer);
    return nullptr;
}

int drawBelow(float bound) {
    // The bound is cut to a whole number, so 336.7 gives 0 to 335. Below 1 the result is 0, which
    // avoids a modulo by zero.
    const int n = static_cast<int>(bound);
    return n > 0 ? rand() % n : 0;
}

} // namespace

Shamrock* Shamrock::create() {
    return engine::createRef(new (std::nothrow) Shamrock(), [](Shamrock* o) { return o->init(); });
}

bool Shamrock::init() {
    if (!GameEntity::init()) return false;
    _motion.floating = false;
    _motion.launch(0);
    engine::Sprite* sprite = createWorldSprite("shamrockShamrock01.png");
    addChild(sprite, 0, kSpriteTag);
    if (engine::Action* loop = createLoopAnimation("shamrockShamrock%.2d.png", 18, 0.075f))
        sprite->runAction(loop);
    addRisingSun(this, "shamrockRisingSun.png", 8.0f, engine::Color3B(255, 255, 255));
    return true;
}

void Shamrock::createBody() {
    createBodyWithShape("pokerChip");
}

void Shamrock::update(float dt) {
    if (_motion.findCollector(this) >= 0) {
        pick();
        return;
    }
    _motion.move(this, dt, engine::Vec2());
    if (_motion.shouldLeave(this)) removeFromParent();
}

void Shamrock::pick() {
    // Holds a reference until pick() ends, as removeFromParent() may drop the last other one.
    // Removal stays last because the lookups start from this node.
    engine::RefPtr<Shamrock> self(this);
    const engine::Vec2 position = getPosition();
    if (GameLayer* layer = getPlayGameLayer(this)) layer->addShamrockLuckyLabel(position);
    if (PlayHost* host = PlayHost::of(this)) host->addPickEntityParticles(position);
    SoundManager::playEffect("bonus.ogg");
    if (engine::Node* playLayer = getPlayLayerNode(this))
        startRain(playLayer, drawRain(getPlayLayerSize(this), SeaLayer::getDefaultHeight()));
    removeFromParent();
}

std::vector<Shamrock::RainSpawn> Shamrock::drawRain(const engine::Size& layerSize, float seaHeight) {
    const float left = 0.15f * layerSize.width;
    const float right = 0.85f * layerSize.width;
    const float bottom = seaHeight + 0.1f * (layerSize.height - seaHeight);
    const float top = seaHeight + 0.9f * (layerSize.height - seaHeight);
    std::vector<RainSpawn> spawns;
    spawns.reserve(kRainCount);
    // On a 480 x 320 layer with the sea at 70, x runs from 72 to 407 and y from 95 to 294.
    for (int k = 0; k < kRainCount; ++k) {
        const float x = left + static_cast<float>(drawBelow(right - left));
        const float y = bottom + static_cast<float>(drawBelow(top - bottom));
        GameEntityType type = GameEntityType::Coin;
        if (k == kSpecialSpawn) {
            // 0 gives the special coin, 1 to 4 the poker chip, and 5 to 19 keep the coin set
            // above.
            const int r = rand() % 20;
            if (r == 0)
                type = GameEntityType::SpecialCoin;
            else if (r <= 4)
                type = GameEntityType::PokerChip;
        }
        spawns.push_back({type, engine::Vec2(x, y)});
    }
    return spawns;
}

void Shamrock::startRain(engine::Node* playLayer, const std::vector<RainSpawn>& spawns) {
    if (!playLayer || spawns.empty()) return;
    std::vector<engine::Action*> steps;
    steps.reserve(2 * spawns.size());
    for (const RainSpawn& spawn : spawns) {
        // The call below copies its spawn, since the caller's list may be gone by then. An early
        // return there skips one spawn and the sequence goes on.
        steps.push_back(engine::DelayTime::create(kRainInterval));
        // The action runs on the play layer, so the layer outlives every call.
        steps.push_back(engine::CallFunc::create([playLayer, spawn] {
            PlayHost* host = hostOf(playLayer);
            GameEntity* entity = GameEntity::create(spawn.type);
            if (!host || !entity) return;
            entity->setPosition(spawn.position);
            host->addEntity(entity);
            host->addPickEntityParticles(spawn.position);
            SoundManager::playEffect("bling.ogg");
        }));
    }
    playLayer->runAction(engine::Sequence::createWithArray(steps));
}
