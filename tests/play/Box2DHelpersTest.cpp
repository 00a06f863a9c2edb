/*
 * Checks that the inverse and the conversion to metres follow the points-per-metre ratio, and that
 * a zero, negative, infinite or NaN ratio leaves the last good one in force.
 */
#include <cmath>
#include <limits>

#include "common/GameFixture.h"
#include "play/Box2DHelpers.h"

namespace {

using PTMRatio = GameTest; // the director's reset puts the reference ratio back

TEST_F(PTMRatio, InverseFollowsTheRatioAndBadValuesAreRefused) {
    setPTMRatio(51.96f);
    EXPECT_FLOAT_EQ(getPTMRatio(), 51.96f);
    EXPECT_FLOAT_EQ(getPTMRatioInv(), 1.0f / 51.96f);
    // 103.92 / 51.96 = 2 and -51.96 / 51.96 = -1.
    const b2Vec2 metres = convertToBox2D({103.92f, -51.96f});
    EXPECT_FLOAT_EQ(metres.x, 2.0f);
    EXPECT_FLOAT_EQ(metres.y, -1.0f);

    for (float bad : {0.0f, -32.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        setPTMRatio(bad);
        EXPECT_FLOAT_EQ(getPTMRatio(), 51.96f);
        EXPECT_TRUE(std::isfinite(getPTMRatioInv()));
    }
}

} // namespace
