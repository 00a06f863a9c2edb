#pragma once
// The daily bonus-letter reward's reminders: the application schedules them when it goes to the
// background and cancels them when it returns. The reward has no letters, prize cycle or
// reminder texts, so no reminder is scheduled.
class DailyReward {
public:
    static void addNotifications();    // cancels every reminder; schedules none (no texts)
    static void removeNotifications(); // cancels every reminder

    DailyReward() = delete;
};
