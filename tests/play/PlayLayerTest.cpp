// The play layer in the director: its children, the frame loop, the scroll speed, spawning and
// scores to beat, the end sequence and the two draw passes.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "play/PlayFrame.h"
#include "play/PlayLayerFixture.h"
#include "play/scenery/LevelParallaxLayer.h"
#include "play/sea/SeaLayer.h"
#include "world/markers/Buoy.h"

namespace {

// Walks the layer's own list of entities, so an object that has been swept away no longer counts.
int countOfType(GameLayer* layer, GameEntityType type) {
    int count = 0;
    for (GameEntity* entity : layer->getEntities())
        if (entity->getType() == type) ++count;
    return count;
}

// A banner of the HUD: a label child of the layer with that text.
bool hasLabel(const engine::Node* hud, const std::string& text) {
    // Looks at direct children only and compares the whole text. Children that are no labels are
    // passed over by the cast.
    for (engine::Node* child : hud->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString() == text)
            return true;
    return false;
}

TEST_F(PlayLayerTest, ChildrenSitAtTheirTagsAndZOrders) {
    startScene();
    struct Row {
        int tag, z;
    };
    // Tags and z-orders do not run in parallel. By z the order from back to front is tag 1, 4, 3,
    // 2, 5, so the sea with tag 2 is drawn over the first three and under the last.
    const Row rows[] = {{1, 1}, {2, 8}, {3, 5}, {4, 4}, {5, 10}};
    for (const Row& row : rows) {
        engine::Node* child = layer->getChildByTag(row.tag);
        ASSERT_NE(child, nullptr) << "tag " << row.tag;
        EXPECT_EQ(child->getLocalZOrder(), row.z) << "tag " << row.tag;
    }
    EXPECT_NE(dynamic_cast<SeaLayer*>(layer->getChildByTag(2)), nullptr);
    EXPECT_EQ(layer->getCharacters().size(), 1u);
    EXPECT_EQ(layer->getSecondCharacter(), nullptr);
    // The fish arrive when the layer enters; a fresh profile has no best distance, so no buoy.
    EXPECT_EQ(countOfType(layer, GameEntityType::Fish), 5);
    EXPECT_EQ(countOfType(layer, GameEntityType::Buoy), 0);
    EXPECT_TRUE(layer->isUpdateScheduled());
}

TEST_F(PlayLayerTest, ABestDistancePlacesItsBoardWhenTheLayerEnters) {
    // Set before startScene(), because the board is placed as the layer enters.
    GameManager::getInstance()->_bestDistance = 500;
    startScene();
    Buoy* board = nullptr;
    for (GameEntity* entity : layer->getEntities())
        if (entity->getType() == GameEntityType::Buoy) board = static_cast<Buoy*>(entity);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isBestScoreBoard());
    EXPECT_EQ(board->getUserScore().score, 500);
}

TEST_F(PlayLayerTest, TwoPlayersGetTwoCharactersInOrder) {
    startScene(2);
    ASSERT_EQ(layer->getCharacters().size(), 2u);
    EXPECT_EQ(layer->getFirstCharacter()->getPlayer(), 1);
    EXPECT_EQ(layer->getSecondCharacter()->getPlayer(), 2);
}

// Frame work comes in two parts: the sub-steps, which may be none, and the steps that run once per
// frame whatever dt is. The recorder shows the first part, and values set wrong on purpose show
// the second.
TEST_F(PlayLayerTest, SubStepsReachEveryObjectAndZeroStillRunsTheLaterSteps) {
    startScene();
    driveByHand();
    StepRecorder* recorder = StepRecorder::create();
    ASSERT_NE(recorder, nullptr);
    layer->addEntity(recorder);

    // 0.0505 s holds three steps of 1/60 s. The 0.0005 s left over is too short for a step of its
    // own and is dropped.
    layer->update(0.0505f);
    ASSERT_EQ(recorder->steps.size(), 3u);
    for (float step : recorder->steps)
        EXPECT_FLOAT_EQ(step, 1.0f / 60.0f);

    // dt 0: no sub-step, but the scroll speed, the sea and the hide-foreground step still run.
    recorder->steps.clear();
    GameLayer::setScrollSpeed(7.0f);
    auto* sea = static_cast<SeaLayer*>(layer->getSeaLayer());
    // A value the layer would not set by itself here, so the 0 checked below proves that the sea
    // was updated in this frame.
    sea->waveSpeed = 99.0f;
    layer->setHideForeground(true);
    layer->update(0.0f);
    EXPECT_TRUE(recorder->steps.empty());
    EXPECT_FLOAT_EQ(GameLayer::getScrollSpeed(), 0.0f); // idle: the run is not active
    EXPECT_FLOAT_EQ(sea->waveSpeed, 0.0f);
    EXPECT_FALSE(layer->getChildByTag(GameLayer::kForegroundTag)->isVisible());
    EXPECT_FALSE(layer->getEntityLayer()->isVisible());
    EXPECT_TRUE(layer->getChildByTag(GameLayer::kBackgroundTag)->isVisible());
    EXPECT_TRUE(sea->isVisible());
}

TEST_F(PlayLayerTest, ScrollSpeedAtThePartsPositionsAndItsCap) {
    startScene();
    driveByHand();
    const float width = layer->getContentSize().width;
    Character* player = layer->getFirstCharacter();
    state->runStarted = true;
    struct Case {
        float x, runSpeed, boost, expected;
    };
    // Run speed times the factor for the place in the band, times the boost. In the middle the
    // factor is 1.5, so 20 becomes 30. In the last row 30 * 2 * 15 = 900 is cut to 200.
    const Case cases[] = {
        {0.15f * width, 30.0f, 1.0f, 30.0f},
        {0.85f * width, 30.0f, 1.0f, 60.0f},
        {0.5f * width, 20.0f, 1.0f, 30.0f},
        {0.85f * width, 30.0f, 15.0f, 200.0f}, // capped
    };
    for (const Case& c : cases) {
        player->setPosition(c.x, player->getPositionY());
        state->speed = c.runSpeed;
        // Set to zero for every row, so that the run speed alone decides the result.
        state->slowDownSpeed = 0.0f;
        GameLayer::setAdvanceBoost(c.boost);
        // On only for the boosted row, so the boost set above and the state of the power-up agree.
        layer->enablePowerUpAdvance(c.boost > 1.0f);
        layer->update(0.0f); // dt 0 leaves the boost where it is
        EXPECT_FLOAT_EQ(GameLayer::getScrollSpeed(), c.expected) << "x " << c.x;
    }
}

// With every player dead the scroll speed loses 2 % per call of update(), not per sub-step. The
// frame of 0.1 s has six sub-steps but takes 50 only to 49; a loss in each sub-step would leave
// about 44.3. The second call has no sub-step and still slows the scroll.
TEST_F(PlayLayerTest, ScrollSpeedDecaysOncePerFrameWhenEveryoneIsDead) {
    startScene();
    driveByHand();
    GameLayer::setScrollSpeed(50.0f);
    state->setPlayerDead(true, 1);
    layer->update(0.1f);
    EXPECT_FLOAT_EQ(GameLayer::getScrollSpeed(), 49.0f);
    layer->update(0.0f);
    EXPECT_FLOAT_EQ(GameLayer::getScrollSpeed(), 49.0f * 0.98f);
}

// The same ramp as in PlayFrame, this time through the layer: 14 at 0.25 a frame makes 56 frames
// each way. A frame of 1/60 s is one sub-step, so a boost moved at a different rate would change
// the count.
TEST_F(PlayLayerTest, AdvanceBoostRampsUpWhileOnAndBackWhenOff) {
    startScene();
    driveByHand();
    state->runStarted = true;
    layer->enablePowerUpAdvance(true);
    int frames = 0;
    while (GameLayer::getAdvanceBoost() < 15.0f && frames < 200) {
        layer->update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 56);
    layer->enablePowerUpAdvance(false);
    frames = 0;
    while (GameLayer::getAdvanceBoost() > 1.0f && frames < 200) {
        layer->update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 56);
}

TEST_F(PlayLayerTest, IdleLayerNeitherScrollsNorCountsNorSpawns) {
    startScene();
    // The same entry spawns in the first normal frame of a started run, as
    // NothingSpawnsAndNoFriendBuoyWhileAdvancing shows. Here only the run that has not started
    // keeps it waiting.
    state->pendingEnemies.push_back(PendingEnemy{GameEntityType::EnemyBoat, 0.0f});
    // The fish are already in the list, so the test compares with this count and not with zero.
    const int before = static_cast<int>(layer->getEntities().size());
    advance(3.0);
    EXPECT_FLOAT_EQ(GameLayer::getScrollSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(state->distance, 0.0f);
    EXPECT_FLOAT_EQ(state->runTime, 0.0f);
    EXPECT_EQ(static_cast<int>(layer->getEntities().size()), before);
}

// The advance treats the two queues differently. Pending enemies wait and come once it is over,
// while scores passed on the way are dropped without a buoy.
TEST_F(PlayLayerTest, NothingSpawnsAndNoFriendBuoyWhileAdvancing) {
    startScene();
    driveByHand();
    state->runStarted = true;
    state->pendingEnemies.push_back(PendingEnemy{GameEntityType::EnemyBoat, 0.0f});
    state->scoresToBeat.push_back(UserScore(UserScoreType::GameServices, "friend", "Ann", false, 1));
    // Already beyond both friend scores, 1 and 2, so each of them counts as passed in the first
    // frame that looks at it.
    state->distance = 5.0f;

    layer->enablePowerUpAdvance(true);
    layer->update(1.0f / 60.0f);
    EXPECT_EQ(countOfType(layer, GameEntityType::EnemyBoat), 0);
    EXPECT_EQ(state->pendingEnemies.size(), 1u);
    EXPECT_EQ(countOfType(layer, GameEntityType::Buoy), 0);
    EXPECT_TRUE(state->scoresToBeat.empty()); // passed all the same

    layer->enablePowerUpAdvance(false);
    state->scoresToBeat.push_back(UserScore(UserScoreType::GameServices, "friend2", "Bo", false, 2));
    // The enemy that waited comes now. There is one buoy, for the second friend only, as the first
    // friend's score was used up during the advance.
    layer->update(1.0f / 60.0f);
    EXPECT_EQ(countOfType(layer, GameEntityType::EnemyBoat), 1);
    EXPECT_TRUE(state->pendingEnemies.empty());
    EXPECT_EQ(countOfType(layer, GameEntityType::Buoy), 1);
}

// What counts is the time to the next score, not its distance. At 15 m/s four seconds are 60 m, so
// with a score of 100 the badge is due from about 40 m on; the test looks at 30 m and at 50 m.
TEST_F(PlayLayerTest, TheNextScoreBadgeComesWithinFourSeconds) {
    startScene();
    driveByHand();
    state->runStarted = true;
    state->speed = 15.0f;
    state->scoresToBeat.push_back(UserScore(UserScoreType::Local, "", "me", true, 100));
    GUILayer* hud = scene->getGUILayer();
    ASSERT_NE(hud, nullptr);
    state->distance = 30.0f; // 70 m at 15 m/s: 4.7 s
    layer->update(1.0f / 60.0f);
    EXPECT_FALSE(hud->isShowingNextScoreToBeat());
    state->distance = 50.0f; // 50 m: 3.3 s
    layer->update(1.0f / 60.0f);
    EXPECT_TRUE(hud->isShowingNextScoreToBeat());
}

TEST_F(PlayLayerTest, ScoreBadgesLeaveAfterTheirTimeOrOnceTheScoreIsPassed) {
    startScene();
    // Stops the layer only; the HUD still runs with advance(). The distances set below are
    // therefore not moved on by the run.
    driveByHand();
    GUILayer* hud = scene->getGUILayer();
    const UserScore friendScore(UserScoreType::GameServices, "friend", "Ann", false, 300);
    // In for 0.7 s, 2.5 s shown, out for 0.7 s.
    hud->showNextScoreToBeat(friendScore, false);
    // The three parts add up to 3.9 s, so the badge is looked at shortly before that and, after
    // the next advance, shortly after it.
    advance(3.8);
    EXPECT_TRUE(hud->isShowingNextScoreToBeat());
    advance(0.2);
    EXPECT_FALSE(hud->isShowingNextScoreToBeat());

    // With true the badge has no time limit. It outlasts the 5 s at 299 m and leaves only once the
    // distance is past 300, taking the same 0.7 s to go out.
    hud->showNextScoreToBeat(friendScore, true);
    state->distance = 299.0f;
    advance(5.0);
    EXPECT_TRUE(hud->isShowingNextScoreToBeat());
    state->distance = 300.5f;
    advance(0.75);
    EXPECT_FALSE(hud->isShowingNextScoreToBeat());

    hud->showNewRecord(friendScore);
    EXPECT_TRUE(hasLabel(hud, "NEW RECORD!"));
    advance(3.9);
    EXPECT_TRUE(hasLabel(hud, "NEW RECORD!"));
    advance(0.2);
    EXPECT_FALSE(hasLabel(hud, "NEW RECORD!"));
}

TEST_F(PlayLayerTest, EndSequenceRunsOnceWithItsTimings) {
    startScene();
    SoundManager::setBackgroundMusicVolume(1.0f);
    state->setPlayerDead(true, 1);
    // A death alone is not enough. The refusal closes the second chance, and only then may the
    // sequence start with the next frame.
    state->setSecondChanceRefused(true, 1);
    step();
    EXPECT_TRUE(layer->isEndSequenceStarted());
    advance(0.4);
    EXPECT_TRUE(state->screenshotPath.empty());
    // The condition for the end stays true in every later frame, so the layer must remember that
    // it has started. Otherwise a new sequence would be added each time.
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u); // one sequence, not one per frame
    advance(0.15);
    EXPECT_NE(state->screenshotPath.find("screenshot.png"), std::string::npos);
    GUILayer* hud = scene->getGUILayer();
    EXPECT_NE(hud->getActionByTag(GUILayer::kExitActionTag), nullptr);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 1.0f);
    // The pause must reach the entity layer too. It is checked separately from the play layer,
    // since both have to stand still behind the end screen.
    advance(0.55);
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(layer->getEntityLayer()->isPaused());
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.5f);
    // Emptied so that a second screenshot would show: if the sequence ran again, the path would be
    // filled in once more.
    state->screenshotPath.clear();
    advance(2.0);
    EXPECT_TRUE(state->screenshotPath.empty());
}

// The counterpart of the test above: the player is dead but has not refused, so after half a
// second there is still no end sequence.
TEST_F(PlayLayerTest, EndSequenceWaitsWhileASecondChanceIsOpen) {
    startScene();
    state->setPlayerDead(true, 1);
    advance(0.5);
    EXPECT_FALSE(layer->isEndSequenceStarted());
    EXPECT_NE(scene->getChildByTag(7), nullptr); // player 1's armory with the offer
}

// The lower part of the scene is drawn into the capture target first. The sea and what lies above
// it then go to the screen. One named sprite on each side of the sea shows which pass drew it and
// in what order.
TEST_F(PlayLayerTest, TheTwoDrawPassesGoThroughTheRenderTarget) {
    startScene();
    engine::Sprite* below = engine::Sprite::createWithSpriteFrameName("sfxPickHalo.png");
    engine::Sprite* above = engine::Sprite::createWithSpriteFrameName("sfxPickHalo.png");
    ASSERT_NE(below, nullptr);
    below->setName("below the sea");
    above->setName("above the sea");
    // The first sprite goes into the entity layer, below the sea. The second becomes a child of
    // the play layer itself, at the z-order of the floating labels, above the sea.
    layer->getEntityLayer()->addChild(below);
    layer->addChild(above, GameLayer::kFloatingLabelZ);
    step();

    const engine::RecordedFrame& frame = engine::Director::getInstance()->getRenderer()->getLastFrame();
    const uint32_t target = scene->sceneCapture->getTargetId();
    // Places in the list of draws, with -1 for not found. The counts beside them catch a sprite
    // drawn in both passes, which the places alone would miss because a later hit overwrites an
    // earlier one.
    long begin = -1, end = -1, lower = -1, upper = -1, sea = -1;
    int lowerCount = 0, upperCount = 0;
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i) {
        const engine::DrawEntry& e = frame.entries[i];
        const long at = static_cast<long>(i);
        if (e.kind == engine::DrawKind::TargetBegin && e.targetId == target) begin = at;
        // Takes the first end after the begin of the capture target, so the end of a target used
        // earlier in the frame is not mistaken for it.
        if (e.kind == engine::DrawKind::TargetEnd && begin >= 0 && end < 0) end = at;
        if (e.sourceName == "below the sea") {
            lower = at;
            ++lowerCount;
            EXPECT_EQ(e.target, target);
        }
        if (e.sourceName == "above the sea") {
            upper = at;
            ++upperCount;
            EXPECT_EQ(e.target, 0u);
        }
        // The first geometry drawn straight to the screen is taken for the sea. Geometry inside a
        // render target does not count.
        if (e.kind == engine::DrawKind::Geometry && sea < 0 && e.target == 0u) sea = at;
    }
    ASSERT_GE(begin, 0);
    EXPECT_EQ(lowerCount, 1);
    EXPECT_EQ(upperCount, 1);
    // The order must be begin, lower sprite, end, upper sprite. If the lower sprite came after the
    // end, it would be missing from the picture the sea works with.
    EXPECT_LT(begin, lower);
    EXPECT_LT(lower, end);
    EXPECT_LT(end, upper);
    ASSERT_GE(sea, 0);
    EXPECT_LT(end, sea); // the sea samples what the first pass drew
    // Whichever way the passes choose their nodes, both sprites must be visible again when the
    // frame is done.
    EXPECT_TRUE(below->isVisible());
    EXPECT_TRUE(above->isVisible());
}

TEST_F(PlayLayerTest, WithTheBlurOnTheLayerDrawsStraightToTheScreen) {
    startScene();
    // With the blur on, the layer must not open the capture target itself. The loop goes through
    // the whole frame and accepts no begin of that target.
    scene->blurEnabled = true;
    step();
    const engine::RecordedFrame& frame = engine::Director::getInstance()->getRenderer()->getLastFrame();
    const uint32_t target = scene->sceneCapture->getTargetId();
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i)
        EXPECT_FALSE(frame.entries[i].kind == engine::DrawKind::TargetBegin &&
                     frame.entries[i].targetId == target);
}

TEST_F(PlayLayerTest, SeaFollowsTheScrollAndTheTheme) {
    startScene();
    driveByHand();
    state->runStarted = true;
    state->speed = 20.0f;
    layer->update(1.0f / 60.0f);
    auto* sea = static_cast<SeaLayer*>(layer->getSeaLayer());
    // The layer hands the sea its values each frame: eight times the scroll speed for the waves,
    // its own tide amplitude, and the water colour of the current background. Comparing with the
    // getters keeps the test independent of where the player stands.
    EXPECT_FLOAT_EQ(sea->waveSpeed, GameLayer::getScrollSpeed() * 8.0f);
    EXPECT_FLOAT_EQ(sea->amplitude, layer->getTideAmplitude());
    auto* background = static_cast<LevelParallaxLayer*>(layer->getChildByTag(GameLayer::kBackgroundTag));
    EXPECT_EQ(sea->waterColor, background->getWaterColor());
    EXPECT_GT(state->distance, 0.0f);
    EXPECT_GT(state->runTime, 0.0f);
}

TEST_F(PlayLayerTest, EnemiesAreSortedOutAndSweptAway) {
    startScene();
    GameEntity* boat = GameEntity::create(GameEntityType::EnemyBoat);
    GameEntity* mine = GameEntity::create(GameEntityType::EnemyMine);
    GameEntity* coin = GameEntity::create(GameEntityType::Coin);
    ASSERT_TRUE(boat && mine && coin);
    // addEntity() gives each object the z-order of its kind, so the order of adding has no effect
    // on what is drawn in front.
    for (GameEntity* entity : {boat, mine, coin})
        layer->addEntity(entity);
    EXPECT_EQ(boat->getLocalZOrder(), 2); // drawn in the order of the kinds
    EXPECT_EQ(coin->getLocalZOrder(), 28);
    // Fetched before the sweep, because the boat is asked for its state after the layer has let it
    // go. The coin and the fish are no enemies, so two of the objects are left.
    const engine::Vector<GameEntity*> enemies = layer->getEnemies();
    EXPECT_EQ(enemies.size(), 2u);
    EXPECT_TRUE(layer->getGuns().empty());
    layer->killAllEnemies();
    EXPECT_EQ(countOfType(layer, GameEntityType::EnemyBoat), 0);
    EXPECT_EQ(countOfType(layer, GameEntityType::EnemyMine), 0);
    EXPECT_EQ(countOfType(layer, GameEntityType::Coin), 1);
    EXPECT_FALSE(boat->isAlive()); // the snapshot still holds it
}

TEST_F(PlayLayerTest, RandomAliveCharacterSkipsTheDead) {
    startScene(2);
    state->setPlayerDead(true, 1);
    // The choice is random, so a single call could hit the living player by luck even if the dead
    // one were not skipped.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(layer->getRandomAliveCharacter(), layer->getSecondCharacter());
    state->setPlayerDead(true, 2);
    // With nobody alive the first character is returned and not null, so a caller still gets a
    // character to work with.
    EXPECT_EQ(layer->getRandomAliveCharacter(), layer->getFirstCharacter());
}

TEST_F(PlayLayerTest, CaveTransitionSlidesInBlendsTheSeaAndFinishes) {
    // Stands in for the transition pictures. Both names share one frame 600 wide, which makes the
    // start positions below easy to work out. It is added before the transition asks for the
    // frames by name.
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create("caveArtMissing.png", engine::Rect(0, 0, 600, 768));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "levelTransitionStartBack.png");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "levelTransitionStartFront.png");
    startScene();
    driveByHand();
    const float width = layer->getContentSize().width;
    const float entryTide = layer->getTideAmplitude();

    layer->startLevelTransition();
    ASSERT_TRUE(layer->isLevelTransitionRunning());
    engine::Node* back = layer->getChildByTag(GameLayer::kTransitionBackTag);
    engine::Node* front = layer->getChildByTag(GameLayer::kTransitionFrontTag);
    auto* cave = static_cast<LevelParallaxLayer*>(layer->getChildByTag(GameLayer::kNextBackgroundTag));
    ASSERT_TRUE(back && front && cave);
    EXPECT_EQ(back->getLocalZOrder(), 3);
    EXPECT_EQ(front->getLocalZOrder(), 12);
    EXPECT_FLOAT_EQ(back->getPositionX(), width);
    // The front picture starts 0.56 of its own width, or 336 units, to the left of two screen
    // widths. The cave background starts at exactly two widths, so the front already covers the
    // seam as the cave comes in.
    EXPECT_FLOAT_EQ(front->getPositionX(), 2.0f * width - 0.56f * 600.0f);
    EXPECT_FLOAT_EQ(cave->getPositionX(), 2.0f * width);
    // Kept for the two checks below: the blend on the way in and the final tide once the cave is
    // the current background.
    const float caveTide = cave->getTideAmplitude();

    // The run at 15 m/s with the player at the left of his band: 0.25 m a frame.
    state->runStarted = true;
    // One frame moves the back picture by 0.048 of the width per metre. At 0.25 m that is 0.012 of
    // the width, about 12 units on a width of 1024.
    layer->update(1.0f / 60.0f);
    EXPECT_NEAR(back->getPositionX(), width - 0.048f * 0.25f * width, 1e-3f);
    EXPECT_FLOAT_EQ(layer->getTideAmplitude(), entryTide); // still more than a width away

    int frames = 0;
    // The frame counter runs on into the next loop, so the two together are bounded and a
    // transition that stands still fails instead of hanging.
    while (cave->getPositionX() > 0.5f * width && frames++ < 1000)
        layer->update(1.0f / 60.0f);
    // The tide is blended only during the last width of the way. t is 1 when the cave is a full
    // width away and 0 when it has arrived, so about halfway the tide is close to the mean of the
    // two.
    const float t = cave->getPositionX() / width;
    EXPECT_NEAR(layer->getTideAmplitude(), entryTide * t + caveTide * (1.0f - t), 1e-4f);

    while (layer->isLevelTransitionRunning() && frames++ < 1000)
        layer->update(1.0f / 60.0f);
    EXPECT_FALSE(layer->isLevelTransitionRunning());
    // The cave has taken over the background's tag along with its z-order and place, and the tag
    // for the next background is free again. Code that looks up the background by tag therefore
    // finds the cave without knowing about the change.
    auto* current = static_cast<LevelParallaxLayer*>(layer->getChildByTag(GameLayer::kBackgroundTag));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getLevelType(), LevelType::Cave);
    EXPECT_EQ(current->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(current->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(layer->getTideAmplitude(), caveTide);
    EXPECT_EQ(layer->getChildByTag(GameLayer::kNextBackgroundTag), nullptr);
}

TEST_F(PlayLayerTest, LeavingTheCaveShowsTheStageEntry) {
    startScene();
    driveByHand();
    // Despite its name this call sets a transition going: the one out of the cave. Right after it
    // the new stage is still waiting under the tag for the next background, while the HUD already
    // shows the stage number passed in.
    layer->endLevelTransition(LevelType::Jungle, 2);
    EXPECT_TRUE(layer->isLevelTransitionRunning());
    auto* jungle = static_cast<LevelParallaxLayer*>(layer->getChildByTag(GameLayer::kNextBackgroundTag));
    ASSERT_NE(jungle, nullptr);
    EXPECT_EQ(jungle->getLevelType(), LevelType::Jungle);
    EXPECT_TRUE(hasLabel(scene->getGUILayer(), "STAGE 2"));
}

} // namespace
