/*
 * Makes short-lived effect sprites that animate and then remove themselves. Each public function
 * gets a sprite from makeSprite(), directly or through fading(), and hands it to runThenRemove()
 * with the action that sets its lifetime. The caller receives the sprite without a parent and has
 * to place it and add it to the scene. When the frame cannot be found the result is null, so
 * callers must check it.
 */
#include "play/effects/Sfx.h"

#include <cstdlib>

#include "core/ui/AnimationHelper.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using engine::BlendFunc;
using engine::DelayTime;
using engine::FadeOut;
using engine::RemoveSelf;
using engine::ScaleBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Sprite;

namespace {

// One row per muzzle burst.
struct BurstRow {
    const char* frame;
    float scale;
};
constexpr BurstRow kBurstStar{"sfxBurstStar.png", 2.0f};
constexpr BurstRow kBurstLaser{"sfxBurstLaser.png", 2.0f};
constexpr BurstRow kBurstRedLaser{"sfxBurstRedLaser.png", 2.0f};
constexpr BurstRow kBurstPlasma{"sfxBurstPlasma.png", 2.0f};
constexpr BurstRow kBurstBig{"sfxBurstBig.png", 2.0f};
// Uses the same image as the big burst at twice its scale.
constexpr BurstRow kBurstHuge{"sfxBurstBig.png", 4.0f};
constexpr float kBurstFade = 0.15f;

Sprite* makeSprite(const char* frame, const BlendFunc& blend, float scale) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setBlendFunc(blend);
    sprite->setScale(scale);
    return sprite;
}

// The action, then removal.
Sprite* runThenRemove(Sprite* sprite, engine::Action* action) {
    // RemoveSelf comes last in the sequence, so the sprite leaves its parent as soon as the action
    // has ended. A pointer kept beyond that needs a reference of its own.
    if (!sprite) return nullptr;
    sprite->runAction(Sequence::create(action, RemoveSelf::create()));
    return sprite;
}

Sprite* fading(const char* frame, float scale, float seconds) {
    Sprite* sprite = makeSprite(frame, engine::kAdditive, scale);
    return sprite ? runThenRemove(sprite, FadeOut::create(seconds)) : nullptr;
}

Sprite* burst(const BurstRow& row) {
    return fading(row.frame, row.scale, kBurstFade);
}

} // namespace

Sprite* Sfx::createHalo(float scale) {
    return fading("sfxHalo.png", scale, 0.25f);
}
Sprite* Sfx::createSmallHalo() {
    return createHalo(3.0f);
}
Sprite* Sfx::createBigHalo() {
    return createHalo(7.0f);
}
Sprite* Sfx::createHugeHalo() {
    return createHalo(14.0f);
}

Sprite* Sfx::createHaloExplosion(float scale) {
    return fading("sfxHaloExplosion.png", scale, 0.15f);
}
Sprite* Sfx::createSmallHaloExplosion() {
    return createHaloExplosion(3.0f);
}
Sprite* Sfx::createBigHaloExplosion() {
    return createHaloExplosion(7.0f);
}
Sprite* Sfx::createHugeHaloExplosion() {
    return createHaloExplosion(14.0f);
}

Sprite* Sfx::createRingExplosion(float scale) {
    Sprite* sprite = makeSprite("sfxSmallExplosion02.png", engine::kAdditive, 1.0f);
    // Drawing before the null check keeps the shared rand() sequence the same whether or not the
    // image is present.
    const int turn = std::rand() % 360; // drawn whether or not the frame exists
    if (!sprite) return nullptr;
    sprite->setRotation(static_cast<float>(turn));
    // Both actions run together for 0.4 s. ScaleBy multiplies the starting scale of 1, so `scale`
    // is also the final size: 10 for the plain ring, 60 for the huge one.
    return runThenRemove(sprite, Spawn::create(FadeOut::create(0.4f), ScaleBy::create(0.4f, scale)));
}
Sprite* Sfx::createRingExplosion() {
    return createRingExplosion(10.0f);
}
Sprite* Sfx::createHugeRingExplosion() {
    return createRingExplosion(60.0f);
}

Sprite* Sfx::createPickHalo() {
    Sprite* sprite = makeSprite("sfxPickHalo.png", engine::kAdditive, 2.0f);
    if (!sprite) return nullptr;
    // ScaleBy multiplies, so the halo grows from 2 to 6 while it fades.
    return runThenRemove(sprite, Spawn::create(FadeOut::create(0.25f), ScaleBy::create(0.25f, 3.0f)));
}

Sprite* Sfx::createGunHit() {
    Sprite* sprite = makeSprite("sfxSmallExplosion01.png", engine::kAlphaNonPremultiplied, 1.0f);
    if (!sprite) return nullptr;
    // Five frames at 0.05 s each play for 0.25 s. The sprite is created with the 01 image, so it
    // has something to show before the animation begins.
    auto frames = AnimationHelper::getSpriteFrames("sfxSmallExplosion%.2d.png", 5);
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, 0.05f);
    engine::ActionInterval* play = AnimationHelper::createActionAnimation(animation);
    // Without an animation the sprite still gets a sequence of zero length, so it is removed
    // rather than left in the scene.
    if (!play) return runThenRemove(sprite, DelayTime::create(0.0f));
    return runThenRemove(sprite, play);
}

Sprite* Sfx::createWaterCircle(float scale, float seconds) {
    // Starts at a quarter of the final size. ScaleTo below takes the final scale itself, not a
    // factor, so the small circle grows from 0.625 to 2.5.
    Sprite* sprite = makeSprite("sfxWaterCircle.png", engine::kAdditive, scale * 0.25f);
    if (!sprite) return nullptr;
    // Scaling works around the anchor, so the point 80% of the way up the image stays at the
    // sprite's position while the circle spreads.
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.8f));
    return runThenRemove(sprite, Spawn::create(FadeOut::create(seconds), ScaleTo::create(seconds, scale)));
}
Sprite* Sfx::createSmallWaterCircle() {
    return createWaterCircle(2.5f, 0.5f);
}
Sprite* Sfx::createBigWaterCircle() {
    return createWaterCircle(4.0f, 0.75f);
}

Sprite* Sfx::createBurstStar() {
    return burst(kBurstStar);
}
Sprite* Sfx::createBurstLaser() {
    return burst(kBurstLaser);
}
Sprite* Sfx::createBurstRedLaser() {
    return burst(kBurstRedLaser);
}
Sprite* Sfx::createBurstPlasma() {
    return burst(kBurstPlasma);
}
Sprite* Sfx::createBurstBig() {
    return burst(kBurstBig);
}
Sprite* Sfx::createBurstHuge() {
    return burst(kBurstHuge);
}

Sprite* Sfx::createAmmunition() {
    Sprite* sprite = makeSprite("sfxAmmunition.png", engine::kAlphaNonPremultiplied, 1.0f);
    const int height = static_cast<int>(engine::Director::getInstance()->getWindowSize().height);
    const int jump = static_cast<int>(height * 0.15);
    // First the jump, then the turn. A window too small for a jump still draws both values.
    const int jumpDraw = std::rand();
    // With a window height of 1000 the jump is 150 and dx falls between -75 and 74. The check for
    // a jump of 0 avoids a remainder by zero.
    const int dx = jump > 0 ? jumpDraw % jump - jump / 2 : 0;
    // Gives a turn from -180 to 179 degrees, clockwise or anticlockwise.
    const int turn = std::rand() % 360 - 180;
    if (!sprite) return nullptr;
    // The three parts all last 1 s: the jump returns to its starting height, shifted by dx, while
    // the fade waits 0.7 s and takes the last 0.3 s. A change to one duration needs the others to
    // match, or the sprite lingers or vanishes out of step.
    auto* flight = Spawn::create(
        engine::JumpBy::create(1.0f, engine::Vec2(static_cast<float>(dx), 0.0f), static_cast<float>(jump), 1),
        engine::RotateBy::create(1.0f, static_cast<float>(turn)),
        Sequence::create(DelayTime::create(0.7f), FadeOut::create(0.3f)));
    return runThenRemove(sprite, flight);
}
