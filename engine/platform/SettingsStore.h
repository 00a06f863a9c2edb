#pragma once
// The device's key-value store of settings: bools, 32-bit ints, floats and strings.
//
// Readers see every set at once. The file (an XML property list dictionary, keys sorted) is
// written by the store's own writer thread, so no caller waits for the disk: each set or remove
// outside a batch hands the writer a snapshot of the values, and the writer replaces the file
// atomically with the newest one it has (a snapshot overtaken by a newer one before its turn is
// never written; the newer one holds it). A crash therefore leaves the file as one of the
// snapshots, whole, or the previous file, never a mix. Writes made while a batch is open
// (beginBatch .. endBatch, nestable, from any thread) change the values at once for readers but
// reach the writer together when the outermost batch ends: after a crash the file holds all of
// the batch or none of it.
//
// Durable means the data and the folder entry are synced, so the file survives a power loss.
// The end of every batch, commit() and flush() ask for it; flush() also waits for it, and
// whenDurable() says when it is done. The last durable file is kept as "<file>.bak" beside the
// current one. A file that is damaged, empty, not a regular file or larger than kMaxFileSize at
// open is renamed "<file>.bad" and the store falls back to the last durable copy (or starts
// empty without one), with one log line. An entry set aside never replaces an earlier one: it
// takes the first free name of "<file>.bad", "<file>.bad-1", ... A save whose file would be
// larger than kMaxFileSize is refused whole (one log line; the file and its last good copy stay
// as they were), so the store never writes what it would refuse to read. A write that fails is
// logged once (until one succeeds again) and the next set, commit or flush writes again.
//
// One process writes a folder's store at a time: the store holds an advisory lock on
// "<file>.lock" (flock) for its lifetime. A store that cannot take it (another process holds
// it, or the folder cannot hold the lock file), or that finds its file in the way of every
// replacement (a folder it cannot set aside), reads what it can but writes nothing:
// isWritable() is false and getOpenError() says why, and the program stops rather than play
// on without saving.
//
// Every member may be called from any thread (the game's save threads use it); open,
// destroyInstance and getInstance's first call belong to the game thread. Closing the store
// (destroyInstance, open, the end of the process) waits for the writer and makes what it
// wrote durable. A process forked from one that uses the store may use its copy: the child
// starts a writer of its own (a fork waits for the store's lock, so the child never finds it
// taken by a thread it does not have).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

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
    // The store open now; null when none is (getInstance would open one).
    static SettingsStore* getOpenInstance();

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
    // Asks the writer to make every write so far durable and returns at once; inside a batch
    // it is left to the batch's end.
    void commit();
    // commit(), then waits until the writer has written and synced (or failed to: the failure
    // is logged); inside a batch it is left to the batch's end and returns at once.
    void flush();
    // Waits until the writer has dealt with every write handed to it so far and delivered the
    // whenDurable calls that became due: the file then holds the values as they were at the
    // last set outside a batch. (The headless host keeps seeded runs exact with it.)
    void waitForWrites();
    // Calls `done` on the writer thread once every write so far is durable on the disk (a
    // batch still open: once it has ended and is durable too), in the order asked; asks for
    // the durability like commit(). Never called for writes that do not land: a store that
    // may not write, or a write that fails until a later one succeeds. `done` must be quick
    // and safe to call from another thread; one that has game work to do hands it to the game
    // thread.
    void whenDurable(std::function<void()> done);

    void beginBatch();
    // The outermost end hands the batch's writes to the writer in one snapshot and asks for
    // them to be made durable. An end without a matching begin does nothing.
    void endBatch();

    // Scoped beginBatch/endBatch on the current instance.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // The replacements of the file written since the open; a snapshot overtaken by a newer one
    // before the writer's turn came is never written and not counted.
    uint64_t getWrites() const;

    // False when this store may not write its file (see above); getOpenError says why.
    bool isWritable() const;
    std::string getOpenError() const;

    const std::string& getPath() const { return _path; }
    std::string getLockPath() const { return _path + ".lock"; }
    std::string getBackupPath() const { return _path + ".bak"; }

    // Tests: no writer thread starts while set (as where none can), so the calling threads
    // write; `beforeWrite`, when given, runs on the writing thread before each file write,
    // without the store's lock. Cleared by passing false.
    static void setWriterThreadRefused(bool refused, std::function<void()> beforeWrite = {});

    ~SettingsStore();

private:
    // The writer thread and what it waits on. Held apart from the store so that a forked child,
    // in which the parent's thread does not exist, can leave it untouched and start its own.
    struct Writer {
        std::thread thread;
        std::condition_variable wake;    // work for the writer
        std::condition_variable handled; // a write dealt with, or the writer idle
        pid_t process = 0;
    };
    using Acknowledgement = std::pair<uint64_t, std::function<void()>>;

    explicit SettingsStore(std::string path);
    // Around a fork (pthread_atfork): the open store's lock taken before, let go after on both sides.
    static void lockForFork();
    static void unlockAfterFork();
    void load();
    bool takeLock(std::string& error);
    void set(const std::string& key, Value value);
    ValueMap& valuesToChange(); // with _mutex held: the values, copied first while a snapshot shares them
    void changed(); // with _mutex held: hand a snapshot to the writer, or leave it to the batch's end
    void request(bool durable);           // with _mutex held
    bool needsCommit() const;             // with _mutex held
    void failNow(const std::string& why); // with _mutex held: a write refused before the writer
    void deliverWhenDurable(std::function<void()> done); // with _mutex held
    // With _mutex held: this process's writer, started on first use. False when no thread can
    // be started; the caller's thread then does the writer's work.
    bool startWriter();
    void wakeWriter(); // with _mutex held
    void runWriter(Writer* writer);
    // With _mutex held (released while the disk is busy): the newest snapshot written, and the
    // acknowledgements due delivered.
    void writeOnce(std::unique_lock<std::mutex>& lock);
    // The writer's part: one replacement of the file with `text`. False with `error` set.
    bool writeFile(const std::string& text, bool durable, std::string& error);
    Value get(const std::string& key) const;
    void checkNumber(const std::string& key, const Value& value) const;

    const std::string _path;
    mutable std::mutex _mutex;
    int _lockFd = -1;
    std::string _openError; // set: the store writes nothing
    std::shared_ptr<ValueMap> _values;
    int _batchDepth = 0;
    bool _dirty = false;        // changes not handed to the writer (inside a batch, or a write failed)
    bool _writeFailing = false; // logged once until a write succeeds again
    // Generations count the snapshots handed to the writer; the writer deals with the newest.
    uint64_t _generation = 0;                 // of the newest snapshot handed over
    uint64_t _durableAsked = 0;               // the newest generation whose durability is asked
    uint64_t _durable = 0;                    // the newest generation durable on the disk
    uint64_t _handled = 0;                    // the newest generation the writer has written or failed to
    uint64_t _writes = 0;                     // replacements written
    std::shared_ptr<const ValueMap> _pending; // the newest snapshot the writer has not taken yet
    std::shared_ptr<const ValueMap> _writing; // the one it is turning into bytes
    bool _busy = false;                       // the writer is writing or delivering
    bool _stopping = false;
    bool _noThreadLogged = false;
    // Without a writer thread: the calling thread writing now, and the wait of the others for
    // it, so that one snapshot is written at a time and the newest lands last.
    std::thread::id _callerWriting;
    std::condition_variable _callerDone;
    std::vector<Acknowledgement> _acknowledgements; // waiting for their generation to be durable
    std::vector<std::function<void()>> _due;        // durable already: for the writer to deliver
    std::vector<std::function<void()>> _afterBatch; // asked inside the open batch: wait for its end
    Writer* _writer = nullptr; // this process's; one left by a parent process is never touched
    // The writer's own: whether the file on disk is whole and synced, a fit backup.
    bool _fileIsGood = false;
    mutable std::set<std::string> _mistypedKeys; // logged already
};

} // namespace engine
