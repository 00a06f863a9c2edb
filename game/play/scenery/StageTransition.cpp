/*
 * Carries a change of stage scenery on a host node from its first frame to its last. It keeps no
 * state of its own: what is under way lives as tagged children of the host, which each call looks
 * up again. A start call hangs the mouth nodes and the incoming scenery at or beyond the right
 * edge, step scrolls them left and mixes the sea values, and finish hands the old pair's tags to
 * the incoming one. The old theme's sheets are released by finish, while preloading is left to the
 * caller.
 */
#include "play/scenery/StageTransition.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/scenery/LevelParallaxLayer.h"

namespace {

// t is the weight of from, not of to: 200 and 100 at t 0.25 give 50 + 75 = 125. The result fits a
// byte as long as t stays within 0 to 1, which step ensures by clamping.
uint8_t mix(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(static_cast<float>(from) * t + static_cast<float>(to) * (1.0f - t));
}

engine::Color3B mix(const engine::Color3B& from, const engine::Color3B& to, float t) {
    return engine::Color3B(mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t));
}

// Null both for a missing child and for one of another class, so callers test the result before
// using it.
LevelParallaxLayer* scenery(const engine::Node* host, int tag) {
    return dynamic_cast<LevelParallaxLayer*>(host->getChildByTag(tag));
}

} // namespace

SeaThemeValues SeaThemeValues::of(const LevelParallaxLayer& background) {
    SeaThemeValues values;
    values.waterColor = background.getWaterColor();
    values.waterParticlesColorStart = background.getWaterParticlesColorStart();
    values.waterParticlesColorEnd = background.getWaterParticlesColorEnd();
    values.waterLineOpacity = background.getWaterLineOpacity();
    values.tideAmplitude = background.getTideAmplitude();
    return values;
}

// step passes a t that falls from 1 to 0 as the incoming scenery arrives, so the result starts as
// from and ends as to.
SeaThemeValues SeaThemeValues::blend(const SeaThemeValues& from, const SeaThemeValues& to, float t) {
    SeaThemeValues values;
    values.waterColor = mix(from.waterColor, to.waterColor, t);
    values.waterParticlesColorStart = mix(from.waterParticlesColorStart, to.waterParticlesColorStart, t);
    values.waterParticlesColorEnd = mix(from.waterParticlesColorEnd, to.waterParticlesColorEnd, t);
    values.waterLineOpacity = static_cast<int>(static_cast<float>(from.waterLineOpacity) * t +
                                               static_cast<float>(to.waterLineOpacity) * (1.0f - t));
    values.tideAmplitude = from.tideAmplitude * t + to.tideAmplitude * (1.0f - t);
    return values;
}

// Both start calls add the two nodes even when an image is missing, so this holds from the start
// until finish removes them.
bool StageTransition::isRunning(const engine::Node* host) {
    return host->getChildByTag(kBackTag) && host->getChildByTag(kFrontTag);
}

// Fits the image to the host's height and keeps its proportions: an image 640 high on a host 320
// high is scaled by 0.5, in width too.
engine::Node* StageTransition::makeMouthNode(const std::string& frame, float hostHeight, bool flipped) {
    engine::Node* node = engine::Node::create();
    node->setAnchorPoint(engine::Vec2::ZERO);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return node; // an empty node 0 wide: the transition still runs and ends
    const float height = sprite->getContentSize().height;
    const float scale = height > 0.0f ? hostHeight / height : 1.0f;
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    sprite->setPosition(engine::Vec2::ZERO);
    sprite->setScale(scale);
    sprite->setFlippedX(flipped);
    node->addChild(sprite);
    // The start calls place the scenery by this width and step uses it to tell when the node has
    // left the screen, so it must be the scaled size.
    node->setContentSize(sprite->getContentSize() * scale);
    return node;
}

// Needs a host with no transition running, because step and finish find the nodes by tag and a
// second set would share those tags.
void StageTransition::startCaveEntry(engine::Node* host) {
    const engine::Size size = host->getContentSize();
    engine::Node* back = makeMouthNode("levelTransitionStartBack.png", size.height, false);
    engine::Node* front = makeMouthNode("levelTransitionStartFront.png", size.height, false);
    host->addChild(back, kBackZ, kBackTag);
    host->addChild(front, kFrontZ, kFrontTag);
    back->setPosition(size.width, 0.0f);
    front->setPosition(back->getPositionX() + size.width - kCaveMouthOverlap * front->getContentSize().width,
                       0.0f);

    // This undoes the overlap subtracted above, so the scenery starts two host widths from the
    // left whatever the image's width. With a host 1000 wide and a front 500 wide, back is at
    // 1000, front at 1720 and the scenery at 2000.
    const float x = front->getPositionX() + kCaveMouthOverlap * front->getContentSize().width;
    if (LevelParallaxLayer* background = LevelParallaxLayer::createBackground(LevelType::Cave)) {
        host->addChild(background, kNextBackgroundZ, kNextBackgroundTag);
        background->setPosition(x, 0.0f);
    }
    if (LevelParallaxLayer* foreground = LevelParallaxLayer::createForeground(LevelType::Cave)) {
        host->addChild(foreground, kNextForegroundZ, kNextForegroundTag);
        const engine::Size own = foreground->getContentSize();
        foreground->setClippingRect(engine::Rect(0.0f, 0.0f, own.width, own.height));
        foreground->setPosition(x, 0.0f);
    }
}

LevelParallaxLayer* StageTransition::startCaveExit(engine::Node* host, LevelType theme) {
    const engine::Size size = host->getContentSize();
    engine::Node* back = makeMouthNode("levelTransitionStartBack.png", size.height, true);
    engine::Node* front = makeMouthNode("levelTransitionStartFront.png", size.height, true);
    host->addChild(back, kBackZ, kBackTag);
    host->addChild(front, kFrontZ, kFrontTag);
    front->setPosition(size.width, 0.0f);
    // Here front leads and back follows, the reverse of the entry. With a host 1000 wide and a
    // front 500 wide, front is at 1000, and back and the scenery are at 1220.
    back->setPosition(front->getPositionX() + kCaveExitOverlap * front->getContentSize().width, 0.0f);

    const float x = front->getPositionX() + kCaveExitOverlap * front->getContentSize().width;
    LevelParallaxLayer* background = LevelParallaxLayer::createBackground(theme);
    if (background) {
        host->addChild(background, kNextBackgroundZ, kNextBackgroundTag);
        background->setPosition(x, 0.0f);
    }
    if (LevelParallaxLayer* foreground = LevelParallaxLayer::createForeground(theme)) {
        host->addChild(foreground, kNextForegroundZ, kNextForegroundTag);
        foreground->setPosition(x, 0.0f);
    }
    return background;
}

bool StageTransition::step(engine::Node* host, float d, float dt, SeaThemeValues& sea) {
    const engine::Size size = host->getContentSize();
    engine::Node* back = host->getChildByTag(kBackTag);
    engine::Node* front = host->getChildByTag(kFrontTag);
    if (!back || !front) return false;
    LevelParallaxLayer* nextBackground = scenery(host, kNextBackgroundTag);
    LevelParallaxLayer* nextForeground = scenery(host, kNextForegroundTag);
    LevelParallaxLayer* background = scenery(host, kBackgroundTag);
    LevelParallaxLayer* foreground = scenery(host, kForegroundTag);

    // At 1 metre on a host 1000 wide the nodes move 48 points.
    const float shift = kScrollPerMetre * d * size.width;
    for (engine::Node* node : {back, front, static_cast<engine::Node*>(nextBackground),
                               static_cast<engine::Node*>(nextForeground)})
        if (node) node->setPositionX(node->getPositionX() - shift);
    // The incoming scenery stops at the left edge while the mouth nodes scroll on past it.
    for (LevelParallaxLayer* layer : {nextBackground, nextForeground})
        if (layer && layer->getPositionX() < 0.0f) layer->setPositionX(0.0f);
    // The exact comparison works because the clamp above writes 0 itself. Until then the incoming
    // layers only slide as a whole; from this frame on they scroll by their own update.
    if (nextBackground && nextBackground->getPositionX() == 0.0f) {
        nextBackground->update(d, dt);
        if (nextForeground) nextForeground->update(d, dt);
    }
    if (background) background->update(d, dt);
    if (foreground) foreground->update(d, dt);

    // The scenery starts no further right than the right edge of the last node, so it has reached
    // 0 by the time both nodes are gone.
    const bool onScreen = back->getPositionX() + back->getContentSize().width > 0.0f ||
                          front->getPositionX() + front->getContentSize().width > 0.0f;
    if (!onScreen) {
        // finish removes the nodes that the local pointers refer to, so nothing may use them
        // afterwards.
        finish(host, sea);
        return true;
    }
    // With either background missing there is nothing to blend, and both sea and the foreground's
    // clipping stay as they were.
    if (!background || !nextBackground) return false;
    // An incoming background at 250 on a host 1000 wide gives t 0.25: a quarter of the old values,
    // three quarters of the new, and the old foreground clipped to the left 250 points. Further
    // right than one width, t stays 1.
    const float t =
        std::clamp(size.width > 0.0f ? nextBackground->getPositionX() / size.width : 0.0f, 0.0f, 1.0f);
    sea = SeaThemeValues::blend(SeaThemeValues::of(*background), SeaThemeValues::of(*nextBackground), t);
    if (foreground) foreground->setClippingRect(engine::Rect(0.0f, 0.0f, t * size.width, size.height));
    return false;
}

// Call it only while a transition runs: the current pair is removed in any case, and without an
// incoming pair nothing takes its place.
void StageTransition::finish(engine::Node* host, SeaThemeValues& sea) {
    LevelParallaxLayer* background = scenery(host, kBackgroundTag);
    // Read before the removal below, since the theme is known only from the old background.
    const LevelType oldTheme = background ? background->getLevelType() : LevelType::None;
    host->removeChildByTag(kBackTag);
    host->removeChildByTag(kFrontTag);
    host->removeChildByTag(kBackgroundTag);
    host->removeChildByTag(kForegroundTag);
    releaseTextures(oldTheme);

    LevelParallaxLayer* nextBackground = scenery(host, kNextBackgroundTag);
    LevelParallaxLayer* nextForeground = scenery(host, kNextForegroundTag);
    // The tags change hands only after the old pair is gone, so a lookup by tag cannot meet two
    // backgrounds. Setting x to 0 matters when the transition is cut short with the scenery still
    // on its way.
    if (nextBackground) {
        nextBackground->setPositionX(0.0f);
        nextBackground->setTag(kBackgroundTag);
        nextBackground->setLocalZOrder(kBackgroundZ);
        sea = SeaThemeValues::of(*nextBackground);
    }
    if (nextForeground) {
        nextForeground->setPositionX(0.0f);
        nextForeground->setTag(kForegroundTag);
        nextForeground->setLocalZOrder(kForegroundZ);
    }
}

// Only the images are requested here, not the sprite frames. The callback is empty because the aim
// is just to have the texture in the cache under the key releaseTextures later removes.
void StageTransition::preloadTextures(LevelType theme) {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const std::string& name : LevelParallaxLayer::getTextureNames(theme))
        cache->addImageAsync(name + ".png", [](engine::Texture*) {});
}

void StageTransition::releaseTextures(LevelType theme) {
    if (theme == LevelType::Cave) return;
    for (const std::string& name : LevelParallaxLayer::getTextureNames(theme)) {
        // Each sheet has two cache entries under one base name: the frames by their plist, the
        // texture by its image.
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
        engine::Director::getInstance()->getTextureCache()->removeTextureForKey(name + ".png");
    }
}
