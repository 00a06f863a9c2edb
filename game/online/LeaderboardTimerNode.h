#pragma once
// The countdown to the end of the leaderboard period: a label reading "HH:MM:SS" that, when the
// period is over, starts the next one where the last one ended and posts
// "LeaderboardTimerNodeDidResetTimer" with the timer as user data (once per frame for as long
// as the end lies behind, so a pause of several periods catches up a period a frame). The times
// are on the game's wall clock (TimeUtil). Game thread only.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}

class LeaderboardTimerNode : public engine::Node {
public:
    static const std::string LeaderboardTimerNodeDidResetTimer;
    static constexpr int kLabelTag = 1;
    static constexpr const char* kFont = "fontSmall.fnt";

    // The label's anchor point; counting starts at once. Autoreleased; null when the node
    // cannot be made.
    static LeaderboardTimerNode* create(const engine::Vec2& anchor);

    void configure(const engine::Vec2& anchor);
    void update(float dt) override;
    // The period now ends `seconds` from now.
    void resetTime(float seconds);
    engine::Label* getLabel() const;

    double getEndTime() const { return _endTime; }

    // "%.2d:%.2d:%.2d" of the remaining seconds, floored to whole hours, minutes and seconds.
    static std::string format(double remaining);

protected:
    LeaderboardTimerNode() = default;

private:
    float _periodLength = 0.0f; // s
    double _endTime = 0.0;      // TimeUtil seconds
};
