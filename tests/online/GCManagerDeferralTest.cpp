// The game-services manager without a Java side: nobody is signed in, so a closed deferral drops
// its queue; a fresh director forgets an open one.
#include "common/GameFixture.h"

#include "engine/Director.h"
#include "online/GCManagerAndroid.h"
#include "rewards/Achievement.h"

namespace {

class GCManagerDeferralTest : public GameTest {
protected:
    static GCManagerAndroid* services() { return GCManagerAndroid::getInstance(); }
    static Achievement* achievement(size_t index) { return Achievement::getAchievements().at(index); }
};

TEST_F(GCManagerDeferralTest, SignedOutTheLastEndDropsTheQueue) {
    services()->beginDeferringAchievements();
    services()->achievementDidAccomplish(achievement(0));
    services()->achievementDidAccomplish(nullptr);
    EXPECT_EQ(services()->getPendingAchievementIds(),
              std::vector<std::string>{achievement(0)->getGameServicesId()});
    services()->syncAchievements(); // signed out: not even asked for
    EXPECT_FALSE(services()->isSyncRequested());
    services()->endDeferringAchievements();
    EXPECT_FALSE(services()->isDeferringAchievements());
    EXPECT_TRUE(services()->getPendingAchievementIds().empty());
}

TEST_F(GCManagerDeferralTest, AFreshDirectorForgetsOpenDeferrals) {
    services()->beginDeferringAchievements();
    services()->achievementDidAccomplish(achievement(0));
    engine::Director::getInstance()->reset();
    EXPECT_FALSE(services()->isDeferringAchievements());
    EXPECT_TRUE(services()->getPendingAchievementIds().empty());
}

} // namespace
