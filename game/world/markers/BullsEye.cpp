/*
 * Builds a swinging target whose cross-hair is sized from the shooting range of player 1's
 * soldier, then counts the shots that hit it. The soldier is looked up anew for the size on
 * entering and for the colour at each shot test. The last hit marks the target dead, shows the
 * explosion, tells the delegate and only then leaves the scene.
 */
#include "world/markers/BullsEye.h"

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/Gun.h"
#include "world/pickups/Pickup.h"
#include "world/pickups/PrizeParts.h"

namespace {

// Starting at -8 and turning by 16 and back, the target swings between -8 and +8 degrees.
constexpr float kTilt = -8.0f;
constexpr float kSwing = 16.0f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGreen(0, 255, 0);

// Player 1's soldier and his shooting range; a range of 0 without him.
float playerShootRange(const GameEntity* entity, CollisionNode** soldier = nullptr) {
    // The cast gives null for a missing soldier or one that is not a Character, and the range is
    // then 0.
    auto* character = dynamic_cast<Character*>(getPlayerOneCharacter(entity));
    if (soldier) *soldier = character;
    return character ? character->getShootRange() : 0.0f;
}

} // namespace

BullsEye* BullsEye::create() {
    return engine::createRef(new (std::nothrow) BullsEye(), [](BullsEye* o) { return o->init(); });
}

bool BullsEye::init() {
    if (!GameEntity::init()) return false;
    delegate = nullptr;
    _hitsLeft = kHits;
    _material = CollisionMaterial::Wood;
    engine::Sprite* target = createWorldSprite("bullseyeBullseye.png");
    target->setScale(1.25f);
    target->setPosition(engine::Vec2(0.0f, 0.25f * target->getContentSize().height));
    target->setRotation(kTilt);
    addChild(target, 1);
    engine::Sprite* parachute = createWorldSprite("enemyParachutistParachute01.png");
    parachute->setScale(1.5f);
    parachute->setPosition(target->getPosition());
    parachute->setRotation(target->getRotation());
    addChild(parachute, 0);
    if (engine::Action* loop = createLoopAnimation("enemyParachutistParachute%.2d.png", 8, 0.075f))
        parachute->runAction(loop);
    for (engine::Node* part : {static_cast<engine::Node*>(target), static_cast<engine::Node*>(parachute)})
        part->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseSineInOut::create(engine::RotateBy::create(1.0f, kSwing)),
            engine::EaseSineInOut::create(engine::RotateBy::create(1.0f, -kSwing)))));
    return true;
}

void BullsEye::createBody() {
    createBodyWithShape("bullseye");
}

void BullsEye::onEnter() {
    GameEntity::onEnter();
    // Entering the scene again keeps the cross-hair made the first time.
    if (getCrossHair()) return;
    engine::Sprite* crossHair = createWorldSprite("bullseyeCrossHair.png");
    const float width = crossHair->getContentSize().width;
    // With a range of 200 points and a picture 100 wide the scale is 3.8: 380 points across, just
    // inside the 400 of the full circle. Without a soldier the scale is 0.
    if (width > 0.0f) crossHair->setScale(1.9f * playerShootRange(this) / width);
    crossHair->setBlendFunc(engine::kAdditive);
    crossHair->setColor(kRed);
    crossHair->setOpacity(160);
    crossHair->runAction(engine::RepeatForever::create(engine::RotateBy::create(6.0f, 360.0f)));
    addChild(crossHair, 0, kCrossHairTag);
}

engine::Sprite* BullsEye::getCrossHair() const {
    return static_cast<engine::Sprite*>(getChildByTag(kCrossHairTag));
}

bool BullsEye::canBeShotWithGunType(GunType type) const {
    return type != GunType::AcuaticRocket;
}

bool BullsEye::checkGunCollision(Gun* gun) {
    // Done before the shot is examined, so even a shot that misses or cannot count refreshes the
    // colour.
    if (engine::Sprite* crossHair = getCrossHair()) {
        CollisionNode* first = nullptr;
        const float range = playerShootRange(this, &first);
        const bool within = first && getPosition().distance(first->getPosition()) <= range;
        crossHair->setColor(within ? kGreen : kRed);
    }
    if (!gun || !isAlive() || !canBeShotWithGunType(gun->gunType) || !checkCollision(gun)) return false;
    // The first four hits end here and still report true.
    if (--_hitsLeft > 0) return true;
    // Keeps the object alive through the delegate's call and the removal, either of which may drop
    // the last other reference.
    engine::RefPtr<BullsEye> self(this);
    setAlive(false);
    if (PlayHost* host = PlayHost::of(this)) {
        host->addBigExplosion(getPosition());
        host->playRandomExplosion();
    }
    SoundManager::playEffect("bonus.ogg");
    if (delegate) delegate->didDestroyBullsEye();
    removeFromParent();
    return true;
}
