/*
 * Runs a cycle of daily bonus words: completing one on consecutive days raises the level, and each
 * level has a prize. The state lives in the settings store, and update brings it in line with the
 * calendar, so getLevel and getNextBonusLetter call it before they read. setLastBonusLetterPicked
 * records the pick and, on the last letter, raises the level and marks a prize as owed; reward
 * then pays it and sets the flag again. Reminders are computed from the same state.
 */
#include "rewards/DailyReward.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/GAHelper.h"
#include "core/services/LocalNotification.h"
#include "core/text/LocalizedString.h"
#include "core/text/TimeUtil.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "rewards/Achievement.h"

namespace {

using Prize = DailyRewardPrizeType;

constexpr const char* kLevelKey = "DailyRewardLevel";
constexpr const char* kNextLetterKey = "DailyRewardNextLetter";
constexpr const char* kRewardedKey = "DailyRewardRewarded";
constexpr const char* kLastLetterKey = "DailyRewardLastLetterPicked";
constexpr const char* kTimeKey = "DailyRewardTimeLastLetterPickedString";
constexpr const char* kReminderSound = "pokerChip.ogg";
constexpr long long kDay = 86400;
constexpr long long kLastSecondOfDay = kDay - 1;
constexpr long long kReminderSecond = 64800 - 1; // 17:59:59
constexpr long long kFarStamp = 1LL << 62;       // beyond any clock
constexpr int kComebackDays[] = {3, 7, 15, 30};  // after today's reminder
constexpr const char* kComebackTexts[] = {
    "DAILY_REWARD_NOTIFICATION_LEVEL_1_1", "DAILY_REWARD_NOTIFICATION_LEVEL_1_2",
    "DAILY_REWARD_NOTIFICATION_LEVEL_1_3", "DAILY_REWARD_NOTIFICATION_LEVEL_1_4"};

// The day reminder's two texts by level; levels 0 and 5 share the first pair.
struct ReminderPair {
    const char* first;
    const char* second;
};
// Indexed directly by level, so it needs one row for each level from 0 to kMaxLevel.
constexpr ReminderPair kDayReminders[] = {
    {"DAILY_REWARD_NOTIFICATION_LEVEL_1_1", "DAILY_REWARD_NOTIFICATION_LEVEL_1_2"}, // level 0
    {"DAILY_REWARD_NOTIFICATION_LEVEL_2_1", "DAILY_REWARD_NOTIFICATION_LEVEL_2_2"},
    {"DAILY_REWARD_NOTIFICATION_LEVEL_3_1", "DAILY_REWARD_NOTIFICATION_LEVEL_3_2"},
    {"DAILY_REWARD_NOTIFICATION_LEVEL_4_1", "DAILY_REWARD_NOTIFICATION_LEVEL_4_2"},
    {"DAILY_REWARD_NOTIFICATION_LEVEL_5_1", "DAILY_REWARD_NOTIFICATION_LEVEL_5_2"},
    {"DAILY_REWARD_NOTIFICATION_LEVEL_1_1", "DAILY_REWARD_NOTIFICATION_LEVEL_1_2"}, // level 5
};

// The item prizes: what is purchased and how the analytics name it.
struct ItemPrizeRow {
    Prize type;
    bool avatar;
    int item; // AvatarType or VehicleType
    const char* analyticsKey;
};
// reward looks the prize type up here, and a type without a row is paid as coins and special
// coins. A new item prize therefore needs a row.
constexpr ItemPrizeRow kItemPrizes[] = {
    {Prize::Sambinho, true, static_cast<int>(AvatarType::Sambinho), "AvatarSambinho"},
    {Prize::Han, true, static_cast<int>(AvatarType::Han), "AvatarHan"},
    {Prize::Carriage, false, static_cast<int>(VehicleType::Carriage), "VehicleCarriage"},
    {Prize::Bike, false, static_cast<int>(VehicleType::Bike), "VehicleBike"},
};

engine::SettingsStore* store() {
    return engine::SettingsStore::getInstance();
}

constexpr int letterValue(GameEntityType letter) {
    return static_cast<int>(letter);
}

bool isLetterOrNone(int value) {
    // Relies on the enum holding the bonus letters as one unbroken run from BonusB to BonusS, as
    // does the step to the next letter.
    return value == 0 ||
           (value >= letterValue(GameEntityType::BonusB) && value <= letterValue(GameEntityType::BonusS));
}

std::string prizeTypeKey(int level) {
    // Levels outside 2 to 5 share the key of level 1.
    if (level < 2 || level > DailyReward::kMaxLevel) level = 1;
    char key[48];
    std::snprintf(key, sizeof key, "DailyRewardLastPrizeTypeLevel%d", level);
    return key;
}

// The game's wall clock in whole seconds.
std::time_t now() {
    return static_cast<std::time_t>(TimeUtil::nowSeconds());
}

// Seconds since local midnight.
long long secondsToday(std::time_t when) {
    // Local time, so the day turns at the device's own midnight.
    std::tm local{};
    localtime_r(&when, &local);
    return 3600LL * local.tm_hour + 60LL * local.tm_min + local.tm_sec;
}

// The stored recording time: leading white space, a sign, then the leading digits (0 without
// any). Held within kFarStamp either way so the day arithmetic cannot overflow; a value that
// far off is older than yesterday or in the future all the same.
long long recordedStamp(const std::string& text) {
    const long long stamp = std::strtoll(text.c_str(), nullptr, 10);
    return std::clamp(stamp, -kFarStamp, kFarStamp);
}

// A level outside 0..5 or a letter that is no letter: the file was damaged.
bool isStoredStateSound() {
    const int level = store()->getInt(kLevelKey);
    const int next = store()->getInt(kNextLetterKey);
    const int last = store()->getInt(kLastLetterKey);
    if (level >= 0 && level <= DailyReward::kMaxLevel && isLetterOrNone(next) && isLetterOrNone(last))
        return true;
    engine::log(
        "DailyReward: stored state is damaged (level %d, next letter %d, last letter %d); the cycle restarts",
        level, next, last);
    return false;
}

bool isAvatarLocked(AvatarType type) {
    const AvatarConfig* avatar = AvatarConfig::getAvatar(type);
    return avatar && avatar->isLocked();
}

bool isVehicleLocked(VehicleType type) {
    const VehicleConfig* vehicle = VehicleConfig::getVehicle(type);
    return vehicle && vehicle->isLocked();
}

// The item a level gives while it is locked, the first of the two before the second; the given
// clause keeps the item paid at that level of this cycle once it is owned.
Prize itemPrize(int level, Prize first, bool firstLocked, Prize second, bool secondLocked) {
    // Example for level 3: while Bike is locked it is the prize. Once it is paid and owned, the
    // stored type still answers Bike, where the locks alone would move on to Carriage. With both
    // owned and neither recorded as given, None makes the caller fall back to coins.
    const int stored = store()->getInt(prizeTypeKey(level));
    const bool given = DailyReward::isRewarded() && DailyReward::getLevel() > level - 1;
    if ((given && stored == static_cast<int>(first)) || firstLocked) return first;
    if ((given && stored == static_cast<int>(second)) || secondLocked) return second;
    return Prize::None;
}

int bonusEntry(int level, const char* field) {
    // Levels without an entry, such as 0 before the first completed word, are worth nothing.
    if (level < 1 || level > DailyReward::kMaxLevel) return 0;
    const engine::Value& table = ParamManager::getInstance()->getValueForKey("Bonus");
    const engine::Value& entry = engine::valueForKey(table.asValueMap(), std::to_string(level));
    return engine::valueForKey(entry.asValueMap(), field).asInt();
}

void schedule(long long seconds, const char* textKey) {
    LocalNotification::scheduleLocalNotification(static_cast<int>(seconds), LocalizedString(textKey),
                                                 kReminderSound);
}

} // namespace

// Back to level 0 with the first letter awaited. The rewarded flag is set to true because no prize
// is owed at this point.
void DailyReward::reset() {
    engine::SettingsStore::Batch batch;
    store()->setInt(kLevelKey, 0);
    store()->setInt(kNextLetterKey, letterValue(GameEntityType::BonusB));
    store()->setBool(kRewardedKey, true);
    store()->remove(kLastLetterKey);
    // Without a stamp, update resets again on each call until a letter is recorded, which leaves
    // the same state.
    store()->remove(kTimeKey);
    for (int level = 1; level <= kMaxLevel; ++level)
        store()->remove(prizeTypeKey(level));
}

void DailyReward::update() {
    const std::string stamp = store()->getString(kTimeKey);
    if (stamp.empty() || !isStoredStateSound()) {
        reset();
        return;
    }
    const long long pick = recordedStamp(stamp);
    const std::time_t today = now();
    const long long remaining = kLastSecondOfDay - secondsToday(today);
    // Measured from the pick to 23:59:59 of today, so the hour of the call does not matter. A pick
    // at noon gives 43199 if made today, 129599 if yesterday and 215999 if two days ago; only the
    // last exceeds 172800 and restarts the cycle.
    const long long elapsed = static_cast<long long>(today) + remaining - pick;
    if (elapsed > 2 * kDay) {
        reset();
        return;
    }
    if (elapsed <= kDay) return; // recorded today, or in the future
    // Recorded yesterday.
    if (store()->getInt(kLastLetterKey) != letterValue(GameEntityType::BonusS) ||
        store()->getInt(kLevelKey) == kMaxLevel) {
        // Yesterday's word was left unfinished, or the top level was reached, so the cycle starts
        // over.
        reset();
    } else if (store()->getInt(kNextLetterKey) == 0) {
        engine::SettingsStore::Batch batch;
        // Yesterday's word was completed, so a new one begins and the level stays. Setting the
        // flag to true drops a prize that was not collected in time.
        store()->setInt(kNextLetterKey, letterValue(GameEntityType::BonusB));
        store()->setBool(kRewardedKey, true);
    }
}

int DailyReward::getLevel() {
    update();
    return store()->getInt(kLevelKey);
}

GameEntityType DailyReward::getNextBonusLetter() {
    update();
    const int next = store()->getInt(kNextLetterKey);
    // None means today's word is complete and no letter is awaited until the day turns.
    return next == 0 ? GameEntityType::None : static_cast<GameEntityType>(next);
}

void DailyReward::setLastBonusLetterPicked(GameEntityType letter) {
    const int value = letterValue(letter);
    if (!isLetterOrNone(value)) {
        engine::log("DailyReward: %d is no bonus letter; nothing recorded", value);
        return;
    }
    engine::SettingsStore::Batch batch;
    // The letter and the time are stored before getLevel below, because that runs update: judged
    // by yesterday's stamp or by none, the cycle could be reset or a new word begun in the middle
    // of this pick.
    store()->setInt(kLastLetterKey, value);
    char stamp[24];
    std::snprintf(stamp, sizeof stamp, "%ld", static_cast<long>(now()));
    store()->setString(kTimeKey, stamp);
    if (letter == GameEntityType::BonusS) {
        store()->setInt(kNextLetterKey, 0);
        const int level = getLevel();
        // Levels 0 to 3 go up by one; 4 and 5 both give 5, the top level.
        store()->setInt(kLevelKey, level <= kMaxLevel - 2 ? level + 1 : kMaxLevel);
        store()->setBool(kRewardedKey, false);
    } else if (letter != GameEntityType::None) {
        store()->setInt(kNextLetterKey, value + 1);
    }
}

bool DailyReward::isRewarded() {
    // Reads the flag without running update, so after midnight it can still describe yesterday
    // until getLevel or another updating call has run.
    return store()->getBool(kRewardedKey);
}

DailyRewardPrizeType DailyReward::getRewardTypeWithLevel(int level) {
    Prize item = Prize::None;
    if (level == 3)
        item = itemPrize(3, Prize::Bike, isVehicleLocked(VehicleType::Bike), Prize::Carriage,
                         isVehicleLocked(VehicleType::Carriage));
    else if (level == 5)
        item = itemPrize(5, Prize::Han, isAvatarLocked(AvatarType::Han), Prize::Sambinho,
                         isAvatarLocked(AvatarType::Sambinho));
    if (item != Prize::None) return item;
    // The fallback for levels without an item and for items already owned. Special coins are also
    // the answer when both amounts are 0.
    return getRewardCoinsWithLevel(level) > 0 ? Prize::Coins : Prize::SpecialCoins;
}

int DailyReward::getRewardCoinsWithLevel(int level) {
    return bonusEntry(level, "coins");
}

int DailyReward::getRewardSpecialCoinsWithLevel(int level) {
    return bonusEntry(level, "gems");
}

// Does not ask whether the prize was already collected; the caller has to check isRewarded first.
void DailyReward::reward() {
    {
        // The item or the balances, the prize type and the rewarded flag reach the file
        // together: an application stopped half-way must neither show the prize again nor pay
        // it twice.
        engine::SettingsStore::Batch batch;
        update();
        const int level = store()->getInt(kLevelKey);
        // Settled before the item is marked as purchased, since the locks decide the choice and
        // the purchase could turn it to the level's second item.
        const Prize type = getRewardTypeWithLevel(level);
        const auto row = std::find_if(std::begin(kItemPrizes), std::end(kItemPrizes),
                                      [type](const ItemPrizeRow& r) { return r.type == type; });
        if (row != std::end(kItemPrizes)) {
            ItemConfig* item =
                row->avatar
                    ? static_cast<ItemConfig*>(AvatarConfig::getAvatar(static_cast<AvatarType>(row->item)))
                    : VehicleConfig::getVehicle(static_cast<VehicleType>(row->item));
            if (item) item->setIsPurchased(true);
            GAHelper::addResourceEvent(GAResourceType::Source, row->avatar ? "Avatar" : "Vehicle", 1,
                                       "Reward", row->analyticsKey);
        } else {
            const int coins = getRewardCoinsWithLevel(level);
            const int special = getRewardSpecialCoinsWithLevel(level);
            GameManager* profile = GameManager::getInstance();
            profile->_money += coins;
            profile->_specialCoins += special;
            profile->saveJustCoinsAndSpecialCoins();
            char id[16];
            std::snprintf(id, sizeof id, "daily%.2d", level);
            GAHelper::addResourceEvent(GAResourceType::Source, "Coin", coins, "Reward", id);
            GAHelper::addResourceEvent(GAResourceType::Source, "Gem", special, "Reward", id);
        }
        update();
        // Stored under the level read at the start. itemPrize compares against this value to keep
        // showing the item that was paid.
        store()->setInt(prizeTypeKey(level), static_cast<int>(type));
        store()->setBool(kRewardedKey, true);
        // Reported paid once the batch is on the disk.
        SDCloudUserDefaults::whenSynchronized([level, type] {
            engine::log("DailyReward: the prize of level %d paid (type %d)", level, static_cast<int>(type));
        });
    }
    // Called after the batch's scope has closed, so the conditions run with the payment and the
    // flag already set.
    Achievement::didDailyReward();
}

std::string DailyReward::getRemainingTimeToNextDailyRewardFormatted() {
    // Counts down to 23:59:59: at 17:59:59 it gives 86399 - 64799 = 21600 seconds, shown as
    // 06:00:00.
    const long long remaining = kLastSecondOfDay - secondsToday(now());
    char text[16];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", static_cast<int>(remaining / 3600),
                  static_cast<int>(remaining % 3600 / 60), static_cast<int>(remaining % 60));
    return text;
}

void DailyReward::addNotifications() {
    // Comes before the settings check, so switching notifications off also clears those already
    // scheduled. It also keeps repeated calls from piling up duplicates.
    LocalNotification::cancelAllLocalNotifications();
    if (!areNotificationsEnabled()) return;
    // Seconds to 17:59:59 today, negative once it has passed; at 23:59:59 tomorrow's.
    const long long secondsNow = secondsToday(now());
    // At 10:00:00 this is 64799 - 36000 = 28799, at 20:00:00 it is -7201, and in the day's last
    // second 64800, one second plus tomorrow's 64799.
    const long long t = secondsNow == kLastSecondOfDay ? kReminderSecond + 1 : kReminderSecond - secondsNow;

    const int level = getLevel();
    const ReminderPair* pair = level >= 0 && level <= kMaxLevel ? &kDayReminders[level] : nullptr;
    const bool wordComplete = getNextBonusLetter() == GameEntityType::None;
    // With the word complete the reminder moves a day on, which also makes a negative t positive.
    // With letters still to pick it is sent today, and only if its time has not passed.
    if (pair && (wordComplete || t >= 1)) {
        const char* text = std::rand() % 2 == 0 ? pair->first : pair->second;
        schedule(wordComplete ? t + kDay : t, text);
    }
    // These go out whatever the state of the word. Even the smallest t, -21599, stays positive
    // once three days are added.
    for (int days : kComebackDays)
        schedule(t + days * kDay, kComebackTexts[std::rand() % 4]);
}

void DailyReward::removeNotifications() {
    LocalNotification::cancelAllLocalNotifications();
}
