// The achievements' reports through the bridge against the Java side's game services, which
// records every unlock: the silent first build reported by the next sign-in's sync, a run's
// unlocks held back until the end-of-run bookkeeping closes the deferral (and dropped when
// signed out), and a sign-in during a run synced at that end.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "bridge/JavaTestSupport.h"
#include "bridge/NativeUtils.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "online/GCManagerAndroid.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "rewards/AchievementTestSupport.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class AchievementReportsTest : public JavaBridgeTest {
protected:
    void SetUp() override {
        JavaBridgeTest::SetUp();
        GameManager::getInstance()->setTutorialDone(true);
    }
    // The unlocks the Java side received since the last take.
    std::vector<std::string> unlocks() {
        std::vector<std::string> sent;
        for (const std::string& call : takeJavaCalls())
            if (call.rfind("unlockAchievement(", 0) == 0) sent.push_back(call);
        return sent;
    }
    static std::string unlockOf(int id) { return "unlockAchievement(" + servicesIdOf(id) + ")"; }
    void signIn() {
        NativeUtils::signIn();
        deliverJavaCallbacks();
    }
    // A run in play: its scene running, the start over, the deferral open.
    GameScene* startRun() {
        GameScene* scene = GameScene::create(true, 1, false, nullptr);
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        scene->loadScene();
        scene->didFinishTransition();
        advance(GameScene::kRunStartDelay + 0.1);
        EXPECT_TRUE(GCManagerAndroid::getInstance()->isDeferringAchievements());
        events.listenOn(scene);
        return scene;
    }
    // The 1000th kill of the career in the run.
    static void killTheThousandth(GameScene* scene) {
        GameManager::getInstance()->_boatKills = 999;
        Kill kill;
        kill.entityType = GameEntityType::EnemyBoat;
        kill.gunType = GunType::Pistol;
        scene->getGameState()->addKill(kill);
    }

    AchievementEventLog events;
};

TEST_F(AchievementReportsTest, TheFirstBuildIsSilentAndTheNextSignInsSyncReportsIt) {
    GameManager::getInstance()->_gamesPlayed = 30;
    Achievement::getAchievements();
    ASSERT_TRUE(Achievement::getAchievement(10001)->isAccomplished());
    EXPECT_THAT(unlocks(), IsEmpty());
    signIn();
    // Every accomplished one, in id order: the tutorial was done too.
    EXPECT_THAT(unlocks(), ElementsAre(unlockOf(10000), unlockOf(10001), unlockOf(10020)));
}

TEST_F(AchievementReportsTest, ARunsUnlocksAreSentWhenTheBookkeepingEndsTheDeferral) {
    signIn();
    GameScene* scene = startRun();
    takeJavaCalls();
    killTheThousandth(scene);
    EXPECT_THAT(events.take(), ElementsAre(10150)); // shown at once
    EXPECT_THAT(unlocks(), IsEmpty());              // reported at the end
    scene->showBonusLayer();
    EXPECT_FALSE(GCManagerAndroid::getInstance()->isDeferringAchievements());
    // The bookkeeping's own: the run ended with no coin.
    EXPECT_THAT(unlocks(), ElementsAre(unlockOf(10150), unlockOf(10320)));
}

TEST_F(AchievementReportsTest, SignedOutARunsUnlocksAreDroppedAndTheNextSignInSendsThem) {
    GameScene* scene = startRun();
    killTheThousandth(scene);
    scene->showBonusLayer();
    EXPECT_THAT(unlocks(), IsEmpty());
    signIn();
    EXPECT_THAT(unlocks(), ElementsAre(unlockOf(10020), unlockOf(10150), unlockOf(10320)));
}

TEST_F(AchievementReportsTest, ASignInDuringARunSyncsAtTheDeferralsEnd) {
    GameScene* scene = startRun();
    killTheThousandth(scene);
    signIn(); // the sync waits for the run's end
    EXPECT_THAT(unlocks(), IsEmpty());
    EXPECT_TRUE(GCManagerAndroid::getInstance()->isSyncRequested());
    scene->showBonusLayer();
    // The sync in place of the queue: every accomplished one, the silent tutorial's too.
    EXPECT_THAT(unlocks(), ElementsAre(unlockOf(10020), unlockOf(10150), unlockOf(10320)));
}

} // namespace
