#pragma once
// The statistics panel ("Statistics.ccbi": tag 1 the container of the list, tag 2 the title):
// the player's career figures in one vertically scrolling list of headings and label-and-value
// rows, read once from the profile, the current rank and the missions when the panel is built.
// Averages are over the games played (at least 1), truncated; numbers are written without
// separators, the time played as days, hours, minutes and seconds. The settings pop-up holds
// it. Without its layout the panel is empty. Game thread only.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

class ScrollLayer;
class StatisticsRow;

class StatisticsNode : public engine::Node {
public:
    static constexpr int kListTag = 1;
    static constexpr int kTitleTag = 2;
    static constexpr int kScrollTag = 3; // the scroll layer in the container

    static StatisticsNode* create(); // autoreleased; null when the node cannot be made
    void configure();                // the title and the list

    ScrollLayer* getScroll() const;
    // The rows in list order (empty without the layout's container).
    std::vector<StatisticsRow*> getRows() const { return _rows; }

    bool init(); // the layout, then configure()

protected:
    StatisticsNode() = default;

private:
    std::vector<StatisticsRow*> _rows; // children of the scroll layer, kept by it
};
