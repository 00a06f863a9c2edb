#pragma once
// One line of the country board, read from "LeaderboardCountryRow.ccbi": the country's place,
// its flag and its three values. Built whole by create. Game thread only.
#include "engine/scene/Node.h"
#include "online/LeaderboardRecords.h"

class LeaderboardCountryRow : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "LeaderboardCountryRow.ccbi";
    static constexpr int kRankTag = 1;
    static constexpr int kFlagTag = 2;
    static constexpr int kValue1Tag = 3;
    static constexpr int kValue2Tag = 4;
    static constexpr int kValue3Tag = 5;

    // Autoreleased; null when the layout cannot be read.
    static LeaderboardCountryRow* create(LeaderboardCountry country);
    void configure(LeaderboardCountry country);

protected:
    LeaderboardCountryRow() = default;
};
