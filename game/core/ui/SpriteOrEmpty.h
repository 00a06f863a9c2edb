#pragma once
// A sprite of a frame, or an empty sprite when the frame is not registered (the frame cache
// has logged the name), so a screen keeps its shape while art is missing.
#include <string>

#include "engine/scene/Sprite.h"

inline engine::Sprite* spriteOrEmpty(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::create();
}
