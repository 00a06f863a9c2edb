#include <climits>

#include "common/GameFixture.h"

#include "core/text/NumberFormat.h"
#include "core/text/TimeUtil.h"
#include "engine/platform/Application.h"

namespace {

using NumberFormatTest = GameTest;

TEST_F(NumberFormatTest, IntegersGroupThousandsWithTheLanguageSeparator) {
    struct Case {
        int value;
        const char* english;
        const char* other;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1,000", "1.000"},
        {-1000, "-1,000", "-1.000"},
        {-100, "-100", "-100"},
        {-999, "-999", "-999"},
        {100000, "100,000", "100.000"},
        {1234567, "1,234,567", "1.234.567"},
        {INT_MAX, "2,147,483,647", "2.147.483.647"},
        {INT_MIN, "-2,147,483,648", "-2.147.483.648"},
    };
    for (const auto& c : cases) {
        engine::Application::setCurrentLanguage(engine::LanguageType::English);
        EXPECT_EQ(NumberFormat::formatInteger(c.value), c.english);
        engine::Application::setCurrentLanguage(engine::LanguageType::French);
        EXPECT_EQ(NumberFormat::formatInteger(c.value), c.other);
    }
    engine::Application::setCurrentLanguage(engine::LanguageType::Other);
    EXPECT_EQ(NumberFormat::formatInteger(1000), "1.000");
}

TEST_F(NumberFormatTest, SecondsShowTheLargestUnitAndEverySmallerOne) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0S"},           {59, "59S"},         {60, "1M0S"},
        {3600, "1H0M0S"},    {3725, "1H2M5S"},    {86399, "23H59M59S"},
        {86400, "1D0H0M0S"}, {90061, "1D1H1M1S"}, {16777217, "194D4H20M17S"},
        {-5, "0S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::formatSeconds(c.seconds), c.text) << c.seconds;
}

TEST(TimeUtil, ClockHasSubSecondResolutionAndAgreesBetweenUnits) {
    const double seconds = TimeUtil::nowSeconds();
    const double millis = TimeUtil::nowMillisecs();
    const double later = TimeUtil::nowSeconds();
    EXPECT_GT(seconds, 1.5e9); // after 2017: the epoch, not an uptime
    EXPECT_LE(seconds, later);
    EXPECT_NEAR(millis / 1000.0, seconds, 1.0);
    EXPECT_DOUBLE_EQ(TimeUtil::toSeconds({12, 990000}), 12.99);
    EXPECT_DOUBLE_EQ(TimeUtil::toSeconds({1700000000, 5}), 1700000000.000005);
}

using WallClockTest = GameTest;

TEST_F(WallClockTest, AnInjectedClockServesBothUnitsUntilTakenAway) {
    setWallClock(1700000000.25);
    EXPECT_DOUBLE_EQ(TimeUtil::nowSeconds(), 1700000000.25);
    EXPECT_DOUBLE_EQ(TimeUtil::nowMillisecs(), 1700000000250.0);
    advanceWallClock(0.5);
    EXPECT_DOUBLE_EQ(TimeUtil::nowSeconds(), 1700000000.75);
    TimeUtil::setClock({});
    EXPECT_GT(TimeUtil::nowSeconds(), 1.5e9);
    EXPECT_NE(TimeUtil::nowSeconds(), 1700000000.75);
}

} // namespace
