#pragma once
// A sprite of a frame, or an empty sprite when the frame is not registered (the frame cache
// has logged the name), so a screen keeps its shape while art is missing.
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

inline engine::Sprite* spriteOrEmpty(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::create();
}

// The untrimmed size of a registered frame; zero when it is not registered, so that layouts
// computed from it collapse rather than fail.
inline engine::Size spriteFrameSize(const std::string& frame) {
    const engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return f ? f->getOriginalSize() : engine::Size();
}
