#include <gtest/gtest.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
class MediaTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Ids, running plays and durations live in static state, so they are reset here for a
        // known start and again in TearDown().
        AudioEngine::reset();
        Device::clearVibrationLog();
        touchFile("shot.ogg");
        touchFile("music.ogg");
        touchFile("video720p.mp4");
    }
    void TearDown() override {
        AudioEngine::reset();
        EngineTest::TearDown();
    }
    std::string touchFile(const std::string& name) {
        std::string path = tempDir() + "/" + name;
        std::ofstream(path) << "";
        return path;
    }
    std::string path(const std::string& name) { return tempDir() + "/" + name; }
};
} // namespace

TEST_F(MediaTest, IdsStartAtOneIncreaseAndMissingFilesUseNone) {
    int first = AudioEngine::play(path("shot.ogg"));
    int missing = AudioEngine::play(path("absent.ogg"));
    int second = AudioEngine::play(path("shot.ogg"));
    EXPECT_GE(first, 1);
    EXPECT_EQ(missing, AudioEngine::kInvalidId);
    // The refused play in between used up no id, so the second sound follows the first directly.
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(logContains("absent.ogg"));
}

TEST_F(MediaTest, ProfileRefusesExtraInstancesAndPlaysTooCloseTogether) {
    // At most 4 instances at once, and at least 0.05 s between accepted plays.
    AudioProfile profile{"shots", 4, 0.05};
    // Within 0.05 s of the last accepted play: refused.
    EXPECT_GT(AudioEngine::play(path("shot.ogg"), false, 1.0f, &profile), 0);
    EXPECT_EQ(AudioEngine::play(path("shot.ogg"), false, 1.0f, &profile), AudioEngine::kInvalidId);
    // Together with the play at 0 s these start at 0.1, 0.2 and 0.3 s, which fills the limit of
    // four.
    for (int i = 0; i < 3; ++i) {
        advance(0.1);
        EXPECT_GT(AudioEngine::play(path("shot.ogg"), false, 1.0f, &profile), 0) << i;
    }
    advance(0.1);
    // Four are playing: a fifth is refused until one ends (1 s stand-in duration).
    EXPECT_EQ(AudioEngine::play(path("shot.ogg"), false, 1.0f, &profile), AudioEngine::kInvalidId);
    // The clock reaches 1.0 s, when the sound started at 0 s ends and frees one place.
    advance(0.6);
    EXPECT_GT(AudioEngine::play(path("shot.ogg"), false, 1.0f, &profile), 0);
}

TEST_F(MediaTest, ProfileTimingIgnoresTheTimeScale) {
    // A limit of 0 means no limit: the second play is accepted while the first, 1 s long, is still
    // going. Half a second of real time passes the interval, whereas at time scale 0.25 only 0.125
    // s would have.
    AudioProfile profile{"ui", 0, 0.5};
    Director::getInstance()->getScheduler()->setTimeScale(0.25f);
    ASSERT_GT(AudioEngine::play(path("shot.ogg"), false, 1.0f, &profile), 0);
    advance(0.5);
    EXPECT_GT(AudioEngine::play(path("shot.ogg"), false, 1.0f, &profile), 0);
}

TEST_F(MediaTest, PlaysEndAfterTheirDurationUnlessLoopingOrPaused) {
    AudioEngine::setStandInDuration(path("music.ogg"), 2.0);
    int once = AudioEngine::play(path("shot.ogg"));
    int loop = AudioEngine::play(path("shot.ogg"), true);
    int paused = AudioEngine::play(path("music.ogg"));
    // Paused before any time passes, so its full 2 s are still ahead after the 3 s below. Once
    // resumed it is still playing after 1.0 s and over after 2.1 s.
    AudioEngine::pause(paused);
    advance(3.0);
    EXPECT_EQ(AudioEngine::getState(once), AudioState::None);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(paused), AudioState::Paused);
    AudioEngine::resume(paused);
    advance(1.0);
    EXPECT_EQ(AudioEngine::getState(paused), AudioState::Playing);
    advance(1.1);
    EXPECT_EQ(AudioEngine::getState(paused), AudioState::None);
    // Calls on an ended id change nothing.
    AudioEngine::setPitch(once, 0.5f);
    // An ended id reports the default pitch of 1, not the 0.5 just set.
    EXPECT_FLOAT_EQ(AudioEngine::getPitch(once), 1.0f);
}

TEST_F(MediaTest, PauseAllAndResumeAllKeepPitchAndVolume) {
    int a = AudioEngine::play(path("shot.ogg"), true, 0.3f);
    int b = AudioEngine::play(path("music.ogg"), true);
    AudioEngine::setPitch(a, 0.5f);
    // Paused on its own before pauseAll(). resumeAll() makes no distinction and starts this one
    // again too.
    AudioEngine::pause(b);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Paused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Playing);
    EXPECT_FLOAT_EQ(AudioEngine::getPitch(a), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(a), 0.3f);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::None);
}

TEST_F(MediaTest, PreloadAnswersThroughTheQueueNeverInsideTheCall) {
    std::vector<std::pair<std::string, bool>> answers;
    AudioEngine::preload(path("shot.ogg"), [&](bool ok) { answers.emplace_back("shot", ok); });
    AudioEngine::preload(path("absent.ogg"), [&](bool ok) { answers.emplace_back("absent", ok); });
    // Even a file known to be missing gets no answer inside the call, so callers can finish their
    // own setup first. Both answers arrive in the next step, in the order asked.
    EXPECT_TRUE(answers.empty());
    step();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::make_pair(std::string("shot"), true));
    EXPECT_EQ(answers[1], std::make_pair(std::string("absent"), false));
}

// Two preloads and a play all run into the same missing file, and the log may name it once in
// total. The null callbacks show that an answer is optional.
TEST_F(MediaTest, AMissingFileIsNamedOnceWhetherPreloadedOrPlayed) {
    clearLog();
    AudioEngine::preload(path("absent.ogg"), [](bool) {});
    AudioEngine::preload(path("absent.ogg"), nullptr);
    EXPECT_EQ(AudioEngine::play(path("absent.ogg")), AudioEngine::kInvalidId);
    AudioEngine::preload(path("shot.ogg"), nullptr);
    step();
    size_t naming = 0;
    for (const std::string& line : logLines())
        naming += line.find("absent.ogg") != std::string::npos;
    EXPECT_EQ(naming, 1u);
    // The preload of the existing file must add no line of its own.
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(MediaTest, VideoPlaysThenCompletesOnTheUnscaledClock) {
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* video = VideoPlayer::create();
    video->setFileName(path("video720p.mp4"));
    std::vector<VideoEvent> events;
    video->setEventCallback([&](VideoPlayer*, VideoEvent e) { events.push_back(e); });
    scene->addChild(video);
    // If video followed the time scale, the 2.1 s below would count as about half a second and the
    // video would not complete.
    Director::getInstance()->getScheduler()->setTimeScale(0.25f);
    video->play();
    EXPECT_TRUE(events.empty());
    step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], VideoEvent::Playing);
    // Just short of the video's 2 s, so no second event yet. The next advance crosses the end.
    advance(1.9);
    EXPECT_EQ(events.size(), 1u);
    advance(0.2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], VideoEvent::Completed);
}

TEST_F(MediaTest, VideoOfAMissingFileFailsAtTheNextStepAndInjectedEventsArrive) {
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* video = VideoPlayer::create();
    video->setFileName(path("absent.mp4"));
    std::vector<VideoEvent> events;
    video->setEventCallback([&](VideoPlayer* sender, VideoEvent e) {
        events.push_back(e);
        // Removing the sender from inside its own event must not disturb the delivery that is
        // still under way.
        sender->removeFromParent(); // a handler may take the player away
    });
    scene->addChild(video);
    video->play();
    step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], VideoEvent::Failed);

    auto* other = VideoPlayer::create();
    other->setEventCallback([&](VideoPlayer*, VideoEvent e) { events.push_back(e); });
    scene->addChild(other);
    // Injected events are queued like real ones: the count stays at 1 until the next step delivers
    // it.
    other->injectEvent(VideoEvent::Paused);
    EXPECT_EQ(events.size(), 1u);
    step();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], VideoEvent::Paused);
}

TEST_F(MediaTest, VibrationIsRecordedWithItsFrame) {
    advance(0.5);
    Device::vibrate(1.0f);
    ASSERT_EQ(Device::getVibrationLog().size(), 1u);
    EXPECT_FLOAT_EQ(Device::getVibrationLog()[0].seconds, 1.0f);
    // Half a second at 60 frames a second is frame 30.
    EXPECT_EQ(Device::getVibrationLog()[0].frame, 30u);
}
