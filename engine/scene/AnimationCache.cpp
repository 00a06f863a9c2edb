/*
 * Keeps animations by name for the whole game, holding a reference to each until it is removed,
 * replaced or purged.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

AnimationCache::AnimationCache() {
    // No purge hook: the scene manager empties this cache itself.
    Director::getInstance()->addCacheHooks("animations", nullptr, [this] { purge(); });
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: no animation to add as \"%s\"", name.c_str());
        return;
    }
    _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    // Holds the last reference past the erase, so an animation destroyed here goes only after the
    // map is consistent again.
    RefPtr<Animation> keep = std::move(it->second);
    _animations.erase(it);
}

void AnimationCache::purge() {
    // The old entries die when this function returns, by which time the map is already empty and
    // usable.
    auto old = std::move(_animations);
    _animations.clear();
}

} // namespace engine
