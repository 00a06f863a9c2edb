/*
 * Decides what a plasma ball does at a hit: jump to another target or strike several at once and
 * end. didCollide() shows the hit, stores the node in _lastHitNode, which canCollide() then
 * refuses, and chooses between findBounceTarget() and strikeChain() by weapon level. Both walk the
 * children of the ball's parent and filter them with qualifies(), so they find nothing unless the
 * ball is in a layer under a PlayHost. The reduced damage, the scale and the bounce count carry
 * over from one bounce to the next.
 */
#include "world/guns/GunPlasma.h"

#include <array>
#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameState.h"
#include "play/effects/Lightning.h"
#include "play/effects/Sfx.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/GunParts.h"
#include "world/guns/GunTable.h"

namespace {

constexpr int kMaxBounces = 2;
constexpr float kBounceDamage = 0.75f;
constexpr float kBounceScaleBase = 0.5f; // scale after a bounce: base + step x (2 - bounces before)
constexpr float kBounceScaleStep = 0.15f;
constexpr float kBounceReach = 0.35f; // of the layer's width
// Squared points. It only has to exceed the first candidate's distance; the real limit is the
// reach test in findBounceTarget().
constexpr float kBounceSearchStart = 1e10f;

// The level-5 chain's bolts.
constexpr float kChainReach = 0.5f; // of the layer's width
constexpr float kBoltShown = 0.25f; // s
constexpr float kBoltFade = 0.25f;  // s
constexpr float kBoltWidth = 0.01f; // of the layer's width
constexpr float kBoltDisplacement = 0.15f;

const std::vector<std::string> kPlasma = {"plasma01.ogg", "plasma02.ogg", "plasma03.ogg"};
const std::vector<std::string> kLaserHit = {"laserHit01.ogg", "laserHit02.ogg", "laserHit03.ogg"};
const std::vector<std::string> kPlasmaLightning = {"plasmaLightning01.ogg", "plasmaLightning02.ogg",
                                                   "plasmaLightning03.ogg"};

engine::Rect layerRect(const PlayHost* host) {
    const engine::Size size = host->getLayerSize();
    return engine::Rect(0.0f, 0.0f, size.width, size.height);
}

// Saves the square root, so results must be compared with a squared reach.
float squaredDistance(const engine::Vec2& a, const engine::Vec2& b) {
    const engine::Vec2 d = a - b;
    return d.dot(d);
}

void addHalo(PlayHost* host, const engine::Vec2& at) {
    if (!host) return;
    if (engine::Sprite* halo = Sfx::createSmallHalo()) {
        halo->setPosition(at);
        host->addNodeInParticlesContainer(halo);
    }
}

} // namespace

void GunPlasma::configure() {
    _lastHitNode.reset();
    _speed = row().speed * getPTMRatio();
    const engine::Vec2 d = aimDirection();
    _velocity = d * _speed;
    placeAt(startPoint, d);
    addChild(createWorldSprite("gunPlasma.png"), 0);
    engine::Sprite* glow = createWorldSprite("gunPlasma.png");
    // The same picture is drawn a second time with additive blending, which brightens the ball.
    glow->setBlendFunc(engine::kAdditive);
    addChild(glow, 0);
    _bounces = 0;
}

void GunPlasma::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kPlasma);
}

void GunPlasma::onExit() {
    _lastHitNode.reset();
    Gun::onExit();
}

bool GunPlasma::qualifies(const GameEntity* entity, const CollisionNode* justHit,
                          const engine::Rect& layerRect) {
    // Tests the entity's position, not its outline: one that is partly in view but centred outside
    // the rectangle does not count.
    return entity != justHit && entity->isAlive() && entity->canBeShotWithGunType(GunType::Plasma) &&
           layerRect.containsPoint(entity->getPosition());
}

GameEntity* GunPlasma::findBounceTarget(const CollisionNode* justHit) const {
    const PlayHost* host = PlayHost::of(this);
    engine::Node* layer = getParent();
    if (!host || !layer) return nullptr;
    const float reach = kBounceReach * host->getLayerSize().width;
    const engine::Rect rect = layerRect(host);
    const engine::Vec2 at = getPosition();
    GameEntity* best = nullptr;
    float bestDistance = kBounceSearchStart;
    // The entity layer holds play objects only (GameLayer::addEntity).
    for (engine::Node* child : layer->getChildren()) {
        auto* entity = static_cast<GameEntity*>(child);
        if (!qualifies(entity, justHit, rect)) continue;
        const float distance = squaredDistance(entity->getPosition(), at);
        // On a layer 1000 points wide the reach is 350, so squared distances must stay below
        // 122500. The strict comparison keeps the earlier child when two are equally near.
        if (distance < reach * reach && distance < bestDistance) {
            bestDistance = distance;
            best = entity;
        }
    }
    return best;
}

void GunPlasma::strikeChain(const CollisionNode* justHit) {
    PlayHost* host = PlayHost::of(this);
    engine::Node* layer = getParent();
    if (!host || !layer) return;
    const float width = host->getLayerSize().width;
    const float reach = kChainReach * width;
    const engine::Rect rect = layerRect(host);
    const engine::Vec2 at = getPosition();

    // The picks are held first, so that what a strike destroys leaves the walk untouched.
    std::array<engine::RefPtr<GameEntity>, kMaxChainTargets> picks;
    int count = 0;
    for (engine::Node* child : layer->getChildren()) {
        auto* entity = static_cast<GameEntity*>(child);
        if (!qualifies(entity, justHit, rect)) continue;
        if (squaredDistance(entity->getPosition(), at) >= reach * reach) continue;
        picks[static_cast<size_t>(count++)] = entity;
        // The walk stops when the array is full; a fourth pick would write past its end.
        if (count == kMaxChainTargets) break;
    }

    for (int i = 0; i < count; ++i) {
        GameEntity* entity = picks[static_cast<size_t>(i)].get();
        // Read before the strike, so the bolt, the halo and the ball's temporary place all use the
        // same point, whatever the strike does to the entity.
        const engine::Vec2 target = entity->getPosition();
        // A bolt without its image is not drawn; the strike still lands.
        if (Lightning* bolt = Lightning::create(at, target, kBoltShown, kBoltFade, "lightning.png")) {
            host->addNodeInParticlesContainer(bolt);
            bolt->setColor(engine::Color3B::WHITE);
            bolt->removeWhenDone = true;
            bolt->hasBranch = false;
            bolt->lineWidth = kBoltWidth * width;
            bolt->displacement = static_cast<int32_t>(kBoltDisplacement * width);
            bolt->setBlendFunc(engine::kAlphaNonPremultiplied);
            bolt->strikeRandom();
        }
        addHalo(host, target);
        // The ball stands on the target while the entity checks it, then goes back, so the chain
        // leaves its own position unchanged.
        setPosition(target);
        entity->checkGunCollision(this);
        setPosition(at);
    }
    // Without a target in reach there is neither sound nor a mark in the game state.
    if (count > 0) {
        SoundManager::playRandomEffect(kPlasmaLightning);
        if (GameState* state = getGameState()) state->plasmaStruck = true;
    }
}

bool GunPlasma::didCollide(CollisionNode* node) {
    PlayHost* host = PlayHost::of(this);
    if (host) host->addGunHit(getPosition());
    addHalo(host, getPosition());
    SoundManager::playRandomEffect(kLaserHit);
    _lastHitNode = node;
    if (gunWeaponAtTopLevel(WeaponType::Plasma)) {
        strikeChain(node);
        return false;
    }
    // After two bounces the third hit ends the ball.
    if (_bounces >= kMaxBounces) return false;
    const int before = _bounces++;
    // Uses the count before this bounce: the first gives 0.5 + 0.15 x 2 = 0.8, the second 0.65.
    setScale(kBounceScaleBase + kBounceScaleStep * static_cast<float>(kMaxBounces - before));
    // The factor compounds: 100 becomes 75 after the first bounce and 56.25 after the second.
    damage *= kBounceDamage;
    GameEntity* next = findBounceTarget(node);
    if (!next) return false;
    // Aims once at where the target is now. The ball does not steer afterwards, so a target that
    // moves away can be missed. Normalising first keeps the speed the same whatever the distance.
    _velocity = (next->getPosition() - getPosition()).getNormalized() * _speed;
    return true;
}
