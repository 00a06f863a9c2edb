#pragma once
// Told when the daily-prize screen has closed.
class DailyRewardAccomplishedDelegate {
public:
    virtual ~DailyRewardAccomplishedDelegate() = default;
    virtual void didFinishDailyRewardAccomplished() = 0;
};
