// The game-services manager's deferral of achievement unlocks: nested deferrals, each id queued
// once, the queue emptied when the last one closes whether or not a player is signed in.
#include "common/GameFixture.h"

#include "engine/Director.h"
#include "online/GCManager.h"

namespace {

class GCManagerDeferralTest : public GameTest {};

TEST_F(GCManagerDeferralTest, UnlocksWaitForTheLastDeferralAndAreQueuedOnce) {
    GCManager* services = GCManager::getInstance();
    services->endDeferringAchievements(); // none open: nothing
    EXPECT_FALSE(services->isDeferringAchievements());

    services->beginDeferringAchievements();
    services->beginDeferringAchievements();
    services->unlockAchievement("10000");
    services->unlockAchievement("10010");
    services->unlockAchievement("10000");
    EXPECT_EQ(services->getDeferredAchievements(), (std::vector<std::string>{"10000", "10010"}));

    services->endDeferringAchievements();
    EXPECT_TRUE(services->isDeferringAchievements()) << "one deferral still open";
    EXPECT_EQ(services->getDeferredAchievements().size(), 2u);
    services->endDeferringAchievements();
    EXPECT_FALSE(services->isDeferringAchievements());
    EXPECT_TRUE(services->getDeferredAchievements().empty()) << "no player signed in: dropped, not kept";

    services->unlockAchievement("10020");
    EXPECT_TRUE(services->getDeferredAchievements().empty()) << "outside a deferral nothing waits";
}

TEST_F(GCManagerDeferralTest, AFreshDirectorForgetsOpenDeferrals) {
    GCManager::getInstance()->beginDeferringAchievements();
    GCManager::getInstance()->unlockAchievement("10000");
    engine::Director::getInstance()->reset();
    EXPECT_FALSE(GCManager::getInstance()->isDeferringAchievements());
    EXPECT_TRUE(GCManager::getInstance()->getDeferredAchievements().empty());
}

} // namespace
