/*
 * Answers a hit on the rider with a timed show: cannon bursts on the ship, then a kraken that
 * clears the play layer. The hit method only schedules; each step is a separate delayed action on
 * the ship node. From its release the kraken runs on actions of its own sprite, and the final
 * strike is static, so it works from that sprite and its layer alone. The burst sound turn is the
 * one piece of state shared between ships.
 */
#include "player/vehicles/VehiclePirate.h"

#include <functional>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/effects/Sfx.h"
#include "player/VehicleRider.h"

// Holds 0 at the start or after a reset and 1 to 3 after a burst; the remainder by 3 is taken when
// it is read.
unsigned VehiclePirate::sBurstTurn = 0;

namespace {
constexpr const char* kKrakenFrame = "vehiclePirateKrakenKraken.png";
constexpr const char* kBurstSounds[] = {"explosion01.ogg", "explosion02.ogg", "explosion03.ogg"};
constexpr float kKrakenScale = 2.0f;

// Falls back to an empty sprite when the frame is missing, so callers use the result without a
// null test.
engine::Sprite* krakenSprite(const engine::Vec2& at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kKrakenFrame);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setScale(kKrakenScale);
    sprite->setPosition(at);
    return sprite;
}
// The cast is unchecked: the node must be a direct child of a GameLayer at the moment of the call,
// so read the layer before removing the node.
GameLayer* layerOf(engine::Node* node) {
    return static_cast<GameLayer*>(node->getParent()); // added with addNodeInEntityZ
}
} // namespace

// Player 1 reads lives slot 0, any other player slot 1. With 2 lives before the hit the show
// starts; with 1 the method returns and nothing is scheduled.
void VehiclePirate::runAnimationHit() {
    const GameState* state = getGameState();
    const VehicleRider* rider = getCharacter();
    if (!state || !rider || state->lives[rider->getPlayer() == 1 ? 0 : 1] < 2) return;
    const engine::Size u = getUnit();
    // The muzzle points are fractions of the main sprite's size, from left to right. For a 200 by
    // 100 ship they are (-30, -20), (-14, -20) and (4, -20).
    const engine::Vec2 b1{-0.15f * u.width, -0.2f * u.height};
    const engine::Vec2 b2{-0.07f * u.width, -0.2f * u.height};
    const engine::Vec2 b3{0.02f * u.width, -0.2f * u.height};
    auto at = [this](float wait, std::function<void()> call) {
        runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                           engine::CallFunc::create(std::move(call))));
    };
    // The waits all count from the hit, not from each other, because each call starts its own
    // sequence. The kraken sound at 0.675 s falls halfway between the second and third burst.
    at(0.0f, [this, b1] { runAnimationBurstCannon(b1); });
    at(0.45f, [this, b2] { runAnimationBurstCannon(b2); });
    at(0.675f, [] { SoundManager::playEffect("releaseTheKraken.ogg"); });
    at(0.9f, [this, b3] { runAnimationBurstCannon(b3); });
    at(1.35f, [this] { releaseTheKraken(); });
}

void VehiclePirate::runAnimationBurstCannon(const engine::Vec2& point) {
    // Cycles through the three sounds: turns 0, 1, 2 play one each and store 1, 2, 3, and the
    // stored 3 reads as 0 next time. The turn advances even when the burst sprite cannot be
    // created.
    const unsigned turn = sBurstTurn % 3;
    SoundManager::playEffect(kBurstSounds[turn]);
    sBurstTurn = turn + 1;
    engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName("vehiclePirateCannonBurst.png");
    if (!burst) return;
    addChild(burst, 2);
    burst->setPosition(point);
    burst->setScale(8.0f);
    burst->setBlendFunc(engine::kAdditive);
    burst->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.35f), engine::CallFunc::create([this, burst] {
            GameLayer* layer = getGameLayer();
            if (layer) {
                engine::ParticleSystem* smoke =
                    ParticleManager::getInstance()->createParticlesWithFile("particlesSmallSmoke.plist");
                if (smoke) {
                    layer->addNodeInParticlesContainer(smoke);
                    // The burst's position is in the ship's space while the smoke lives in the
                    // layer's particle container, so it is converted here, after the fade, and the
                    // smoke appears where the ship is by then.
                    smoke->setPosition(toLayer(this, burst->getPosition()));
                    smoke->setAutoRemoveOnFinish(true);
                }
            }
            // Removal comes last because the smoke's position is read from the burst.
            burst->removeFromParent();
        })));
}

void VehiclePirate::releaseTheKraken() {
    GameLayer* layer = getGameLayer();
    if (!layer) return;
    const engine::Size screen = layer->getContentSize();
    engine::Sprite* kraken = krakenSprite({0.0f, 0.0f});
    // This is the unscaled height; at scale 2 the sprite is drawn 2 * hk tall. With a centred
    // anchor and hk = 100, the start at y = -100 puts its top edge on the bottom of the screen,
    // and the rise of 200 ends at y = 100 with its lower edge there.
    const float hk = kraken->getContentSize().height;
    kraken->setPosition({screen.width / 2, -hk});
    layer->addNodeInEntityZ(kraken);
    // The kraken belongs to the layer: its closures reach the layer through their own sprite,
    // never through the ship, and run only while that sprite is on it.
    kraken->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([kraken] { layerOf(kraken)->addBigWaterImpact(kraken->getPositionX()); })));
    // Runs beside the splash sequence above: the splash comes at 0.5 s, during the rise, the
    // scream at 0.75 s and the strike at 1 s.
    kraken->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveBy::create(0.75f, {0.0f, 2 * hk})),
        engine::CallFunc::create([] { SoundManager::playEffect("krakenScream.ogg"); }),
        engine::DelayTime::create(0.25f), engine::CallFunc::create([kraken] { strike(kraken); })));
}

// Runs from the kraken's own action, so it reads the layer and the position first and removes the
// sprite as its last step.
void VehiclePirate::strike(engine::Sprite* kraken) {
    GameLayer* layer = layerOf(kraken);
    const engine::Vec2 at = kraken->getPosition();
    if (engine::Sprite* halo = Sfx::createHugeHalo()) {
        halo->setScale(halo->getScale() * 3);
        layer->addNodeInParticlesContainer(halo);
        halo->setPosition(at);
    }
    layer->killAllEnemies();

    // Carries a copy from the middle of the screen to half a content width past the edge. With a
    // 1000 wide layer and a 200 wide kraken the distance is 600, so the copies go from x = 500 to
    // 1100 and -100.
    const float half = layer->getContentSize().width / 2 + kraken->getContentSize().width / 2;
    for (const float direction : {1.0f, -1.0f}) {
        engine::Sprite* copy = krakenSprite(at);
        layer->addNodeInEntityZ(copy);
        copy->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, {direction * half, 0.0f}),
                                                 engine::RemoveSelf::create()));
        // This loop has no end of its own; it stops when the sequence above removes the copy after
        // 0.5 s, which leaves time for about ten ghosts. The ghosts are added to the layer, not to
        // the copy, so they stay behind and finish their own fade.
        copy->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.05f), engine::CallFunc::create([copy] {
                                         GameLayer* host = layerOf(copy);
                                         engine::Sprite* ghost = krakenSprite(copy->getPosition());
                                         ghost->setOpacity(200);
                                         host->addNodeInEntityZ(ghost);
                                         ghost->runAction(engine::Sequence::create(
                                             engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
                                         host->addBigWaterImpact(ghost->getPositionX());
                                     }))));
    }
    if (GameState* state = layer->getGameState()) state->krakenReleased = true;
    kraken->removeFromParent();
}
