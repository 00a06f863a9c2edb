// The play layer's effects on request. Each one composes particle systems from the particle
// manager, self-removing effect sprites, floating labels and sounds, added at fixed local z.
// Everything removes itself when done, except the trails and the cross-hair the caller keeps.
#include <cstdio>
#include <string>
#include <vector>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/ui/Shake.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/effects/Sfx.h"
#include "play/sea/SeaLayer.h"

namespace {
// Set on the holder node, so an icon and its count lean together, and a child's rise follows the
// tilted axis.
constexpr float kLabelTilt = -15.0f;
// Shared by the fade, the rise and the delay before removal, so a label leaves the scene just as
// it turns invisible. Timing one of them apart would cut the fade short or keep an unseen node.
constexpr float kLabelLife = 1.5f; // seconds
constexpr float kLabelScale = 0.75f;
constexpr float kHitFlashTime = 0.4f;
// Starting opacity out of 255, about 71 %, from which the flash fades to 0.
constexpr uint8_t kHitFlashAlpha = 180;
constexpr int kHitShakeFrequency = 10;

const std::vector<std::string> kExplosions = {"explosion01.ogg", "explosion02.ogg", "explosion03.ogg"};
const std::vector<std::string> kWaterExplosions = {"waterSplashBig01.ogg", "waterSplashBig02.ogg",
                                                   "waterSplashBig03.ogg"};
const std::vector<std::string> kWaterHits = {"waterSplashSmall01.ogg", "waterSplashSmall02.ogg",
                                             "waterSplashSmall03.ogg"};

// Bytes become the 0 to 1 floats particle colours use, so 51 gives 0.2; alpha is already in that
// range and passes through.
engine::Color4F withAlpha(const engine::Color3B& color, float alpha) {
    return engine::Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, alpha);
}

// Fades out while rising by `rise` over the labels' life.
void riseAndFade(engine::Node* node, float rise) {
    // Both actions run at once, and the move is relative, so it starts from wherever the node
    // stands. Removal is left to the caller.
    node->runAction(engine::Spawn::create(engine::FadeOut::create(kLabelLife),
                                          engine::MoveBy::create(kLabelLife, engine::Vec2(0.0f, rise))));
}
} // namespace

// --- Helpers --------------------------------------------------------------------------------

void GameLayer::tint(engine::ParticleSystem* system) const {
    // Only red, green and blue come from the sea theme; each alpha is read back from the system
    // first, so the fade written in its definition survives.
    system->setStartColor(withAlpha(_sea.waterParticlesColorStart, system->getStartColor().a));
    system->setEndColor(withAlpha(_sea.waterParticlesColorEnd, system->getEndColor().a));
}

// Gives null when the manager has no system for the file, so a caller that goes on to configure
// the result must check it. The point is in this layer's coordinates, since the system becomes its
// direct child.
engine::ParticleSystem* GameLayer::addParticles(const char* file, const engine::Vec2& p, int z, bool tinted,
                                                bool autoRemove) {
    engine::ParticleSystem* system = ParticleManager::getInstance()->createParticlesWithFile(file);
    if (!system) return nullptr;
    system->setPosition(p);
    if (tinted) tint(system);
    // With autoRemove set, the system leaves the layer by itself once finished, so a caller that
    // keeps the pointer must not rely on it beyond that moment without a reference of its own.
    system->setAutoRemoveOnFinish(autoRemove);
    addChild(system, z);
    return system;
}

// Accepts null, so a factory's result can be passed straight in. Nothing here removes the sprite:
// that is up to the actions it was created with. An angle of 0 leaves the rotation the factory
// gave it.
void GameLayer::addSfx(engine::Node* sprite, const engine::Vec2& p, int z, float angle) {
    if (!sprite) return;
    sprite->setPosition(p);
    if (angle != 0.0f) sprite->setRotation(angle);
    addChild(sprite, z);
}

// Unlike addSfx this does not test for null, so callers check first. The label's z of 13 puts it
// above the sea (8) and the foreground (10).
void GameLayer::addFloatingLabel(engine::Node* node, const engine::Vec2& p) {
    node->setPosition(p);
    node->setRotation(kLabelTilt);
    addChild(node, kFloatingLabelZ);
}

// --- Water ----------------------------------------------------------------------------------

void GameLayer::addWaterImpact(float x, engine::Node* circle, const char* particles, const char* particlesV) {
    // The height is sampled at this x because the surface varies along the sea; without a sea
    // layer the default height stands in.
    SeaLayer* sea = getSeaLayer();
    const float seaY = sea ? sea->getSeaHeightWithX(x) : SeaLayer::getDefaultHeight();
    engine::Vec2 at(x, seaY);
    if (circle) {
        // Lowers the point by half the circle's height, so a circle anchored at its middle touches
        // the surface with its top edge: surface 200 and height 40 give 180. The particles below
        // use the lowered point too; without a circle they start on the surface itself.
        at.y = seaY - 0.5f * circle->getContentSize().height;
        addSfx(circle, at, kParticlesZ);
    }
    addParticles(particles, at, kParticlesZ, true, true);
    addParticles(particlesV, at, kParticlesZ, true, true);
}

void GameLayer::addSmallWaterImpact(float x) {
    addWaterImpact(x, Sfx::createSmallWaterCircle(), "particlesWaterSmallImpact.plist",
                   "particlesWaterSmallImpactV.plist");
}

void GameLayer::addBigWaterImpact(float x) {
    addWaterImpact(x, Sfx::createBigWaterCircle(), "particlesWaterBigImpact.plist",
                   "particlesWaterBigImpactV.plist");
}

void GameLayer::addWaterSplash(float x) {
    SeaLayer* sea = getSeaLayer();
    const float seaY = sea ? sea->getSeaHeightWithX(x) : SeaLayer::getDefaultHeight();
    // Starts 5 % of the layer's height under the surface, 32 units for a height of 640.
    const engine::Vec2 at(x, seaY - 0.05f * getContentSize().height);
    engine::ParticleSystem* splash =
        addParticles("particlesWaterBigImpact.plist", at, kParticlesZ, true, true);
    if (!splash) return;
    // Grouped particles travel with their emitter, so the move below carries those already in the
    // air along with the wave instead of only shifting where new ones appear.
    splash->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    // The longest a particle can live: a life of 1.0 with a variance of 0.25 gives 1.25 s, which
    // becomes the length of the drift.
    const float life = splash->getLife() + splash->getLifeVariance();
    const float waveSpeed = sea ? sea->waveSpeed : 0.0f;
    // Drifts left at half the wave speed: speed 100 over 1.25 s moves it 62.5 units. A zero life
    // or a still sea needs no action.
    if (life > 0.0f && waveSpeed != 0.0f)
        splash->runAction(engine::MoveTo::create(life, engine::Vec2(x - 0.5f * waveSpeed * life, at.y)));
}

void GameLayer::addWaterJumpSplash(float x) {
    SeaLayer* sea = getSeaLayer();
    const float seaY = sea ? sea->getSeaHeightWithX(x) : SeaLayer::getDefaultHeight();
    // Stays where it was added, right on the surface, with neither the lowering nor the drift of
    // addWaterSplash.
    addParticles("particlesWaterJump.plist", engine::Vec2(x, seaY), kParticlesZ, true, true);
}

void GameLayer::addRainImpact(float x) {
    SeaLayer* sea = getSeaLayer();
    const float seaY = sea ? sea->getSeaHeightWithX(x) : SeaLayer::getDefaultHeight();
    // Untinted, so the definition's own colours are kept; additive blending then brightens
    // whatever lies behind the drops.
    if (engine::ParticleSystem* rain =
            addParticles("particlesRainImpact.plist", engine::Vec2(x, seaY), kParticlesZ, false, true))
        rain->setBlendAdditive(true);
}

// --- At a point -----------------------------------------------------------------------------

void GameLayer::addSmallExplosion(const engine::Vec2& p) {
    // The parts share one z, so the order of adding decides what covers what: smoke at the back,
    // then the fire, then the halo.
    addParticles("particlesSmallSmoke.plist", p, kParticlesZ, false, true);
    addParticles("particlesSmallExplosion.plist", p, kParticlesZ, false, true);
    addSfx(Sfx::createSmallHaloExplosion(), p, kParticlesZ);
}

void GameLayer::addBigExplosion(const engine::Vec2& p) {
    addParticles("particlesBigSmoke.plist", p, kParticlesZ, false, true);
    addParticles("particlesBigExplosion.plist", p, kParticlesZ, false, true);
    addSfx(Sfx::createBigHaloExplosion(), p, kParticlesZ);
    addSfx(Sfx::createRingExplosion(), p, kParticlesZ);
}

// Reuses the smoke and the ring of the big explosion; only the fire and the halo are larger.
void GameLayer::addHugeExplosion(const engine::Vec2& p) {
    addParticles("particlesBigSmoke.plist", p, kParticlesZ, false, true);
    addParticles("particlesHugeExplosion.plist", p, kParticlesZ, false, true);
    addSfx(Sfx::createHugeHaloExplosion(), p, kParticlesZ);
    addSfx(Sfx::createRingExplosion(), p, kParticlesZ);
}

void GameLayer::addBloodExplosion(const engine::Vec2& p) {
    addParticles("particlesBlood.plist", p, kParticlesZ, false, true);
}

void GameLayer::addRingExplosion(const engine::Vec2& p) {
    // A larger ring than the one inside the big and huge explosions, and shown alone.
    addSfx(Sfx::createHugeRingExplosion(), p, kParticlesZ);
}

void GameLayer::addGunHit(const engine::Vec2& p) {
    addSfx(Sfx::createGunHit(), p, kParticlesZ);
}

// Shows just the halo of the big explosion, with no particles; addGrapeshots is the one that emits
// them.
void GameLayer::addGrapeShot(const engine::Vec2& p) {
    addSfx(Sfx::createBigHaloExplosion(), p, kParticlesZ);
}

void GameLayer::addGrapeshots(const engine::Vec2& p) {
    addParticles("particlesGrapeshot.plist", p, kParticlesZ, false, true);
}

void GameLayer::addAmmunition(const engine::Vec2& p) {
    addSfx(Sfx::createAmmunition(), p, kParticlesZ);
}

void GameLayer::addPickEntityParticles(const engine::Vec2& p) {
    if (engine::ParticleSystem* pick = addParticles("particlesPickEntity.plist", p, kParticlesZ, false, true))
        pick->setBlendAdditive(true);
    // The halo goes at z 9, over the sea at 8, while the particles stay below it at 6.
    addSfx(Sfx::createPickHalo(), p, kPickHaloZ);
}

// --- Muzzle bursts --------------------------------------------------------------------------

void GameLayer::addBurstStar(const engine::Vec2& p, float angle) {
    // Each burst differs from the others only in its sprite; the angle reaches setRotation through
    // addSfx.
    addSfx(Sfx::createBurstStar(), p, kParticlesZ, angle);
}
void GameLayer::addBurstBig(const engine::Vec2& p, float angle) {
    addSfx(Sfx::createBurstBig(), p, kParticlesZ, angle);
}
void GameLayer::addBurstHuge(const engine::Vec2& p, float angle) {
    addSfx(Sfx::createBurstHuge(), p, kParticlesZ, angle);
}
void GameLayer::addBurstLaser(const engine::Vec2& p, float angle) {
    addSfx(Sfx::createBurstLaser(), p, kParticlesZ, angle);
}
void GameLayer::addBurstRedLaser(const engine::Vec2& p, float angle) {
    addSfx(Sfx::createBurstRedLaser(), p, kParticlesZ, angle);
}
void GameLayer::addBurstPlasma(const engine::Vec2& p, float angle) {
    addSfx(Sfx::createBurstPlasma(), p, kParticlesZ, angle);
}

// --- Kept by the caller ---------------------------------------------------------------------

engine::ParticleSystem* GameLayer::addSmokeTrailParticles() {
    // Starts at the layer's origin until the caller moves it, and sits at z 6 among the
    // explosions; the other three trails use 7, just under the sea.
    return addParticles("particlesSmokeTrail.plist", engine::Vec2::ZERO, kParticlesZ, false, true);
}
engine::ParticleSystem* GameLayer::addWaterEngineParticles() {
    return addParticles("particlesWaterEngine.plist", engine::Vec2::ZERO, kTrailsZ, true, true);
}
engine::ParticleSystem* GameLayer::addWaterSurfaceParticles() {
    return addParticles("particlesWaterBoat.plist", engine::Vec2::ZERO, kTrailsZ, true, true);
}
engine::ParticleSystem* GameLayer::addSmokeDustParticles() {
    return addParticles("particlesSmokeDust.plist", engine::Vec2::ZERO, kTrailsZ, false, true);
}

engine::Sprite* GameLayer::addCrossHairLaser() {
    // Added without addSfx, so it has no position yet. At z 7 it covers the entities (4) and
    // characters (5).
    engine::Sprite* crossHair = engine::Sprite::createWithSpriteFrameName("sfxCrossHairLaser.png");
    if (crossHair) addChild(crossHair, kTrailsZ);
    return crossHair;
}

void GameLayer::addNodeInParticlesContainer(engine::Node* node) {
    if (node) addChild(node, kParticlesZ);
}

void GameLayer::addNodeInEntityZ(engine::Node* node) {
    // Becomes a sibling of the entity layer at the same z, not one of its children, so walking
    // that layer's children does not meet it.
    if (node) addChild(node, kEntityLayerZ);
}

// --- Floating labels ------------------------------------------------------------------------

namespace {

// A count beside its icon (a chip, a special coin) that rises and fades where it was picked; the
// icon drawn at iconScale, the text starting labelOffset of the icon's width right of its middle.
engine::Node* createIconCountLabel(const char* iconFrame, float iconScale, float labelOffset,
                                   const char* text) {
    // The holder carries the position, the tilt and the removal timer, while icon and text each
    // run their own fade and rise. It is returned without a parent, so the caller has to add it.
    engine::Node* node = engine::Node::create();
    // Both stay 0 when the icon's frame is missing: the text then fades in place at the holder's
    // middle.
    float rise = 0.0f, labelX = 0.0f;
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(iconFrame)) {
        icon->setScale(iconScale);
        // The unscaled height: a 40-unit icon drawn at 0.75 is 30 high but still rises 40.
        rise = icon->getContentSize().height;
        // For a chip 40 wide, 0.55 * 40 * 0.75 = 16.5, which is 1.5 past its drawn edge at 15. The
        // coin's 0.5 at full scale starts the text exactly on the edge.
        labelX = labelOffset * icon->getContentSize().width * iconScale;
        node->addChild(icon);
        riseAndFade(icon, rise);
    }
    if (engine::Label* label = engine::Label::createWithBitmapFont("fontMedium.fnt", text)) {
        // Anchored at the left middle, so longer numbers grow to the right and never back over the
        // icon.
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setScale(kLabelScale);
        label->setPosition(labelX, 0.0f);
        node->addChild(label);
        riseAndFade(label, rise);
    }
    // Removing the holder takes the icon and the text with it.
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(kLabelLife), engine::RemoveSelf::create()));
    return node;
}

} // namespace

void GameLayer::addPokerChipQuantityLabel(int n, const engine::Vec2& p) {
    // Room to spare: the sign character, at most 11 characters of a 32-bit int and the terminator
    // need 13 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "x%d", n);
    addFloatingLabel(createIconCountLabel("pokerChip01.png", kLabelScale, 0.55f, text), p);
}

void GameLayer::addSpecialCoinLabel(int n, const engine::Vec2& p) {
    char text[24];
    std::snprintf(text, sizeof text, "+%d", n);
    addFloatingLabel(createIconCountLabel("guiSpecialCoin.png", 1.0f, 0.5f, text), p);
}

void GameLayer::addShamrockLuckyLabel(const engine::Vec2& p) {
    engine::Sprite* lucky = engine::Sprite::createWithSpriteFrameName("shamrockLucky.png");
    if (!lucky) return;
    addFloatingLabel(lucky, p);
    // The sprite is its own holder here, so it moves in the layer's space and rises straight up
    // although it is drawn tilted.
    riseAndFade(lucky, lucky->getContentSize().height);
    lucky->runAction(
        engine::Sequence::create(engine::DelayTime::create(kLabelLife), engine::RemoveSelf::create()));
}

// --- Hit flash and sounds -------------------------------------------------------------------

void GameLayer::addPlayerHitEffect() {
    // The flash is added to the parent, one z above this layer, so the shake below does not move
    // it. Without a parent only the shake runs.
    if (engine::Node* scene = getParent()) {
        engine::LayerColor* flash = engine::LayerColor::create(engine::Color4B(255, 0, 0, kHitFlashAlpha));
        scene->addChild(flash, getLocalZOrder() + 1);
        flash->runAction(
            engine::Sequence::create(engine::FadeTo::create(kHitFlashTime, 0), engine::RemoveSelf::create()));
    }
    // Sideways only, by 2 % of the width (20 units for 1000), and for as long as the flash, so
    // both end together.
    runAction(
        Shake::create(kHitFlashTime, engine::Vec2(0.02f * getContentSize().width, 0.0f), kHitShakeFrequency));
}

void GameLayer::playRandomExplosion() {
    SoundManager::playRandomEffect(kExplosions);
}
void GameLayer::playRandomWaterExplosion() {
    SoundManager::playRandomEffect(kWaterExplosions);
}
void GameLayer::playRandomWaterHit() {
    SoundManager::playRandomEffect(kWaterHits);
}
