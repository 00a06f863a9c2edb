// The scroll layer: layout, drags, flicks, relaxing back into range, scrolling to an index,
// the menus inside, removal of entries and clipping.
#include <cmath>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "core/ui/ScrollMoveTo.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"

using widgettest::RecordingDelegate;
using widgettest::WidgetTest;

namespace {

using engine::Size;
using engine::Vec2;

// Drives a scroll layer with synthetic touches and stepped time, then reads back its offset, relax
// target, delegate calls or the scissor of the drawn quads. Most tests are tables whose rows build
// a layer, fill it, set an offset, make a gesture and remove the layer so the next row starts
// alone. Entries go in before the offset is set, because adding one resets it. With the default
// padding of 64, five entries in a 200-point view scroll freely from 0 to 120. Touch points are
// window points, while layout and offsets are in the layer's own points.
constexpr double kFreeRelax = 1.25;
// The tests let these times pass before they expect a relax to be over, the paged one being
// shorter. If the layer's relax took longer than this, the checks that follow would read an offset
// still on its way.
constexpr double kPagedRelax = 0.5;

class ScrollLayerTest : public WidgetTest {};

// --- Layout ---------------------------------------------------------------------------------------

TEST_F(ScrollLayerTest, LayoutPlacesEntriesAlongTheAxisAndStartsAtTheTopOrLeft) {
    // The extent is how far the list can scroll, not how long it is: 5 x 64 - 200 = 120, and 0
    // rather than a negative number when the entries fit. Vertical lists count up from the bottom,
    // so entry 0 has the highest y: 32 + 4 x 64 = 288. A short vertical list is pushed up to the
    // top edge: 300 - 32 = 268, then 204.
    struct Case {
        const char* name;
        bool vertical;
        int n;
        Size size;
        Size extent;
        Vec2 firstLayout, lastLayout, initialOffset;
    };
    // Padding 64 and margin (32, 32), the defaults.
    const Case cases[] = {
        {"horizontal, five entries in 200", false, 5, Size(200, 100), Size(120, 0), Vec2(32, 32),
         Vec2(288, 32), Vec2(0, 0)},
        {"horizontal, two entries that fit", false, 2, Size(400, 100), Size(0, 0), Vec2(32, 32), Vec2(96, 32),
         Vec2(0, 0)},
        {"vertical, longer than the view", true, 5, Size(100, 200), Size(0, 120), Vec2(32, 288), Vec2(32, 32),
         Vec2(0, 120)},
        {"vertical, shorter than the view", true, 2, Size(100, 300), Size(0, 0), Vec2(32, 268), Vec2(32, 204),
         Vec2(0, 0)},
        {"no entries", true, 0, Size(100, 300), Size(0, 0), Vec2(), Vec2(), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollLayer* layer = makeScroll(c.size, c.vertical);
        addEntries(layer, c.n);
        EXPECT_EQ(layer->getScrollContentSize(), c.extent);
        // A vertical list starts at its largest offset, since offset 0 shows its bottom end. In
        // the 200-point case this is 120, the whole extent.
        EXPECT_EQ(layer->getInitialScrollOffset(), c.initialOffset);
        EXPECT_EQ(layer->getScrollOffset(), c.initialOffset);
        // An empty list has no first or last entry to ask for, so only its sizes and offsets are
        // checked.
        if (c.n == 0) continue;
        EXPECT_EQ(layer->getPositionForIndexInScroll(0), c.firstLayout);
        EXPECT_EQ(layer->getPositionForIndexInScroll(c.n - 1), c.lastLayout);
        const auto entries = layer->getChildrenInScroll();
        // An entry is drawn at its layout position less the offset: 288 - 120 = 168 in the long
        // vertical list, which is one margin of 32 below the top edge of 200.
        EXPECT_EQ(entries.at(0)->getPosition(), c.firstLayout - c.initialOffset);
        EXPECT_EQ(entries.at(c.n - 1)->getPosition(), c.lastLayout - c.initialOffset);
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, EverySetterAndEveryEntryResetsTheOffset) {
    ScrollLayer* layer = makeScroll(Size(100, 200), true);
    addEntries(layer, 5);
    // The changes run one after another on the same layer and add up, so the expected offset is
    // read from the layer after each one instead of being written down here.
    const std::vector<std::function<void()>> changes = {
        [&] { layer->setScrollPadding(70); },
        [&] { layer->setScrollMargin(Vec2(30, 30)); },
        [&] { layer->setScrollSize(Size(100, 210)); },
        [&] { layer->setIsPagedScroll(false); },
        [&] { addEntries(layer, 1); },
        [&] { layer->removeChild(layer->getChildrenInScroll().at(0)); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // An offset of 3 differs from the starting offset, which is 320 - 200 = 120 at first, so a
        // change that forgot to reset would show.
        layer->setScrollOffset(Vec2(0, 3));
        changes[i]();
        EXPECT_EQ(layer->getScrollOffset(), layer->getInitialScrollOffset()) << "change " << i;
    }
}

TEST_F(ScrollLayerTest, AutoMarginCentresARowThatFits) {
    ScrollLayer* layer = makeScroll(Size(400, 100));
    addEntries(layer, 3);
    layer->autoMargin();
    // Three entries have two gaps between them, so the margin is (400 - 128) / 2 = 136. The
    // entries then stand at 136, 200 and 264, with the middle one at the centre of the view.
    // Across the axis the margin is half the height.
    EXPECT_EQ(layer->getScrollMargin(), Vec2((400 - 64 * 2) / 2.0f, 50));

    ScrollLayer* full = makeScroll(Size(100, 100));
    addEntries(full, 3);
    full->autoMargin(); // 100 does not exceed 3 x 64
    // A row too long to centre keeps the margin it had, here the default.
    EXPECT_EQ(full->getScrollMargin(), Vec2(32, 32));
}

TEST_F(ScrollLayerTest, TheIndexRoundsHalvesAwayFromZeroAndIsNotClamped) {
    ScrollLayer* layer = makeScroll(Size(200, 100));
    addEntries(layer, 5);
    // The index is the offset divided by the padding of 64, then rounded: 32 / 64 = 0.5 gives 1
    // and -0.5 gives -1. An offset of 320 gives 5, one past the last entry, so a caller must check
    // the range before using the index to fetch an entry. The offsets themselves are also taken as
    // they are, outside 0 to 120 included.
    const std::pair<float, int> cases[] = {{0, 0}, {31.9f, 0}, {32, 1}, {-31.9f, 0}, {-32, -1}, {320, 5}};
    for (const auto& [offset, index] : cases) {
        layer->setScrollOffset(Vec2(offset, 0));
        EXPECT_EQ(layer->getScrollIndex(), index) << offset;
    }
}

// --- Dragging -------------------------------------------------------------------------------------

TEST_F(ScrollLayerTest, DragStepsFollowTheFingerWithTheRubberBandOutOfRange) {
    // The expected offset is the one while the finger is still down, before anything pulls the
    // list back into range.
    struct Case {
        const char* name;
        bool vertical, paged;
        float dragFactor;
        Size size;
        Vec2 startOffset;
        Vec2 down;               // window points
        std::vector<Vec2> moves; // window points
        Vec2 expected;
    };
    // Each first step is 12 points, more than the ten that separate a tap from a drag, and it
    // counts in full: 12 + 28 = 40 in the first row. The paged row turns the same 40 points into
    // 40 x 0.125 = 5.
    const Case cases[] = {
        // The content follows the finger: left drags raise the offset of a horizontal list.
        {"free horizontal in range",
         false,
         false,
         1,
         Size(200, 100),
         Vec2(0, 0),
         Vec2(100, 50),
         {Vec2(88, 50), Vec2(60, 50)},
         Vec2(40, 0)},
        {"drag factor",
         false,
         false,
         2,
         Size(200, 100),
         Vec2(0, 0),
         Vec2(100, 50),
         {Vec2(88, 50)},
         Vec2(24, 0)},
        // Paged: a drag across the whole 1024-point window moves two pages (2 x 64 / 1024 a point).
        {"paged horizontal",
         false,
         true,
         1,
         Size(200, 100),
         Vec2(0, 0),
         Vec2(100, 50),
         {Vec2(88, 50), Vec2(60, 50)},
         Vec2(5, 0)},
        // Out of range by 40: f = (200 - 40) / (2 x 100) = 0.8; the step of 12 shrinks by f^2.
        {"free horizontal overscrolled",
         false,
         false,
         1,
         Size(200, 100),
         Vec2(-40, 0),
         Vec2(100, 50),
         {Vec2(112, 50)},
         Vec2(-40 - 12 * 0.64f, 0)},
        // Vertical: a finger moving up lowers the offset (the list moves up with it).
        {"free vertical in range",
         true,
         false,
         1,
         Size(100, 200),
         Vec2(0, 120),
         Vec2(50, 100),
         {Vec2(50, 112)},
         Vec2(0, 108)},
        // 40 beyond the top: f = (100 - 40) / (2 x 100) = 0.3, the numerator using the width.
        {"free vertical overscrolled",
         true,
         false,
         1,
         Size(100, 200),
         Vec2(0, 160),
         Vec2(50, 100),
         {Vec2(50, 112)},
         Vec2(0, 160 - 12 * 0.09f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollLayer* layer = makeScroll(c.size, c.vertical, c.paged);
        addEntries(layer, 5);
        layer->dragFactor = c.dragFactor;
        // This has to follow addEntries, which would put the offset back to its start. Offsets out
        // of range are accepted, which is how the overscrolled rows begin.
        layer->setScrollOffset(c.startOffset);
        touchDown(c.down);
        for (const Vec2& p : c.moves)
            touchMove(p);
        EXPECT_TRUE(layer->isDragging());
        EXPECT_NEAR(layer->getScrollOffset().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(layer->getScrollOffset().y, c.expected.y, 1e-3f);
        // Ends the touch before the layer goes, so that none is left open for the next row. It
        // comes after the offset checks because a cancelled touch sends an overscrolled list back
        // into range.
        touchCancel(c.moves.back());
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, AFingerThatMovesLessThanTenPointsTaps) {
    struct Case {
        // The limit itself already counts as a drag: 9.9 points still tap, 10 do not.
        float move;
        bool fires;
    };
    const Case cases[] = {{0, true}, {9.9f, true}, {10, false}, {30, false}};
    for (const Case& c : cases) {
        ScrollLayer* layer = makeScroll(Size(400, 100));
        int taps = 0;
        // A button 60 wide around x = 32 reaches from 2 to 62, so the finger is still on it after
        // the longest move, which ends at 32 - 30 = 2. A missing tap is then due to the distance
        // moved and not to leaving the button.
        engine::Menu* menu = makeButtonMenu(&taps, Size(60, 60));
        layer->addChildMenuInScroll(menu); // the button is entry 0, at (32, 32)
        touchDown(Vec2(32, 32));
        touchMove(Vec2(32 - c.move, 32));
        touchUp(Vec2(32 - c.move, 32));
        EXPECT_EQ(taps, c.fires ? 1 : 0) << c.move;
        // This is read after the finger has lifted: a drag leaves the flag set, so it tells what
        // the last touch was and not that a finger is down.
        EXPECT_EQ(layer->isDragging(), !c.fires) << c.move;
        // The menus followed during the touch must be let go whether it ended as a tap or as a
        // drag.
        EXPECT_EQ(layer->getNumberOfTrackingMenus(), 0u);
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, ASampleListHoldsTheLastTenSamples) {
    ScrollLayer* layer = makeScroll(Size(200, 100));
    // Fifty entries give 50 x 64 - 200 = 3000 points of scrolling, so the whole drag of 165 points
    // stays in range.
    addEntries(layer, 50);
    touchDown(Vec2(190, 50));
    for (int i = 1; i <= 15; ++i)
        touchMove(Vec2(190 - 11.0f * i, 50));
    ASSERT_EQ(layer->getSamples().size(), ScrollLayer::kMaxSamples);
    EXPECT_EQ(layer->getSamples().back().position, toView(Vec2(190 - 11.0f * 15, 50)));
    // The touch down and 15 moves make 16 samples. The oldest six, the touch down and moves 1 to
    // 5, have been dropped, so move 6 is now the first.
    EXPECT_EQ(layer->getSamples().front().position, toView(Vec2(190 - 11.0f * 6, 50)));
}

// --- Lifting the finger: flicks and relaxing --------------------------------------------------------

TEST_F(ScrollLayerTest, AFlickGlidesOnAndIsClampedIntoRange) {
    // The wall clock is never moved here, so every sample of a row falls in the second in which
    // the finger lifts and counts towards the flick.
    struct Case {
        const char* name;
        bool paged;
        float dragFactor;
        Vec2 startOffset;
        int moves; // steps of 12 points to the left, all in one second
        Vec2 relaxTarget;
    };
    // In the third row 76 + 25.6 = 101.6, or 1.59 pages, which rounds to page 2. As a fling adds
    // at most 0.4 of a page, the drag itself has to bring at least 0.1 of a page, 6.4 points, to
    // reach the next one. The last row's drag brings 48 x 0.125 = 6 and just misses it.
    const Case cases[] = {
        // Three samples, 24 points: fling 24 x 3 = 72, three quarters of it: 24 + 54 = 78.
        {"free, short flick", false, 1, Vec2(0, 0), 2, Vec2(78, 0)},
        // Five samples, 48 points: fling 240; 48 + 180 lies beyond the end (120).
        {"free, flick past the end", false, 1, Vec2(0, 0), 4, Vec2(120, 0)},
        // Paged: the fling counts at most 0.4 of a page: 64 + 4 x 12 x 0.125 x 2 = 76, + 25.6 -> page 2.
        {"paged, one page past the nearest", true, 2, Vec2(64, 0), 4, Vec2(128, 0)},
        // Paged: 0 + 6 + 25.6 = 31.6 rounds back to page 0.
        {"paged, small flick", true, 1, Vec2(0, 0), 4, Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollLayer* layer = makeScroll(Size(200, 100), false, c.paged);
        addEntries(layer, 5);
        layer->dragFactor = c.dragFactor;
        layer->setScrollOffset(c.startOffset);
        touchDown(Vec2(150, 50));
        for (int i = 1; i <= c.moves; ++i)
            touchMove(Vec2(150 - 12.0f * i, 50));
        touchUp(Vec2(150 - 12.0f * c.moves, 50));
        // Stops the test here if nothing is relaxing, since the target checked next belongs to a
        // running relax.
        ASSERT_TRUE(layer->isRelaxing());
        EXPECT_NEAR(layer->getRelaxTarget().x, c.relaxTarget.x, 1e-3f);
        advance(c.paged ? kPagedRelax : kFreeRelax);
        EXPECT_FALSE(layer->isRelaxing());
        EXPECT_EQ(layer->getScrollOffset(), c.relaxTarget);
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, OnlySamplesOfTheSecondTheFingerLiftedInMakeAFlick) {
    ScrollLayer* layer = makeScroll(Size(200, 100));
    addEntries(layer, 5);
    // The clock is set before the touch so that its first sample already carries second 41.
    setWallClock(41);
    touchDown(Vec2(150, 50));
    touchMove(Vec2(138, 50));
    touchMove(Vec2(126, 50)); // three samples in second 41
    setWallClock(42);
    touchMove(Vec2(114, 50));
    touchMove(Vec2(102, 50)); // two in second 42
    touchUp(Vec2(102, 50));
    // The same drag made within one second glides to the end at 120, as the flick table shows.
    // Here only two samples are recent, while the shortest flick in that table has three. The
    // offset is 4 x 12 = 48, inside 0 to 120, so nothing pulls the list back either.
    EXPECT_FALSE(layer->isRelaxing()) << "two recent samples: no glide, and the list is in range";
    EXPECT_EQ(layer->getScrollOffset(), Vec2(48, 0));
}

TEST_F(ScrollLayerTest, ATouchNeverLeavesTheListOverscrolled) {
    // A gesture is a function without arguments that sends window touches, so it acts on whichever
    // layer is on the stage when the row runs it.
    struct Case {
        const char* name;
        bool paged;
        Vec2 startOffset;
        std::function<void()> gesture;
        bool relaxes;
        Vec2 settled;
    };
    auto tapAt = [this] { tap(Vec2(100, 50)); };
    auto cancelled = [this] {
        touchDown(Vec2(100, 50));
        touchCancel(Vec2(100, 50));
    };
    // A slow drag past the left end: its samples are of an earlier second when the finger lifts.
    auto slowDragPastTheStart = [this] {
        touchDown(Vec2(100, 50));
        touchMove(Vec2(112, 50));
        touchMove(Vec2(124, 50));
        touchMove(Vec2(136, 50));
        // A second later all four samples are old, so there is no flick, and only the return into
        // range can move the list.
        advanceWallClock(1);
        touchUp(Vec2(136, 50));
    };
    // In free mode a relax starts only from out of range, even when that is by as little as 1.5
    // points. In paged mode it starts in range too, to reach a whole page: 40 / 64 = 0.63 rounds
    // to page 1, at 64.
    const Case cases[] = {
        {"tap, in range", false, Vec2(60, 0), tapAt, false, Vec2(60, 0)},
        {"tap, 1.5 out", false, Vec2(-1.5f, 0), tapAt, true, Vec2(0, 0)},
        {"tap, 30 out", false, Vec2(150, 0), tapAt, true, Vec2(120, 0)},
        {"slow drag, out", false, Vec2(0, 0), slowDragPastTheStart, true, Vec2(0, 0)},
        {"cancelled touch, out", false, Vec2(-20, 0), cancelled, true, Vec2(0, 0)},
        {"cancelled touch, in range", false, Vec2(50, 0), cancelled, false, Vec2(50, 0)},
        {"paged tap snaps", true, Vec2(40, 0), tapAt, true, Vec2(64, 0)},
        {"paged slow drag snaps", true, Vec2(0, 0), slowDragPastTheStart, true, Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollLayer* layer = makeScroll(Size(200, 100), false, c.paged);
        addEntries(layer, 5);
        layer->setScrollOffset(c.startOffset);
        c.gesture();
        EXPECT_EQ(layer->isRelaxing(), c.relaxes);
        // The longer time covers free and paged rows alike. In the rows without a relax it shows
        // that the list stays where it was left.
        advance(kFreeRelax);
        EXPECT_EQ(layer->getScrollOffset(), c.settled);
        EXPECT_TRUE(layer->isInRange(layer->getScrollOffset()));
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, ARelaxOvershootsOnlyWhenItStartsInRange) {
    struct Case {
        Vec2 start, requested, target;
        bool overshoots;
    };
    // The list scrolls from 0 to 120. Only the first row both starts in range and asks for more
    // than the range allows, 300 cut to 120, and only that one runs past its target.
    const Case cases[] = {
        {Vec2(100, 0), Vec2(300, 0), Vec2(120, 0), true}, // a fling that meets the end
        {Vec2(-60, 0), Vec2(-60, 0), Vec2(0, 0), false},  // an overscroll coming back
        {Vec2(0, 0), Vec2(80, 0), Vec2(80, 0), false},    // in range: exponential-out
    };
    for (const Case& c : cases) {
        ScrollLayer* layer = makeScroll(Size(200, 100));
        addEntries(layer, 5);
        layer->setScrollOffset(c.start);
        layer->relaxScrollToOffset(c.requested);
        EXPECT_EQ(layer->getRelaxTarget(), c.target);
        // The sign makes a pass beyond the target count as positive whichever way the list
        // travels.
        const float direction = c.target.x >= c.start.x ? 1.0f : -1.0f;
        bool passed = false;
        for (int i = 0; i < 75; ++i) {
            step();
            // Every step is looked at, because an overshoot has gone again by the time the list
            // rests. The 0.01 keeps rounding from counting as one.
            passed |= (layer->getScrollOffset().x - c.target.x) * direction > 0.01f;
        }
        EXPECT_EQ(passed, c.overshoots) << c.requested.x;
        EXPECT_EQ(layer->getScrollOffset(), c.target);
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, TheDelegateHearsTheStartTheIndicesAndTheEndOfARelax) {
    ScrollLayer* layer = makeScroll(Size(200, 100));
    addEntries(layer, 5);
    RecordingDelegate delegate;
    layer->delegate = &delegate;
    layer->relaxScrollToOffset(Vec2(100, 0));
    advance(kFreeRelax);
    // The index changes at offset 32 and again at 96, and the end at 100 still rounds to 2. The
    // starting index 0 is not reported, and comparing the whole list also rules out repeated
    // calls.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "index 1", "index 2", "finish 2"}));
}

TEST_F(ScrollLayerTest, ATouchDuringARelaxFreezesTheListWithoutAFinish) {
    ScrollLayer* layer = makeScroll(Size(200, 100));
    addEntries(layer, 5);
    RecordingDelegate delegate;
    layer->delegate = &delegate;
    layer->relaxScrollToOffset(Vec2(120, 0));
    // Long enough for the list to be moving, short enough that the relax is not over.
    advance(0.2);
    touchDown(Vec2(100, 50));
    const Vec2 frozen = layer->getScrollOffset();
    EXPECT_FALSE(layer->isRelaxing());
    // The finger stays down for a whole relax time, to show that the stopped relax does not go on
    // by itself.
    advance(kFreeRelax);
    EXPECT_EQ(layer->getScrollOffset(), frozen);
    // Searching backwards from position 0 can only match at the start of the string, so this asks
    // whether the call begins with "finish". The start and index calls are allowed.
    for (const std::string& call : delegate.calls)
        EXPECT_EQ(call.rfind("finish", 0), std::string::npos) << call;
}

TEST_F(ScrollLayerTest, APagedRelaxReportsTheEntryItSettlesOnFromItsStart) {
    ScrollLayer* layer = makeScroll(Size(200, 100), false, true);
    addEntries(layer, 5);
    RecordingDelegate delegate;
    layer->delegate = &delegate;
    layer->relaxScrollToOffset(Vec2(1000, 0)); // beyond the last entry
    // A paged list goes as far as its last entry's page, 4 x 64 = 256, and does not stop at the
    // 120 of a free list.
    EXPECT_EQ(layer->getRelaxTarget(), Vec2(256, 0));
    // No step has run yet, so the list has not moved, but the index is already that of the page it
    // is heading for.
    EXPECT_EQ(layer->getScrollIndex(), 4) << "a relaxing paged layer reads its target";
    advance(kPagedRelax);
    EXPECT_EQ(delegate.calls.back(), "finish 4");
}

// --- Scrolling to an index --------------------------------------------------------------------------

TEST_F(ScrollLayerTest, ScrollToIndexTargets) {
    // Only an animated scroll is kept in range. A direct jump goes to the plain product, so 3 x 64
    // = 192 stands although the free range ends at 120.
    struct Case {
        const char* name;
        bool vertical;
        int index;
        bool animated;
        Vec2 offset; // where the list comes to rest
    };
    // Five entries, padding 64. Vertical: padding x (n - index), as the callers count on it.
    const Case cases[] = {
        {"horizontal 3", false, 3, false, Vec2(192, 0)},
        {"horizontal 2, animated", false, 2, true, Vec2(120, 0)}, // 128 lies beyond the end
        {"vertical 3", true, 3, false, Vec2(0, 128)},
        {"vertical 5", true, 5, false, Vec2(0, 0)},
        {"vertical 1, animated", true, 1, true, Vec2(0, 120)}, // 256 clamped to the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollLayer* layer = c.vertical ? makeScroll(Size(100, 200), true) : makeScroll(Size(200, 100));
        addEntries(layer, 5);
        layer->runScrollToIndex(c.index, c.animated);
        EXPECT_EQ(layer->isRelaxing(), c.animated);
        // For the direct jumps this wait shows that nothing pulls the list back afterwards.
        advance(kFreeRelax);
        EXPECT_EQ(layer->getScrollOffset(), c.offset);
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, VerticalScrollToIndexRestsOnePageBeforeTheEntry) {
    // Rows at the lowest slot (y = margin) for an offset of padding x k are entry n - 1 - k, so
    // the formula padding x (n - index) brings entry index - 1 there and leaves entry `index`
    // a padding below it: one page off, which the callers allow for.
    ScrollLayer* layer = makeScroll(Size(100, 200), true);
    addEntries(layer, 5);
    // The loop starts at 1 because the entry before the index is looked up too. For index 3 the
    // offset is 64 x 2 = 128: entry 2, laid out at 160, is drawn at 32, and entry 3, laid out at
    // 96, is drawn at -32.
    for (int index = 1; index <= 3; ++index) {
        layer->runScrollToIndex(index, false);
        const auto entries = layer->getChildrenInScroll();
        EXPECT_FLOAT_EQ(entries.at(index - 1)->getPositionY(), 32.0f) << index;
        EXPECT_FLOAT_EQ(entries.at(index)->getPositionY(), 32.0f - 64.0f) << index;
        // In a vertical list the scroll index counts pages from the bottom, so it is not the index
        // of the entry scrolled to: index 3 gives 128 / 64 = 2.
        EXPECT_EQ(layer->getScrollIndex(), 5 - index);
    }
}

TEST_F(ScrollLayerTest, AnEntranceSlidesInByHalfAView) {
    // Half of the 200-point view, with the flag choosing the side the entries come from. The start
    // at -100 lies outside the range, and both entrances end at offset 0.
    const std::pair<bool, float> cases[] = {{false, 100.0f}, {true, -100.0f}};
    for (const auto& [fromOtherSide, start] : cases) {
        ScrollLayer* layer = makeScroll(Size(200, 100));
        addEntries(layer, 5);
        layer->runEaseAnimation(fromOtherSide);
        step();
        // One step has already moved the list towards its place, so the start is only checked to
        // within a fifth, 20 points.
        EXPECT_NEAR(layer->getScrollOffset().x, start, std::abs(start) * 0.2f);
        advance(kFreeRelax);
        EXPECT_EQ(layer->getScrollOffset(), Vec2(0, 0));
        layer->removeFromParent();
    }
}

TEST_F(ScrollLayerTest, ScrollMoveToMovesTheOffsetNotThePosition) {
    // The layer stands away from the origin so that an action moving its position instead of its
    // offset would be noticed.
    ScrollLayer* layer = makeScroll(Size(200, 100), false, false, Vec2(10, 20));
    addEntries(layer, 5);
    layer->runAction(ScrollMoveTo::create(0.5f, Vec2(60, 0)));
    advance(0.25);
    // The move is even over time: half of the 0.5 seconds gives half of the 60 points.
    EXPECT_NEAR(layer->getScrollOffset().x, 30.0f, 0.01f);
    advance(0.25);
    EXPECT_EQ(layer->getScrollOffset(), Vec2(60, 0));
    EXPECT_EQ(layer->getPosition(), Vec2(10, 20));

    engine::Node* plain = engine::Node::create(); // on anything else it does nothing
    scene->addChild(plain);
    plain->runAction(ScrollMoveTo::create(0.5f, Vec2(60, 0)));
    advance(0.5);
    EXPECT_EQ(plain->getPosition(), Vec2(0, 0));
}

// --- Menus inside --------------------------------------------------------------------------------

TEST_F(ScrollLayerTest, EveryMenuInTheScrollGetsItsChanceAtATap) {
    ScrollLayer* layer = makeScroll(Size(400, 100));
    int first = 0, second = 0;
    // Each menu sits inside a plain node and is not an entry itself, so the layer has to look
    // below its entries to find it.
    for (int* taps : {&first, &second}) {
        engine::Node* entry = engine::Node::create();
        entry->addChild(makeButtonMenu(taps));
        layer->addChildInScroll(entry);
    }
    // The first menu is asked and has no button at this point. That must not end the search, or
    // the second would never hear the tap.
    tap(Vec2(96, 32)); // entry 1, the second menu of the walk
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    tap(Vec2(32, 32));
    EXPECT_EQ(first, 1);
}

TEST_F(ScrollLayerTest, MenusInsideHearTouchesOnlyThroughTheLayer) {
    ScrollLayer* layer = makeScroll(Size(100, 100));
    int taps = 0;
    layer->addChildMenuInScroll(makeButtonMenu(&taps));
    layer->addChildMenuInScroll(makeButtonMenu(&taps)); // entry 1 lies at x 96 .. 116, 70 .. 116 off the view
    // The point is 10 beyond the right edge of the 100-point view but on the second button, so
    // only a menu listening for itself could fire.
    auto tapOutside = [&] { tap(Vec2(110, 32)); };
    tapOutside();
    EXPECT_EQ(taps, 0) << "outside the view the layer does not claim, and the menu itself is paused";

    // Leaving and entering the stage again resumes every listener; the layer pauses its entries again.
    engine::RefPtr<ScrollLayer> hold(layer);
    // The extra reference keeps the layer alive while it has no parent, so the same layer with its
    // entries can go back on the stage.
    layer->removeFromParent(false);
    scene->addChild(layer);
    tapOutside();
    EXPECT_EQ(taps, 0);
    tap(Vec2(95, 32)); // inside the view, on entry 1's button
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollLayerTest, AButtonThatTakesTheListAwayIsSafe) {
    // The button's callback removes the layer while the layer is still passing on the end of the
    // touch, so that code must not depend on the scene's reference to keep the layer alive.
    ScrollLayer* layer = makeScroll(Size(400, 100));
    auto* item = engine::MenuItemSprite::create(engine::Sprite::create(), nullptr, nullptr,
                                                [&](engine::Ref*) { layer->removeFromParent(); });
    item->setContentSize(Size(40, 40));
    layer->addChildMenuInScroll(engine::Menu::create(item));
    tap(Vec2(32, 32));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // One more step after the removal, so that work left over for the departed layer would show up
    // here.
    step();
}

TEST_F(ScrollLayerTest, AMenuTakenOutOfTheListDuringATouchIsLetGoWhenTheTouchEnds) {
    ScrollLayer* layer = makeScroll(Size(400, 100));
    int taps = 0;
    engine::Menu* menu = makeButtonMenu(&taps);
    layer->addChildMenuInScroll(menu, 0, -1, false);
    auto* item = static_cast<engine::MenuItem*>(menu->getChildren().at(0));
    touchDown(Vec2(32, 32));
    // Both conditions have to hold before the menu is taken out, otherwise the checks at the end
    // would pass without a touch ever having been followed.
    ASSERT_TRUE(item->isSelected());
    ASSERT_EQ(layer->getNumberOfTrackingMenus(), 1u);

    // Kept alive elsewhere, as the shop keeps its cards while it shows another category.
    engine::RefPtr<engine::Menu> kept(menu);
    layer->removeChild(menu, false);
    touchUp(Vec2(32, 32));
    EXPECT_EQ(layer->getNumberOfTrackingMenus(), 0u);
    // The menu outlives its removal and may be shown again, so its button must not stay
    // highlighted. It is released without a tap, as the last check confirms.
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(taps, 0);
}

// --- Removal --------------------------------------------------------------------------------------

TEST_F(ScrollLayerTest, RemovingChildrenDropsTheirEntries) {
    ScrollLayer* layer = makeScroll(Size(400, 100));
    addEntries(layer, 3);
    auto item = [] {
        auto* i = engine::MenuItemSprite::create(engine::Sprite::create(), nullptr, nullptr, nullptr);
        i->setContentSize(Size(40, 40));
        return i;
    };
    engine::Menu* menu = engine::Menu::create(item(), item());
    layer->addChildMenuInScroll(menu); // its two items become entries 3 and 4
    ASSERT_EQ(layer->getNumberOfEntries(), 5u);

    // This copy is taken before any removal, so the entries can still be reached by their old
    // indices, and it does not shrink with the layer's own list.
    const auto before = layer->getChildrenInScroll();
    layer->removeChild(before.at(1));
    EXPECT_EQ(layer->getNumberOfEntries(), 4u);
    EXPECT_EQ(layer->getChildrenInScroll().at(1), before.at(2));
    // Four entries take 256 of the 400 points, so the offset is 0 and the drawn position equals
    // the layout position.
    EXPECT_EQ(before.at(2)->getPosition(), layer->getPositionForIndexInScroll(1)) << "laid out again";

    menu->setTag(7);
    // Removing one child can drop several entries: the menu's two items leave 4 - 2 = 2.
    layer->removeChildByTag(7);
    EXPECT_EQ(layer->getNumberOfEntries(), 2u) << "the menu's items go with it";

    layer->removeAllChildren();
    EXPECT_EQ(layer->getNumberOfEntries(), 0u);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(before.size(), 5u) << "the copy still holds the old entries";
}

// --- Touch area and clipping -------------------------------------------------------------------------

TEST_F(ScrollLayerTest, TheTouchAreaIsTheDrawnAreaUnderScaledParents) {
    engine::Node* panel = engine::Node::create();
    panel->setScale(0.5f);
    scene->addChild(panel);
    ScrollLayer* layer = makeScroll(Size(200, 100), false, false, Vec2::ZERO, panel);
    addEntries(layer, 5);
    // The view covers window points 0 .. 100 x 0 .. 50.
    const std::pair<Vec2, bool> cases[] = {
        {Vec2(90, 40), true}, {Vec2(10, 10), true}, {Vec2(110, 40), false}, {Vec2(90, 60), false}};
    for (const auto& [point, claimed] : cases) {
        touchDown(point);
        // Read between touch down and cancel, so it tells whether the layer claimed the touch that
        // is still open.
        EXPECT_EQ(layer->isTouchInside(), claimed) << point.x << "," << point.y;
        touchCancel(point);
    }
    EXPECT_EQ(layer->getScaledScrollSize(), Size(100, 50));
}

// Looks at what was really drawn: blocks of colour carry a tag, and after a step the renderer's
// record is searched for the quads with that tag and the scissor each was drawn with.
class ScrollClippingTest : public WidgetTest {
protected:
    const engine::RecordedFrame& frame() const {
        return engine::Director::getInstance()->getRenderer()->getLastFrame();
    }
    // The drawn quads of colour layers with this tag.
    std::vector<const engine::DrawEntry*> quadsOf(int tag) const {
        // The pointers lead into the renderer's own record of the last frame, so the tests ask
        // again after each step and do not keep them across one.
        std::vector<const engine::DrawEntry*> out;
        const auto& entries = frame().entries;
        for (size_t i = frame().frameStart; i < entries.size(); ++i)
            if (entries[i].sourceTag == tag) out.push_back(&entries[i]);
        return out;
    }
    static engine::LayerColor* block(int tag) {
        auto* color = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 20, 20);
        color->setTag(tag);
        return color;
    }
};

TEST_F(ScrollClippingTest, ChildrenAreDrawnThroughTheScrollRectangleInWindowPoints) {
    // A side that is not clipped still gets a scissor, as long as the layer's content size and
    // starting at the layer's origin: 768 high from y = 50 in the second row. Under a parent at
    // half scale both origin and size are halved.
    struct Case {
        const char* name;
        float parentScale;
        bool clipWidth, clipHeight;
        engine::Rect expected;
    };
    // The layer at (100, 50) of its parent, scroll size 200 x 100, content size the window.
    const Case cases[] = {
        {"both", 1.0f, true, true, engine::Rect(100, 50, 200, 100)},
        {"width only", 1.0f, true, false, engine::Rect(100, 50, 200, 768)},
        {"height only", 1.0f, false, true, engine::Rect(100, 50, 1024, 100)},
        {"scaled parent", 0.5f, true, true, engine::Rect(50, 25, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        parent->setScale(c.parentScale);
        scene->addChild(parent);
        ScrollLayer* layer = makeScroll(Size(200, 100), false, false, Vec2(100, 50), parent);
        layer->clipWidth = c.clipWidth;
        layer->clipHeight = c.clipHeight;
        layer->addChildInScroll(block(1));
        // Added to the scene after the layer, so its unclipped quad shows that the scissor does
        // not stay on once the layer has been drawn.
        scene->addChild(block(2)); // beside the layer: not clipped
        step();
        ASSERT_EQ(quadsOf(1).size(), 1u);
        EXPECT_TRUE(quadsOf(1)[0]->scissorEnabled);
        EXPECT_EQ(quadsOf(1)[0]->scissor, c.expected);
        ASSERT_EQ(quadsOf(2).size(), 1u);
        EXPECT_FALSE(quadsOf(2)[0]->scissorEnabled);
        // Clears the whole scene, because the second block is not a child of the row's parent node
        // and would be counted again in the next row.
        scene->removeAllChildren();
    }
}

TEST_F(ScrollClippingTest, WithoutClippingOrWhenHiddenNothingIsCut) {
    ScrollLayer* layer = makeScroll(Size(200, 100), false, false, Vec2(100, 50));
    layer->clipWidth = layer->clipHeight = false;
    layer->addChildInScroll(block(1));
    step();
    ASSERT_EQ(quadsOf(1).size(), 1u);
    EXPECT_FALSE(quadsOf(1)[0]->scissorEnabled);
    layer->setVisible(false);
    // A hidden layer needs a new frame to show its effect, as the record still holds the earlier
    // one.
    step();
    EXPECT_TRUE(quadsOf(1).empty());
}

TEST_F(ScrollClippingTest, AClippedListInsideAClippedListIsCutByBothAndGivesTheOuterOneBack) {
    ScrollLayer* outer = makeScroll(Size(300, 300), true, false, Vec2(100, 100));
    outer->addChildInScroll(block(1));
    // Built by hand because it belongs inside the outer list and not on the scene. Autorelease
    // drops the creator's reference, and the outer list holds the layer from then on.
    auto* inner = new (std::nothrow) ScrollLayer();
    ASSERT_TRUE(inner->init());
    inner->autorelease();
    // At 400 points the inner list is wider than the outer one's 300, so its own rectangle alone
    // would let it draw past the outer edge.
    inner->setScrollSize(Size(400, 50));
    outer->addChildInScroll(inner); // entry 1 of the outer list
    inner->addChildInScroll(block(2));
    outer->addChildInScroll(block(3)); // drawn after the inner list
    step();
    const engine::Vec2 innerOrigin = inner->convertToWorldSpace(Vec2::ZERO);
    ASSERT_EQ(quadsOf(2).size(), 1u);
    const engine::Rect innerClip = quadsOf(2)[0]->scissor;
    // The clip across is the overlap of both lists: the outer one covers 100 to 400, the inner one
    // 400 points from its origin. The larger left edge and the smaller right edge win.
    EXPECT_FLOAT_EQ(innerClip.getMinX(), std::max(100.0f, innerOrigin.x));
    EXPECT_FLOAT_EQ(innerClip.getMaxX(), std::min(400.0f, innerOrigin.x + 400.0f));
    ASSERT_EQ(quadsOf(3).size(), 1u);
    EXPECT_TRUE(quadsOf(3)[0]->scissorEnabled);
    // The inner list has to put back the outer rectangle when it is done. Switching the scissor
    // off instead would leave this third block uncut, and keeping its own would cut it too small.
    EXPECT_EQ(quadsOf(3)[0]->scissor, engine::Rect(100, 100, 300, 300));
}

} // namespace
