// Fish: their shared pictures and directions, their paths, who may catch them and when.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PrizeTestSupport.h"
#include "career/Mission.h"
#include "engine/scene/Sprite.h"
#include "play/sea/SeaLayer.h"
#include "world/markers/Fish.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

class FishTest : public PrizeTest {
protected:
    // Missions outlive a single test unless they are destroyed here, so the next one would
    // otherwise start with those left by getMission.
    void TearDown() override {
        Mission::destroyMissions();
        PrizeTest::TearDown();
    }
    // Holds a reference, so a test can use the pointer for as long as it runs.
    Fish* fish() {
        auto* f = make<Fish>(E::Fish, Vec2());
        held.emplace_back(f);
        return f;
    }
    // Steps until the fish swims in view, near the middle of its path.
    void swimInView(Fish* f) {
        // At most 3600 frames, a minute at 60 a second, against a longest first wait of 18 s. FAIL
        // leaves only this helper, so the calling test still goes on.
        for (int i = 0; i < 60 * 60; ++i) {
            frames(1);
            const float x = f->getPositionX();
            if (f->isVisible() && f->getWait() <= 0.0f && x > 100.0f &&
                x < layer->getContentSize().width - 100.0f)
                return;
        }
        FAIL() << "the fish never swam into view";
    }
};

TEST_F(FishTest, BezierSolverMeetsItsEndsAndMiddle) {
    const Vec2 p0(0, 0), p1(10, 20), p2(30, 20), p3(40, 0);
    EXPECT_EQ(Fish::bezierSolver(p0, p1, p2, p3, 0.0f), p0);
    EXPECT_EQ(Fish::bezierSolver(p0, p1, p2, p3, 1.0f), p3);
    const Vec2 mid = Fish::bezierSolver(p0, p1, p2, p3, 0.5f);
    // At t = 0.5 the weights are 1, 3, 3 and 1 eighths: x = (0 + 30 + 90 + 40) / 8 = 20 and y = (0
    // + 60 + 60 + 0) / 8 = 15.
    EXPECT_FLOAT_EQ(mid.x, 20.0f);
    EXPECT_FLOAT_EQ(mid.y, 15.0f);
}

TEST_F(FishTest, FishMadeTogetherTakeThePicturesInTurnAndAlternateDirections) {
    // Each picture its own width, so the sprite tells which it shows.
    for (int n = 1; n <= 5; ++n)
        addFrame("fish0" + std::to_string(n) + ".png", 10.0f * n, 8.0f);
    std::vector<Fish*> fishes;
    for (int i = 0; i < 7; ++i)
        fishes.push_back(fish());
    // Reads the picture number back from the sprite's width: 30 wide means picture 3.
    auto picture = [](const Fish* f) {
        return static_cast<int>(f->getChildByTag(Fish::kSpriteTag)->getContentSize().width / 10.0f);
    };
    // Compares neighbours rather than fixed numbers, because the turn is shared by all fish and
    // may already have moved on. After picture 5 comes 5 % 5 + 1 = 1, and seven fish are enough to
    // pass that point.
    for (size_t i = 1; i < fishes.size(); ++i) {
        EXPECT_NE(fishes[i]->isSwimmingRightwards(), fishes[i - 1]->isSwimmingRightwards());
        EXPECT_EQ(picture(fishes[i]), picture(fishes[i - 1]) % 5 + 1);
    }
    for (Fish* f : fishes) {
        EXPECT_FALSE(f->isVisible());
        EXPECT_GE(f->getWait(), 0.0f);
        EXPECT_LE(f->getWait(), 18.0f);
    }
}

TEST_F(FishTest, PathsWeaveUnderTheSurfaceFromEdgeToEdge) {
    Fish* f = fish();
    const float w = layer->getContentSize().width;
    const float s = SeaLayer::getDefaultHeight();
    // The points are random, so the limits are checked over 20 paths.
    for (int i = 0; i < 20; ++i) {
        f->randomPoints();
        const auto& points = f->getPathPoints();
        // Sixteen points make four cubic curves of four points each, the groups bezierSolver
        // takes. They run from a quarter width outside one edge to a quarter width outside the
        // other.
        ASSERT_EQ(points.size(), 16u);
        EXPECT_FLOAT_EQ(points.front().x, f->isSwimmingRightwards() ? -0.25f * w : 1.25f * w);
        EXPECT_NEAR(points.back().x, f->isSwimmingRightwards() ? 1.25f * w : -0.25f * w, 0.5f);
        // Starts at 1, so the height of the entry point is not checked.
        for (size_t k = 1; k < points.size(); ++k) {
            EXPECT_GE(points[k].y, 0.1f * s - 0.01f);
            EXPECT_LE(points[k].y, 0.7f * s + 0.01f);
        }
        // Each segment starts where the last ended.
        for (size_t k = 4; k < points.size(); k += 4)
            EXPECT_EQ(points[k], points[k - 1]);
    }
}

TEST_F(FishTest, OnlyFishMadeWhileAFishMissionIsOpenArePlayerOnesCatch) {
    Fish* plain = fish();
    EXPECT_FALSE(plain->isCatchable());
    // Whether a fish can be caught is settled when it is made: plain came before the mission and
    // stays uncatchable, glowing comes after it, and late comes once it is accomplished.
    Mission* mission = Mission::getMission(10280, 1, 5);
    run().missions = {mission};
    Fish* glowing = fish();
    EXPECT_TRUE(glowing->isCatchable());
    // Accomplishing the mission does not take it back.
    mission->accomplished = true;
    Fish* late = fish();
    EXPECT_FALSE(late->isCatchable());

    swimInView(glowing);
    layer->addCharacter(2, glowing->getPosition()); // player 2 catches no fish
    frames(1);
    EXPECT_EQ(run().fishCaught, 0);
    // The fish has swum on since the last check, so it is brought into view again and player 1 is
    // put at its new position.
    swimInView(glowing);
    layer->addCharacter(1, glowing->getPosition());
    frames(1);
    EXPECT_GE(run().fishCaught, 1);
    EXPECT_EQ(glowing->getPathTime(), 0.0f); // a caught fish starts a new path
}

TEST_F(FishTest, AFishTouchedWithoutAFishMissionIsNotCaught) {
    Fish* f = fish();
    swimInView(f);
    layer->addCharacter(1, f->getPosition());
    frames(5);
    EXPECT_EQ(run().fishCaught, 0);
}

TEST_F(FishTest, AHiddenFishWhoseWaitRunsOutStartsAFreshPath) {
    Fish* f = fish();
    EXPECT_TRUE(f->getPathPoints().empty());
    // The path stays empty while the fish waits. The extra frame after the loop also covers a wait
    // of exactly 0, for which the loop runs no frame at all.
    while (f->getWait() > 0.0f)
        frames(1);
    frames(1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->getPathPoints().size(), 16u);
    EXPECT_GE(f->getSpeedFactor(), 1.0f);
    EXPECT_LE(f->getSpeedFactor(), 2.98f);
}

} // namespace
