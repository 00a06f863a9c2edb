// The character's hits, death and rebirth, and the magnet's pull on pickups.
#include <algorithm>
#include <cstdio>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/services/GAHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/Device.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameEntityNames.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "player/Avatar.h"
#include "player/Character.h"
#include "player/Vehicle.h"
#include "player/states/CharacterStateDying.h"
#include "player/states/CharacterStateRunning.h"
#include "rewards/Achievement.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"

namespace {
// Twelve blinks of 2 x 0.15 s make 3.6 s, and isBlinking() holds for as long as they run, so
// changing either constant also changes how long a hit character can't be hit again.
constexpr int kBlinks = 12;
constexpr float kBlinkHalf = 0.15f; // s to red, and as long back
constexpr float kVibration = 1.0f;  // s
constexpr int kRebornZ = 4;
constexpr float kHaloWidth = 20.0f; // metres

// Slot in the per-player arrays of the game state. Any number other than 1 lands in slot 1.
int playerIndex(int player) {
    return player == 1 ? 0 : 1;
}
} // namespace

// The running blink action is itself the flag for the pause between hits: no separate field has to
// be kept in step, but the action must carry kBlinkActionTag.
bool Character::isBlinking() const {
    return getActionByTag(kBlinkActionTag) != nullptr;
}

// The cheap refusals come first, so the collision test runs only for a living character that is
// not blinking. True means the shot struck, even if the shield then absorbed it and no life was
// lost.
bool Character::checkCollisionWithGun(Gun* shot) {
    const GameState* state = getGameState();
    if (!shot || !state || state->isPlayerDead(_player) || isBlinking() || !checkCollision(shot))
        return false;
    takeHit(shot->shooterType);
    return true;
}

// Reports contact with any enemy, but only a mine costs a life here. For the other types the
// caller gets true and the character's lives stay as they are.
bool Character::checkCollisionWithEnemy(Enemy* enemy) {
    const GameState* state = getGameState();
    if (!enemy || !state || state->isPlayerDead(_player) || isBlinking() || !checkCollision(enemy))
        return false;
    if (enemy->getType() == GameEntityType::EnemyMine) takeHit(GameEntityType::EnemyMine);
    return true;
}

// An enabled shield ends the hit before didHit(), so no life is taken, no event is sent and no
// blink starts; only the vehicle plays its hit animation.
void Character::takeHit(GameEntityType cause) {
    Vehicle* mount = getVehicle();
    if (mount && mount->isShieldEnabled()) {
        mount->runAnimationHit();
        return;
    }
    if (Avatar* rider = getAvatar()) rider->runAnimationHit();
    if (mount) mount->runAnimationHit();
    if (GameLayer* layer = getGameLayer()) layer->addPlayerHitEffect();
    didHit(cause);
}

// Takes one life and then either kills the character or starts the blink. With 2 lives the hit
// leaves 1 and the character blinks; with 1 it leaves 0 and didDie() runs without a blink.
void Character::didHit(GameEntityType cause) {
    GameState* state = getGameState();
    if (!state) return;
    const int lives = --state->lives[playerIndex(_player)];
    state->didHitPlayer(_player, cause);
    if (isVibrationEnabled()) engine::Device::vibrate(kVibration);
    GAHelper::addResourceEvent(GAResourceType::Sink, "Lives", 1, "Lose", getGameEntityName(cause));
    Achievement::didHitPlayer();
    if (lives < 1) {
        didDie();
        return;
    }
    // One round fades to red and back to white. Ending on white matters, because it gives the
    // character its normal colours back when the last round is over.
    auto* blink =
        engine::Repeat::create(engine::Sequence::create(engine::TintTo::create(kBlinkHalf, 255, 0, 0),
                                                        engine::TintTo::create(kBlinkHalf, 255, 255, 255)),
                               kBlinks);
    blink->setTag(kBlinkActionTag);
    runAction(blink);
}

// The dying state is installed before the game state is looked up, so the character changes state
// even when there is no game state to record the death in.
void Character::didDie() {
    setState(new CharacterStateDying());
    GameState* state = getGameState();
    if (!state) return;
    state->setPlayerDead(true, _player);
    // Clears an answer left from an earlier death, so that this one starts with the second chance
    // not refused.
    state->setSecondChanceRefused(false, _player);

    char itemId[32];
    // The precision .2 pads the count to two digits: with one player and 3 rebirths the id is
    // SinglePlayer03.
    std::snprintf(itemId, sizeof itemId, state->numPlayers == 2 ? "MultiPlayer%.2d" : "SinglePlayer%.2d",
                  state->reborns);
    GAHelper::addResourceEvent(GAResourceType::Source, "Coin", state->getCoinsCollectedInLastDeath(), "Game",
                               itemId);
    char event[64];
    // Takes the score multiplier back out of the distance: 900 at a multiplier of 1.5 is reported
    // as 600. A multiplier of 0 or less reports 0 instead of dividing by it. The points event
    // below sends the distance as it stands.
    const float unscaled = state->scoreMultiplier > 0.0f ? state->distance / state->scoreMultiplier : 0.0f;
    std::snprintf(event, sizeof event, "End_game:continue:%d:distance", state->reborns);
    GAHelper::addDesignEvent(event, static_cast<int>(unscaled));
    std::snprintf(event, sizeof event, "End_game:continue:%d:points", state->reborns);
    GAHelper::addDesignEvent(event, static_cast<int>(state->distance));
}

// Starts the effects and leaves the rest to the halo's action sequence: when the fade is over it
// calls endHalo(), which leads to endReborn(). Until then _rebornRunning stays set and the player
// stays marked dead.
void Character::reborn() {
    _rebornRunning = true;
    if (engine::ParticleSystem* particles =
            ParticleManager::getInstance()->createParticlesWithFile("particlesReborn.plist")) {
        particles->setPosition(engine::Vec2::ZERO);
        particles->setPositionType(engine::ParticleSystem::PositionType::Grouped);
        particles->setAutoRemoveOnFinish(true);
        addChild(particles, kRebornZ);
    }
    engine::Sprite* halo = engine::Sprite::createWithSpriteFrameName("sfxHalo.png");
    if (!halo) halo = engine::Sprite::create(); // the rebirth still ends after its second
    halo->setPosition(engine::Vec2::ZERO);
    const float width = halo->getContentSize().width;
    // Scales the sprite to 20 metres whatever its image size: at 32 points per metre a 320 point
    // image gets 20 x 32 / 320 = 2. The empty fallback sprite may have no width, hence the test
    // before dividing.
    if (width > 0.0f) halo->setScale(kHaloWidth * getPTMRatio() / width);
    halo->setBlendFunc(engine::kAdditive);
    halo->setOpacity(0);
    addChild(halo, kRebornZ);
    halo->runAction(engine::Sequence::create(engine::FadeIn::create(kHaloTime),
                                             engine::CallFunc::create([this] { endHalo(); }),
                                             engine::RemoveSelf::create()));
}

void Character::endHalo() {
    if (GameLayer* layer = getGameLayer()) layer->addRingExplosion(getPosition());
    if (Avatar* rider = getAvatar()) rider->runAnimationIdle();
    if (Vehicle* mount = getVehicle()) mount->runAnimationIdle();
    endReborn();
}

namespace {
// The cast is unchecked, so whatever is added to the entity layer has to be a GameEntity.
int countEnemies(const GameLayer& layer) {
    int count = 0;
    if (const engine::Node* entities = layer.getEntityLayer())
        for (const engine::Node* child : entities->getChildren())
            if (static_cast<const GameEntity*>(child)->isEnemy()) ++count;
    return count;
}
} // namespace

// Puts the character back into the run. Enemies and guns are cleared while the player still counts
// as dead, and only then is he marked alive, so he does not return among the things that killed
// him.
void Character::endReborn() {
    _rebornRunning = false;
    setState(new CharacterStateRunning());
    GameState* state = getGameState();
    if (GameLayer* layer = getGameLayer()) {
        const int before = countEnemies(*layer);
        layer->killAllEnemies();
        const int after = countEnemies(*layer);
        // Counts the enemies that are gone when killAllEnemies() returns: 7 before and 2 after add
        // 5.
        if (state) state->enemiesKilledByReborn += before - after;
        layer->removeAllGuns();
    }
    if (state) state->setPlayerDead(false, _player);
    SoundManager::playEffect("explosion01.ogg");
    Achievement::didReborn(state);
}

// Gives a direction towards the character whose length is the pull's strength, not a force in
// layer units. At half the range the strength is 0.5, or kMagnetMinStrength if that is larger; the
// minimum keeps distant pickups moving, and from the full range outwards the pull is zero.
engine::Vec2 Character::getMagnetForceWithNode(const engine::Node* node) const {
    if (!node) return engine::Vec2::ZERO;
    const float range = kMagnetRange * getPTMRatio();
    const engine::Vec2 towards = getPosition() - node->getPosition();
    const float d = towards.length();
    if (d >= range) return engine::Vec2::ZERO;
    return towards.getNormalized() * std::max((range - d) / range, kMagnetMinStrength);
}
