// Swipe thresholds, the columns of a two-player screen, and the play layer's input, bullet time,
// advance and combo label.
#include <gtest/gtest.h>

#include "core/media/SoundManager.h"
#include "core/text/TimeUtil.h"
#include "core/ui/TouchTracker.h"
#include "engine/actions/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "play/PlayInput.h"
#include "play/PlayLayerFixture.h"
#include "player/CharacterState.h"

namespace {

using PlayInput::Swipe;

// The swipe speed must pass 1.2 times the view height per second: 640 gives 768/s and 768 gives
// 921.6/s. The two samples must also lie more than 5 ms apart, however far the finger went. Each
// limit has a row just past it and a row just short of it, so a change of either constant shows up
// here.
TEST(PlayInput, SwipeThresholdsAsATable) {
    struct Case {
        const char* what;
        float height;
        float dy; // view units, positive downwards
        double dt;
        Swipe expected;
    };
    const Case cases[] = {
        {"8 up in 10 ms on 640 (800/s > 768/s)", 640.0f, -8.0f, 0.010, Swipe::Jump},
        {"7 up in 10 ms (700/s)", 640.0f, -7.0f, 0.010, Swipe::None},
        {"8 down in 10 ms", 640.0f, 8.0f, 0.010, Swipe::Dive},
        {"7 down in 10 ms", 640.0f, 7.0f, 0.010, Swipe::None},
        {"far up but 4 ms apart", 640.0f, -400.0f, 0.004, Swipe::None},
        {"far down exactly 5 ms apart", 640.0f, 400.0f, 0.005, Swipe::None},
        {"far up 6 ms apart", 640.0f, -400.0f, 0.006, Swipe::Jump},
        {"no time at all", 640.0f, -400.0f, 0.0, Swipe::None},
        {"time running back", 640.0f, -400.0f, -0.1, Swipe::None},
        {"on 768 high, 10 up in 10 ms (1000/s > 921.6/s)", 768.0f, -10.0f, 0.010, Swipe::Jump},
        {"on 768 high, 9 up in 10 ms", 768.0f, -9.0f, 0.010, Swipe::None},
    };
    // Only y and time differ between the two samples, so a row tests nothing but the vertical
    // speed. In the first row the finger goes from y 300 to 292 in 0.01 s, which is 800/s upwards
    // against a limit of 768/s.
    for (const Case& c : cases) {
        TouchState last, now;
        last.location = engine::Vec2(100.0f, 300.0f);
        last.time = 1000.0;
        now.location = engine::Vec2(100.0f, 300.0f + c.dy);
        now.time = 1000.0 + c.dt;
        EXPECT_EQ(PlayInput::classifySwipe(last, now, c.height), c.expected) << c.what;
    }
}

// Columns count from 0 and each one holds its left edge but not its right edge. With two players
// on 1024 a column is 512 wide, so 511 is still column 0 and 512 is already column 1. An x outside
// the width, with 1024 itself included, gives -1, and so does a player count of 0.
TEST(PlayInput, ColumnsSplitTheWidthPerPlayer) {
    EXPECT_EQ(PlayInput::columnOf(0.0f, 1024.0f, 1), 0);
    EXPECT_EQ(PlayInput::columnOf(1023.0f, 1024.0f, 1), 0);
    EXPECT_EQ(PlayInput::columnOf(511.0f, 1024.0f, 2), 0);
    EXPECT_EQ(PlayInput::columnOf(512.0f, 1024.0f, 2), 1);
    EXPECT_EQ(PlayInput::columnOf(1024.0f, 1024.0f, 2), -1);
    EXPECT_EQ(PlayInput::columnOf(-1.0f, 1024.0f, 2), -1);
    EXPECT_EQ(PlayInput::columnOf(100.0f, 1024.0f, 0), -1);
}

} // namespace

// --- On the real play layer -----------------------------------------------------------------

namespace {

// Seconds on the test clock. It moves only when a test moves it, so the time between two touches
// is exact and does not depend on the speed of the machine.
double gNow = 1000.0;

// The counts live outside the state object, so a test can read them after it has handed the
// RequestCounter to a character.
struct Requests {
    int jumps = 0;
    int dives = 0;
};

// Takes every request and counts it.
class RequestCounter : public CharacterState {
public:
    explicit RequestCounter(Requests* requests) : _requests(requests) {}
    // The comma expression counts first and then returns true, which reports the request as taken.
    // SwipesJumpAndDiveTheTouchedPlayer relies on this: a request once taken must not be counted
    // again at a later offer().
    bool jump() override { return ++_requests->jumps, true; }
    bool dive() override { return ++_requests->dives, true; }

private:
    // Not owned. It must stay valid for as long as a character may still call jump() or dive() on
    // this state.
    Requests* _requests;
};

// Puts the test clock under the real play layer and sends touches through the director's
// dispatcher, so that classifying, buffering and taking a request are tested together. A test
// calls startScene() first, because offer() needs both the state and the layer.
class PlayInputLayerTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        // Tests move the clock forward, so each one starts again from the same time.
        gNow = 1000.0;
        TimeUtil::setClock([] { return gNow; });
    }
    void TearDown() override {
        // Takes the gNow clock out again, so that later tests of other fixtures do not run on a
        // time that stands still.
        TimeUtil::setClock({});
        // The tracker is shared by the whole program, and some tests end with a finger still down.
        // Without this, that finger would count as a held run button in the next test.
        TouchTracker::getInstance()->untrackAllTouches();
        PlayLayerTest::TearDown();
    }
    engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }

    // A finger down at x, then moved by dy (view units, down positive) after seconds.
    void swipe(int id, float x, float dy, double seconds) {
        // The clock moves between the two dispatches, so the layer sees a speed of dy / seconds.
        // The extra second at the end keeps one gesture well apart from the next.
        events()->dispatchTouchBegan(id, engine::Vec2(x, 400.0f));
        gNow += seconds;
        events()->dispatchTouchMoved(id, engine::Vec2(x, 400.0f + dy));
        events()->dispatchTouchEnded(id, engine::Vec2(x, 400.0f + dy));
        gNow += 1.0;
    }
    // Offers the buffered requests to the state; characters take them only while the run is in play.
    void offer() {
        // Nothing is taken before the run starts, so the flag is set here and not left to each
        // test. It stays set afterwards.
        state->runStarted = true;
        for (Character* character : layer->getCharacters())
            character->update(1.0f / 60.0f);
    }
    // Counts only the "play" entries of the log, so other calls on the same file do not matter.
    // The log goes on growing, so a test that wants an exact count clears it first.
    int playsOf(const std::string& file) {
        int count = 0;
        for (const auto& entry : engine::AudioEngine::getLog())
            if (entry.call == "play" && entry.file == file) ++count;
        return count;
    }
};

TEST_F(PlayInputLayerTest, SwipesJumpAndDiveTheTouchedPlayer) {
    startScene(2);
    Requests first, second;
    layer->getFirstCharacter()->setState(new RequestCounter(&first));
    layer->getSecondCharacter()->setState(new RequestCounter(&second));
    const float height = layer->getContentSize().height; // 768: threshold 921.6 units/s
    // 1.3 % of 768 is 9.984 units in 10 ms, or 998.4/s, which is above the threshold. The factor
    // 1.1 further down gives 844.8/s and stays below it.
    swipe(1, 100.0f, -0.01f * height * 1.3f, 0.01);      // up, left half
    offer();
    EXPECT_EQ(first.jumps, 1);
    EXPECT_EQ(second.jumps, 0);
    swipe(2, 900.0f, 0.01f * height * 1.3f, 0.01); // down, right half
    offer();
    EXPECT_EQ(second.dives, 1);
    EXPECT_EQ(first.dives, 0);
    swipe(3, 900.0f, 0.01f * height * 1.1f, 0.01); // too slow
    swipe(4, 100.0f, -400.0f, 0.004);              // too close in time
    offer();
    // Still the one jump and the one dive from before. The last two swipes added nothing, and the
    // requests already taken did not come back with the third offer.
    EXPECT_EQ(first.jumps + first.dives + second.jumps + second.dives, 2);
}

TEST_F(PlayInputLayerTest, AfterGameOverSwipesDoNothing) {
    startScene();
    Requests requests;
    layer->getFirstCharacter()->setState(new RequestCounter(&requests));
    // Set before the touch, so the whole gesture falls after the end of the game. At 300 units in
    // 10 ms it is far above the threshold, so only the ended game can hold the jump back.
    state->gameEnded = true;
    events()->dispatchTouchBegan(1, engine::Vec2(100.0f, 400.0f));
    gNow += 0.01;
    events()->dispatchTouchMoved(1, engine::Vec2(100.0f, 100.0f));
    offer();
    EXPECT_EQ(requests.jumps, 0);
    EXPECT_TRUE(layer->isPressingRunningButton(1)); // still tracked
}

// The run button is no widget: a player holds it while a tracked finger is in his column. Players
// count from 1 here, while PlayInput::columnOf() counts columns from 0.
TEST_F(PlayInputLayerTest, RunButtonIsAFingerInThePlayersColumn) {
    startScene(2);
    EXPECT_FALSE(layer->isPressingRunningButton(1));
    events()->dispatchTouchBegan(1, engine::Vec2(200.0f, 300.0f));
    EXPECT_TRUE(layer->isPressingRunningButton(1));
    EXPECT_FALSE(layer->isPressingRunningButton(2));
    events()->dispatchTouchBegan(2, engine::Vec2(800.0f, 300.0f));
    EXPECT_TRUE(layer->isPressingRunningButton(2));
    events()->dispatchTouchEnded(1, engine::Vec2(200.0f, 300.0f));
    EXPECT_FALSE(layer->isPressingRunningButton(1));
    EXPECT_TRUE(layer->isPressingRunningButton(2));
    // A cancelled touch must let go of the button just as an ended one does, or the player would
    // run on with no finger on the screen.
    events()->dispatchTouchCancelled(2, engine::Vec2(800.0f, 300.0f));
    EXPECT_FALSE(layer->isPressingRunningButton(2));
}

// With one player the single column spans the whole width, so a finger near the right edge belongs
// to player 1 as well.
TEST_F(PlayInputLayerTest, OnePlayerRunsWithAFingerAnywhere) {
    startScene();
    events()->dispatchTouchBegan(1, engine::Vec2(1000.0f, 10.0f));
    EXPECT_TRUE(layer->isPressingRunningButton(1));
    events()->dispatchTouchEnded(1, engine::Vec2(1000.0f, 10.0f));
    EXPECT_FALSE(layer->isPressingRunningButton(1));
}

TEST_F(PlayInputLayerTest, BackKeyPausesWithThePauseScreen) {
    startScene();
    layer->didTapAndroidBackButton();
    EXPECT_TRUE(scene->isGamePaused());
}

TEST_F(PlayInputLayerTest, BulletTimeOnAndOff) {
    startScene();
    SoundManager::setBackgroundMusicVolume(1.0f);
    // Drops what was logged while the scene started, so the counts below cover only the switching.
    engine::AudioEngine::clearLog();
    auto* scheduler = engine::Director::getInstance()->getScheduler();

    layer->enableBulletTime(true);
    // Switching on twice must have the effect of once: the sound plays a single time and the music
    // stays at a quarter of its volume.
    layer->enableBulletTime(true);
    EXPECT_TRUE(layer->isBulletTimeEnabled());
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::getGlobalPitch(), 0.5f); // 0.25 asked, held at the floor
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.25f);
    EXPECT_EQ(playsOf("bulletTime.ogg"), 1);

    layer->enableBulletTime(false);
    EXPECT_FALSE(layer->isBulletTimeEnabled());
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::getGlobalPitch(), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(playsOf("bulletTimeReverse.ogg"), 1);
}

TEST_F(PlayInputLayerTest, BulletTimeKeepsTheMusicOffAndWaitsOutASecondChance) {
    startScene();
    // Music that was off must stay off. Setting the volume to a fixed 0.25 would make it heard
    // during bullet time.
    SoundManager::setBackgroundMusicVolume(0.0f);
    layer->enableBulletTime(true);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.0f);

    // A player waiting for his second chance switches it off at the next frame ...
    state->setPlayerDead(true, 1);
    step();
    EXPECT_FALSE(layer->isBulletTimeEnabled());
    // ... and it cannot come back meanwhile.
    layer->enableBulletTime(true);
    EXPECT_FALSE(layer->isBulletTimeEnabled());
    // The player is still dead. Bullet time is barred by the open offer and not by the death, so
    // it can be switched on again once the offer is refused.
    state->setSecondChanceRefused(true, 1);
    layer->enableBulletTime(true);
    EXPECT_TRUE(layer->isBulletTimeEnabled());
}

TEST_F(PlayInputLayerTest, LeavingTheStageEndsBulletTimeAndDropsTheTouches) {
    startScene();
    layer->enableBulletTime(true);
    events()->dispatchTouchBegan(1, engine::Vec2(100.0f, 100.0f));
    // The time scale and the touch tracker are shared and outlive the layer, so the layer has to
    // reset both as it leaves. Otherwise the next scene would run at a quarter of the speed with a
    // finger held down.
    layer->removeFromParent();
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_EQ(TouchTracker::getInstance()->getTrackedCount(), 0u);
}

TEST_F(PlayInputLayerTest, OneComboLabelAtATime) {
    startScene();
    Kill kill;
    kill.position = engine::Vec2(300.0f, 200.0f);
    layer->didPerformCombo(2, kill);
    engine::Node* first = layer->getChildByTag(GameLayer::kComboLabelTag);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), GameLayer::kComboLabelZ);
    EXPECT_FLOAT_EQ(first->getRotation(), -15.0f);
    // The second combo has to replace the label of the first. The children are counted one by one
    // below, because getChildByTag() returns a single match and would not reveal a second label.
    layer->didPerformCombo(3, kill);
    int labels = 0;
    for (engine::Node* child : layer->getChildren())
        if (child->getTag() == GameLayer::kComboLabelTag) ++labels;
    EXPECT_EQ(labels, 1);
    advance(2.0);
    EXPECT_NE(layer->getChildByTag(GameLayer::kComboLabelTag), nullptr); // stays, faded
}

TEST_F(PlayInputLayerTest, AdvanceGivesPlayerOneTheAdvanceState) {
    startScene(2);
    // Kept to show that the advance leaves player 2 alone: the very same state object must still
    // be in place afterwards.
    CharacterState* before = layer->getSecondCharacter()->getState();
    layer->enablePowerUpAdvance(true);
    EXPECT_TRUE(layer->isPowerUpAdvanceEnabled());
    EXPECT_NE(layer->getFirstCharacter()->getState(), nullptr);
    EXPECT_EQ(layer->getSecondCharacter()->getState(), before);
    // Leaving the advance state switches the advance off.
    layer->getFirstCharacter()->setState(new CharacterState());
    EXPECT_FALSE(layer->isPowerUpAdvanceEnabled());
}

} // namespace
