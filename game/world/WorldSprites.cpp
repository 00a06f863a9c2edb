/*
 * Builds sprites and endless frame animations by frame name, so that callers can add a sprite
 * without a null check and need to test only the animation.
 */
#include "world/WorldSprites.h"

#include "core/ui/AnimationHelper.h"
#include "engine/actions/Action.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

engine::Sprite* createWorldSprite(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    return sprite ? sprite : engine::Sprite::create();
}

engine::Action* createLoopAnimation(const std::string& pattern, int count, float delayPerFrame) {
    auto frames = AnimationHelper::getSpriteFrames(pattern, count);
    // Stops before an animation is built from no frames.
    if (frames.empty()) return nullptr;
    return AnimationHelper::createActionAnimationRepeatForever(
        engine::Animation::createWithSpriteFrames(frames, delayPerFrame));
}
