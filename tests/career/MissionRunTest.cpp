// The missions on the real play scene: the run state's per-frame pass over the current rank's four
// missions in a seeded run, and the end-of-run pass of the bookkeeping.
#include <gtest/gtest.h>

#include <vector>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "play/PlayLayerFixture.h"
#include "world/markers/Fish.h"

namespace {

using MissionRunTest = PlayLayerTest;

TEST_F(MissionRunTest, RankOneReachesStageTwoOnTheFirstFrameOfIt) {
    startScene();
    driveByHand();
    const std::vector<Mission*> missions = state->getMissions();
    ASSERT_EQ(missions.size(), 4u);
    Mission* stageTwo = missions[1];
    ASSERT_EQ(stageTwo->id, 10470);
    ASSERT_FALSE(stageTwo->isAccomplished());

    std::vector<int> posted; // the stage number at each event
    engine::Node* ear = engine::Node::create();
    layer->addChild(ear);
    engine::Director::getInstance()->getEventDispatcher()->addListener(
        engine::CustomEventListener::create(Mission::MissionAccomplishedNotification,
                                            [&](engine::CustomEvent* event) {
                                                if (event->getUserData() == stageTwo)
                                                    posted.push_back(state->getCurrentLevelNumber());
                                            }),
        ear);

    state->runStarted = true;
    int frames = 0;
    bool sawTheCaveBefore = false;
    for (; frames < 60 * 600 && state->getCurrentLevelNumber() < 2; ++frames) {
        state->lives[0] = GameState::kMaxLives; // the seeded soldier outlives every hit
        const bool inTheCaveBefore = state->currentLevel->next && state->currentLevel->next->number == 2;
        sawTheCaveBefore = sawTheCaveBefore || inTheCaveBefore;
        layer->update(1.0f / 60.0f);
        if (inTheCaveBefore) {
            EXPECT_FALSE(stageTwo->isAccomplished()) << "not in the cave before stage 2";
        }
    }
    ASSERT_EQ(state->getCurrentLevelNumber(), 2) << frames << " frames";
    EXPECT_TRUE(sawTheCaveBefore);
    EXPECT_FALSE(stageTwo->isAccomplished()) << "the stage changed after this frame's checks";
    layer->update(1.0f / 60.0f);
    EXPECT_TRUE(stageTwo->isAccomplished());
    for (int i = 0; i < 30; ++i)
        layer->update(1.0f / 60.0f);
    EXPECT_EQ(posted, std::vector<int>{2});
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Mission10470Accomplished"));
}

TEST_F(MissionRunTest, TheRunsTotalsAreStoredOnceAtItsEndAndKept) {
    for (MilitarRange* rank : MilitarRange::getRanges())
        rank->setRewarded(rank->level <
                          4); // rank 4: 10170, 10050 (metres in all), 10010 (coins in all), 10480
    startScene();
    driveByHand();
    state->runStarted = true;
    ASSERT_EQ(state->missions[1]->id, 10050);
    ASSERT_EQ(state->missions[2]->id, 10010);
    state->coins = 300;
    state->distance = 1200.5f;
    scene->endGame();
    auto* store = engine::SettingsStore::getInstance();
    EXPECT_EQ(store->getInt("Mission10010Aux"), 300);
    EXPECT_FLOAT_EQ(store->getFloat("Mission10050Aux"), 1200.5f);

    // A frame of the play layer after the end of the run checks the missions again.
    layer->update(1.0f / 60.0f);
    EXPECT_EQ(store->getInt("Mission10010Aux"), 300);
    EXPECT_FLOAT_EQ(store->getFloat("Mission10050Aux"), 1200.5f);

    restart(); // what the file holds
    EXPECT_EQ(engine::SettingsStore::getInstance()->getInt("Mission10010Aux"), 300);
    EXPECT_FLOAT_EQ(engine::SettingsStore::getInstance()->getFloat("Mission10050Aux"), 1200.5f);
}

// Rank 39 holds the elite fish mission among three others that are no fish missions: in an
// elite run its fish glow and can be caught, and twenty of them accomplish it.
TEST_F(MissionRunTest, TheEliteFishMissionMakesFishCatchable) {
    for (MilitarRange* rank : MilitarRange::getRanges())
        rank->setRewarded(rank->level < 39);
    scene = GameScene::create(true, 1, true, nullptr);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    scene->loadScene();
    layer = scene->getGameLayer();
    state = scene->getGameState();
    driveByHand();
    ASSERT_TRUE(state->isCrazyModeEnabled());
    const std::vector<Mission*> missions = state->getMissions();
    ASSERT_EQ(missions.size(), 4u);
    ASSERT_EQ(missions[3]->id, 10850);

    auto* fish = dynamic_cast<Fish*>(GameEntity::create(GameEntityType::Fish));
    ASSERT_NE(fish, nullptr);
    EXPECT_TRUE(fish->isCatchable());

    state->runStarted = true;
    state->fishCaught = 19;
    layer->update(1.0f / 60.0f);
    EXPECT_EQ(missions[3]->left, 1);
    state->fishCaught = 20;
    layer->update(1.0f / 60.0f);
    EXPECT_TRUE(missions[3]->isAccomplished());
    auto* later = dynamic_cast<Fish*>(GameEntity::create(GameEntityType::Fish));
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->isCatchable()) << "no open fish mission is left";
}

} // namespace
