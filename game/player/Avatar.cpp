/*
 * Draws the rider as one sprite whose picture follows a single angle, `degrees`. Creation loads
 * the sheet, turns the table's muzzle factors into points, looks up the aiming and firing frames
 * and starts the idle loop. Aiming and firing stop the loops, set the angle from the target and
 * pick a frame; firing also schedules its own end and adds a burst at the muzzle. The per-step
 * update then turns the angle back to rest and restarts the idle loop there. Picture, muzzle point
 * and burst rotation derive from the same frame number, so they have to be changed together.
 */
#include "player/Avatar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "core/ui/AnimationHelper.h"
#include "engine/Director.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/AvatarTable.h"
#include "player/VehicleRider.h"

namespace {
constexpr int kFrames = 19;
constexpr float kIdleDelay = 0.08f;
constexpr float kDyingDelay = 0.2f;
constexpr int kDyingFrames = 2;
constexpr float kDyingPause = 2.0f;

// The number is padded to two digits: sheet "avatarHan", kind "Aiming" and 7 give
// "avatarHanAiming07.png".
std::string frameName(const std::string& sheet, const char* kind, int n) {
    char number[8];
    std::snprintf(number, sizeof number, "%.2d", n);
    return sheet + kind + number + ".png";
}

// The cache is keyed by name and the name contains the sheet, so avatars of one sheet share an
// entry. The old entry is removed first, so the name leads to the frames looked up now.
void rebuildAnimation(const std::string& name, const std::string& pattern, int count, float delay) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    cache->removeAnimation(name);
    cache->addAnimation(engine::Animation::createWithSpriteFrames(
                            AnimationHelper::getSpriteFramesPyramid(pattern, count), delay),
                        name);
}

// Appends without clearing: init calls it once per gun, which puts gun 2's points right behind the
// 19 of gun 1.
void fill(std::vector<engine::Vec2>& out, const MuzzleSet& set, const engine::Size& size) {
    for (const engine::Vec2& k : set)
        out.emplace_back(k.x * size.width, k.y * size.height);
}
} // namespace

Avatar* Avatar::create(AvatarType type) {
    return engine::createRef(new (std::nothrow) Avatar(), [type](Avatar* a) { return a->init(type); });
}

bool Avatar::init(AvatarType type) {
    if (!engine::Node::init()) return false;
    row = findAvatarRow(type);
    if (!row) return false;
    avatarType = type;
    degrees = kRestDegrees;
    isFiring = isSecondGun = false;
    sheetName = row->sheetName;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Has to come before the lookups below, which ask for the sheet's frames by name.
    frames->addSpriteFramesWithFile(sheetName + ".plist");

    // Aiming frame 1 is the measure for the muzzle factors of all 19 frames, so without it no
    // point can be computed and creation fails.
    const std::string first = getAimingSpriteFrameName(1);
    engine::SpriteFrame* measure = frames->getSpriteFrameByName(first);
    if (!measure) {
        engine::log("Avatar: frame %s is missing; the avatar is not made", first.c_str());
        return false;
    }
    const engine::Size size = measure->getOriginalSize();
    gunStartPositions.clear();
    // A copy, because the changes below are written into it and the table's set may serve several
    // avatars.
    MuzzleSet gun1 = *row->gun1;
    for (const auto& change : row->changes) {
        if (!change) continue;
        // Frames count from 1, array slots from 0. For Zombie's frame 9 the change with kx 0.44
        // and no ky turns (0.24, 0.1) into (0.44, 0.1).
        engine::Vec2& k = gun1[change->frame - 1];
        k.x = change->kx;
        if (change->ky) k.y = *change->ky;
    }
    fill(gunStartPositions, gun1, size);
    if (row->gun2) fill(gunStartPositions, *row->gun2, size);
    // Index 9 is frame 10, the rest pose. It is read after the changes, so Rous gets (0.245,
    // 0.135) times the frame size and not the set's (0.23, 0.08).
    gunOverchargerPosition =
        row->overcharge ? engine::Vec2(row->overcharge->x * size.width, row->overcharge->y * size.height)
                        : gunStartPositions[9];

    aimingFrames.clear();
    firingFrames.clear();
    for (int n = 1; n <= kFrames; ++n) {
        // A missing frame leaves a null entry and is not skipped, so index n - 1 stays frame n;
        // updateFireOrAimSprite then keeps the picture it has.
        aimingFrames.emplace_back(frames->getSpriteFrameByName(getAimingSpriteFrameName(n)));
        firingFrames.emplace_back(frames->getSpriteFrameByName(getFiringSpriteFrameName(n)));
    }

    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(first);
    if (!sprite) return false;
    sprite->setScale(row->spriteScale);
    addChild(sprite, 0, kSpriteTag);

    // Both animations go into the cache before runAnimationIdle asks for its own by name.
    rebuildAnimation(getAnimationIdleName(), sheetName + "Idle%.2d.png", row->idleFrames, kIdleDelay);
    rebuildAnimation(getAnimationDyingName(), sheetName + "Dying%.2d.png", kDyingFrames, kDyingDelay);
    runAnimationIdle();
    return true;
}

// Both halves fold onto the same frames, as the left one is drawn mirrored. 84 gives 1 +
// round(8.4) = 9, 90 and -90 both give 10, and -127 gives 10 + round(3.7) = 14.
int Avatar::getNumFrame(float a) {
    int n;
    if (a > 90.0f)
        n = 10 + static_cast<int>(std::round((a - 90.0f) / 10.0f));
    else if (a > 0.0f)
        n = 1 + static_cast<int>(std::round(a / 10.0f));
    else if (a > -90.0f)
        n = 1 + static_cast<int>(std::round(a / -10.0f));
    else
        n = 10 + static_cast<int>(std::round((a + 90.0f) / -10.0f));
    // An angle relative to a tilted character can pass 180: 200 gives 21, held at 19, so the
    // result can index the frame vectors.
    return std::max(std::min(n, kFrames), 1);
}

engine::Sprite* Avatar::getSprite() const {
    return static_cast<engine::Sprite*>(getChildByTag(kSpriteTag));
}

VehicleRider* Avatar::getCharacter() const {
    return dynamic_cast<VehicleRider*>(getParent());
}

// The cast gives null while another kind of scene runs; getGameState and getGameLayer pass that
// null on to their callers.
GameScene* Avatar::getGameScene() const {
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

GameState* Avatar::getGameState() const {
    GameScene* scene = getGameScene();
    return scene ? scene->getGameState() : nullptr;
}

GameLayer* Avatar::getGameLayer() const {
    GameScene* scene = getGameScene();
    return scene ? scene->getGameLayer() : nullptr;
}

std::string Avatar::getAimingSpriteFrameName(int n) const {
    return frameName(sheetName, "Aiming", n);
}

std::string Avatar::getFiringSpriteFrameName(int n) const {
    return frameName(sheetName, "Firing", n);
}

void Avatar::updateFireOrAimSprite() {
    engine::Sprite* sprite = getSprite();
    if (!sprite) return;
    sprite->setFlippedX(degrees < 0);
    const int n = getNumFrame();
    const auto& frames = isFiring ? firingFrames : aimingFrames;
    if (engine::SpriteFrame* frame = frames[n - 1].get()) sprite->setSpriteFrame(frame);
}

// Keeps the present angle without a target or parent. A target to the right, d = (5, 0), gives
// atan2(-5, 0) = -pi / 2, which becomes 90; with the character turned by 20 the result is 70. The
// two positions are subtracted as they are, so target and character must share a coordinate space.
float Avatar::degreesToward(const engine::Node* target) const {
    const engine::Node* character = getParent();
    if (!target || !character) return degrees;
    const engine::Vec2 d = target->getPosition() - character->getPosition();
    // The signed angle from (0, 1) to d, counter-clockwise positive.
    const float radians = std::atan2(-d.x, d.y);
    return radians * -57.29578f - character->getRotation();
}

void Avatar::updateDegreesAtEntity(const engine::Node* target) {
    degrees = degreesToward(target);
}

void Avatar::runAnimationAim(const engine::Node* target) {
    stopAllAnimations();
    updateDegreesAtEntity(target);
    updateFireOrAimSprite();
}

void Avatar::runAnimationFire(const engine::Node* target) {
    stopAllAnimations();
    // Set before the sprite is updated, which chooses between the firing and aiming frames by it.
    isFiring = true;
    updateDegreesAtEntity(target);
    updateFireOrAimSprite();

    // A shot within 0.05 s of the last one replaces the pending end, so an earlier timer cannot
    // cut the newer firing frame short.
    stopActionByTag(kEndOfFireTag);
    engine::Action* end = engine::Sequence::create(engine::DelayTime::create(kFiringSeconds),
                                                   engine::CallFunc::create([this] { endOfFire(); }));
    end->setTag(kEndOfFireTag);
    runAction(end);

    const int n = getNumFrame();
    // Clockwise from pointing right, in the steps of the frames. Frame 10 gives 0 on the right and
    // 270 - 90 = 180 on the left; frame 1 gives -90 or 270, both straight up.
    const float rotation = degrees >= 0 ? 10.0f * (n - 10) : 270.0f - 10.0f * (n - 1);
    const engine::Vec2 point = convertToWorldSpace(getGunStartPosition());
    GameLayer* layer = getGameLayer();
    const GameState* state = getGameState();
    VehicleRider* rider = getCharacter();
    // Tested after the frame and its timer are set, so the shot still shows and ends without a
    // play scene or rider; just the burst is left out.
    if (!layer || !state || !rider) return;
    const WeaponConfig* weapon = state->getWeapon(rider->getPlayer());
    const engine::Vec2 shell = getParent()->getPosition();
    // A missing weapon counts as GunType::None and takes the default, a big burst without a shell.
    switch (weapon ? weapon->gunType : GunType::None) {
    case GunType::Pistol:
        layer->addBurstStar(point, rotation);
        layer->addAmmunition(shell);
        break;
    case GunType::Laser:
        layer->addBurstLaser(point, rotation);
        break;
    case GunType::Plasma:
        layer->addBurstPlasma(point, rotation);
        break;
    case GunType::RedLaser:
        layer->addBurstRedLaser(point, rotation);
        break;
    case GunType::HeavyMachineGun:
    case GunType::SpreadGun:
        layer->addBurstBig(point, rotation);
        layer->addAmmunition(shell);
        break;
    default:
        layer->addBurstBig(point, rotation);
        break;
    }
}

// Vincent changes guns when a shot ends, so the muzzle stays with the gun that fired while the
// firing frame shows. isFiring is cleared first, so the sprite goes back to an aiming frame.
void Avatar::endOfFire() {
    isFiring = false;
    if (avatarType == AvatarType::Vincent) isSecondGun = !isSecondGun;
    updateFireOrAimSprite();
}

engine::Vec2 Avatar::getGunStartPosition() const {
    const int n = getNumFrame();
    // Gun 2's points start at index 19: frame 1 is 1 + 18 = 19 and frame 19 is 37. Gun 1 takes 0
    // to 18.
    const size_t i = isSecondGun && avatarType == AvatarType::Vincent ? n + 18 : n - 1;
    if (i >= gunStartPositions.size()) return {};
    engine::Vec2 p = gunStartPositions[i];
    if (degrees < 0) p.x = -p.x;
    return p;
}

void Avatar::update(float dt) {
    const GameState* state = getGameState();
    VehicleRider* rider = getCharacter();
    // A dead rider has to stop here, because the branches below would end the dying loop.
    if (!state || !rider || !state->runStarted || state->isPlayerDead(rider->getPlayer())) return;
    if (degrees < kRestDegrees) {
        stopAllAnimations();
        // The clamp ends the turn at exactly 90, which the last branch needs to be reached. At dt
        // = 1/60 a step is 3 degrees; from -90 the gun swings up through 0 and is at rest after
        // one second.
        degrees = std::min(degrees + kReturnDegreesPerSecond * dt, kRestDegrees);
        updateFireOrAimSprite();
    } else if (degrees > kRestDegrees) {
        stopAllAnimations();
        degrees = std::max(degrees - kReturnDegreesPerSecond * dt, kRestDegrees);
        updateFireOrAimSprite();
    } else {
        runAnimationIdle();
    }
}

void Avatar::runAnimationIdle() {
    engine::Sprite* sprite = getSprite();
    // At rest this is called in every sub-step, so a running loop is left alone; restarting it
    // would hold it at its beginning.
    if (!sprite || sprite->getActionByTag(kIdleTag)) return;
    stopAllAnimations();
    engine::Animation* idle = engine::AnimationCache::getInstance()->getAnimation(getAnimationIdleName());
    if (engine::Action* loop = AnimationHelper::createActionAnimationRepeatForever(idle)) {
        loop->setTag(kIdleTag);
        sprite->runAction(loop);
    }
}

void Avatar::runAnimationHit() {
    if (row) SoundManager::playEffect(row->scream);
}

void Avatar::runAnimationDie() {
    engine::Sprite* sprite = getSprite();
    if (!sprite || sprite->getActionByTag(kDyingTag)) return;
    stopAllAnimations();
    engine::Animation* dying = engine::AnimationCache::getInstance()->getAnimation(getAnimationDyingName());
    if (engine::Animate* frames = engine::Animate::create(dying)) {
        engine::Action* loop = engine::RepeatForever::create(
            engine::Sequence::create(frames, engine::DelayTime::create(kDyingPause)));
        loop->setTag(kDyingTag);
        sprite->runAction(loop);
    }
    // The dying loop is shown unmirrored, even if the last aim was to the left.
    sprite->setFlippedX(false);
}

void Avatar::stopAllAnimations() {
    if (engine::Sprite* sprite = getSprite()) {
        sprite->stopActionByTag(kIdleTag);
        sprite->stopActionByTag(kDyingTag);
    }
}
