// The daily bonus-letter reward over the store: the day change judged on the local clock, the
// cycle of five words, the prize of each level and its payment, the countdown to midnight.
#include <gmock/gmock.h>

#include <string>

#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "rewards/Achievement.h"
#include "rewards/DailyReward.h"

namespace {

using E = GameEntityType;
using Prize = DailyRewardPrizeType;

// Local midnight starting 2025-12-27 in the zone "LOC-3" (three hours east of UTC).
constexpr double kDayZero = 1766782800.0;

double localTime(int day, int h, int m = 0, int s = 0) {
    return kDayZero + day * 86400.0 + h * 3600.0 + m * 60.0 + s;
}

std::string stampOf(double seconds) {
    return std::to_string(static_cast<long long>(seconds));
}

class DailyRewardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setTimeZone("LOC-3");
        setWallClock(localTime(0, 12));
    }
    static engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }
    // The stored state as a run end of the given time would have left it.
    static void storeState(const std::string& stamp, int last, int next, int level, bool rewarded = true) {
        store().setString("DailyRewardTimeLastLetterPickedString", stamp);
        store().setInt("DailyRewardLastLetterPicked", last);
        store().setInt("DailyRewardNextLetter", next);
        store().setInt("DailyRewardLevel", level);
        store().setBool("DailyRewardRewarded", rewarded);
    }
    // What a run end does: records its last letter only when the day still expects one.
    static void runEnds(E lastLetter) {
        if (DailyReward::getNextBonusLetter() != E::None) DailyReward::setLastBonusLetterPicked(lastLetter);
    }
    static void spellTheWord() {
        for (E letter : {E::BonusB, E::BonusO, E::BonusN, E::BonusU, E::BonusS})
            runEnds(letter);
    }
    // "Bonus" with levels 1, 3 and 5 paying 500 coins and 3 special coins, level 4 no coins and
    // 10 special coins, level 2 missing.
    void useBonusTable() {
        engine::ValueMap paying, noCoins, bonus, table;
        paying["coins"] = engine::Value(500);
        paying["gems"] = engine::Value(3);
        noCoins["coins"] = engine::Value(0);
        noCoins["gems"] = engine::Value(10);
        for (const char* level : {"1", "3", "5"})
            bonus[level] = engine::Value(paying);
        bonus["4"] = engine::Value(noCoins);
        table["Bonus"] = engine::Value(bonus);
        useParameters(table);
    }
    // A word completed today at `level`, its prize claimed or not.
    void completedToday(int level, bool rewarded) {
        storeState(stampOf(localTime(0, 9)), 27, 0, level, rewarded);
    }
};

struct DayCase {
    const char* name;
    std::string stamp; // the recording's time as stored
    int last, next, level;
    bool rewarded;
    int expectedLevel, expectedNext;
    bool expectedRewarded;
    bool damaged; // one log line says the state was damaged
};

TEST_F(DailyRewardTest, TheDayChangeIsJudgedOnTheLocalClock) {
    const std::string yesterdayNoon = stampOf(localTime(-1, 12));
    const DayCase cases[] = {
        {"recorded at 23:59:59: today the next day (elapsed 86400)", stampOf(localTime(-1, 23, 59, 59)), 26,
         27, 2, true, 2, 27, true, false},
        {"elapsed 172800 is still yesterday: the prize left unclaimed is dropped",
         stampOf(localTime(-2, 23, 59, 59)), 27, 0, 2, false, 2, 23, true, false},
        {"one second more is older than yesterday", stampOf(localTime(-2, 23, 59, 58)), 27, 0, 2, true, 0, 23,
         true, false},
        {"yesterday ended without the word", yesterdayNoon, 25, 26, 3, true, 0, 23, true, false},
        {"the new day began already: nothing more changes", yesterdayNoon, 27, 23, 2, true, 2, 23, true,
         false},
        {"the day after level 5", yesterdayNoon, 27, 0, 5, true, 0, 23, true, false},
        {"a clock set back: the recording in the future counts as today", stampOf(localTime(1, 12)), 25, 26,
         1, true, 1, 26, true, false},
        {"a time without digits is time 0", "soon", 27, 0, 2, true, 0, 23, true, false},
        {"white space and a sign before the digits", " +" + yesterdayNoon, 27, 0, 2, true, 2, 23, true,
         false},
        {"a time far beyond any clock", "-99999999999999999999999", 27, 0, 2, true, 0, 23, true, false},
        {"no time stored", "", 27, 0, 2, true, 0, 23, true, false},
        {"a damaged level", yesterdayNoon, 27, 0, 9, true, 0, 23, true, true},
        {"a damaged next letter", stampOf(localTime(0, 9)), 25, 12, 1, true, 0, 23, true, true},
        {"a damaged last letter", stampOf(localTime(0, 9)), 3, 24, 1, true, 0, 23, true, true},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        storeState(c.stamp, c.last, c.next, c.level, c.rewarded);
        clearLog();
        EXPECT_EQ(DailyReward::getLevel(), c.expectedLevel);
        EXPECT_EQ(static_cast<int>(DailyReward::getNextBonusLetter()), c.expectedNext);
        EXPECT_EQ(DailyReward::isRewarded(), c.expectedRewarded);
        EXPECT_EQ(countLogLines("stored state is damaged"), c.damaged ? 1 : 0);
    }
}

TEST_F(DailyRewardTest, FiveWordsInARowReachLevelFiveAndTheNextDayRestarts) {
    for (int day = 0; day < 5; ++day) {
        SCOPED_TRACE(day);
        setWallClock(localTime(day, 10));
        EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusB);
        EXPECT_TRUE(DailyReward::isRewarded()) << "yesterday's prize, unclaimed, is dropped";
        runEnds(E::BonusN); // B, O and N in one run
        EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusU);
        runEnds(E::BonusS);
        EXPECT_EQ(DailyReward::getLevel(), day + 1);
        EXPECT_FALSE(DailyReward::isRewarded());
        // Later runs of the day pick no letter: the prize keeps waiting.
        advanceWallClock(8 * 3600.0);
        runEnds(E::None);
        EXPECT_EQ(DailyReward::getNextBonusLetter(), E::None);
        EXPECT_FALSE(DailyReward::isRewarded());
    }
    // At level 5 a further S keeps 5, as the S at level 4 gave 5.
    DailyReward::setLastBonusLetterPicked(E::BonusS);
    EXPECT_EQ(DailyReward::getLevel(), 5);
    setWallClock(localTime(5, 10));
    EXPECT_EQ(DailyReward::getLevel(), 0);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusB);
}

TEST_F(DailyRewardTest, ARecordingIsOfALetterOrOfNone) {
    ASSERT_EQ(DailyReward::getNextBonusLetter(), E::BonusB);
    DailyReward::setLastBonusLetterPicked(E::None);
    EXPECT_EQ(store().getInt("DailyRewardLastLetterPicked", -1), 0);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusB) << "none picked: the next letter stays";
    clearLog();
    DailyReward::setLastBonusLetterPicked(E::Coin);
    EXPECT_EQ(countLogLines("is no bonus letter"), 1);
    EXPECT_EQ(store().getInt("DailyRewardLastLetterPicked", -1), 0) << "nothing stored";
}

struct PrizeCase {
    const char* name;
    int level;         // asked about
    bool firstOwned;   // the Bike (level 3) or Han (level 5)
    bool secondOwned;  // the Carriage or Sambinho
    int stored;        // the prize type stored for that level
    int cycleLevel;    // the level of the cycle now
    bool prizeWaiting; // a completed word's prize not claimed
    Prize expected;
};

TEST_F(DailyRewardTest, EachLevelHasItsPrize) {
    const PrizeCase cases[] = {
        {"level 1 pays coins", 1, false, false, 0, 1, false, Prize::Coins},
        {"level 4 pays no coins: special coins", 4, false, false, 0, 4, false, Prize::SpecialCoins},
        {"level 3: the Bike before the Carriage", 3, false, false, 0, 2, false, Prize::Bike},
        {"level 3: the Carriage once the Bike is owned", 3, true, false, 0, 2, false, Prize::Carriage},
        {"level 3: coins with both owned", 3, true, true, 0, 2, false, Prize::Coins},
        {"level 3 reads as the Bike paid at it", 3, true, true, 4, 3, false, Prize::Bike},
        {"... for the rest of the cycle", 3, true, true, 4, 5, false, Prize::Bike},
        {"... not while a later prize waits", 3, true, true, 4, 4, true, Prize::Coins},
        {"... nor while the cycle is below it", 3, true, true, 4, 2, false, Prize::Coins},
        {"while a later prize waits the Carriage when locked", 3, true, false, 4, 4, true, Prize::Carriage},
        {"level 5: Han before Sambinho", 5, false, false, 0, 4, false, Prize::Han},
        {"level 5: Sambinho once Han is owned", 5, true, false, 0, 4, false, Prize::Sambinho},
        {"level 5: coins with both owned", 5, true, true, 0, 4, false, Prize::Coins},
        {"level 5 reads as Sambinho paid at it", 5, true, true, 1, 5, false, Prize::Sambinho},
    };
    for (const PrizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        engine::SettingsStore* s = &store();
        const bool avatars = c.level == 5;
        s->setBool(avatars ? "AvatarHanPurchased" : "VehicleBikePurchased", c.firstOwned);
        s->setBool(avatars ? "AvatarSambinhoPurchased" : "VehicleCarriagePurchased", c.secondOwned);
        completedToday(c.cycleLevel, !c.prizeWaiting);
        s->setInt("DailyRewardLastPrizeTypeLevel" + std::to_string(c.level), c.stored);
        EXPECT_EQ(DailyReward::getRewardTypeWithLevel(c.level), c.expected);
    }
}

TEST_F(DailyRewardTest, AmountsComeFromTheBonusTableAndAMissingEntryPaysNothing) {
    useBonusTable();
    EXPECT_EQ(DailyReward::getRewardCoinsWithLevel(1), 500);
    EXPECT_EQ(DailyReward::getRewardSpecialCoinsWithLevel(1), 3);
    EXPECT_EQ(DailyReward::getRewardSpecialCoinsWithLevel(4), 10);
    for (int level : {0, 2, 6})
        EXPECT_EQ(DailyReward::getRewardCoinsWithLevel(level) +
                      DailyReward::getRewardSpecialCoinsWithLevel(level),
                  0)
            << level;
    EXPECT_EQ(DailyReward::getRewardTypeWithLevel(2), Prize::SpecialCoins);
}

struct PaymentCase {
    const char* name;
    int level;
    int coins, specialCoins; // added to the balances
    const char* purchased;   // the item's stored key, or null
    Prize stored;
};

// Paid, the prize lands in the file with its type and the rewarded flag, all in one write: the
// file the write replaced (kept as the backup) is the state from before the claim, never one
// that has the payment without the flag.
TEST_F(DailyRewardTest, ThePrizeItsTypeAndTheFlagLandTogether) {
    const PaymentCase cases[] = {
        {"coins, with the level's special coins too", 1, 500, 3, nullptr, Prize::Coins},
        {"special coins where the level pays no coins", 4, 0, 10, nullptr, Prize::SpecialCoins},
        {"the Bike", 3, 0, 0, "VehicleBikePurchased", Prize::Bike},
        {"Han", 5, 0, 0, "AvatarHanPurchased", Prize::Han},
        {"a level without an entry pays nothing", 2, 0, 0, nullptr, Prize::SpecialCoins},
    };
    useBonusTable();
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        completedToday(c.level, false);
        GameManager::getInstance()->_money = 100;
        GameManager::getInstance()->_specialCoins = 5;
        GameManager::getInstance()->save();
        // The achievements built as at start-up, the level-5 one held already: the claim's
        // batch is the last write of the claim.
        store().setBool("Achievement10210Accomplished", true);
        Achievement::getAchievements();
        store().flush();

        DailyReward::reward();
        store().waitForWrites();

        const std::string typeKey = "DailyRewardLastPrizeTypeLevel" + std::to_string(c.level);
        const engine::ValueMap before =
            engine::FileUtils::getInstance()->readValueMap(store().getBackupPath());
        EXPECT_FALSE(engine::valueForKey(before, "DailyRewardRewarded").asBool());
        EXPECT_EQ(engine::valueForKey(before, "gameManagerMoney").asInt(), 100);
        EXPECT_TRUE(engine::valueForKey(before, typeKey).isNull());

        restart();
        EXPECT_TRUE(DailyReward::isRewarded());
        EXPECT_EQ(store().getInt(typeKey), static_cast<int>(c.stored));
        EXPECT_EQ(GameManager::getInstance()->_money, 100 + c.coins);
        EXPECT_EQ(GameManager::getInstance()->_specialCoins, 5 + c.specialCoins);
        if (c.purchased) {
            EXPECT_TRUE(store().getBool(c.purchased));
        }
        EXPECT_EQ(DailyReward::getLevel(), c.level) << "the claim keeps the cycle";
    }
}

TEST_F(DailyRewardTest, TheCountdownRunsToLocalMidnight) {
    const std::pair<double, const char*> cases[] = {
        {localTime(0, 0), "23:59:59"},
        {localTime(0, 23, 59, 59), "00:00:00"},
        {localTime(0, 12, 34, 56), "11:25:03"},
        {localTime(0, 23, 0, 0), "00:59:59"},
    };
    for (const auto& [time, expected] : cases) {
        setWallClock(time);
        EXPECT_EQ(DailyReward::getRemainingTimeToNextDailyRewardFormatted(), expected);
    }
}

} // namespace
