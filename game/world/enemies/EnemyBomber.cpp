/*
 * Flies a bomber level across the layer and lets bombs fall at evenly spaced x positions.
 * nextBomb, counted from 1, links the parts: update compares the position with that bomb's drop
 * point, fires, raises the counter and only then calls runBombAnimation, which reads it to refill
 * or empty the hanging place. willBeDestroyed reads the same counter to tell whether a bomb had
 * dropped.
 */
#include "world/enemies/EnemyBomber.h"

#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "world/WorldSprites.h"
#include "world/enemies/EnemyShared.h"

namespace {

constexpr int kBodyTag = 1;
constexpr int kBombTag = 2;
constexpr int kBladeTag = 3;
constexpr int kSlideTag = 1;
constexpr float kSpeedShare = 0.25f;               // of the run's speed
constexpr float kHeight = 0.85f;                   // × H
constexpr float kStartAt = -0.2f;                  // × W
constexpr float kExitAt = 1.2f;                    // × W
constexpr float kSlide = 0.6f;                     // of the bomb's height
constexpr float kSlideTime = 0.25f;                // s
const engine::Vec2 kHangingBomb{-0.184f, -0.237f}; // of the body's size
const engine::Vec2 kFirstHeading{0.03f, -0.01f};   // of the body's size

} // namespace

EnemyBomber* EnemyBomber::create() {
    return engine::createRef(new (std::nothrow) EnemyBomber(), [&](EnemyBomber* o) { return o->init(); });
}

float EnemyBomber::getSpeed() const {
    const GameState* state = getGameState();
    return (state ? state->getSpeed() : 0.0f) * kSpeedShare * getPTMRatio();
}

engine::Vec2 EnemyBomber::getGunStartPosition() const {
    const engine::Node* body = getSprite();
    const engine::Size size = body ? body->getContentSize() : engine::Size();
    return engine::Vec2(kHangingBomb.x * size.width, kHangingBomb.y * size.height);
}

// Three bombs over a width of 1000 give a spacing of 250 and drops at 225, 475 and 725; the tenth
// of a spacing taken off makes each drop a little early.
float EnemyBomber::bombDropX(int k, int n, float w) {
    const float s = w / static_cast<float>(n + 1);
    return s * static_cast<float>(k) - 0.1f * s;
}

float EnemyBomber::getPositionXWithBomb(int k) const {
    const GameLayer* layer = getGameLayer();
    return bombDropX(k, numBombs, layer ? layer->getContentSize().width : 0.0f);
}

bool EnemyBomber::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyBomber);
    nextBomb = 1;
    const GameState* state = getGameState();
    // Truncated, so difficulty 0.5 gives 3 bombs and a fourth needs 0.75.
    numBombs = static_cast<int>(4.0f * (state ? state->getDifficultyFactor() : 0.0f)) + 1;
    engine::Sprite* body = createWorldSprite("enemyBomberBody.png");
    addChild(body, 1, kBodyTag);
    engine::Sprite* bomb = createWorldSprite("enemyBomberBomb.png");
    // Needs the body added above: the hanging place is a share of its size, and without it would
    // fall on the node's origin.
    bomb->setPosition(getGunStartPosition());
    addChild(bomb, 0, kBombTag);
    engine::Sprite* blade = createWorldSprite("enemyBomberBlade01.png");
    addChild(blade, 1, kBladeTag);
    if (engine::Action* loop = createLoopAnimation("enemyBomberBlade%.2d.png", 5, 0.02f))
        blade->runAction(loop);
    const GameLayer* layer = getGameLayer();
    const engine::Size size = layer ? layer->getContentSize() : engine::Size();
    setPosition(engine::Vec2(kStartAt * size.width, kHeight * size.height));
    exitPoint = engine::Vec2(kExitAt * size.width, kHeight * size.height);
    return true;
}

void EnemyBomber::createBody() {
    createBodyWithShape("enemyBomberBody");
}

void EnemyBomber::update(float dt) {
    setPositionX(getPositionX() + getSpeed() * dt);
    // Leaving is checked before the bombs, so a bomber that has just been removed does not fire.
    if (getPositionX() > exitPoint.x) {
        dodge();
        return;
    }
    const GameState* state = getGameState();
    if (nextBomb > numBombs || !state || state->areAllPlayersDead()) return;
    // At most one bomb falls per update; if a long step passes two drop points, the second falls
    // on the next update.
    if (getPositionX() < getPositionXWithBomb(nextBomb)) return;
    const engine::Node* body = getSprite();
    const engine::Size size = body ? body->getContentSize() : engine::Size();
    const engine::Vec2 start = toLayerSpace(this, getGunStartPosition());
    // The target only gives a heading: for a body of 200 by 100 it lies 6 to the right of the
    // start and 1 below it.
    fire(GunType::SharkBomb, start,
         start + engine::Vec2(kFirstHeading.x * size.width, kFirstHeading.y * size.height));
    ++nextBomb;
    runBombAnimation();
}

void EnemyBomber::runBombAnimation() {
    engine::Node* bomb = getBomb();
    if (!bomb) return;
    // The counter is already raised here, so being past numBombs means the last bomb has gone.
    if (nextBomb > numBombs) {
        bomb->setVisible(false);
        return;
    }
    // A new lift during a slide would leave the bomb off its place, since MoveBy is relative.
    if (bomb->getActionByTag(kSlideTag)) return;
    const float h = bomb->getContentSize().height;
    // With a height of 50 it jumps 30 up and slides 30 down, ending where it began.
    bomb->setPositionY(bomb->getPositionY() + kSlide * h);
    engine::Action* slide =
        bomb->runAction(engine::MoveBy::create(kSlideTime, engine::Vec2(0.0f, -kSlide * h)));
    slide->setTag(kSlideTag);
}

void EnemyBomber::willBeDestroyed() {
    GameState* state = getGameState();
    // Still 1 means no bomb had been dropped.
    if (state && nextBomb == 1) ++state->bombersBeforeBombing;
    if (GameLayer* layer = getGameLayer()) {
        layer->addBigExplosion(getPosition());
        layer->playRandomExplosion();
        layer->addGrapeshots(getPosition());
    }
}
