#include "rewards/DailyReward.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/services/LocalNotification.h"
#include "core/text/TimeUtil.h"
#include "engine/platform/SettingsStore.h"

namespace {

constexpr const char* kLevelKey = "DailyRewardLevel";
constexpr const char* kNextLetterKey = "DailyRewardNextLetter";
constexpr const char* kRewardedKey = "DailyRewardRewarded";
constexpr const char* kLastLetterKey = "DailyRewardLastLetterPicked";
constexpr const char* kTimeKey = "DailyRewardTimeLastLetterPickedString";
constexpr int kMaxLevel = 5;
constexpr long kDay = 86400;

engine::SettingsStore* store() {
    return engine::SettingsStore::getInstance();
}

int letterValue(GameEntityType letter) {
    return static_cast<int>(letter);
}

// The game's wall clock in whole seconds.
std::time_t now() {
    return static_cast<std::time_t>(TimeUtil::nowSeconds());
}

// Seconds since local midnight.
long secondsToday(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    return 3600L * local.tm_hour + 60L * local.tm_min + local.tm_sec;
}

} // namespace

void DailyReward::reset() {
    store()->setInt(kLevelKey, 0);
    store()->setInt(kNextLetterKey, letterValue(GameEntityType::BonusB));
    store()->setBool(kRewardedKey, true);
    store()->remove(kLastLetterKey);
    store()->remove(kTimeKey);
    for (int level = 1; level <= kMaxLevel; ++level) {
        char key[48];
        std::snprintf(key, sizeof key, "DailyRewardLastPrizeTypeLevel%d", level);
        store()->remove(key);
    }
}

void DailyReward::update() {
    const std::string stamp = store()->getString(kTimeKey);
    if (stamp.empty()) {
        reset();
        return;
    }
    const long pick = std::strtol(stamp.c_str(), nullptr, 10);
    const std::time_t today = now();
    const long remaining = (kDay - 1) - secondsToday(today);
    const long elapsed = static_cast<long>(today) + remaining - pick;
    if (elapsed > 2 * kDay) {
        reset();
        return;
    }
    if (elapsed <= kDay) return; // recorded today
    // Recorded yesterday.
    if (store()->getInt(kLastLetterKey) != letterValue(GameEntityType::BonusS) ||
        store()->getInt(kLevelKey) == kMaxLevel) {
        reset();
    } else if (store()->getInt(kNextLetterKey) == 0) {
        store()->setInt(kNextLetterKey, letterValue(GameEntityType::BonusB));
        store()->setBool(kRewardedKey, true);
    }
}

GameEntityType DailyReward::getNextBonusLetter() {
    update();
    const int next = store()->getInt(kNextLetterKey);
    if (next < letterValue(GameEntityType::BonusB) || next > letterValue(GameEntityType::BonusS))
        return GameEntityType::None;
    return static_cast<GameEntityType>(next);
}

void DailyReward::setLastBonusLetterPicked(GameEntityType letter) {
    const int value = letterValue(letter);
    store()->setInt(kLastLetterKey, value);
    store()->setString(kTimeKey, std::to_string(static_cast<long>(now())));
    if (value >= letterValue(GameEntityType::BonusB) && value < letterValue(GameEntityType::BonusS)) {
        store()->setInt(kNextLetterKey, value + 1);
    } else if (letter == GameEntityType::BonusS) {
        store()->setInt(kNextLetterKey, 0);
        update();
        const int level = store()->getInt(kLevelKey);
        store()->setInt(kLevelKey, level <= kMaxLevel - 2 ? level + 1 : kMaxLevel);
        store()->setBool(kRewardedKey, false);
    }
}

bool DailyReward::isRewarded() {
    return store()->getBool(kRewardedKey);
}

void DailyReward::addNotifications() {
    // Reminders of an earlier session must not pile up with today's.
    LocalNotification::cancelAllLocalNotifications();
}

void DailyReward::removeNotifications() {
    LocalNotification::cancelAllLocalNotifications();
}
