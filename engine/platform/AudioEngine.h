#pragma once
// The audio engine: a recorded model on the director's unscaled clock, with
// optional playback through SDL_mixer when the host opens a device.
//
// Ids are 1 or greater, increase, and are never reused in the process; -1 is
// the invalid id. A play that does not loop ends after its stand-in duration
// (1 s unless set) of unpaused time; calls on an ended id do nothing.
// Game thread only.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Limits plays of the sounds that share a profile: at most maxInstances
// playing or paused (0 = no limit), and at least minDelay seconds between
// accepted plays.
struct AudioProfile {
    std::string name;
    unsigned maxInstances = 0;
    double minDelay = 0.0;
};

enum class AudioState { None, Playing, Paused };

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;

    static int play(const std::string& file, bool loop = false, float volume = 1.0f,
                    const AudioProfile* profile = nullptr);
    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static void setVolume(int id, float volume);
    static float getVolume(int id); // 0 for an unknown id
    static void setPitch(int id, float pitch);
    static float getPitch(int id); // 1 for an unknown id
    static AudioState getState(int id);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();

    // The callback always arrives through the game-thread queue: true when the file exists.
    static void preload(const std::string& file, std::function<void(bool)> callback);

    // Host: play through SDL_mixer as well (silent when no device opens).
    static bool openDevice();
    static void closeDevice();

    // Tests.
    struct LogEntry {
        double time = 0.0; // director's total time
        std::string call;  // "play", "stop", "pause", "resume", "setVolume", "setPitch", ...
        std::string file;
        int id = kInvalidId; // the id acted on, or the id returned by play
        bool loop = false;
        float value = 0.0f; // volume or pitch where the call has one
        std::string profile;
    };
    static const std::vector<LogEntry>& getLog(); // the most recent calls (a few thousand)
    static void clearLog();
    static void setStandInDuration(const std::string& file, double seconds);
    // Stops everything and forgets durations and profiles' history; ids keep increasing.
    static void reset();
};

} // namespace engine
