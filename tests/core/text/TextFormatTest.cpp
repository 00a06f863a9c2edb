#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/TextFormat.h"

namespace {

struct Accepted {
    const char* text;
    std::vector<TextFormat::Arg> args;
    std::string expected;
};

TEST(TextFormat, FormatsWhatFitsTheArguments) {
    const Accepted cases[] = {
        {"Plain text", {}, "Plain text"},
        {"%d coins", {7}, "7 coins"},
        {"%i coins and %s", {7, "gems"}, "7 coins and gems"},
        {"%@ has %d", {"gems", 7}, "gems has 7"},
        {"%2$s before %1$d", {7, "gems"}, "gems before 7"},
        {"%1$d, again %1$d, %2$s", {7, "gems"}, "7, again 7, gems"},
        {"100%% of %d", {7}, "100% of 7"},
        {"%05d|%-4d|%+d", {7, 7, 7}, "00007|7   |+7"},
        {"%ld and %lld", {7, 7L}, "7 and 7"},
        {"%.2f m in %.1f s", {250.916f, 3.25}, "250.92 m in 3.2 s"},
        {"%u %x", {4000000000u, 255}, "4000000000 ff"},
        {"%s|%s", {static_cast<const char*>(nullptr), std::string("x")}, "|x"},
        {"%c%c", {'o', 'k'}, "ok"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(TextFormat::format(c.text, c.args.data(), c.args.size(), out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(TextFormat, TypedCallTakesItsArgumentsDirectly) {
    std::string out;
    const std::string name = "Mambo";
    ASSERT_TRUE(TextFormat::format("%s: %d m", out, name, 250));
    EXPECT_EQ(out, "Mambo: 250 m");
}

// Each of these would make printf read an argument that is not there, or of the wrong type.
TEST(TextFormat, RefusesTextsThatDoNotFit) {
    const char* refusedWithIntAndText[] = {
        "%s then %d",     // kinds swapped
        "%d",             // one placeholder, two arguments
        "%d %s %d",       // three placeholders, two arguments
        "%1$d %d",        // positional and plain mixed
        "%1$d",           // argument 2 never used
        "%1$d %3$s",      // position out of range and a gap
        "%1$d %1$s %2$s", // one position used with two kinds
        "%n%s",           // writes through a pointer
        "%p %s",          // a pointer
        "%*d %s",         // width taken from the arguments
        "%.*d %s",        // precision taken from the arguments
        "%d %s %",        // dangling percent sign
        "%k %s",          // unknown conversion
        "%9999d %s",      // absurd width
        "%0$d %s",        // position zero
    };
    for (const char* text : refusedWithIntAndText) {
        std::string out = "stale";
        EXPECT_FALSE(TextFormat::format(text, out, 3, "x")) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
    std::string out;
    EXPECT_FALSE(TextFormat::format("%f", out, 3)) << "an integer given to %f";
    EXPECT_FALSE(TextFormat::format("%d", out, 3.0)) << "a double given to %d";
    EXPECT_FALSE(TextFormat::format("%s", out, 3)) << "an integer given to %s";
    EXPECT_FALSE(TextFormat::format(nullptr, out));
}

TEST(TextFormat, SignatureListsTheKindsInArgumentOrder) {
    using Kind = TextFormat::Arg::Kind;
    std::vector<Kind> kinds;
    ASSERT_TRUE(TextFormat::signature("%2$s has %1$d (%1$d) 50%%", kinds));
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Integer, Kind::Text}));
    ASSERT_TRUE(TextFormat::signature("%.1f%@", kinds));
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Real, Kind::Text}));
    EXPECT_FALSE(TextFormat::signature("%2$d", kinds));
    EXPECT_TRUE(kinds.empty());
}

} // namespace
