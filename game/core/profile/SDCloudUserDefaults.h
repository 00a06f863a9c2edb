#pragma once
// The game's one door to the device's stored settings. Every call is exactly one read, write or
// delete on the engine's store; nothing is cached, so a key written here reads back through the
// device-settings functions and the other way round. Setters take the value first. Any thread
// may call it (the profile saves write from their worker thread).
//
// Writes that belong together (a save, a purchase with its price, an import with its done flag)
// run inside a Batch: readers see each write at once, in order, and the file takes all of them
// in one replacement when the outermost batch ends, so a crash never leaves half of them. The
// store's writer thread writes the file; no call here waits for the disk.
#include <functional>
#include <string>

class SDCloudUserDefaults {
public:
    static void init(); // nothing to prepare; called once at launch

    static bool getBoolForKey(std::string key);
    static bool getBoolForKey(std::string key, bool defaultValue);
    static int getIntegerForKey(std::string key);
    static int getIntegerForKey(std::string key, int defaultValue);
    static float getFloatForKey(std::string key);
    static float getFloatForKey(std::string key, float defaultValue);
    static std::string getStringForKey(std::string key);
    static std::string getStringForKey(std::string key, std::string defaultValue);

    static void setBoolForKey(bool value, std::string key);
    static void setIntegerForKey(int value, std::string key);
    static void setFloatForKey(float value, std::string key);
    static void setStringForKey(const std::string& value, std::string key);
    static void removeObjectForKey(std::string key);

    // The commit point callers mark after a batch of writes: every write so far is to be made
    // durable across power loss (inside a Batch, once the outermost batch ends). Returns at once.
    static void synchronize();
    // Runs `done` on the game thread, at the start of a frame, once every write so far (a Batch
    // still open: with it) is durable: what the game reports as done (a run counted, a prize
    // paid) is reported then, so a process killed before never reported what it loses.
    static void whenSynchronized(std::function<void()> done);

    // Scoped group of writes that reaches the file whole or not at all; nests.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    SDCloudUserDefaults() = delete;
};
