#pragma once
// The device's key-value store of settings: bools, 32-bit ints, floats and strings.
//
// Written through: every set or remove outside a batch atomically replaces the file (an XML
// property list dictionary, keys sorted), so a crash between two sets leaves exactly the
// first on disk and a crash during a write leaves the previous file whole. Writes made while
// a batch is open (beginBatch .. endBatch, nestable, from any thread) change the values at
// once for readers but reach the file together, in one replacement when the outermost batch
// ends: after a crash the file holds all of the batch or none of it.
//
// flush() and the end of every batch make the file durable across power loss (the data and
// the folder entry are synced before the call returns). The last durable file is kept as
// "<file>.bak" beside the current one. A file that is damaged, empty, not a regular file or
// larger than kMaxFileSize at open is renamed "<file>.bad" and the store falls back to the
// last durable copy (or starts empty without one), with one log line. An entry set aside
// never replaces an earlier one: it takes the first free name of "<file>.bad", "<file>.bad-1",
// ... A save whose file would be larger than kMaxFileSize is refused whole (one log line; the
// file and its last good copy stay as they were), so the store never writes what it would
// refuse to read.
//
// One process writes a folder's store at a time: the store holds an advisory lock on
// "<file>.lock" (flock) for its lifetime. A store that cannot take it (another process holds
// it, or the folder cannot hold the lock file), or that finds its file in the way of every
// replacement (a folder it cannot set aside), reads what it can but writes nothing:
// isWritable() is false and getOpenError() says why, and the program stops rather than play
// on without saving.
//
// Every member may be called from any thread (the game's save threads use it); open,
// destroyInstance and getInstance's first call belong to the game thread.
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.plist";
    // The largest file read or written. The game's profile is a few KB (75 keys, 4.5 KB after
    // an hour of play); with every key the game can write set (the profile, every item's flags
    // and levels, the missions of all 40 ranks, the achievements: under 2,000 keys of under 100
    // bytes each) it stays under 200 KB, a fortieth of the limit.
    static constexpr size_t kMaxFileSize = 8u << 20;

    // Opens settings.plist in the writable path on first use.
    static SettingsStore* getInstance();
    // Closes the current store and opens the file at `path`: a re-open models a restart.
    static SettingsStore* open(const std::string& path);
    static void destroyInstance();

    // An absent key gives the default; another type than stored converts by Value's rules.
    // A number read from a text or a container is logged once per key.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    // Makes every write so far durable; inside a batch it is left to the batch's end.
    void flush();

    void beginBatch();
    // The outermost end replaces the file once and makes it durable. An end without a
    // matching begin does nothing.
    void endBatch();

    // Scoped beginBatch/endBatch on the current instance.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // False when this store may not write its file (see above); getOpenError says why.
    bool isWritable() const;
    std::string getOpenError() const;

    const std::string& getPath() const { return _path; }
    std::string getLockPath() const { return _path + ".lock"; }
    std::string getBackupPath() const { return _path + ".bak"; }

    ~SettingsStore();

private:
    explicit SettingsStore(std::string path);
    void load();
    bool takeLock(std::string& error);
    void setAside(const std::string& reason); // with _mutex held
    void set(const std::string& key, Value value);
    void changed();          // with _mutex held: write through, or leave it to the batch's end
    bool save(bool durable); // with _mutex held
    Value get(const std::string& key) const;
    void checkNumber(const std::string& key, const Value& value) const;

    const std::string _path;
    mutable std::mutex _mutex;
    int _lockFd = -1;
    std::string _openError; // set: the store writes nothing
    ValueMap _values;
    int _batchDepth = 0;
    bool _dirty = false;        // the file lags behind _values (inside a batch, or a write failed)
    bool _unsynced = false;     // the file may not survive a power loss yet
    bool _fileIsGood = false;   // the file on disk is whole and synced: a fit backup
    bool _writeFailing = false; // logged once until a write succeeds again
    mutable std::set<std::string> _mistypedKeys; // logged already
};

} // namespace engine
