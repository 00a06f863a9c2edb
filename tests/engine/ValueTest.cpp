/*
 * Pins down how a Value converts between kinds: two tables drive the integer and boolean readings,
 * and single checks cover text output and container copies. No conversion here is expected to
 * fail; a value with no sensible reading gives zero, false, empty text or an empty container. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(Value, IntConversionTable) {
    struct Case {
        Value v;
        int expected;
    };
    // Fractions are cut toward zero, so -3.9f gives -3, and numbers beyond int's range stop at its
    // limits, in text too.
    const Case cases[] = {
        {Value("  42abc"), 42},
        {Value("-7"), -7},
        {Value("abc"), 0},
        {Value(""), 0},
        {Value(3.9), 3},
        {Value(-3.9f), -3},
        {Value(std::numeric_limits<double>::quiet_NaN()), 0},
        {Value(1e20), std::numeric_limits<int>::max()},
        {Value(-1e20), std::numeric_limits<int>::min()},
        {Value(true), 1},
        {Value(), 0},
        {Value(ValueMap{}), 0},
        {Value("99999999999"), std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.asInt(), c.expected) << c.v.asString();
}

TEST(Value, BoolConversionTable) {
    struct Case {
        Value v;
        bool expected;
    };
    // Text counts as true by word in either case or by non-zero number, so "0.5" is true; a vector
    // is false even with a true element.
    const Case cases[] = {
        {Value("TRUE"), true},
        {Value("Yes"), true},
        {Value("1"), true},
        {Value("0.5"), true},
        {Value("no"), false},
        {Value("0"), false},
        {Value(""), false},
        {Value(0), false},
        {Value(2), true},
        {Value(0.0), false},
        {Value(ValueVector{Value(1)}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.asBool(), c.expected) << c.v.asString();
}

TEST(Value, StringFormsReadBack) {
    // Widened to double, 0.1f is about 0.10000000149, so a float needs its own shorter precision
    // to print as "0.1".
    EXPECT_EQ(Value(0.1f).asString(), "0.1");
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(12).asString(), "12");
    EXPECT_EQ(Value(false).asString(), "false");
    EXPECT_EQ(Value(ValueMap{}).asString(), "");
    double d = 1.0 / 3.0;
    // Exact equality: the text must carry enough digits, up to 17, to rebuild the same double.
    EXPECT_EQ(Value(Value(d).asString()).asDouble(), d);
}

TEST(Value, ContainersCopyDeepAndMissingKindsAreEmpty) {
    ValueMap inner{{"b", Value(2)}, {"a", Value(1)}};
    Value v(ValueMap{{"inner", Value(inner)}});
    Value copy = v;
    // Writes through the returned references, two maps down, so a copy sharing its inner map would
    // change v too.
    copy.asValueMap()["inner"].asValueMap()["a"] = Value(5);
    EXPECT_EQ(v.asValueMap().at("inner").asValueMap().at("a").asInt(), 1);
    EXPECT_EQ(copy.asValueMap().at("inner").asValueMap().at("a").asInt(), 5);
    EXPECT_TRUE(Value(3).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
    // Keys iterate in byte order.
    EXPECT_EQ(inner.begin()->first, "a");
    // The two differ only in the nested "a", 1 against 5, so comparison has to look inside
    // containers.
    EXPECT_NE(v, copy);
}
