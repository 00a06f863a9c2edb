#pragma once
// The developer's test panel of the daily reward ("DailyRewardTest.ccbi"). For now the panel as
// laid out; its test buttons come with the daily-reward screens. Game thread only.
#include "engine/scene/Node.h"

class DailyRewardTestNode : public engine::Node {
public:
    static DailyRewardTestNode* create(); // autoreleased; null when the layout cannot be read
    bool init();

protected:
    DailyRewardTestNode() = default;
};
