// The fingers the play layer tracks, with their last locations and times.
#include <ctime>

#include "common/GameFixture.h"
#include "core/text/TimeUtil.h"
#include "core/ui/TouchTracker.h"
#include "engine/events/Touch.h"

namespace {

// Starts each test at a fixed wall clock of 1000 seconds, so stamps change only when a test moves
// the clock.
class TouchTrackerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setWallClock(1000.0);
    }
    static TouchTracker* tracker() { return TouchTracker::getInstance(); }
    // The position is in view coordinates, y down, and 768 is the view's height, which the moves
    // below pass as well.
    static engine::Touch* touch(int id, float x, float y) { return engine::Touch::create(id, {x, y}, 768); }
};

TEST_F(TouchTrackerTest, UpdatesAcrossASecondBoundaryAreTwentyMillisecondsApart) {
    engine::Touch* t = touch(0, 100, 200);
    // The two times lie on either side of a full second. A stamp made of the fraction alone would
    // give 0.01 - 0.99 = -0.98 instead of 0.02.
    setWallClock(12.99);
    tracker()->trackTouch(t, nullptr);
    TouchState last;
    ASSERT_TRUE(tracker()->getLastUpdatedTouchState(t, last));
    setWallClock(13.01);
    t->moveTo({100, 150}, 768);
    TouchState now;
    ASSERT_TRUE(tracker()->updateTouchState(t, now));
    EXPECT_NEAR(now.time - last.time, 0.020, 1e-9);
    EXPECT_EQ(last.location, engine::Vec2(100, 200)) << "view coordinates, y down";
    EXPECT_EQ(now.location, engine::Vec2(100, 150));
    // Read back to show that the update was stored in the entry and not just handed to the caller.
    TouchState again;
    ASSERT_TRUE(tracker()->getLastUpdatedTouchState(t, again));
    EXPECT_EQ(again.time, now.time);
    EXPECT_EQ(again.location, now.location);
}

TEST_F(TouchTrackerTest, StampsComeFromTheGameWallClock) {
    // Five microseconds, with zeros in front: seconds and microseconds joined without padding
    // would read as .5. A double still resolves about 0.24 microseconds at this size, while a
    // float would step by 128 seconds.
    setWallClock(1700000000.000005);
    EXPECT_DOUBLE_EQ(TouchTracker::now(), 1700000000.000005);
    // An empty clock brings back the system's time. The wide tolerance below allows for std::time
    // counting whole seconds.
    TimeUtil::setClock({});
    EXPECT_NEAR(TouchTracker::now(), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST_F(TouchTrackerTest, TouchTrackedTwiceIsListedTwiceAndOneUntrackRemovesBoth) {
    engine::Touch* a = touch(0, 1, 1);
    engine::Touch* b = touch(1, 2, 2);
    engine::Ref* owner = engine::Touch::create(9, {0, 0}, 768); // any object stands for the play layer
    tracker()->trackTouch(a, owner);
    tracker()->trackTouch(b, owner);
    tracker()->trackTouch(a, owner);
    auto all = tracker()->getAllTouches();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.at(0), a);
    EXPECT_EQ(all.at(1), b);
    EXPECT_EQ(all.at(2), a);

    // The list is a, b, a; stopping at the first match would leave b, a.
    tracker()->untrackTouch(a);
    all = tracker()->getAllTouches();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.at(0), b);
}

TEST_F(TouchTrackerTest, UntrackedTouchLeavesTheStateAsItWas) {
    engine::Touch* t = touch(0, 5, 5);
    TouchState state;
    // Neither value matches the touch at (5, 5) or the clock at 1000, so any write to the state
    // would show.
    state.location = {7, 8};
    state.time = 3.5;
    EXPECT_FALSE(tracker()->updateTouchState(t, state));
    EXPECT_FALSE(tracker()->getLastUpdatedTouchState(t, state));
    EXPECT_EQ(state.location, engine::Vec2(7, 8));
    EXPECT_EQ(state.time, 3.5);
}

TEST_F(TouchTrackerTest, OwnersFindTheirTouchesInTrackingOrder) {
    engine::Ref* layer = touch(8, 0, 0);
    engine::Ref* other = touch(9, 0, 0);
    engine::Touch* a = touch(0, 1, 1);
    engine::Touch* b = touch(1, 2, 2);
    engine::Touch* c = touch(2, 3, 3);
    tracker()->trackTouch(a, layer);
    tracker()->trackTouch(b, other);
    tracker()->trackTouch(c, layer);

    // The layer owns a and c, and the single lookup gives the one tracked first.
    EXPECT_EQ(tracker()->getTouch(layer), a);
    EXPECT_EQ(tracker()->getObject(b), other);
    EXPECT_EQ(tracker()->getTrackerObjectWithObject(other)->getTouch(), b);
    auto touches = tracker()->getTouches(layer);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches.at(0), a);
    EXPECT_EQ(touches.at(1), c);

    // Unknown owners and touches, and a null touch, give null or an empty list.
    engine::Ref* nobody = touch(10, 0, 0);
    EXPECT_EQ(tracker()->getTouch(nobody), nullptr);
    EXPECT_TRUE(tracker()->getTouches(nobody).empty());
    EXPECT_EQ(tracker()->getObject(touch(11, 0, 0)), nullptr);
    EXPECT_EQ(tracker()->getTrackerObjectWithTouch(nullptr), nullptr);
}

TEST_F(TouchTrackerTest, EntriesHoldTheirTouchAndOwnerUntilUntracked) {
    engine::RefPtr<engine::Touch> t(touch(0, 1, 1));
    engine::RefPtr<engine::Touch> owner(touch(1, 1, 1));
    step(); // only the holders above are left
    // Counted after the pool has drained, so the difference below is the entry's own single
    // reference to each object.
    const unsigned touchRefs = t->getReferenceCount();
    const unsigned ownerRefs = owner->getReferenceCount();
    tracker()->trackTouch(t.get(), owner.get());
    step();
    EXPECT_EQ(t->getReferenceCount(), touchRefs + 1);
    EXPECT_EQ(owner->getReferenceCount(), ownerRefs + 1);
    tracker()->untrackAllTouches();
    // The list is empty at once, although the references go only with the next step.
    EXPECT_EQ(tracker()->getTrackedCount(), 0u);
    step(); // the entry was made autoreleased: it lets go once the frame's pool drains
    EXPECT_EQ(t->getReferenceCount(), touchRefs);
    EXPECT_EQ(owner->getReferenceCount(), ownerRefs);
    tracker()->trackTouch(nullptr, owner.get()); // refused
    EXPECT_EQ(tracker()->getTrackedCount(), 0u);
}

} // namespace
