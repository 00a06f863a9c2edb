// The audio policy over the audio engine's recorded model (its clock is the director's).
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/platform/AudioEngine.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;

// Exercises the sound manager's rules and checks them against the audio engine's own state and
// call log. The manager is used through static calls, so volumes, pitch, the music id, the
// remembered loops and the preload queue are shared state that a test starts from at their initial
// values. Requests pass through the manager's volume, pitch and profile rules before reaching the
// engine, whose log shows what got through. Time matters in many tests: advancing the director's
// clock is what spaces starts apart, ends sounds and moves the preload queue on.
class SoundManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Sound files of the test's own, found first.
        searchFirstIn(tempDir() + "/sounds");
        // Empty files are enough, since the engine is a recorded model and the files only have to
        // be found.
        for (const char* f : {"a.ogg", "b.ogg", "c.ogg", "boom.ogg", "loop.ogg", "music.ogg", "music2.ogg"})
            writeFile(std::string("sounds/") + f, "");
        // Comes last so that the log a test reads holds only its own calls.
        AudioEngine::clearLog();
    }

    // Lists the files of one kind of engine call in the order they were made, so a comparison
    // checks both count and order.
    static std::vector<std::string> calls(const std::string& call) {
        std::vector<std::string> files;
        for (const auto& e : AudioEngine::getLog())
            if (e.call == call) files.push_back(e.file);
        return files;
    }
    // Lists what the manager logged as being preloaded, which is not the same as what the engine
    // loaded. rfind with position 0 matches only at the start of a line, and 11 is the length of
    // "Preloading " with its space.
    std::vector<std::string> preloadingLines() const {
        std::vector<std::string> lines;
        for (const auto& line : logLines())
            if (line.rfind("Preloading ", 0) == 0) lines.push_back(line.substr(11));
        return lines;
    }
};

// The pitch asked for and the one expected after clamping to the range 0.5 to 2.
struct PitchCase {
    float asked;
    float stored;
};
// Gives GoogleTest a readable text for a failing case.
void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << "pitch " << c.asked << " stores " << c.stored;
}

class GlobalPitchTest : public SoundManagerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(GlobalPitchTest, PitchIsClampedAndReachesLoopsAndLaterEffects) {
    // Started before the pitch changes, so this loop has to be re-pitched while it plays; the
    // effect further down must pick the pitch up at its start.
    const int loop = SoundManager::playEffect("loop.ogg", true);
    ASSERT_GT(loop, 0);
    SoundManager::setGlobalPitch(GetParam().asked);
    EXPECT_FLOAT_EQ(SoundManager::getGlobalPitch(), GetParam().stored);
    EXPECT_FLOAT_EQ(AudioEngine::getPitch(loop), GetParam().stored);
    advance(0.1);
    const int later = SoundManager::playEffect("boom.ogg");
    EXPECT_FLOAT_EQ(AudioEngine::getPitch(later), GetParam().stored);
}

// Bullet time asks for 0.25 and gets the lower bound.
INSTANTIATE_TEST_SUITE_P(Values, GlobalPitchTest,
                         ::testing::Values(PitchCase{0.25f, 0.5f}, PitchCase{3.0f, 2.0f},
                                           PitchCase{0.5f, 0.5f}, PitchCase{2.0f, 2.0f},
                                           PitchCase{1.5f, 1.5f}, PitchCase{-1.0f, 0.5f},
                                           PitchCase{INFINITY, 2.0f}));

TEST_F(SoundManagerTest, SettingThePitchItHasChangesNothingAndNaNIsRefused) {
    SoundManager::playEffect("loop.ogg", true);
    SoundManager::setGlobalPitch(0.25f);
    // Drops the setPitch call made for 0.25, so any such call found below comes from the two later
    // requests.
    AudioEngine::clearLog();
    SoundManager::setGlobalPitch(0.4f); // clamps to the 0.5 it has
    // NaN compares false with both bounds and could slip through a plain clamp. It has to leave
    // the stored 0.5 as it is.
    SoundManager::setGlobalPitch(std::nanf(""));
    EXPECT_TRUE(calls("setPitch").empty());
    EXPECT_FLOAT_EQ(SoundManager::getGlobalPitch(), 0.5f);
}

// The default pitch of 1 needs no engine call, so an ordinary effect costs just its play.
TEST_F(SoundManagerTest, PitchOneIsNotSetOnNewEffects) {
    SoundManager::playEffect("boom.ogg");
    EXPECT_TRUE(calls("setPitch").empty());
}

TEST_F(SoundManagerTest, MutedEffectsPlayNothingAndRememberNothing) {
    SoundManager::setEffectsVolume(0.0f);
    EXPECT_EQ(SoundManager::playEffect("loop.ogg", true), SoundManager::kInvalidId);
    EXPECT_EQ(SoundManager::playRandomEffect({"a.ogg", "b.ogg"}), SoundManager::kInvalidId);
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
    // Volume 0 stops the request before the engine instead of playing silently. A loop started
    // while muted therefore does not become audible when the volume is raised later.
    EXPECT_TRUE(calls("play").empty());
}

// Seeding twice with the same number makes the sequence repeat. Had the empty list drawn a number,
// the last rand() would return the second value and not next; a modulo by a count of 0 would also
// be undefined.
TEST_F(SoundManagerTest, EmptyRandomListGivesNoIdAndLeavesTheRandomSequenceAlone) {
    std::srand(31);
    const int next = std::rand();
    std::srand(31);
    EXPECT_EQ(SoundManager::playRandomEffect({}), SoundManager::kInvalidId);
    EXPECT_EQ(std::rand(), next);
}

TEST_F(SoundManagerTest, RandomEffectIsTheEntryAtRandModuloCount) {
    const std::vector<std::string> files = {"a.ogg", "b.ogg", "c.ogg"};
    std::srand(8);
    // Works out the expected entry from the same seed. This holds only while playRandomEffect()
    // draws exactly one number, so an extra rand() call there would break it.
    const int pick = std::rand() % 3;
    std::srand(8);
    const int id = SoundManager::playRandomEffect(files);
    ASSERT_GT(id, 0);
    EXPECT_EQ(calls("play"), std::vector<std::string>{files[static_cast<size_t>(pick)]});
}

TEST_F(SoundManagerTest, EffectsPlayAtEffectsVolumeTimesTheirOwnAndMusicAtTheMusicVolume) {
    SoundManager::setEffectsVolume(0.5f);
    SoundManager::setBackgroundMusicVolume(0.8f);
    const int effect = SoundManager::playEffect("boom.ogg", false, 0.5f);
    const int music = SoundManager::playBackgroundMusic("music.ogg", true);
    // 0.5 for effects times the effect's own 0.5 gives 0.25, while the music takes its 0.8
    // unchanged.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect), 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.8f);

    // The music follows its volume at once; a playing effect keeps the one it started with.
    SoundManager::setBackgroundMusicVolume(0.25f);
    // If a playing effect followed this change it would rise to 1.0 * 0.5 = 0.5, so the 0.25
    // expected below tells the two behaviours apart.
    SoundManager::setEffectsVolume(1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.25f);
}

TEST_F(SoundManagerTest, VolumesStayWithinZeroAndOne) {
    SoundManager::setEffectsVolume(-2.0f);
    EXPECT_FLOAT_EQ(SoundManager::getEffectsVolume(), 0.0f);
    SoundManager::setBackgroundMusicVolume(7.0f);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 1.0f);
    // Unlike the pitch, which keeps its old value on NaN, a volume falls to 0.
    SoundManager::setBackgroundMusicVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.0f);
}

TEST_F(SoundManagerTest, OneMusicAtATime) {
    const int first = SoundManager::playBackgroundMusic("music.ogg", true);
    const int second = SoundManager::playBackgroundMusic("music2.ogg", true);
    // Starting the second track stops the first one outright; the state is None and not Paused, so
    // the first cannot be resumed.
    EXPECT_EQ(AudioEngine::getState(first), AudioState::None);
    EXPECT_EQ(AudioEngine::getState(second), AudioState::Playing);
    EXPECT_EQ(SoundManager::getBackgroundMusicId(), second);

    SoundManager::pauseBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(second), AudioState::Paused);
    SoundManager::resumeBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(second), AudioState::Playing);
    SoundManager::stopBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(second), AudioState::None);
    // The id is cleared along with the stop, so later calls cannot act on a track that has ended.
    EXPECT_EQ(SoundManager::getBackgroundMusicId(), SoundManager::kInvalidId);
}

// Starts of boom.ogg are accepted at 0, 0.1, 0.167 and 0.233 s, which makes four at once. The
// tries at 0 and 0.033 s fall within 50 ms of the first start, and the one at 0.3 s meets the
// limit of four.
TEST_F(SoundManagerTest, FileProfileAllowsFourAtOnceAndStartsAtLeastFiftyMillisecondsApart) {
    std::vector<int> ids;
    ids.push_back(SoundManager::playEffect("boom.ogg"));
    EXPECT_EQ(SoundManager::playEffect("boom.ogg"), SoundManager::kInvalidId) << "same instant";
    advance(2.0 / 60.0);
    EXPECT_EQ(SoundManager::playEffect("boom.ogg"), SoundManager::kInvalidId) << "0.033 s later";
    EXPECT_GT(SoundManager::playEffect("a.ogg"), 0) << "another file has its own profile";
    for (int i = 0; i < 3; ++i) {
        // Four frames are about 0.067 s, just over the minimum gap, so only the limit on
        // simultaneous plays can refuse a start from here on.
        advance(4.0 / 60.0);
        ids.push_back(SoundManager::playEffect("boom.ogg"));
    }
    for (int id : ids)
        EXPECT_GT(id, 0);
    advance(4.0 / 60.0);
    EXPECT_EQ(SoundManager::playEffect("boom.ogg"), SoundManager::kInvalidId) << "a fifth at once";
    // Moves the clock to 1.3 s. The last of the four began at 0.233 s and lasts 1 s, so by now
    // none of them counts against the limit.
    advance(1.0); // the first ones have ended (1 s each)
    EXPECT_GT(SoundManager::playEffect("boom.ogg"), 0);
}

TEST_F(SoundManagerTest, ProfileOfTheCallerReplacesTheFilesOwn) {
    // Zero for both numbers means no limit on simultaneous plays and no minimum gap, so two starts
    // at the same instant both succeed.
    engine::AudioProfile unlimited{"unlimited", 0, 0.0};
    EXPECT_GT(SoundManager::playEffect("boom.ogg", false, 1.0f, &unlimited), 0);
    EXPECT_GT(SoundManager::playEffect("boom.ogg", false, 1.0f, &unlimited), 0);
    // Also the same instant: had the two plays above counted for the file's own profile, its 50 ms
    // gap would refuse this one.
    EXPECT_GT(SoundManager::playEffect("boom.ogg"), 0) << "the file's own profile has seen no play yet";
}

TEST_F(SoundManagerTest, RefusedLoopIsNotRemembered) {
    SoundManager::playEffect("loop.ogg", true);
    SoundManager::playEffect("loop.ogg", true); // refused: same instant
    // The refused start returned an invalid id. Remembering it would leave an entry in the list
    // that belongs to no sound.
    EXPECT_EQ(SoundManager::getLoopingEffects().size(), 1u);
}

TEST_F(SoundManagerTest, StopEffectForgetsTheLoopSoALaterPitchLeavesItAlone) {
    const int first = SoundManager::playEffect("loop.ogg", true);
    // Gets past the 50 ms gap, so the second loop of the same file is accepted.
    advance(0.1);
    const int second = SoundManager::playEffect("loop.ogg", true);
    SoundManager::stopEffect(first);
    EXPECT_EQ(AudioEngine::getState(first), AudioState::None);
    EXPECT_EQ(SoundManager::getLoopingEffects(), std::vector<int>{second});
    AudioEngine::clearLog();
    SoundManager::setGlobalPitch(0.5f);
    // ASSERT, because the next line reads the first entry and must not run on an empty log. One
    // entry also means that the stopped loop received no call.
    ASSERT_EQ(AudioEngine::getLog().size(), 1u);
    EXPECT_EQ(AudioEngine::getLog()[0].id, second);
    SoundManager::stopEffect(-1); // nothing
    SoundManager::stopEffect(0);
}

// The manager is not told when a loop is stopped directly at the engine, so its list can hold dead
// ids until the next pitch change clears them out.
TEST_F(SoundManagerTest, LoopStoppedBehindItsBackIsPruned) {
    const int loop = SoundManager::playEffect("loop.ogg", true);
    AudioEngine::stop(loop); // as play objects do when they leave the scene
    const int effect = SoundManager::playEffect("boom.ogg");
    SoundManager::setGlobalPitch(2.0f);
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
    EXPECT_FLOAT_EQ(AudioEngine::getPitch(effect), 1.0f) << "a one-shot effect is not re-pitched";
}

// The one-shot effect and the music, itself started looping, must survive: what counts is the
// manager's list of looping effects, not whether a sound repeats.
TEST_F(SoundManagerTest, StopLoopEffectsStopsOnlyTheLoops) {
    const int loop = SoundManager::playEffect("loop.ogg", true);
    const int effect = SoundManager::playEffect("boom.ogg");
    const int music = SoundManager::playBackgroundMusic("music.ogg", true);
    SoundManager::stopLoopEffects();
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::None);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
}

TEST_F(SoundManagerTest, StopAllStopsEverythingAndForgetsTheMusic) {
    const int loop = SoundManager::playEffect("loop.ogg", true);
    const int music = SoundManager::playBackgroundMusic("music.ogg", true);
    SoundManager::stopAll();
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::None);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::None);
    // Stopping at the engine is not enough; the manager's own records of the music and the loops
    // must be cleared with it.
    EXPECT_EQ(SoundManager::getBackgroundMusicId(), SoundManager::kInvalidId);
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
}

// The first request starts loading at once and the other two wait. One step finishes a.ogg and
// starts b.ogg; the next finishes b.ogg, finds a.ogg already loaded and empties the queue.
TEST_F(SoundManagerTest, PreloadQueueLoadsOneFileAtATimeInOrderAndSkipsRepeats) {
    SoundManager::preload("a.ogg");
    SoundManager::preload("b.ogg");
    SoundManager::preload("a.ogg");
    EXPECT_EQ(calls("preload"), std::vector<std::string>{"a.ogg"}) << "one load at a time";
    EXPECT_TRUE(SoundManager::isPreloading());
    step();
    EXPECT_EQ(calls("preload"), (std::vector<std::string>{"a.ogg", "b.ogg"}));
    step();
    EXPECT_EQ(calls("preload"), (std::vector<std::string>{"a.ogg", "b.ogg"}))
        << "the second a.ogg is skipped";
    EXPECT_FALSE(SoundManager::isPreloading());
    // The log names the three requests, the skipped one included, although only two reached the
    // engine.
    EXPECT_EQ(preloadingLines(), (std::vector<std::string>{"a.ogg", "b.ogg", "a.ogg"}));
}

// Playing a sound makes it known to the manager, so a later preload is logged but has nothing to
// load.
TEST_F(SoundManagerTest, PreloadOfASoundAlreadyPlayedLogsAndSkipsIt) {
    SoundManager::playEffect("boom.ogg");
    SoundManager::preload("boom.ogg");
    EXPECT_EQ(preloadingLines(), std::vector<std::string>{"boom.ogg"});
    EXPECT_TRUE(calls("preload").empty());
    EXPECT_FALSE(SoundManager::isPreloading());
}

TEST_F(SoundManagerTest, PreloadCallbackReportsSuccessBeforeTheLoad) {
    std::vector<bool> results;
    // The callback says only that the request was accepted. It receives true even for a file that
    // does not exist, so a caller must not take it as proof that the sound is loaded.
    SoundManager::preload("missing.ogg", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{true}) << "at once, before any frame";
    SoundManager::preload("a.ogg");
    step(); // the missing file's load fails; the queue goes on
    step();
    EXPECT_EQ(calls("preload"), (std::vector<std::string>{"missing.ogg", "a.ogg"}));
    EXPECT_FALSE(SoundManager::isPreloading());
}

TEST_F(SoundManagerTest, FreshDirectorStartsFromTheStartValues) {
    // The values set here differ from the start values, and a load and a track are left active, so
    // that a reset which missed one of them would be seen.
    SoundManager::setEffectsVolume(0.0f);
    SoundManager::setGlobalPitch(2.0f);
    SoundManager::preload("a.ogg");
    SoundManager::playBackgroundMusic("music.ogg", true);
    engine::Director::getInstance()->reset();
    EXPECT_FLOAT_EQ(SoundManager::getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::getGlobalPitch(), 1.0f);
    EXPECT_EQ(SoundManager::getBackgroundMusicId(), SoundManager::kInvalidId);
    EXPECT_FALSE(SoundManager::isPreloading());
    // The record of known sounds goes too, so after a reset the same file can be preloaded again
    // without being skipped.
    EXPECT_FALSE(SoundManager::isKnownSound("a.ogg"));
}

} // namespace
