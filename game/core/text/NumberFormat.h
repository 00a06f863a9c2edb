#pragma once
// Integers as the screens show them.
#include <string>

class NumberFormat {
public:
    // Thousands separated by ',' in English and '.' in every other device language:
    // 1234567 -> "1,234,567", -1000 -> "-1,000", -100 -> "-100".
    static std::string formatInteger(int value);

    // A duration in whole seconds with its largest unit first and every smaller unit after it:
    // 3725 -> "1H2M5S", 60 -> "1M0S", 0 -> "0S". A negative duration reads as 0.
    static std::string formatSeconds(int seconds);
};
