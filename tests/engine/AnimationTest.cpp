/*
 * Checks how an animation works out its duration, who keeps sprite frames and animations alive,
 * and what empties the animation cache. Ownership is tested by draining the autorelease pool,
 * after which only objects that something still holds survive. The cache is one shared instance,
 * so its test depends on the order of its steps: add, replace, purge other data, remove, then
 * empty it in two different ways.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/base/Vector.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

namespace {

class AnimationTest : public EngineTest {
protected:
    // Each frame gets its index as the x of its rectangle, so frames can be told apart;
    // framesOf(0) gives an empty list.
    Vector<SpriteFrame*> framesOf(int n) {
        Vector<SpriteFrame*> v;
        for (int i = 0; i < n; ++i)
            v.pushBack(SpriteFrame::create("anim.png", Rect(static_cast<float>(i), 0, 1, 1)));
        return v;
    }
};

} // namespace

TEST_F(AnimationTest, DurationIsFramesTimesDelay) {
    struct Case {
        int frames;
        float delay;
        float duration;
    };
    // A negative or infinite delay gives a duration of 0 but keeps the frames: 3 frames at -1 s
    // still count 3.
    const Case cases[] = {{4, 0.1f, 0.4f},
                          {8, 0.08f, 0.64f},
                          {0, 0.5f, 0.0f},
                          {3, -1.0f, 0.0f},
                          {3, std::numeric_limits<float>::infinity(), 0.0f}};
    for (const Case& c : cases) {
        Animation* a = Animation::createWithSpriteFrames(framesOf(c.frames), c.delay);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getFrames().size(), static_cast<size_t>(c.frames));
        EXPECT_FLOAT_EQ(a->getDuration(), c.duration) << c.frames << " x " << c.delay;
    }
}

TEST_F(AnimationTest, TheAnimationHoldsItsFrames) {
    Vector<SpriteFrame*> frames = framesOf(2);
    RefPtr<Animation> a = Animation::createWithSpriteFrames(frames, 0.2f);
    SpriteFrame* first = frames.at(0);
    frames.clear();
    // With the local list cleared and the pool drained, the animation is the frames' only owner,
    // so reading through first below relies on its hold.
    Director::getInstance()->drainAutoreleasePool();
    EXPECT_EQ(a->getFrames().at(0), first);
    EXPECT_EQ(first->getRectInPixels(), Rect(0, 0, 1, 1));
}

TEST_F(AnimationTest, OnlyItsOwnPurgeEmptiesTheCache) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* idle = Animation::createWithSpriteFrames(framesOf(2), 0.1f);
    Animation* again = Animation::createWithSpriteFrames(framesOf(3), 0.1f);
    cache->addAnimation(idle, "vehicleBoatAnimationIdle");
    cache->addAnimation(again, "vehicleBoatAnimationIdle"); // replaces
    cache->addAnimation(idle, "VehicleCloudAnimationIdle");
    EXPECT_EQ(cache->getAnimation("vehicleBoatAnimationIdle"), again);
    EXPECT_EQ(cache->getAnimation("nothing"), nullptr);

    // From here on the cache alone keeps both animations alive.
    Director::getInstance()->drainAutoreleasePool();
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache->getAnimation("VehicleCloudAnimationIdle"), idle);

    // A holder (a running Animate) keeps a removed animation alive.
    RefPtr<Animation> held = cache->getAnimation("vehicleBoatAnimationIdle");
    cache->removeAnimation("vehicleBoatAnimationIdle");
    EXPECT_EQ(cache->getAnimation("vehicleBoatAnimationIdle"), nullptr);
    // Three frames identify the replacement, not the two-frame animation first stored under this
    // name.
    EXPECT_EQ(held->getFrames().size(), 3u);

    cache->purge();
    EXPECT_EQ(cache->getAnimationCount(), 0u);
    // Fills the cache again so that the director's reset, the second way to empty it, has
    // something to drop.
    cache->addAnimation(Animation::createWithSpriteFrames(framesOf(1), 0.1f), "x");
    Director::getInstance()->reset();
    EXPECT_EQ(cache->getAnimationCount(), 0u);
}
