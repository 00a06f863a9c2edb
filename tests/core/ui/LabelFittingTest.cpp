// Fitting a label into a box. The test font is 10 points a character, 20 points a line.
#include <cmath>
#include <ostream>
#include <string>

#include "UiFixture.h"
#include "core/ui/LabelFitting.h"
#include "engine/scene/Label.h"

namespace {

struct FitCase {
    const char* name;
    const char* text;
    engine::Size box;
    float startScale;
    float scale;        // the label's scale afterwards
    float maxLineWidth; // box width / that scale
    size_t lines;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelFittingTest : public UiTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LabelFittingTest, LabelEndsAtTheFirstScaleThatFits) {
    const FitCase& c = GetParam();
    engine::Label* label = engine::Label::createWithBitmapFont(kTinyFont, c.text);
    ASSERT_NE(label, nullptr);
    label->setScale(3.0f); // whatever it had before is not a starting point
    scaleLabelWithContentSize(label, c.box, c.startScale);
    EXPECT_NEAR(label->getScaleX(), c.scale, 1e-4f);
    EXPECT_NEAR(label->getScaleY(), c.scale, 1e-4f);
    EXPECT_NEAR(label->getMaxLineWidth(), c.maxLineWidth, 1e-2f);
    EXPECT_EQ(label->getLineCount(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, LabelFittingTest,
    ::testing::Values(
        // 30 x 20 fits 100 / 0.6 at once.
        FitCase{"FitsAtTheStartScale", "abc", {100, 100}, 0.6f, 0.6f, 100 / 0.6f, 1},
        // 170 points of words wrap at 60 / 0.6 = 100 into two lines of 80 and fit without shrinking.
        FitCase{
            "WrapsAtTheScaledWidthBeforeShrinking", "aa aa aa aa aa aa", {60, 100}, 0.6f, 0.6f, 100.0f, 2},
        // One word of 90 points cannot wrap: 30 / s >= 90 first holds at s = 0.3.
        FitCase{"ShrinksInStepsOfFiveHundredths", "aaaaaaaaa", {30, 100}, 0.6f, 0.3f, 100.0f, 1},
        // Three lines (60 points high) in a 13-point-high box: 13 / s >= 60 first holds at s = 0.2.
        FitCase{"HeightAlsoShrinks", "a\nb\nc", {100, 13}, 0.6f, 0.2f, 500.0f, 3},
        // Never fits: ends at the floor, wrapped at the width of the last step tried (0.15).
        FitCase{"NeverFitsEndsAtTheFloor", "aaaaaaaaaaaaaaaaaaaa", {1, 1}, 0.6f, 0.1f, 1 / 0.15f, 1},
        // 40 points at 0.15 hold one word of 20 a line; the floor's 60 would hold two.
        FitCase{"AtTheFloorTheLastStepsWrappingStays", "aa aa aa", {6, 1}, 0.6f, 0.1f, 6 / 0.15f, 3},
        FitCase{"StartBelowTheFloorStartsAtTheFloor", "a", {100, 100}, 0.05f, 0.1f, 1000.0f, 1},
        FitCase{"StartThatIsNotANumberStartsAtTheFloor", "a", {100, 100}, std::nanf(""), 0.1f, 1000.0f, 1},
        FitCase{"EmptyTextFitsAtTheStartScale", "", {10, 10}, 0.6f, 0.6f, 10 / 0.6f, 0}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(LabelFittingNullTest, NullLabelIsIgnored) {
    scaleLabelWithContentSize(nullptr, engine::Size(10, 10), 0.6f);
}

} // namespace
