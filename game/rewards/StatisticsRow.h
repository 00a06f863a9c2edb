#pragma once
// One row of the statistics list ("StatisticsRow.ccbi": tag 1 the heading's background, 2 a
// value row's label, 3 its value, 4 the heading's text). Game thread only.
#include <string>

#include "engine/scene/Node.h"

class StatisticsRow : public engine::Node {
public:
    static constexpr int kHeadingBackgroundTag = 1;
    static constexpr int kLabelTag = 2;
    static constexpr int kValueTag = 3;
    static constexpr int kHeadingTag = 4;

    // Autoreleased. A heading: only tags 1 and 4 show.
    static StatisticsRow* create(const std::string& title);
    // A value row: only tags 2 and 3 show.
    static StatisticsRow* create(const std::string& label, const std::string& value);
    static StatisticsRow* create(const std::string& label, int value); // the value as "%d"

    bool isHeading() const { return _heading; }
    // The texts shown: the heading's in `getLabel`, "" for the value.
    const std::string& getLabel() const { return _label; }
    const std::string& getValue() const { return _value; }

protected:
    StatisticsRow() = default;
    bool init(bool heading, const std::string& label, const std::string& value);

private:
    bool _heading = false;
    std::string _label, _value;
};
