/*
 * Checks the ladder of ranks: its table of names, frames and rewards, the choice of the current
 * rank, the unlock levels and the import of old flags. The ladder reads the reward flags from the
 * store when it is built and follows its own copies afterwards. A test that writes flags straight
 * to the store must therefore do so before the ladder is first used, or reset the director to have
 * it built again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CareerFixture.h"
#include "career/MilitarRange.h"
#include "engine/Director.h"
#include "engine/platform/Application.h"

namespace {

using MilitarRangeTest = CareerTest;

TEST_F(MilitarRangeTest, TheLadderHoldsTheFortyOneRanksWithTheirNamesFramesAndRewards) {
    const std::vector<MilitarRange*> ranks = MilitarRange::getRanges();
    ASSERT_EQ(ranks.size(), 41u);
    for (int i = 0; i < 41; ++i) {
        EXPECT_EQ(static_cast<int>(ranks[i]->type), i + 1);
        EXPECT_EQ(ranks[i]->level, i + 1);
    }
    EXPECT_EQ(MilitarRange::getRanges(), ranks) << "the same objects in a new list";

    const MilitarRange* first = ranks[0];
    EXPECT_EQ(first->name, "Private");
    EXPECT_EQ(first->imageName, "range01Private.png");
    EXPECT_EQ(first->miniImageName, "rangeMini01Private.png");
    EXPECT_EQ(first->rewardCoins, 250);
    EXPECT_EQ(first->rewardSpecialCoins, 1);
    EXPECT_EQ(ranks[10]->miniImageName, "rangeMini11SergeantMajorOfTheArmy.png");
    EXPECT_EQ(ranks[40]->name, "Ice Flake");
    EXPECT_EQ(ranks[40]->imageName, "range41IceFlake.png");

    // Outside the table: no names, no frames, no reward.
    const MilitarRange outside(static_cast<MilitarRangeType>(42));
    // The level comes from the type's number even where the table has no entry.
    EXPECT_EQ(outside.level, 42);
    EXPECT_TRUE(outside.name.empty());
    EXPECT_TRUE(outside.imageName.empty());
    EXPECT_TRUE(outside.miniImageName.empty());
    EXPECT_EQ(outside.rewardCoins, 0);
}

TEST_F(MilitarRangeTest, TheNameIsTheLanguageOfTheMomentTheRankWasBuilt) {
    // Set before the first use of the ladder, since a rank keeps the name it was built with.
    engine::Application::setCurrentLanguage(engine::LanguageType::German);
    EXPECT_EQ(MilitarRange::getCurrentRange()->name, "Soldat");
}

TEST_F(MilitarRangeTest, TheCurrentRankIsTheFirstWhoseRewardIsNotCollected) {
    struct Case {
        std::vector<int> rewarded;
        int current;
    };
    std::vector<int> all;
    for (int rank = 1; rank <= 41; ++rank)
        all.push_back(rank);
    // The fourth case leaves a gap: rank 3 is rewarded but rank 1 is not, so the current rank is
    // 1. With all 41 rewarded there is no open rank, and the last one stays current.
    const Case cases[] = {{{}, 1}, {{1, 2, 3, 4, 5}, 6}, {all, 41}, {{3}, 1}};
    for (const Case& c : cases) {
        engine::Director::getInstance()->reset(); // forgets the ladder: it reads the store again
        // Clears what the previous case stored. Otherwise the fourth case would still find all 41
        // flags and give 41 instead of 1.
        for (int rank = 1; rank <= 41; ++rank)
            SDCloudUserDefaults::setBoolForKey(false, rankKey(rank));
        for (int rank : c.rewarded)
            storeRankRewarded(rank);
        EXPECT_EQ(static_cast<int>(MilitarRange::getCurrentRange()->type), c.current) << c.rewarded.size();
    }
}

TEST_F(MilitarRangeTest, CollectingTheRewardMovesTheCurrentRankOnAndIsStored) {
    MilitarRange* first = MilitarRange::getCurrentRange();
    first->setRewarded(true);
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(rankKey(1)));
    EXPECT_EQ(MilitarRange::getCurrentRange()->level, 2);

    // The ladder follows its own flags, not the store.
    SDCloudUserDefaults::setBoolForKey(false, rankKey(1));
    EXPECT_EQ(MilitarRange::getCurrentRange()->level, 2);
    // Taking the reward back makes rank 1 the first open one again, and the pointer comparison
    // shows it is the same object.
    first->setRewarded(false);
    EXPECT_EQ(MilitarRange::getCurrentRange(), first);
}

TEST_F(MilitarRangeTest, TheUnlockLevelsAreThreeAndTen) {
    EXPECT_EQ(MilitarRange::getMultiplayerUnlockLevel(), 3);
    EXPECT_EQ(MilitarRange::getEliteModeUnlockLevel(), 10);
}

TEST_F(MilitarRangeTest, TheImportKeepsATrueFlagAndTakesOldFlagsWithBothWordsAnywhere) {
    storeRankRewarded(2);
    engine::ValueMap old;
    old["MilitarRange2Rewarded"] = engine::Value(false);    // already true: kept
    old["MilitarRange4Rewarded"] = engine::Value(true);     // absent: taken
    old["RewardedMilitarRange5"] = engine::Value(true);     // the words in the other order
    old["MilitarRange6Accomplished"] = engine::Value(true); // not a rank flag
    MilitarRange::loadOldData(old);
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(rankKey(2)));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(rankKey(4)));
    // The flag is taken over under the key it had, so it is looked up by that name and not through
    // rankKey.
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("RewardedMilitarRange5"));
    // Asks whether the key exists at all, as reading it as a bool could not tell a stored false
    // from nothing stored.
    EXPECT_FALSE(isStored("MilitarRange6Accomplished"));
}

} // namespace
