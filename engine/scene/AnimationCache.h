#pragma once
// Named frame animations shared by the game's objects. Only purge() and the
// director's reset empty it; purgeCachedData leaves it alone. Game thread only.
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Retained; a name added again replaces the earlier animation.
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const; // null when unknown
    // An Animate already running keeps its animation and finishes.
    void removeAnimation(const std::string& name);
    void purge();
    size_t getAnimationCount() const { return _animations.size(); }

private:
    AnimationCache();
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

} // namespace engine
