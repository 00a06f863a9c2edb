/*
 * Plays sounds as entries in a table timed by the director's clock, and mirrors them on SDL_mixer
 * channels while a device is open. play resolves the file, applies the profile's limits, then
 * stores an Instance under a fresh id; calls that change a sound look that id up, update the entry
 * and its channel, and record the call. No callback ends a sound: plays, lookups and the calls
 * that stop, pause or resume everything first drop the entries whose time has run out. All of this
 * shares one AudioState_, without locks.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

constexpr double kDefaultDuration = 1.0;
constexpr size_t kLogLimit = 4096;

struct Instance {
    std::string file;
    std::string profile;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool paused = false;
    double playedBefore = 0.0; // unpaused time accumulated before the last resume
    double resumedAt = 0.0;    // clock at the last start or resume
    double duration = kDefaultDuration;
    int channel = -1; // SDL_mixer channel, -1 when silent
};

// Kept by profile name, so separate AudioProfile objects with one name share it. hasPlayed lets
// the first play through: with lastAccepted at -1 alone, a minDelay of 2 would refuse a play at
// time 0.
struct ProfileHistory {
    double lastAccepted = -1.0;
    bool hasPlayed = false;
};

struct AudioState_ {
    int nextId = 1;
    std::map<int, Instance> instances; // live ids only
    std::unordered_map<std::string, double> durations;
    std::unordered_map<std::string, ProfileHistory> profiles;
    std::set<std::string> missingLogged;
    std::vector<AudioEngine::LogEntry> log;
    bool deviceOpen = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
};

AudioState_& state() {
    static AudioState_ s;
    static bool hooked = [] {
        // A fresh director stops every sound; ids keep increasing.
        Director::getInstance()->addCacheHooks("audio", nullptr, [] { AudioEngine::reset(); });
        return true;
    }();
    (void)hooked;
    return s;
}

double now() {
    return Director::getInstance()->getTotalTime();
}

// Example: started at 10 and paused at 10.25, a sound keeps 0.25; resumed at 20, it has played
// 0.25 + 0.75 = 1 at 20.75, where the default duration ends it.
double playedTime(const Instance& in, double t) {
    return in.paused ? in.playedBefore : in.playedBefore + (t - in.resumedAt);
}

// Forgetting the channel matters as much as halting it: SDL_mixer hands free channels to later
// sounds, which a stale number would then touch.
void releaseChannel(Instance& in) {
    if (in.channel >= 0 && state().deviceOpen) Mix_HaltChannel(in.channel);
    in.channel = -1;
}

// Drops every instance that has run out; ended ids give None from then on.
void pruneEnded() {
    double t = now();
    auto& inst = state().instances;
    for (auto it = inst.begin(); it != inst.end();) {
        if (!it->second.loop && playedTime(it->second, t) >= it->second.duration) {
            releaseChannel(it->second);
            it = inst.erase(it);
        } else {
            ++it;
        }
    }
}

// Prunes first, so a sound that has run out is already unknown to the caller. The pointer stays
// good until its entry is erased, as map nodes do not move.
Instance* find(int id) {
    pruneEnded();
    auto it = state().instances.find(id);
    return it == state().instances.end() ? nullptr : &it->second;
}

void record(const char* call, const std::string& file, int id, bool loop = false, float value = 0.0f,
            const std::string& profile = {}) {
    AudioEngine::LogEntry e;
    e.time = now();
    e.call = call;
    e.file = file;
    e.id = id;
    e.loop = loop;
    e.value = value;
    e.profile = profile;
    // Bounded: a long session keeps only the recent calls.
    auto& log = state().log;
    // At 4096 entries the oldest 2048 go in one step, so the costly shift to the front is rare.
    if (log.size() >= kLogLimit) log.erase(log.begin(), log.begin() + kLogLimit / 2);
    log.push_back(std::move(e));
}

int playOnDevice(const std::string& path, bool loop, float volume) {
    if (!state().deviceOpen) return -1;
    auto& chunks = state().chunks;
    auto it = chunks.find(path);
    Mix_Chunk* chunk = nullptr;
    if (it == chunks.end()) {
        chunk = Mix_LoadWAV(path.c_str()); // empty placeholder files fail to decode: stay silent
        // A null result is stored too, so a file that failed to decode is not tried again until
        // the device is closed.
        chunks.emplace(path, chunk);
    } else {
        chunk = it->second;
    }
    if (!chunk) return -1;
    // -1 asks for the first free channel. When none is free the result is -1 as well, and the
    // sound lives on in the table without being heard.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    return channel;
}

} // namespace

int AudioEngine::play(const std::string& file, bool loop, float volume, const AudioProfile* profile) {
    auto& s = state();
    std::string path = FileUtils::getInstance()->fullPathFor(file);
    if (path.empty()) {
        if (s.missingLogged.insert(file).second) log("AudioEngine: can not find %s", file.c_str());
        record("play", file, kInvalidId, loop, volume, profile ? profile->name : std::string());
        return kInvalidId;
    }
    // Ended sounds must go before the count below, or they would still fill the profile's
    // maxInstances.
    pruneEnded();
    double t = now();
    if (profile) {
        ProfileHistory& history = s.profiles[profile->name];
        unsigned live = 0;
        for (const auto& kv : s.instances)
            if (kv.second.profile == profile->name) ++live;
        bool tooMany = profile->maxInstances > 0 && live >= profile->maxInstances;
        // With minDelay 0.5 and a play accepted at 2, one at 2.25 is refused and one at 2.5
        // passes. A refusal leaves lastAccepted alone, so repeated tries do not extend the wait.
        bool tooSoon = history.hasPlayed && t - history.lastAccepted < profile->minDelay;
        if (tooMany || tooSoon) {
            record("play", file, kInvalidId, loop, volume, profile->name);
            return kInvalidId;
        }
        history.hasPlayed = true;
        history.lastAccepted = t;
    }
    int id = s.nextId++;
    Instance in;
    in.file = file;
    in.profile = profile ? profile->name : std::string();
    in.loop = loop;
    in.volume = volume;
    in.resumedAt = t;
    auto d = s.durations.find(file);
    // Copied at the start: a later setStandInDuration affects only later plays. Durations go by
    // the name as asked for, not by the resolved path.
    in.duration = d == s.durations.end() ? kDefaultDuration : d->second;
    in.channel = playOnDevice(path, loop, volume);
    s.instances.emplace(id, std::move(in));
    record("play", file, id, loop, volume, profile ? profile->name : std::string());
    return id;
}

void AudioEngine::stop(int id) {
    Instance* in = find(id);
    if (!in) return;
    // Recorded while the entry still exists, since the file name is read from it.
    record("stop", in->file, id);
    releaseChannel(*in);
    state().instances.erase(id);
}

void AudioEngine::pause(int id) {
    Instance* in = find(id);
    if (!in || in->paused) return;
    // Must come before the paused flag is set, because playedTime leaves out the running stretch
    // once it is.
    in->playedBefore = playedTime(*in, now());
    in->paused = true;
    if (in->channel >= 0 && state().deviceOpen) Mix_Pause(in->channel);
    record("pause", in->file, id);
}

void AudioEngine::resume(int id) {
    Instance* in = find(id);
    if (!in || !in->paused) return;
    in->paused = false;
    in->resumedAt = now();
    if (in->channel >= 0 && state().deviceOpen) Mix_Resume(in->channel);
    record("resume", in->file, id);
}

void AudioEngine::setVolume(int id, float volume) {
    Instance* in = find(id);
    if (!in) return;
    in->volume = volume;
    if (in->channel >= 0 && state().deviceOpen)
        Mix_Volume(in->channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    record("setVolume", in->file, id, in->loop, volume);
}

float AudioEngine::getVolume(int id) {
    Instance* in = find(id);
    return in ? in->volume : 0.0f;
}

void AudioEngine::setPitch(int id, float pitch) {
    Instance* in = find(id);
    if (!in) return;
    // The pitch does not change how long the sound lasts.
    in->pitch = pitch; // SDL_mixer has no pitch: kept in the model only
    record("setPitch", in->file, id, in->loop, pitch);
}

float AudioEngine::getPitch(int id) {
    Instance* in = find(id);
    return in ? in->pitch : 1.0f;
}

AudioState AudioEngine::getState(int id) {
    Instance* in = find(id);
    if (!in) return AudioState::None;
    return in->paused ? AudioState::Paused : AudioState::Playing;
}

void AudioEngine::stopAll() {
    pruneEnded();
    for (auto& kv : state().instances)
        releaseChannel(kv.second);
    state().instances.clear();
    record("stopAll", "", kInvalidId);
}

void AudioEngine::pauseAll() {
    pruneEnded();
    double t = now();
    for (auto& kv : state().instances) {
        Instance& in = kv.second;
        if (in.paused) continue;
        in.playedBefore = playedTime(in, t);
        in.paused = true;
        if (in.channel >= 0 && state().deviceOpen) Mix_Pause(in.channel);
    }
    record("pauseAll", "", kInvalidId);
}

void AudioEngine::resumeAll() {
    pruneEnded();
    double t = now();
    for (auto& kv : state().instances) {
        Instance& in = kv.second;
        if (!in.paused) continue;
        in.paused = false;
        in.resumedAt = t;
        if (in.channel >= 0 && state().deviceOpen) Mix_Resume(in.channel);
    }
    record("resumeAll", "", kInvalidId);
}

void AudioEngine::preload(const std::string& file, std::function<void(bool)> callback) {
    // Only the path is looked up; nothing is decoded or cached here.
    bool exists = !FileUtils::getInstance()->fullPathFor(file).empty();
    // Shares play's record: a missing file is named once, however it was asked for.
    if (!exists && state().missingLogged.insert(file).second)
        log("AudioEngine: can not find %s", file.c_str());
    record("preload", file, kInvalidId, false, exists ? 1.0f : 0.0f);
    if (!callback) return;
    Director::getInstance()->getScheduler()->runOnGameThread(
        [cb = std::move(callback), exists]() { cb(exists); });
}

bool AudioEngine::openDevice() {
    auto& s = state();
    if (s.deviceOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no audio device (%s), staying silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: no audio device (%s), staying silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    // Sounds already in the table keep channel -1 and stay silent; only later plays are heard.
    s.deviceOpen = true;
    return true;
}

void AudioEngine::closeDevice() {
    auto& s = state();
    if (!s.deviceOpen) return;
    // Channels stop before the chunks they play from are freed. The chunk table is emptied as
    // well, since chunks are converted to the open device's format.
    Mix_HaltChannel(-1);
    for (auto& kv : s.chunks)
        if (kv.second) Mix_FreeChunk(kv.second);
    s.chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.deviceOpen = false;
    // The entries live on and keep counting time, but their channels no longer exist.
    for (auto& kv : s.instances)
        kv.second.channel = -1;
}

const std::vector<AudioEngine::LogEntry>& AudioEngine::getLog() {
    return state().log;
}
void AudioEngine::clearLog() {
    state().log.clear();
}

void AudioEngine::setStandInDuration(const std::string& file, double seconds) {
    state().durations[file] = seconds;
}

// nextId stays, so an id held from before cannot match a new sound. The device and its loaded
// chunks stay too.
void AudioEngine::reset() {
    auto& s = state();
    for (auto& kv : s.instances)
        releaseChannel(kv.second);
    s.instances.clear();
    s.durations.clear();
    s.profiles.clear();
    s.missingLogged.clear();
    s.log.clear();
}

} // namespace engine
