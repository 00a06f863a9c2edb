#include <gmock/gmock.h>

#include <cstdio>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "common/GameFixture.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "play/GameState.h"

namespace {

using ::testing::ElementsAre;

class MissionTest : public GameTest {
protected:
    static void setRewarded(int rank) {
        char key[40];
        std::snprintf(key, sizeof key, "MilitarRange%dRewarded", rank);
        SDCloudUserDefaults::setBoolForKey(true, key);
    }
    static void setAccomplished(int id) {
        char key[40];
        std::snprintf(key, sizeof key, "Mission%dAccomplished", id);
        SDCloudUserDefaults::setBoolForKey(true, key);
    }
};

TEST_F(MissionTest, EachRankListsItsFourMissionsOnceMade) {
    const auto first = Mission::getMissions(MilitarRangeType::Private);
    std::vector<int> ids, sequence, prices;
    for (const Mission* mission : first) {
        ids.push_back(mission->id);
        sequence.push_back(mission->sequenceNumber);
        prices.push_back(mission->skipPrice);
        EXPECT_EQ(mission->type, mission->id);
    }
    EXPECT_THAT(ids, ElementsAre(10150, 10470, 10410, 10080));
    EXPECT_THAT(sequence, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(prices, ElementsAre(2, 2, 2, 2));
    EXPECT_EQ(Mission::getMissions(MilitarRangeType::Private), first) << "the same objects";
    EXPECT_EQ(Mission::getMissions(static_cast<MilitarRangeType>(19))[3]->skipPrice, 200);
    EXPECT_EQ(Mission::getMissions(static_cast<MilitarRangeType>(40))[3]->sequenceNumber, 160);
    EXPECT_TRUE(Mission::getMissions(MilitarRangeType::IceFlake).empty());
    EXPECT_TRUE(Mission::getMissions(MilitarRangeType::None).empty());
    EXPECT_TRUE(Mission::getMissions(static_cast<MilitarRangeType>(55)).empty());
}

TEST_F(MissionTest, BirdAndFirstUpgradeMissionsAreKnownByTheirIds) {
    EXPECT_TRUE(Mission::getMission(10590, 101, 10)->isBirdNeeded());
    EXPECT_TRUE(Mission::getMission(10591, 132, 10)->isBirdNeeded());
    EXPECT_FALSE(Mission::getMission(10450, 7, 2)->isBirdNeeded());
    EXPECT_TRUE(Mission::getMission(10450, 7, 2)->isTheFirstUpgradeWeaponMission());
    EXPECT_FALSE(Mission::getMission(10150, 1, 2)->isTheFirstUpgradeWeaponMission());
    EXPECT_EQ(Mission::getMission(10150, 99, 99)->sequenceNumber, 1) << "the first request made it";
}

TEST_F(MissionTest, TheAccomplishedCountStopsAtTheFirstRankNotRewarded) {
    setAccomplished(10150);
    setAccomplished(10470);
    setAccomplished(10000); // rank 3, after the first unrewarded rank
    EXPECT_EQ(Mission::getNumAccomplishedMissions(), 2);

    Mission::destroyMissions();
    for (int rank : {1, 2, 3})
        setRewarded(rank);
    setAccomplished(10170); // rank 4
    EXPECT_EQ(Mission::getNumAccomplishedMissions(), 13);

    for (int rank = 1; rank <= MilitarRange::kNumRanges; ++rank)
        setRewarded(rank);
    EXPECT_EQ(Mission::getNumAccomplishedMissions(), 160);
    EXPECT_EQ(MilitarRange::getCurrentRange()->type, MilitarRangeType::IceFlake);
    EXPECT_EQ(MilitarRange::getCurrentRange()->level, 41);
}

TEST_F(MissionTest, AnAccomplishedMissionIsNotCheckedAgain) {
    Mission* mission = Mission::getMission(10150, 1, 2);
    int checks = 0;
    mission->condition = [&](Mission& self, GameState&) {
        ++checks;
        self.accomplished = true;
    };
    GameState run(1);
    mission->updateWithGameState(&run);
    mission->updateWithGameState(&run);
    mission->updateWithGameState(nullptr);
    EXPECT_EQ(checks, 1);
    mission->condition = nullptr;
}

} // namespace
