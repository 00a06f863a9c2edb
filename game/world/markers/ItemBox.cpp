/*
 * Flies a parachuted crate in a straight line across the screen and handles the shots that hit it.
 * init chooses a random start and target, and update steps towards the target until the crate has
 * passed it. Shots arrive through checkGunCollision, which lowers the hit points and either
 * flashes the crate or calls burst. burst marks the crate dead before anything else, because
 * update and checkGunCollision both stop on that flag.
 */
#include "world/markers/ItemBox.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "rewards/Achievement.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/Gun.h"
#include "world/pickups/Pickup.h"

namespace {

// Crate and parachute start at -8 degrees and turn by 16 and back, so they rock between -8 and 8,
// one second each way.
constexpr float kTilt = -8.0f;
constexpr float kSwing = 16.0f;

// Draws a whole number from 0 up to, but not including, the truncated bound. A bound below 1 gives
// 0, which avoids a remainder by zero; a bound of 96.4 gives 0 to 95.
int drawBelow(float bound) {
    const int n = static_cast<int>(bound);
    return n > 0 ? rand() % n : 0;
}

} // namespace

ItemBox* ItemBox::create() {
    return engine::createRef(new (std::nothrow) ItemBox(), [](ItemBox* o) { return o->init(); });
}

bool ItemBox::init() {
    if (!GameEntity::init()) return false;
    _missesShotsQuietly = true; // checkGunCollision tests the shape before it does anything
    _hitPoints = kStartHitPoints;
    _prize = GameEntityType::None;
    _material = CollisionMaterial::Wood;

    engine::Sprite* box = createWorldSprite("boxBox.png");
    box->setRotation(kTilt);
    addChild(box, 0, kBoxTag);
    engine::Sprite* parachute = createWorldSprite("boxParachute01.png");
    parachute->setScale(1.25f);
    // Parachute and crate are separate sprites; the same starting angle and the same swing keep
    // them moving as one.
    parachute->setRotation(box->getRotation());
    addChild(parachute, 1);
    if (engine::Action* loop = createLoopAnimation("boxParachute%.2d.png", 8, 0.075f))
        parachute->runAction(loop);
    for (engine::Node* part : {static_cast<engine::Node*>(box), static_cast<engine::Node*>(parachute)})
        part->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(1.0f, kSwing), engine::RotateBy::create(1.0f, -kSwing))));

    const engine::Size size = getPlayLayerSize(this);
    const float sea = SeaLayer::getDefaultHeight();
    const int r1 = drawBelow(0.2f * size.width);
    const int r2 = drawBelow(0.2f * size.height);
    const int r3 = drawBelow(0.2f * size.height);
    // On a layer 1000 points wide the crate starts at an x of about 1200 to 1399 and heads for
    // -200, so it is off screen at both ends.
    setPosition(engine::Vec2(1.2f * size.width + static_cast<float>(r1),
                             0.8f * size.height + static_cast<float>(r2)));
    _target = engine::Vec2(-0.2f * size.width, sea + 0.2f * size.height + static_cast<float>(r3));
    // Lets the hit flash, which tints this entity, show on the child sprites.
    setCascadeColorEnabled(true);
    return true;
}

void ItemBox::createBody() {
    createBodyWithShape("itemBoxBody");
}

float ItemBox::getSpeed() const {
    return PickupMotion::getDriftSpeed(this);
}

void ItemBox::update(float dt) {
    if (!isAlive()) return;
    engine::Vec2 towards = _target - getPosition();
    const float d = towards.length();
    // Scales the direction to length 1 so that speed does not depend on the distance left; the
    // test avoids dividing by zero.
    if (d > 0.0f) towards = towards * (1.0f / d);
    setPosition(getPosition() + towards * (getSpeed() * dt));
    // The step is not shortened near the target, so one that carries the crate past the target's x
    // removes it in the same call.
    if (getPositionX() < _target.x) removeFromParent();
}

bool ItemBox::canBeShotWithGunType(GunType type) const {
    return type != GunType::AcuaticRocket;
}

// Returns true when the shot struck the crate, whether or not it burst. The cheap tests come
// before the shape test, and a crate that has already burst ignores further shots, so its prize is
// released once.
bool ItemBox::checkGunCollision(Gun* gun) {
    if (!isAlive() || !gun || !canBeShotWithGunType(gun->gunType) || !checkCollision(gun)) return false;
    // Fractions are lost from what remains: 30 less 12.5 leaves 17, and 1 less 0.5 leaves 0, which
    // bursts the crate.
    _hitPoints = static_cast<int>(static_cast<float>(_hitPoints) - gun->damage);
    if (_hitPoints >= 1) {
        // A flash still running is left to finish, so rapid hits do not stack tints; its second
        // half returns the colour to white.
        if (!getActionByTag(kFlashTag)) {
            engine::Action* flash = engine::Sequence::create(engine::TintTo::create(0.05f, 255, 0, 0),
                                                             engine::TintTo::create(0.05f, 255, 255, 255));
            flash->setTag(kFlashTag);
            runAction(flash);
        }
        return true;
    }
    burst();
    return true;
}

void ItemBox::burst() {
    // Keeps the crate alive until the method ends, even if removeFromParent drops the last other
    // reference.
    engine::RefPtr<ItemBox> self(this);
    setAlive(false);
    GameState* state = getGameState();
    if (state) ++state->itemBoxesDestroyed;
    const engine::Vec2 position = getPosition();
    if (_prize != GameEntityType::None) {
        if (GameEntity* prize = GameEntity::create(_prize)) {
            prize->setPosition(position);
            PlayHost::addEntityBeside(this, prize);
        }
    }
    PlayHost* host = PlayHost::of(this);
    if (host) host->addSmallExplosion(position);
    const engine::Size box =
        getChildByTag(kBoxTag) ? getChildByTag(kBoxTag)->getContentSize() : engine::Size();
    for (int i = 0; i < kPlanks; ++i) {
        char frame[32];
        // Cycles through pieces 01, 02 and 03, four planks of each.
        std::snprintf(frame, sizeof frame, "boxPiece%.2d.png", i % 3 + 1);
        engine::Sprite* plank = createWorldSprite(frame);
        plank->setPosition(engine::Vec2(position.x, position.y - 0.25f * box.height));
        plank->setRotation(static_cast<float>(rand() % 360));
        // Sideways travel runs from -1.5 to 1.47 crate widths, and the jump height below from 0.25
        // to 2.24 crate heights. A draw of 80 gives 0.9 widths to the right.
        const float dx = box.width * static_cast<float>(rand() % 100 - 50) * 0.01f * 3.0f;
        const float height = static_cast<float>(rand() % 200 + 25) * 0.01f * box.height;
        plank->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::JumpBy::create(1.0f, engine::Vec2(dx, 0.0f), height, 1),
                                  engine::FadeOut::create(1.0f)),
            engine::RemoveSelf::create()));
        // The planks live outside the crate because it leaves the scene below; each removes itself
        // after its one-second jump.
        if (host) host->addNodeInParticlesContainer(plank);
    }
    if (state) Achievement::didDestroyBox(state);
    removeFromParent();
}
