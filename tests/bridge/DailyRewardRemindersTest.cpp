// The daily reward's reminders as the desktop device's Java side records them: what is
// scheduled when the game goes to the background, by the local time of day, today's word and
// the level, and that coming back cancels them all.
#include <gmock/gmock.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bridge/JavaCallHelpers.h"
#include "bridge/JavaTestSupport.h"
#include "bridge/NativeUtils.h"
#include "core/profile/DeviceSettings.h"
#include "core/services/LocalNotification.h"
#include "core/text/LocalizedString.h"
#include "engine/platform/SettingsStore.h"
#include "rewards/DailyReward.h"

namespace {

// Local midnight of 2025-12-27 in "LOC-3", three hours east of UTC.
constexpr double kMidnight = 1766782800.0;
constexpr int kDay = 86400;

struct Reminder {
    int seconds;
    std::string text;
};

// One row of the test: the state the clock and the profile are put in, and the delays and texts
// expected from it. When dayReminder is -1, dayTexts is not looked at.
struct ReminderCase {
    const char* name;
    int secondsToday; // local time of the move to the background
    // Counted from 0, while the text keys count from 1: level 2 goes with "3", and level 5 goes
    // back to "1".
    int level;
    bool wordComplete;
    bool notificationsOn;
    int dayReminder;           // its delay, or -1 for none
    const char* dayTexts;      // the level's pair: "N" for the keys ..._N_1 and ..._N_2
    std::vector<int> comeback; // the four delays, empty with notifications off
};

// Looks the keys up through LocalizedString, so no wording is written into the test. A set,
// because the test accepts whichever of the texts was chosen.
std::set<std::string> texts(std::initializer_list<const char*> keys) {
    std::set<std::string> out;
    for (const char* key : keys)
        out.insert(LocalizedString(key));
    return out;
}

std::set<std::string> pairTexts(const std::string& n) {
    const std::string first = "DAILY_REWARD_NOTIFICATION_LEVEL_" + n + "_1";
    const std::string second = "DAILY_REWARD_NOTIFICATION_LEVEL_" + n + "_2";
    return texts({first.c_str(), second.c_str()});
}

class DailyRewardRemindersTest : public JavaBridgeTest {
protected:
    // The calls after the last take: true when the first one cancelled; the reminders after it.
    std::vector<Reminder> scheduled(bool& cancelledFirst) {
        std::vector<Reminder> out;
        const std::vector<std::string> calls = takeJavaCalls();
        cancelledFirst = !calls.empty() && calls.front() == "cancelAllLocalNotifications()";
        const std::string prefix = "addLocalNotification(";
        for (const std::string& call : calls) {
            if (call.rfind(prefix, 0) != 0) continue;
            // The text may hold commas itself, so the delay is taken after the last one:
            // "addLocalNotification(Hi, you,3600)" gives the text "Hi, you" and 3600. atoi stops
            // at the closing bracket.
            const size_t comma = call.rfind(',');
            out.push_back(
                {std::atoi(call.c_str() + comma + 1), call.substr(prefix.size(), comma - prefix.size())});
        }
        return out;
    }
    // What the Java side still holds as scheduled, as opposed to the calls made: taking the calls
    // does not empty it, and a cancel does.
    std::string recorded() {
        return NativeUtils::takeString(
            JavaCallHelpers::jniCommonStringCall("getLocalNotifications", NativeUtils::kClassName));
    }
};

TEST_F(DailyRewardRemindersTest, TheBackgroundSchedulesTheDaysReminderAndFourComebacks) {
    setTimeZone("LOC-3");
    const int evening = 19 * 3600; // 17:59:59 has passed
    // The delays run to 17:59:59, which is 64799 seconds after midnight, plus 3, 7, 15 and 30
    // days. From noon the first is 21599 + 259200 = 280799.
    const std::vector<int> fromNoon = {64799 - 43200 + 3 * kDay, 64799 - 43200 + 7 * kDay,
                                       64799 - 43200 + 15 * kDay, 64799 - 43200 + 30 * kDay};
    // At 19:00 that time is 3601 seconds past, and the comebacks still count from today's
    // 17:59:59: the first is -3601 + 259200 = 255599.
    const std::vector<int> fromEvening = {64799 - evening + 3 * kDay, 64799 - evening + 7 * kDay,
                                          64799 - evening + 15 * kDay, 64799 - evening + 30 * kDay};
    // In the 23:59:59 row everything counts from tomorrow's 17:59:59, one second plus 64799 away,
    // unlike the 19:00 rows. A complete word moves the day reminder on by a day: at noon 21599 +
    // 86400 = 107999.
    const ReminderCase cases[] = {
        {"noon, the word under way: today at 17:59:59", 43200, 0, false, true, 64799 - 43200, "1", fromNoon},
        {"after 18:00 with the word incomplete: no day reminder", evening, 2, false, true, -1, "3",
         fromEvening},
        {"the word complete: tomorrow at 17:59:59", evening, 2, true, true, 64799 - evening + kDay, "3",
         fromEvening},
        {"level 4 reminds of day 5", 43200, 4, false, true, 64799 - 43200, "5", fromNoon},
        {"level 5 starts over", 43200, 5, true, true, 64799 - 43200 + kDay, "1", fromNoon},
        {"at 23:59:59, tomorrow's 17:59:59",
         86399,
         1,
         false,
         true,
         64800,
         "2",
         {64800 + 3 * kDay, 64800 + 7 * kDay, 64800 + 15 * kDay, 64800 + 30 * kDay}},
        {"exactly 17:59:59: no day reminder",
         64799,
         1,
         false,
         true,
         -1,
         "2",
         {3 * kDay, 7 * kDay, 15 * kDay, 30 * kDay}},
        {"notifications off: only the cancel", 43200, 1, false, false, -1, "2", {}},
    };
    // Whatever the case's level, the comebacks use the four texts of level 1. Any of the four is
    // accepted at any delay.
    const std::set<std::string> comebackTexts =
        texts({"DAILY_REWARD_NOTIFICATION_LEVEL_1_1", "DAILY_REWARD_NOTIFICATION_LEVEL_1_2",
               "DAILY_REWARD_NOTIFICATION_LEVEL_1_3", "DAILY_REWARD_NOTIFICATION_LEVEL_1_4"});
    auto* store = engine::SettingsStore::getInstance();
    for (const ReminderCase& c : cases) {
        SCOPED_TRACE(c.name);
        setWallClock(kMidnight + c.secondsToday);
        store->setString("DailyRewardTimeLastLetterPickedString",
                         std::to_string(static_cast<long long>(kMidnight + c.secondsToday)));
        store->setInt("DailyRewardLastLetterPicked", c.wordComplete ? 27 : 24);
        store->setInt("DailyRewardNextLetter", c.wordComplete ? 0 : 25);
        store->setInt("DailyRewardLevel", c.level);
        store->setBool("DailyRewardRewarded", true);
        setNotificationsEnabled(c.notificationsOn);
        // Gives the cancel something to remove. The take after it drops this call, so that
        // scheduled() sees only what addNotifications() did.
        LocalNotification::scheduleLocalNotification(3600, "an earlier session's", "");
        takeJavaCalls();

        DailyReward::addNotifications();

        bool cancelledFirst = false;
        const std::vector<Reminder> reminders = scheduled(cancelledFirst);
        EXPECT_TRUE(cancelledFirst);
        // The day reminder comes first when there is one, so this is also the index of the first
        // comeback.
        const size_t dayCount = c.dayReminder >= 0 ? 1 : 0;
        // Stops here on a wrong count, because the checks below index into the list.
        ASSERT_EQ(reminders.size(), dayCount + c.comeback.size());
        if (dayCount) {
            EXPECT_EQ(reminders[0].seconds, c.dayReminder);
            EXPECT_EQ(pairTexts(c.dayTexts).count(reminders[0].text), 1u) << reminders[0].text;
        }
        for (size_t i = 0; i < c.comeback.size(); ++i) {
            EXPECT_EQ(reminders[dayCount + i].seconds, c.comeback[i]);
            EXPECT_EQ(comebackTexts.count(reminders[dayCount + i].text), 1u) << reminders[dayCount + i].text;
        }
        EXPECT_EQ(recorded().find("an earlier session's"), std::string::npos);
    }

    // Back in front: every reminder is cancelled.
    DailyReward::removeNotifications();
    EXPECT_EQ(recorded(), "");
}

} // namespace
