#pragma once
// The device's key-value store of settings: bools, 32-bit ints, floats and strings.
//
// Written through: every set or remove atomically replaces the file (an XML property
// list dictionary, keys sorted), so a crash between two sets leaves exactly the first on
// disk and a crash during a write leaves the previous file whole. flush() also makes the
// last replacement durable across power loss. A file that cannot be parsed at open is
// renamed "<file>.bad", logged, and the store starts empty.
//
// Every member may be called from any thread (the game's save threads use it); open,
// destroyInstance and getInstance's first call belong to the game thread.
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.plist";

    // Opens settings.plist in the writable path on first use.
    static SettingsStore* getInstance();
    // Closes the current store and opens the file at `path`: a re-open models a restart.
    static SettingsStore* open(const std::string& path);
    static void destroyInstance();

    // An absent key gives the default; another type than stored converts by Value's rules.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    void flush();

    const std::string& getPath() const { return _path; }

    ~SettingsStore();

private:
    explicit SettingsStore(std::string path);
    void load();
    void set(const std::string& key, Value value);
    bool save(bool durable = false); // with _mutex held; durable also syncs the data
    Value get(const std::string& key) const;

    const std::string _path;
    mutable std::mutex _mutex;
    ValueMap _values;
    bool _dirty = false;        // the file lags behind _values (a write failed)
    bool _writeFailing = false; // logged once until a write succeeds again
};

} // namespace engine
