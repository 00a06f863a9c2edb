#pragma once
// The game's one audio policy: a background music with its own volume, sound effects with a
// separate volume, a global pitch and a per-file limit on simultaneous plays, the looping
// effects kept so they can be re-pitched or stopped together, and a queue that preloads one
// sound file at a time. Every sound of the game starts here.
//
// Volumes are 0..1 (values outside are clamped); the pitch stays within [0.5, 2]. Audio ids
// are the audio engine's: 1 or greater, -1 for none. Game thread only; the audio engine hands
// its preload completions back on the game thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"

class SoundManager {
public:
    static constexpr int kInvalidId = engine::AudioEngine::kInvalidId;
    static constexpr float kMinPitch = 0.5f;
    static constexpr float kMaxPitch = 2.0f;
    // The profile every effect file gets on its first play when the caller passes none.
    static constexpr unsigned kEffectMaxInstances = 4;
    static constexpr double kEffectMinDelay = 0.05; // seconds between two starts of one file

    // Stops the current music first; plays at the music volume without a profile. The id, or -1.
    static int playBackgroundMusic(const std::string& file, bool loop);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static int getBackgroundMusicId();

    static float getBackgroundMusicVolume();
    static void setBackgroundMusicVolume(float volume); // applied to the playing music at once
    static float getEffectsVolume();
    static void setEffectsVolume(float volume); // later plays only; 0 silences every later effect

    static float getGlobalPitch();
    // Clamped to [0.5, 2]; a new value is set on every looping effect. NaN is refused.
    static void setGlobalPitch(float pitch);

    // -1 (and nothing played or remembered) while the effects volume is 0, or when the file's
    // profile refuses the play. Plays at effects volume x volume, at the global pitch; a
    // looping effect is remembered until it is stopped.
    static int playEffect(const std::string& file, bool loop = false, float volume = 1.0f,
                          const engine::AudioProfile* profile = nullptr);
    // One file of the list, picked with rand() % count; -1 for an empty list (rand() untouched).
    static int playRandomEffect(const std::vector<std::string>& files, bool loop = false, float volume = 1.0f,
                                const engine::AudioProfile* profile = nullptr);
    // Stops one effect and forgets it among the looping ones. Ids <= 0 are ignored.
    static void stopEffect(int id);
    static void stopLoopEffects();
    // Every sound of the audio engine; the music too.
    static void stopAll();

    // Queues the file; files load one after another in the order asked, and a file played or
    // preloaded before is skipped.
    static void preload(const std::string& file);
    // Calls the callback with true at once (it does not wait for the load), then queues.
    static void preload(const std::string& file, std::function<void(bool)> callback);

    // Inspection, for the scene manager and tests.
    static std::vector<int> getLoopingEffects(); // live ids, in the order they started
    static bool isPreloading();                  // the queue is not empty
    static bool isKnownSound(const std::string& file);

    // Back to the start values, queue and known sounds emptied. A fresh director does this
    // too, so every test starts from the same state.
    static void reset();

    SoundManager() = delete;
};
