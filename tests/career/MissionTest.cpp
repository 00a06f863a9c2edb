/*
 * Checks missions as objects, away from the play scene: which ones a rank lists, how their flags
 * are stored, what their texts and icons say and what old save data brings in. Mission::getMission
 * makes a mission on the first request for its id and hands back the same object later, so stored
 * flags have to be written before that first request. Resetting the director plays a restart,
 * after which ranks and missions read the store again. The last test walks the roster of 40 ranks
 * against the family tables that the missions are built from.
 */
#include <gmock/gmock.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CareerFixture.h"
#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "career/MissionFamily.h"
#include "engine/Director.h"
#include "play/GameState.h"

namespace {

using ::testing::ElementsAre;

class MissionTest : public CareerTest {
protected:
    // Keeps the order of the list, so comparing the result checks each mission's place as well as
    // its presence.
    static std::vector<int> ids(const std::vector<Mission*>& missions) {
        std::vector<int> list;
        for (const Mission* mission : missions)
            list.push_back(mission->id);
        return list;
    }
};

TEST_F(MissionTest, EachRankListsItsFourMissionsWithTheirPlacesAndPrices) {
    struct Row {
        int rank;
        std::vector<int> ids;
        std::vector<int> prices;
    };
    // Ranks 0, 41 and 55 lie outside the 40 that have missions. They must answer with an empty
    // list, and the inner loop then has nothing to check.
    const Row rows[] = {
        {1, {10150, 10470, 10410, 10080}, {2, 2, 2, 2}},
        {19, {10162, 10301, 10110, 10503}, {8, 8, 8, 200}},
        {30, {10004, 10034, 10154, 10496}, {10, 10, 10, 10}},
        {41, {}, {}},
        {0, {}, {}},
        {55, {}, {}},
    };
    for (const Row& row : rows) {
        const auto missions = Mission::getMissions(static_cast<MilitarRangeType>(row.rank));
        EXPECT_EQ(ids(missions), row.ids) << "rank " << row.rank;
        for (size_t i = 0; i < missions.size(); ++i) {
            EXPECT_EQ(missions[i]->skipPrice, row.prices[i]) << row.rank;
            // Numbers run from 1 through all ranks, four to a rank. The third mission of rank 19
            // has i = 2 and gets 4 * 18 + 2 + 1 = 75.
            EXPECT_EQ(missions[i]->sequenceNumber, 4 * (row.rank - 1) + static_cast<int>(i) + 1) << row.rank;
            EXPECT_EQ(missions[i]->type, missions[i]->id);
        }
    }
    // Both calls must return the same pointers, so asking for a list again does not make new
    // missions.
    EXPECT_EQ(Mission::getMissions(MilitarRangeType::Private),
              Mission::getMissions(MilitarRangeType::Private));
    // The last place of all: 4 * 39 + 3 + 1 = 160.
    EXPECT_EQ(Mission::getMissions(static_cast<MilitarRangeType>(40))[3]->sequenceNumber, 160);
}

TEST_F(MissionTest, AMissionIsMadeOnceWithItsKeysFlagsAndReward) {
    // Both flags go into the store before the first getMission call, because the object takes them
    // over when it is made.
    storeAccomplished(10150);
    SDCloudUserDefaults::setBoolForKey(true, "Mission10150Rewarded");
    Mission* mission = Mission::getMission(10150, 1, 2);
    // The id alone finds an existing mission. The sequence number and price given here are
    // ignored, as the next two checks show.
    EXPECT_EQ(Mission::getMission(10150, 99, 99), mission);
    EXPECT_EQ(mission->sequenceNumber, 1);
    EXPECT_EQ(mission->skipPrice, 2);
    EXPECT_EQ(mission->accomplishedKey, "Mission10150Accomplished");
    EXPECT_EQ(mission->rewardedKey, "Mission10150Rewarded");
    EXPECT_EQ(mission->auxKey, "Mission10150Aux");
    EXPECT_TRUE(mission->isAccomplished());
    EXPECT_TRUE(mission->isRewarded());
    EXPECT_EQ(mission->rewardCoins, 150);
    EXPECT_EQ(mission->rewardSpecialCoins, 1) << "\"specialCoins\", not \"gems\"";
}

TEST_F(MissionTest, TheRemainingCountIsAPhraseAfterTheBaseText) {
    Mission* mission = Mission::getMission(10030, 8, 2); // "Reach 2000 m"
    ASSERT_EQ(mission->getBaseText(), "Reach 2000 m");
    struct Case {
        int n;
        int left;
        std::string text;
    };
    // A count of 0 or below is held at 0 and leaves the base text bare. From 1 upwards the phrase
    // appears.
    const Case cases[] = {
        {-3, 0, "Reach 2000 m"},
        {0, 0, "Reach 2000 m"},
        {1, 1, "Reach 2000 m (1 left)"},
        {2, 2, "Reach 2000 m (2 left)"},
    };
    for (const Case& c : cases) {
        // The same mission goes through all cases, so each text has to be built anew from the base
        // text. Appending to the last one would give "(1 left) (2 left)".
        mission->updateTextWithLeft(c.n);
        EXPECT_EQ(mission->left, c.left) << c.n;
        EXPECT_EQ(mission->getText(), c.text) << c.n;
    }
}

TEST_F(MissionTest, AnAccomplishedMissionIsNotCheckedUntilItIsReset) {
    Mission* mission = Mission::getMission(10150, 1, 2);
    int checks = 0;
    // Replaces the mission's own check with a counter, so the test sees whether the check is
    // called and not what it decides.
    mission->condition = [&](GameState*) { ++checks; };
    GameState run(1);
    mission->setIsAccomplished(true);
    mission->updateWithGameState(&run);
    EXPECT_EQ(checks, 0);

    // Gives the mission a stored running value, so that there is something for reset to remove.
    SDCloudUserDefaults::setIntegerForKey(700, mission->auxKey);
    mission->setIsRewarded(true);
    mission->reset();
    EXPECT_FALSE(mission->isAccomplished());
    EXPECT_FALSE(mission->isRewarded());
    EXPECT_FALSE(SDCloudUserDefaults::getBoolForKey(mission->accomplishedKey));
    EXPECT_TRUE(isStored(mission->accomplishedKey)) << "reset stores false";
    // reset treats the keys differently: the accomplished flag stays in the store as false, while
    // the running value's key is removed.
    EXPECT_FALSE(isStored(mission->auxKey));
    mission->updateWithGameState(&run);
    EXPECT_EQ(checks, 1);
}

TEST_F(MissionTest, AListenerSeesTheStoredFlagAndThePlainText) {
    Mission* mission = Mission::getMission(10000, 9, 2); // coins in a run
    // Puts "(40 left)" into the text first. Otherwise the plain text seen by the listener would
    // prove nothing.
    mission->updateTextWithLeft(40);
    ASSERT_NE(mission->getText(), mission->getBaseText());
    std::vector<std::string> seen;
    // These checks run while the event is being delivered, so the flag must be stored and the text
    // put back before didAccomplish posts it.
    listenForAccomplished([&](Mission* posted) {
        EXPECT_EQ(posted, mission);
        EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(posted->accomplishedKey));
        seen.push_back(posted->getText());
    });
    mission->didAccomplish();
    // Exactly one entry: one call posts one event.
    EXPECT_THAT(seen, ElementsAre(mission->getBaseText()));
    EXPECT_TRUE(mission->isAccomplished());
}

TEST_F(MissionTest, QueriesAnswerByMissionNumber) {
    Mission* fish = Mission::getMission(10283, 124, 10);
    Mission* eliteFish = Mission::getMission(10850, 156, 10);
    EXPECT_TRUE(fish->isFishNeeded());
    EXPECT_TRUE(eliteFish->isFishNeeded());
    // A fish mission needs fish only while it is open, so both answers turn to false.
    fish->setIsAccomplished(true);
    eliteFish->setIsAccomplished(true);
    EXPECT_FALSE(fish->isFishNeeded());
    EXPECT_FALSE(eliteFish->isFishNeeded());
    EXPECT_FALSE(Mission::getMission(10150, 1, 2)->isFishNeeded());

    // The bird question differs from the fish one: it goes by the mission's number and stays true
    // after the mission is done.
    Mission* birds = Mission::getMission(10590, 101, 10);
    birds->setIsAccomplished(true);
    EXPECT_TRUE(birds->isBirdNeeded()) << "whatever the flags";
    EXPECT_TRUE(Mission::getMission(10450, 7, 2)->isTheFirstUpgradeWeaponMission());
    EXPECT_TRUE(Mission::getMission(10053, 126, 10)->isDistanceNeeded());
    EXPECT_TRUE(Mission::getMission(10810, 152, 10)->isDistanceNeeded());
    EXPECT_FALSE(Mission::getMission(10470, 2, 2)->isDistanceNeeded());

    const std::pair<int, VehicleType> vehicles[] = {{10340, VehicleType::Pirate},
                                                    {10350, VehicleType::Shark},
                                                    {10501, VehicleType::Surf},
                                                    {10502, VehicleType::Hippo},
                                                    {10503, VehicleType::Submarine}};
    for (const auto& [id, vehicle] : vehicles) {
        const Mission* mission = Mission::getMission(id, 1, 1);
        EXPECT_EQ(mission->getVehicleNeededToAccomplish(), vehicle) << id;
        EXPECT_TRUE(mission->isVehicleNeededToAccomplish(vehicle)) << id;
        // kNoVehicle does not act as a wildcard: a mission that does need a vehicle answers false
        // to it.
        EXPECT_FALSE(mission->isVehicleNeededToAccomplish(Mission::kNoVehicle)) << id;
    }
    for (int rank = 1; rank <= 40; ++rank)
        for (const Mission* mission : Mission::getMissions(static_cast<MilitarRangeType>(rank))) {
            // Across the whole roster, asking about kNoVehicle is true exactly for the missions
            // that need no vehicle.
            const bool needsNone = mission->getVehicleNeededToAccomplish() == Mission::kNoVehicle;
            EXPECT_EQ(mission->isVehicleNeededToAccomplish(Mission::kNoVehicle), needsNone) << mission->id;
        }
}

TEST_F(MissionTest, TheIconFollowsTheIconKindAndTheFlag) {
    Mission* money = Mission::getMission(10000, 9, 2);
    // The kind counts from 0 and the file name from 1, so kind 5 uses icon 06.
    EXPECT_EQ(money->iconKind, 5);
    EXPECT_EQ(money->getIcon(), "missionIcon06NotAccomplished.png");
    EXPECT_EQ(money->getIconAccomplished(), "missionIcon06Accomplished.png");
    money->setIsAccomplished(true);
    EXPECT_EQ(money->getIcon(), "missionIcon06Accomplished.png");
    EXPECT_EQ(Mission::getMission(10700, 105, 10)->getIcon(), "missionIcon33NotAccomplished.png");
    // Just outside both ends: icon 33 above belongs to kind 32, so 33 is one too many. Such a kind
    // gives an empty name.
    for (int kind : {-1, 33}) {
        money->iconKind = kind;
        EXPECT_EQ(money->getIcon(), "") << kind;
        EXPECT_EQ(money->getIconNotAccomplished(), "") << kind;
    }
}

TEST_F(MissionTest, TheAccomplishedCountWalksTheRanksUpToTheFirstNotRewarded) {
    storeAccomplished(10150);
    storeAccomplished(10470);
    storeAccomplished(10000); // rank 3, after the first rank not rewarded
    // Rank 1 is the first rank not rewarded. Its two done missions count and the walk stops there,
    // so rank 3's is left out.
    EXPECT_EQ(Mission::getNumAccomplishedMissions(), 2);

    engine::Director::getInstance()->reset(); // a restart: ranks and missions read the store again
    for (int rank : {1, 2, 3})
        storeRankRewarded(rank);
    storeAccomplished(10170); // rank 4
    // Ranks 1 to 3 give 3 * 4 = 12, and rank 4, the first not rewarded, adds its one done mission:
    // 13.
    EXPECT_EQ(Mission::getNumAccomplishedMissions(), 13);

    for (MilitarRange* rank : MilitarRange::getRanges())
        rank->setRewarded(true);
    // 40 ranks of 4 missions, counted without a restart in between.
    EXPECT_EQ(Mission::getNumAccomplishedMissions(), 160) << "the ranks' own flags, at once";
}

TEST_F(MissionTest, TheImportTakesAccomplishedFlagsWithBothWordsAnywhere) {
    storeAccomplished(10150);
    engine::ValueMap old;
    old["Mission10150Accomplished"] = engine::Value(false); // already true: kept
    old["Mission10470Accomplished"] = engine::Value(false); // absent: the false is stored
    old["AccomplishedMission10080"] = engine::Value(true);  // the words in the other order
    old["Mission10160Rewarded"] = engine::Value(true);      // not imported
    old["Mission10160Aux"] = engine::Value(500);
    Mission::loadOldData(old);
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Mission10150Accomplished"));
    EXPECT_TRUE(isStored("Mission10470Accomplished"));
    EXPECT_FALSE(SDCloudUserDefaults::getBoolForKey("Mission10470Accomplished"));
    // The key is stored under the name it came with. The import looks for the two words and does
    // not rearrange them.
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("AccomplishedMission10080"));
    EXPECT_FALSE(isStored("Mission10160Rewarded"));
    EXPECT_FALSE(isStored("Mission10160Aux"));
}

} // namespace

namespace {

// Every mission of the roster is built from exactly one family row, with an icon and a text in
// which no strings key is left raw and no format was refused.
TEST_F(MissionTest, EveryRosterMissionBuildsFromExactlyOneFamily) {
    const MissionFamilyTable tables[] = {moneyDistanceAndStageFamilies(),
                                         combatFamilies(),
                                         movementFamilies(),
                                         equipmentFamilies(),
                                         eliteModeFamilies(),
                                         cardFamilies()};
    // Goals with id 0 are left out of the count, so they do not show up as a mission.
    std::map<int, int> rows; // id -> family rows that hold it
    for (const MissionFamilyTable& table : tables)
        for (std::size_t r = 0; r < table.count; ++r)
            for (const MissionGoal& goal : table.rows[r].goals)
                if (goal.id != 0) ++rows[goal.id];

    std::set<int> seen;
    for (int rank = 1; rank <= 40; ++rank) {
        for (const Mission* mission : Mission::getMissions(static_cast<MilitarRangeType>(rank))) {
            seen.insert(mission->id);
            // Reading a missing id through [] adds it with a count of 0. A roster mission without
            // a family therefore fails here and also raises the table size checked at the end.
            EXPECT_EQ(rows[mission->id], 1) << mission->id;
            EXPECT_FALSE(mission->getIconNotAccomplished().empty()) << mission->id;
            const std::string& text = mission->getText();
            EXPECT_FALSE(mission->getBaseText().empty()) << mission->id;
            // The beginnings of strings keys, and the percent sign of a format that was not filled
            // in. None may reach the player.
            for (const char* raw :
                 {"MISSION_", "ENEMY_", "WEAPON_", "VEHICLE_", "GADGET_", "AVATAR_", "MENU_", "%"})
                EXPECT_EQ(text.find(raw), std::string::npos) << mission->id << ": " << text;
            const bool hasCheck = static_cast<bool>(mission->condition);
            // Missions with ids from 20000 up have no check to run, apart from the three named
            // here. All lower ids have one.
            EXPECT_EQ(hasCheck, mission->id < 20000 || mission->id == 20021 || mission->id == 20022 ||
                                    mission->id == 20029)
                << mission->id;
        }
    }
    // 40 * 4 = 160 different ids, so no mission appears in two ranks.
    EXPECT_EQ(seen.size(), 160u);
    EXPECT_EQ(rows.size(), 160u) << "the tables hold only roster ids";
    EXPECT_FALSE(logContains("does not fit")) << "a refused format";
    EXPECT_FALSE(logContains("refused"));
}

} // namespace
