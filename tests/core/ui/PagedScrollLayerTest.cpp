// The carousel: scale, pull towards the slot and drawing order by distance, and taps on the
// entries beside the current one.
#include <cmath>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "core/ui/PagedScrollLayer.h"

using widgettest::RecordingDelegate;
using widgettest::WidgetTest;

namespace {

using engine::Size;
using engine::Vec2;

class PagedScrollLayerTest : public WidgetTest {
protected:
    // A horizontal carousel of five 80 x 80 cards 100 apart, as the shop sets one up: the
    // current card in the middle of a 400 x 100 view.
    PagedScrollLayer* makeCarousel(float maxScale, float minScale, std::vector<int>* taps = nullptr) {
        auto* carousel = makeScroll<PagedScrollLayer>(Size(400, 100), false, true);
        carousel->setScrollPadding(100);
        carousel->setScrollMargin(Vec2(200, 50));
        carousel->dragFactor = 2;
        carousel->clipHeight = false;
        carousel->maxScale = maxScale;
        carousel->minScale = minScale;
        if (taps) taps->assign(5, 0);
        for (int i = 0; i < 5; ++i) {
            engine::Node* card = engine::Node::create();
            card->setContentSize(Size(80, 80));
            card->setAnchorPoint(Vec2(0.5f, 0.5f));
            if (taps) {
                int* count = &(*taps)[static_cast<size_t>(i)];
                auto* item = engine::MenuItemSprite::create(engine::Sprite::create(), nullptr, nullptr,
                                                            [count](engine::Ref*) { ++*count; });
                item->setContentSize(Size(80, 80));
                item->setPosition(40, 40);
                card->addChild(engine::Menu::create(item));
            }
            carousel->addChildInScroll(card);
        }
        return carousel;
    }
};

TEST_F(PagedScrollLayerTest, EntriesShrinkAndArePulledInByTheirDistanceFromTheSlot) {
    struct Case {
        float maxScale, minScale;
        float x; // display position along the axis; the slot is at 200, the view 400 wide
        float scale, position;
    };
    const Case cases[] = {
        {1.0f, 0.75f, 200, 1.0f, 200},  // in the slot
        {1.0f, 0.75f, 300, 0.75f, 275}, // a quarter view away: 0.1875 of the view from the slot
        {1.0f, 0.75f, 400, 0.75f, 350}, // farther: kept at the minimum, pulled in by 0.75
        {1.0f, 0.75f, 100, 0.75f, 125}, // the other side
        {1.0f, 0.0f, 600, 0.0f, 200},   // a whole view away: the minimum
        {2.0f, 0.0f, 300, 1.5f, 275},   // scale 2 x 0.75, pulled in by 1.5 / 2
    };
    for (const Case& c : cases) {
        PagedScrollLayer* carousel = makeCarousel(c.maxScale, c.minScale);
        EXPECT_FLOAT_EQ(carousel->getScaleTransformWithPosition(Vec2(c.x, 50)), c.scale) << c.x;
        const Vec2 p = carousel->getPositionTransformWithPosition(Vec2(c.x, 50));
        EXPECT_FLOAT_EQ(p.x, c.position) << c.x;
        EXPECT_FLOAT_EQ(p.y, 50.0f) << "across the axis nothing changes";
        carousel->removeFromParent();
    }
}

TEST_F(PagedScrollLayerTest, ScrollingScalesPlacesAndStacksEveryEntry) {
    PagedScrollLayer* carousel = makeCarousel(1.0f, 0.75f);
    carousel->setScrollOffset(Vec2(50, 0)); // between cards 0 and 1
    const auto cards = carousel->getChildrenInScroll();
    const float expectedScale[] = {0.875f, 0.875f, 0.75f, 0.75f, 0.75f};
    const float expectedX[] = {200 - 50 * 0.875f, 200 + 50 * 0.875f, 200 + 150 * 0.75f, 200 + 250 * 0.75f,
                               200 + 350 * 0.75f};
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_FLOAT_EQ(cards.at(i)->getScale(), expectedScale[i]) << i;
        EXPECT_FLOAT_EQ(cards.at(i)->getPositionX(), expectedX[i]) << i;
        EXPECT_EQ(cards.at(i)->getLocalZOrder(), static_cast<int>(expectedScale[i] * 100)) << i;
    }
    carousel->setScrollOffset(Vec2(100, 0));
    EXPECT_EQ(cards.at(1)->getLocalZOrder(), 100);
    EXPECT_EQ(cards.at(1)->getScale(), 1.0f);
}

TEST_F(PagedScrollLayerTest, ATapOnTheSideEntryBringsItToTheSlotAndASecondTapPressesIt) {
    std::vector<int> taps;
    PagedScrollLayer* carousel = makeCarousel(1.0f, 0.75f, &taps);
    RecordingDelegate delegate;
    carousel->delegate = &delegate;

    tap(Vec2(275, 50)); // card 1, drawn at 275 at scale 0.75
    EXPECT_EQ(taps[1], 0) << "the side card's button does not fire";
    EXPECT_EQ(carousel->getRelaxTarget(), Vec2(100, 0));
    advance(0.5);
    EXPECT_EQ(carousel->getScrollOffset(), Vec2(100, 0));
    EXPECT_EQ(delegate.calls.back(), "finish 1");

    tap(Vec2(200, 50)); // card 1, now in the slot
    EXPECT_EQ(taps[1], 1);
    EXPECT_EQ(taps[0] + taps[2] + taps[3] + taps[4], 0);
}

TEST_F(PagedScrollLayerTest, ATapBetweenEntriesOnlySnaps) {
    std::vector<int> taps;
    PagedScrollLayer* carousel = makeCarousel(1.0f, 0.75f, &taps);
    carousel->setScrollOffset(Vec2(30, 0));
    tap(Vec2(200, 95)); // inside the view, above the cards (at most 80 high, centred at 50)
    EXPECT_TRUE(carousel->isRelaxing());
    EXPECT_EQ(carousel->getRelaxTarget(), Vec2(0, 0));
    advance(0.5);
    EXPECT_EQ(carousel->getScrollOffset(), Vec2(0, 0));
    for (int t : taps)
        EXPECT_EQ(t, 0);
}

TEST_F(PagedScrollLayerTest, AFlickOnTheCarouselMovesAtMostOnePagePastTheNearest) {
    PagedScrollLayer* carousel = makeCarousel(1.0f, 0.75f);
    // A long fast drag to the left: the drag alone moves 2 x 100 / 1024 x 2 per point.
    touchDown(Vec2(390, 50));
    for (int i = 1; i <= 9; ++i)
        touchMove(Vec2(390 - 40.0f * i, 50));
    const float lifted = carousel->getScrollOffset().x;
    touchUp(Vec2(30, 50));
    const int nearest = static_cast<int>(std::lround(lifted / 100.0f));
    EXPECT_LE(carousel->getRelaxTarget().x, 100.0f * (nearest + 1));
    advance(0.5);
    EXPECT_EQ(static_cast<int>(carousel->getScrollOffset().x) % 100, 0);
}

} // namespace
