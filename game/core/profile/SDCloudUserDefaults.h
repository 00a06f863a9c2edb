#pragma once
// The game's one door to the device's stored settings. Every call is exactly one read, write or
// delete on the engine's store; nothing is cached, so a key written here reads back through the
// device-settings functions and the other way round. Setters take the value first. Any thread
// may call it (the profile saves write from their worker thread).
//
// Writes that belong together (a save, a purchase with its price, an import with its done flag)
// run inside a Batch: readers see each write at once, in order, and the file takes all of them
// in one replacement when the outermost batch ends, so a crash never leaves half of them.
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

    // The commit point callers mark after a batch of writes: every write so far is made durable
    // across power loss before it returns (inside a Batch, when the outermost batch ends).
    static void synchronize();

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
