/*
 * Runs an enemy submarine's whole visit from one action sequence built in init: rise, wait, fire,
 * sink, then count as dodged. The station is chosen from those that submarines already on the
 * layer leave free, and it fixes x for the entire visit. Difficulty is read while the sequence is
 * built, so later changes to it do not alter a submarine already made. Each rocket step calls
 * throwRocket, which looks up the run and the layer again at that moment.
 */
#include "world/enemies/EnemySubmarine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "world/WorldSprites.h"
#include "world/enemies/EnemyShared.h"

namespace {

constexpr const char* kHullFrame = "enemySubmarineBody.png";
constexpr float kRocketInterval = 0.5f;     // s
constexpr float kSinkTime = 0.25f;          // s
constexpr float kRocketTopOfScreen = 1.25f; // × H: the rockets aim straight up past the top

} // namespace

EnemySubmarine* EnemySubmarine::create() {
    return engine::createRef(new (std::nothrow) EnemySubmarine(),
                             [&](EnemySubmarine* o) { return o->init(); });
}

// Needs the hull's frame in the cache beforehand. Without it the result is 0, and the rise and the
// sinking in init then cover no distance.
float EnemySubmarine::getSubmarinePosY() {
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kHullFrame);
    return frame ? 0.5f * frame->getOriginalSize().height : 0.0f;
}

// With stations 0 and 2 taken, free starts with 1, 3 and count is 2, so rand() % 2 picks one of
// those. The test for zero must precede the modulo, which would otherwise divide by zero.
int EnemySubmarine::chooseStation(const bool taken[kStations]) {
    int free[kStations];
    int count = 0;
    for (int i = 0; i < kStations; ++i) {
        if (!taken[i]) free[count++] = i;
    }
    if (count == 0) return 2;
    return free[rand() % count];
}

// Without a run this is 0, which gives the slowest timings and a single rocket.
float EnemySubmarine::difficulty() const {
    const GameState* state = getGameState();
    return state ? state->getDifficultyFactor() : 0.0f;
}

// From 1.25 s at difficulty 0 down to 0.5 s at 1. A difficulty above 5/3 would make it negative.
float EnemySubmarine::getMoveTime() const {
    return 1.25f - 0.75f * difficulty();
}
float EnemySubmarine::getLaunchTime() const {
    return 1.0f - 0.75f * difficulty();
}
// Difficulty 0.5 gives ceil(2.5) = 3 rockets. The lower bound keeps one rocket at difficulty 0.
int EnemySubmarine::getNumRockets() const {
    return std::max(static_cast<int>(std::ceil(5.0f * difficulty())), 1);
}
engine::Vec2 EnemySubmarine::getGunStartPosition() const {
    const engine::Node* hull = getSprite();
    const engine::Size size = hull ? hull->getContentSize() : engine::Size();
    return engine::Vec2(0.09f * size.width, 0.06f * size.height);
}

bool EnemySubmarine::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemySubmarine);
    // Tag 1 is how getSprite finds the hull, and through it getGunStartPosition its size.
    addChild(createWorldSprite(kHullFrame), 0, 1);
    engine::Sprite* blade = createWorldSprite("enemySubmarineBlade01.png");
    addChild(blade, 1, 2);
    if (engine::Action* loop = createLoopAnimation("enemySubmarineBlade%.2d.png", 5, 0.02f))
        blade->runAction(loop);

    GameLayer* layer = getGameLayer();
    // This submarine is not on the layer yet, so the walk sees only the others.
    bool taken[kStations] = {false, false, false, false};
    if (layer) {
        for (GameEntity* entity : layer->getEntities()) {
            if (entity->getType() != GameEntityType::EnemySubmarine) continue;
            const int station = static_cast<EnemySubmarine*>(entity)->submarinePosition;
            if (station >= 0 && station < kStations) taken[station] = true;
        }
    }
    submarinePosition = chooseStation(taken);
    const float a = layer ? layer->getMinLimitGamePositionX() : 0.0f;
    const float b = layer ? layer->getMaxLimitGamePositionX() : 0.0f;
    // Four stations span three gaps: limits 0 and 300 give x 0, 100, 200 and 300.
    const float x = a + (b - a) / 3.0f * static_cast<float>(submarinePosition);
    const float h = 2.0f * getSubmarinePosY();
    // The centre starts half a hull below y 0, so the top edge is just at 0. Rising to half a hull
    // above puts the bottom edge there.
    setPosition(engine::Vec2(x, -0.5f * h));

    engine::Vector<engine::Action*> life;
    life.pushBack(
        engine::EaseExponentialOut::create(engine::MoveTo::create(getMoveTime(), engine::Vec2(x, 0.5f * h))));
    life.pushBack(engine::DelayTime::create(getLaunchTime()));
    const int rockets = getNumRockets();
    for (int i = 0; i < rockets; ++i) {
        life.pushBack(engine::CallFunc::create([this] { throwRocket(); }));
        // The pause also follows the last rocket, so sinking starts 0.5 s after it. At difficulty
        // 1 the visit lasts 0.5 + 0.25 + 5 × 0.5 + 0.25 = 3.5 s.
        life.pushBack(engine::DelayTime::create(kRocketInterval));
    }
    life.pushBack(engine::CallFunc::create([] { SoundManager::playEffect("submarineOut.ogg"); }));
    life.pushBack(engine::MoveTo::create(kSinkTime, engine::Vec2(x, -0.5f * h)));
    // Reached only if the sequence runs to its end on this node, after the hull has sunk.
    life.pushBack(engine::CallFunc::create([this] { dodge(); }));
    runAction(engine::Sequence::createWithArray(life));
    return true;
}

void EnemySubmarine::createBody() {
    createBodyWithShape("enemySubmarineBody");
}

void EnemySubmarine::onEnter() {
    Enemy::onEnter();
    SoundManager::playEffect("submarineIn.ogg");
}

// With all players dead the rocket is skipped but the sequence goes on, so the submarine still
// sinks on time.
void EnemySubmarine::throwRocket() {
    const GameState* state = getGameState();
    if (!state || state->areAllPlayersDead()) return;
    GameLayer* layer = getGameLayer();
    if (!layer) return;
    const engine::Vec2 start = toLayerSpace(this, getGunStartPosition());
    // The target shares the start's x, which makes the flight vertical.
    fire(GunType::BigRocket, start,
         engine::Vec2(start.x, kRocketTopOfScreen * layer->getContentSize().height));
    layer->addBurstHuge(start, -90.0f);
}

// Movement and fire come from the action sequence, so only the first-touch check is left for each
// step.
void EnemySubmarine::update(float) {
    if (GameState* state = getGameState()) checkFirstTouch(state->submarineTouched);
}

void EnemySubmarine::willBeDestroyed() {
    if (GameLayer* layer = getGameLayer()) {
        layer->addBigExplosion(getPosition());
        layer->playRandomExplosion();
    }
}
