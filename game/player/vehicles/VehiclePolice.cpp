/*
 * Turns a hit into either a breaking shield or a siren. The shield sprite's visibility is the
 * whole state: the first hit hides it, nothing here shows it again, and later hits go to the
 * lights.
 */
#include "player/vehicles/VehiclePolice.h"

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kBlinks = 8;
constexpr float kBlinkFade = 0.2f; // seconds each way
} // namespace

// One pulse takes 2 s, down to opacity 150 and back to 255. It changes only the opacity, so the
// visibility test is not affected.
void VehiclePolice::didBuildParts() {
    if (engine::Sprite* shield = getShield())
        shield->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(1.0f, 150), engine::FadeTo::create(1.0f, 255))));
}

bool VehiclePolice::isShieldEnabled() const {
    const engine::Sprite* shield = getShield();
    return shield && shield->isVisible();
}

// A missing shield sprite counts as a shield already gone, so the siren starts at the first hit.
void VehiclePolice::runAnimationHit() {
    Vehicle::runAnimationHit();
    if (!isShieldEnabled()) {
        runAnimationSiren();
        SoundManager::playEffect("siren.ogg");
        return;
    }
    getShield()->setVisible(false);
    // The shard is a separate sprite, so the real shield can vanish at once. Its fade and its
    // growth run together for 0.5 s, and the second sequence removes it.
    if (engine::Sprite* shard = engine::Sprite::createWithSpriteFrameName("vehiclePoliceShield.png")) {
        shard->setBlendFunc(engine::kAdditive);
        addChild(shard, 1);
        shard->runAction(engine::FadeOut::create(0.5f));
        shard->runAction(
            engine::Sequence::create(engine::ScaleBy::create(0.5f, 2.0f), engine::RemoveSelf::create()));
    }
    SoundManager::playEffect("shieldBroken.ogg");
}

void VehiclePolice::runAnimationSiren() {
    const struct {
        engine::Sprite* light;
        float wait;
    } lights[] = {{getRedLight(), 0.0f}, {getBlueLight(), kBlinkFade}};
    for (const auto& l : lights) {
        if (!l.light) continue;
        // A hit during a running siren restarts both lights in step. Visibility and opacity are
        // reset as well, since the old blink may have stopped in mid-fade or ended hidden.
        l.light->stopAllActions();
        l.light->setVisible(true);
        l.light->setOpacity(255);
        auto* blink = engine::Repeat::create(
            engine::Sequence::create(engine::FadeOut::create(kBlinkFade), engine::FadeIn::create(kBlinkFade)),
            kBlinks);
        // One blink is 0.2 s out and 0.2 s in, so eight take 3.2 s. The blue light starts one fade
        // later, so one light comes up while the other goes down.
        l.light->runAction(
            engine::Sequence::create(engine::DelayTime::create(l.wait), blink, engine::Hide::create()));
    }
}
