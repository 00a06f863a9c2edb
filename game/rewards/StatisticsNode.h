#pragma once
// The statistics panel ("Statistics.ccbi": tag 1 the container of the list, tag 2 the title).
// For now it shows its title only; the list of the career figures comes with the statistics
// screen. Game thread only.
#include "engine/scene/Node.h"

class StatisticsNode : public engine::Node {
public:
    static constexpr int kListTag = 1;
    static constexpr int kTitleTag = 2;

    static StatisticsNode* create(); // autoreleased; null when the layout cannot be read
    bool init();
    void configure(); // the title

protected:
    StatisticsNode() = default;
};
