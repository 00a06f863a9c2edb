/*
 * Passes each request on to the static calls of AudioEngine and keeps in one SoundState, reached
 * through state(), what has to outlive a single call: volumes, pitch, the music id, looping effect
 * ids and the preload queue. An effect picked by playRandomEffect goes on to playEffect, which
 * settles volume and profile, starts the sound and then applies the pitch. Preloading runs as a
 * chain: preload starts it when the queue was empty, and each completion removes the front file
 * and starts the next.
 */
#include "core/media/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <set>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/base/Log.h"

using engine::AudioEngine;

namespace {

// All mutable state sits in this one struct so that reset() can restore it by assigning a fresh
// value. A new field needs its start value here to take part in that.
struct SoundState {
    int musicId = SoundManager::kInvalidId;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    float globalPitch = 1.0f;
    std::deque<std::string> preloadQueue; // the front is the file being loaded
    std::set<std::string> knownSounds;    // played or handed to the engine to preload
    // Node-based, so a profile's address stays valid for the engine while the map grows.
    std::unordered_map<std::string, engine::AudioProfile> effectProfiles;
    // Ids of effects started with loop set, in starting order. Ended ids may linger until
    // pruneFinishedLoops runs.
    std::vector<int> loopingEffects;
    // Bumped by reset(): a completion from before it belongs to a queue that no longer exists.
    unsigned generation = 0;
};

SoundState& state() {
    static SoundState s;
    // The initializer of a local static runs once, so the hook is registered on the first call
    // only, however often state() is used.
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("soundManager", nullptr,
                                                       [] { SoundManager::reset(); });
        return true;
    }();
    (void)hooked;
    return s;
}

float clampVolume(float volume) {
    // Written as a negated test because comparisons with NaN are false: volume <= 0 would let NaN
    // through.
    if (!(volume > 0.0f)) return 0.0f; // negative and NaN
    return std::min(volume, 1.0f);
}

// A looping effect ends only when something stops it, possibly behind our back (through the
// audio engine directly, or stopAll); such ids must not be touched again.
void pruneFinishedLoops() {
    auto& loops = state().loopingEffects;
    // The surviving ids keep their order: {4, 7, 9} with 7 ended becomes {4, 9}.
    loops.erase(std::remove_if(loops.begin(), loops.end(),
                               [](int id) { return AudioEngine::getState(id) == engine::AudioState::None; }),
                loops.end());
}

const engine::AudioProfile* profileForFile(const std::string& file) {
    auto& profiles = state().effectProfiles;
    auto it = profiles.find(file);
    if (it == profiles.end()) {
        engine::AudioProfile profile;
        profile.name = file;
        profile.maxInstances = SoundManager::kEffectMaxInstances;
        profile.minDelay = SoundManager::kEffectMinDelay;
        it = profiles.emplace(file, std::move(profile)).first;
    }
    return &it->second;
}

void preloadNextSound() {
    auto& s = state();
    while (!s.preloadQueue.empty()) {
        // A copy, because the completion pops the front of the queue and would destroy a string
        // still referred to here.
        const std::string file = s.preloadQueue.front();
        engine::logDebug("Preloading %s", file.c_str());
        if (s.knownSounds.count(file)) {
            s.preloadQueue.pop_front();
            continue;
        }
        // Marked before the load finishes, so a file whose load fails counts as known too and
        // later requests skip it until reset().
        s.knownSounds.insert(file);
        const unsigned generation = s.generation;
        // Whether or not the load worked, the next file gets its turn.
        AudioEngine::preload(file, [generation](bool) {
            auto& st = state();
            if (st.generation != generation || st.preloadQueue.empty()) return;
            // The file stays at the front while it loads. That keeps the queue non-empty, so
            // preload() does not start a second load beside it.
            st.preloadQueue.pop_front();
            if (!st.preloadQueue.empty()) preloadNextSound();
        });
        return;
    }
}

} // namespace

int SoundManager::playBackgroundMusic(const std::string& file, bool loop) {
    auto& s = state();
    if (s.musicId >= 0) AudioEngine::stop(s.musicId);
    s.musicId = AudioEngine::play(file, loop, s.musicVolume, nullptr);
    s.knownSounds.insert(file);
    return s.musicId;
}

void SoundManager::stopBackgroundMusic() {
    auto& s = state();
    if (s.musicId >= 0) AudioEngine::stop(s.musicId);
    s.musicId = kInvalidId;
}

void SoundManager::pauseBackgroundMusic() {
    if (state().musicId >= 0) AudioEngine::pause(state().musicId);
}

void SoundManager::resumeBackgroundMusic() {
    if (state().musicId >= 0) AudioEngine::resume(state().musicId);
}

int SoundManager::getBackgroundMusicId() {
    return state().musicId;
}

float SoundManager::getBackgroundMusicVolume() {
    return state().musicVolume;
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    auto& s = state();
    // Stored even when no music plays; the next playBackgroundMusic starts with it.
    s.musicVolume = clampVolume(volume);
    if (s.musicId >= 0) AudioEngine::setVolume(s.musicId, s.musicVolume);
}

float SoundManager::getEffectsVolume() {
    return state().effectsVolume;
}

void SoundManager::setEffectsVolume(float volume) {
    state().effectsVolume = clampVolume(volume);
}

float SoundManager::getGlobalPitch() {
    return state().globalPitch;
}

void SoundManager::setGlobalPitch(float pitch) {
    if (std::isnan(pitch)) {
        engine::log("SoundManager: pitch NaN refused, keeping %g", static_cast<double>(state().globalPitch));
        return;
    }
    const float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
    auto& s = state();
    // Compared after clamping: at pitch 2, a request for 3 becomes 2 and ends here without
    // touching the loops.
    if (clamped == s.globalPitch) return;
    s.globalPitch = clamped;
    pruneFinishedLoops();
    for (int id : s.loopingEffects)
        AudioEngine::setPitch(id, clamped);
}

int SoundManager::playEffect(const std::string& file, bool loop, float volume,
                             const engine::AudioProfile* profile) {
    auto& s = state();
    // Tested before anything else, so a silenced effect creates no profile and is not marked as
    // known.
    if (s.effectsVolume <= 0.0f) return kInvalidId;
    if (!profile) profile = profileForFile(file);
    // The two volumes multiply: 0.5 for effects and 0.4 for this play give 0.2.
    const int id = AudioEngine::play(file, loop, s.effectsVolume * clampVolume(volume), profile);
    s.knownSounds.insert(file);
    if (id == kInvalidId) return kInvalidId;
    if (s.globalPitch != 1.0f) AudioEngine::setPitch(id, s.globalPitch);
    if (loop) {
        // Pruning at each new loop keeps ended ids from piling up in the list.
        pruneFinishedLoops();
        s.loopingEffects.push_back(id);
    }
    return id;
}

int SoundManager::playRandomEffect(const std::vector<std::string>& files, bool loop, float volume,
                                   const engine::AudioProfile* profile) {
    if (files.empty()) return kInvalidId;
    const size_t index = static_cast<size_t>(std::rand()) % files.size();
    return playEffect(files[index], loop, volume, profile);
}

void SoundManager::stopEffect(int id) {
    if (id <= 0) return;
    AudioEngine::stop(id);
    auto& loops = state().loopingEffects;
    loops.erase(std::remove(loops.begin(), loops.end(), id), loops.end());
}

void SoundManager::stopLoopEffects() {
    auto& s = state();
    // The list is taken out and emptied before the first stop, so the ids are no longer remembered
    // while they are being stopped. The explicit clear() is needed because a moved-from vector has
    // no guaranteed content.
    const std::vector<int> loops = std::move(s.loopingEffects);
    s.loopingEffects.clear();
    for (int id : loops)
        AudioEngine::stop(id);
}

void SoundManager::stopAll() {
    auto& s = state();
    AudioEngine::stopAll();
    s.loopingEffects.clear();
    s.musicId = kInvalidId;
}

void SoundManager::preload(const std::string& file) {
    auto& s = state();
    // Read before the push. A non-empty queue means a load is under way, and its completion will
    // reach this file.
    const bool wasIdle = s.preloadQueue.empty();
    s.preloadQueue.push_back(file);
    if (wasIdle) preloadNextSound();
}

void SoundManager::preload(const std::string& file, std::function<void(bool)> callback) {
    if (callback) callback(true);
    preload(file);
}

std::vector<int> SoundManager::getLoopingEffects() {
    pruneFinishedLoops();
    return state().loopingEffects;
}

bool SoundManager::isPreloading() {
    return !state().preloadQueue.empty();
}

bool SoundManager::isKnownSound(const std::string& file) {
    return state().knownSounds.count(file) > 0;
}

void SoundManager::reset() {
    auto& s = state();
    // The count must survive the assignment below, which would set it back to 0. With 3 before the
    // reset it becomes 4, and a late completion that captured 3 returns without popping the new
    // queue.
    const unsigned generation = s.generation + 1;
    s = SoundState();
    s.generation = generation;
}
