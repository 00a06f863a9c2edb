#pragma once
// The daily bonus-letter reward. For now only its reminders, which the application schedules
// when it goes to the background and cancels when it returns; the letters, the prize cycle and
// the reminder texts join it with the rewards.
class DailyReward {
public:
    static void addNotifications();    // cancels every reminder, then schedules today's
    static void removeNotifications(); // cancels every reminder

    DailyReward() = delete;
};
