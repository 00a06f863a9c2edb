#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

namespace engine {
namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<SettingsStore>& instanceStorage() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

// Temporaries of writes that a crash interrupted: "<file>.tmp-<pid>-<n>" and "<file>.tmp-bak".
void removeStaleTemporaries(const std::string& path) {
    std::filesystem::path p(path);
    std::string prefix = p.filename().string() + ".tmp-";
    std::error_code ec;
    std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

// True when a rename can put a file at `path`: nothing there, or a file or link there.
bool isReplaceable(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    return !S_ISDIR(info.st_mode);
}

// Reads and parses one settings file; false with `error` set when it is not usable.
ReadResult readValues(const std::string& path, ValueMap& values, std::string& error) {
    std::string bytes;
    ReadResult read = readRegularFile(path, SettingsStore::kMaxFileSize, bytes, error);
    if (read != ReadResult::Ok) return read;
    if (bytes.empty()) {
        error = "empty file";
        return ReadResult::Failed;
    }
    if (!PropertyList::parseMap(bytes.data(), bytes.size(), values, path, &error)) {
        values.clear();
        return ReadResult::Failed;
    }
    // Reals read back as doubles; the store holds floats, so a restart keeps the type.
    for (auto& [key, value] : values) {
        if (value.getType() == Value::Type::Double) value = Value(value.asFloat());
    }
    return ReadResult::Ok;
}

bool isNumberLike(const Value& value) {
    switch (value.getType()) {
    case Value::Type::None:
    case Value::Type::Bool:
    case Value::Type::Int:
    case Value::Type::Float:
    case Value::Type::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

SettingsStore* SettingsStore::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& instance = instanceStorage();
    if (!instance) {
        instance.reset(new SettingsStore(FileUtils::getInstance()->getWritablePath() + kFileName));
        instance->load();
    }
    return instance.get();
}

SettingsStore* SettingsStore::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& instance = instanceStorage();
    instance.reset();
    instance.reset(new SettingsStore(path));
    instance->load();
    return instance.get();
}

SettingsStore* SettingsStore::getOpenInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    return instanceStorage().get();
}

void SettingsStore::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceStorage().reset();
}

SettingsStore::SettingsStore(std::string path)
    : _path(std::move(path)), _values(std::make_shared<ValueMap>()) {
    // A fork copies the store's lock as it stands: taken by the writer in the middle of its
    // bookkeeping, the child would wait for it forever. A fork waits for the lock instead, and
    // both sides let it go after.
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(lockForFork, unlockAfterFork, unlockAfterFork); });
}

void SettingsStore::lockForFork() {
    instanceMutex().lock();
    if (SettingsStore* store = instanceStorage().get()) store->_mutex.lock();
}

void SettingsStore::unlockAfterFork() {
    if (SettingsStore* store = instanceStorage().get()) store->_mutex.unlock();
    instanceMutex().unlock();
}

SettingsStore::~SettingsStore() {
    std::unique_lock<std::mutex> lock(_mutex);
    // Half a batch must not reach the file: that is what the batch is for.
    if (_batchDepth > 0) {
        log("SettingsStore: %s closed inside a batch; its writes are dropped", _path.c_str());
    } else if (needsCommit()) {
        request(true);
    }
    // The writer deals with everything handed to it, then stops.
    const bool work = _pending || !_due.empty() || _handled < _generation;
    if (work || (_writer && _writer->process == ::getpid())) {
        if (startWriter()) {
            Writer* writer = _writer;
            _stopping = true;
            writer->wake.notify_all();
            lock.unlock();
            writer->thread.join();
            delete writer;
            lock.lock();
            _writer = nullptr;
        } else {
            while (_pending || !_due.empty())
                writeOnce(lock);
        }
    }
    if (_lockFd >= 0) ::close(_lockFd);
}

bool SettingsStore::takeLock(std::string& error) {
    const std::string lockPath = getLockPath();
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + lockPath + ": " + std::strerror(errno);
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            // Lasts as long as the other process: this store writes nothing at all.
            _openError = "another process writes these settings (it holds " + lockPath + ")";
            error = _openError;
        } else {
            error = "cannot lock " + lockPath + ": " + std::strerror(why);
        }
        return false;
    }
    _lockFd = fd;
    return true;
}

void SettingsStore::load() {
    std::lock_guard<std::mutex> lock(_mutex);
    ValueMap& values = *_values;
    std::string error;
    const std::string backup = getBackupPath();
    if (!takeLock(error) && !_openError.empty()) {
        // Another writer owns the files: read what is there and leave the folder alone.
        if (readValues(_path, values, error) != ReadResult::Ok &&
            readValues(backup, values, error) != ReadResult::Ok)
            values.clear();
        return; // the first save logs the refusal
    }
    error.clear();
    // Only a lock holder writes temporaries here, so every one found now is left by a crash.
    // Without the lock (no folder yet) there is nothing to sweep; the first save takes it.
    if (_lockFd >= 0) removeStaleTemporaries(_path);
    ReadResult read = readValues(_path, values, error);
    if (read == ReadResult::Ok) {
        _fileIsGood = true;
        return;
    }
    ValueMap restored;
    std::string backupError;
    const bool haveBackup = readValues(backup, restored, backupError) == ReadResult::Ok;
    if (read == ReadResult::Missing) {
        if (haveBackup) {
            values = std::move(restored);
            log("SettingsStore: %s is missing; restored the last good copy %s", _path.c_str(),
                backup.c_str());
        }
        return; // else a first launch
    }
    // Set the old file aside rather than let the next set replace what may still be saved.
    values = haveBackup ? std::move(restored) : ValueMap();
    std::string aside, asideError;
    const bool setAside = setAsideUnderFreeName(_path, aside, asideError);
    const std::string asideText = setAside ? "set aside as " + aside : "not set aside (" + asideError + ")";
    if (!setAside && !isReplaceable(_path)) {
        // Every replacement would fail for as long as the entry stays.
        _openError = _path + " is in the way (" + error + ") and cannot be set aside (" + asideError + ")";
        return; // the first save logs the refusal
    }
    if (haveBackup) {
        log("SettingsStore: %s cannot be read (%s); %s, restored the last good copy %s", _path.c_str(),
            error.c_str(), asideText.c_str(), backup.c_str());
    } else {
        log("SettingsStore: %s cannot be read (%s); %s, starting empty", _path.c_str(), error.c_str(),
            asideText.c_str());
    }
}

bool SettingsStore::isWritable() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _openError.empty();
}

uint64_t SettingsStore::getWrites() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _writes;
}

std::string SettingsStore::getOpenError() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _openError;
}

Value SettingsStore::get(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values->find(key);
    return it == _values->end() ? Value() : it->second;
}

void SettingsStore::checkNumber(const std::string& key, const Value& value) const {
    if (isNumberLike(value)) return;
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_mistypedKeys.insert(key).second) return;
    log("SettingsStore: %s holds %s where a number is read; converted as %d", key.c_str(),
        value.getType() == Value::Type::String ? "a text" : "a container", value.asInt());
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    Value v = get(key);
    return v.isNull() ? defaultValue : v.asBool();
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    Value v = get(key);
    checkNumber(key, v);
    return v.isNull() ? defaultValue : v.asInt();
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    Value v = get(key);
    checkNumber(key, v);
    return v.isNull() ? defaultValue : v.asFloat();
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    Value v = get(key);
    return v.isNull() ? defaultValue : v.asString();
}

void SettingsStore::setBool(const std::string& key, bool value) {
    set(key, Value(value));
}
void SettingsStore::setInt(const std::string& key, int value) {
    set(key, Value(value));
}
void SettingsStore::setFloat(const std::string& key, float value) {
    set(key, Value(value));
}
void SettingsStore::setString(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

ValueMap& SettingsStore::valuesToChange() {
    // A snapshot handed to the writer keeps the values it was given: the next change copies.
    if (_values.use_count() > 1) _values = std::make_shared<ValueMap>(*_values);
    return *_values;
}

void SettingsStore::set(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values->find(key);
    if (it != _values->end() && it->second == value) {
        if (!_dirty || _batchDepth > 0) return;
    } else {
        valuesToChange()[key] = std::move(value);
    }
    _mistypedKeys.erase(key);
    changed();
}

void SettingsStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_values->count(key) == 0) {
        if (!_dirty || _batchDepth > 0) return;
    } else {
        valuesToChange().erase(key);
    }
    changed();
}

void SettingsStore::changed() {
    if (_batchDepth > 0) {
        _dirty = true;
        return;
    }
    request(false);
}

bool SettingsStore::needsCommit() const {
    return _dirty || _durableAsked < _generation;
}

void SettingsStore::failNow(const std::string& why) {
    _dirty = true;
    if (!_writeFailing) log("SettingsStore: %s not written: %s", _path.c_str(), why.c_str());
    _writeFailing = true;
}

void SettingsStore::request(bool durable) {
    if (!_openError.empty()) return failNow(_openError);
    std::string error;
    // The lock is taken by the first write when the folder was not there at the open.
    if (_lockFd < 0 && !takeLock(error)) return failNow(error);
    _pending = _values;
    ++_generation;
    if (durable) _durableAsked = _generation;
    _dirty = false;
    wakeWriter();
}

void SettingsStore::deliverWhenDurable(std::function<void()> done) {
    if (_dirty) {
        // A write refused or failed: the next one that lands says it.
        _acknowledgements.emplace_back(_generation + 1, std::move(done));
        return;
    }
    if (_durable >= _generation) {
        // Delivered by the writer all the same: the caller never sees it called at once.
        _due.push_back(std::move(done));
        wakeWriter();
        return;
    }
    _acknowledgements.emplace_back(_generation, std::move(done));
}

void SettingsStore::commit() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_batchDepth > 0) return;
    if (needsCommit()) request(true);
}

void SettingsStore::flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    if (_batchDepth > 0) return;
    if (needsCommit()) request(true);
    if (_handled >= _generation) return;
    const uint64_t target = _generation;
    if (!startWriter()) return; // written on this thread already
    _writer->handled.wait(lock, [&] { return _handled >= target; });
}

void SettingsStore::waitForWrites() {
    std::unique_lock<std::mutex> lock(_mutex);
    auto idle = [&] { return !_pending && _due.empty() && !_busy; };
    if (idle()) return;
    if (!startWriter()) {
        // Another calling thread writing: what it has in hand lands first.
        const std::thread::id self = std::this_thread::get_id();
        _callerDone.wait(lock, [&] { return _callerWriting == std::thread::id() || _callerWriting == self; });
        return;
    }
    _writer->handled.wait(lock, idle);
}

void SettingsStore::whenDurable(std::function<void()> done) {
    if (!done) return;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_batchDepth > 0) {
        _afterBatch.push_back(std::move(done));
        return;
    }
    if (needsCommit()) request(true);
    deliverWhenDurable(std::move(done));
}

void SettingsStore::beginBatch() {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_batchDepth;
}

void SettingsStore::endBatch() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_batchDepth == 0) return;
    if (--_batchDepth > 0) return;
    if (needsCommit()) request(true);
    std::vector<std::function<void()>> waiting;
    waiting.swap(_afterBatch);
    for (auto& done : waiting)
        deliverWhenDurable(std::move(done));
}

SettingsStore::Batch::Batch() {
    SettingsStore::getInstance()->beginBatch();
}

SettingsStore::Batch::~Batch() {
    SettingsStore::getInstance()->endBatch();
}

namespace {
bool writerThreadRefused = false;
std::function<void()> beforeWriteForTests;
} // namespace

void SettingsStore::setWriterThreadRefused(bool refused, std::function<void()> beforeWrite) {
    writerThreadRefused = refused;
    beforeWriteForTests = refused ? std::move(beforeWrite) : std::function<void()>();
}

bool SettingsStore::startWriter() {
    const pid_t self = ::getpid();
    if (_writer && _writer->process == self) return true;
    if (_writer) {
        // Forked: the parent's writer is not in this process, and the state of its condition
        // variables is the parent's. It is left untouched; what it had in hand is written again.
        _writer = nullptr;
        _busy = false;
        _writing.reset();
        if (!_pending && _handled < _generation && _batchDepth == 0) _pending = _values;
    }
    auto writer = std::make_unique<Writer>();
    writer->process = self;
    try {
        if (writerThreadRefused)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        Writer* mine = writer.get();
        writer->thread = std::thread([this, mine] { runWriter(mine); });
    } catch (const std::system_error& error) {
        if (!_noThreadLogged)
            log("SettingsStore: no writer thread (%s); writing on the calling thread", error.what());
        _noThreadLogged = true;
        return false;
    }
    _writer = writer.release();
    return true;
}

void SettingsStore::wakeWriter() {
    if (startWriter()) {
        _writer->wake.notify_one();
        return;
    }
    // The calling thread writes. Another caller writing meanwhile (its file write runs without
    // the lock) is waited for: it writes the newer snapshot itself after its own, so an older
    // one never lands after it. A call from one of its own deliveries writes at once, in turn.
    std::unique_lock<std::mutex> lock(_mutex, std::adopt_lock);
    const std::thread::id self = std::this_thread::get_id();
    _callerDone.wait(lock, [&] { return _callerWriting == std::thread::id() || _callerWriting == self; });
    const std::thread::id outer = _callerWriting;
    _callerWriting = self;
    while (_pending || !_due.empty())
        writeOnce(lock);
    _callerWriting = outer;
    if (outer == std::thread::id()) _callerDone.notify_all();
    lock.release();
}

void SettingsStore::runWriter(Writer* writer) {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        writer->wake.wait(lock, [&] { return _pending || !_due.empty() || _stopping; });
        if (!_pending && _due.empty()) return; // stopping, and nothing is left
        writeOnce(lock);
        writer->handled.notify_all();
    }
}

void SettingsStore::writeOnce(std::unique_lock<std::mutex>& lock) {
    _busy = true;
    std::vector<std::function<void()>> deliver;
    deliver.swap(_due);
    uint64_t generation = 0;
    if (_pending) {
        // Only the newest snapshot is written: it holds every write before it.
        _writing = std::move(_pending);
        generation = _generation;
        const bool durable = _durableAsked > _durable;
        lock.unlock();
        const std::string text = PropertyList::writeMap(*_writing);
        lock.lock();
        _writing.reset(); // the values may change in place again
        lock.unlock();
        std::string error;
        bool ok = false;
        if (text.size() > kMaxFileSize) {
            // The next open would refuse it and start empty: keep the file that still opens.
            error = "it would take " + std::to_string(text.size()) + " bytes, over the limit of " +
                    std::to_string(kMaxFileSize) + "; the file and its last good copy are kept";
        } else {
            if (beforeWriteForTests) beforeWriteForTests();
            ok = writeFile(text, durable, error);
        }
        lock.lock();
        if (!ok) {
            _dirty = true; // the next set, commit or flush writes again
            if (!_writeFailing) log("SettingsStore: %s not written: %s", _path.c_str(), error.c_str());
            _writeFailing = true;
        } else {
            _writeFailing = false;
            ++_writes;
            if (durable) {
                _durable = std::max(_durable, generation);
                size_t n = 0;
                while (n < _acknowledgements.size() && _acknowledgements[n].first <= _durable)
                    deliver.push_back(std::move(_acknowledgements[n++].second));
                _acknowledgements.erase(_acknowledgements.begin(),
                                        _acknowledgements.begin() + static_cast<std::ptrdiff_t>(n));
            }
        }
    }
    if (!deliver.empty()) {
        lock.unlock();
        for (auto& done : deliver)
            done();
        lock.lock();
    }
    _handled = std::max(_handled, generation);
    _busy = false;
}

bool SettingsStore::writeFile(const std::string& text, bool durable, std::string& error) {
    // A replacement keeps the file it replaces as the last good copy when that file is
    // itself whole on the disk; otherwise the older copy stays. The link is made under a
    // temporary name and renamed once the new file is in place, so "<file>.bak" is always a
    // whole file and a failed write leaves it as it was.
    std::string staging;
    if (_fileIsGood) {
        staging = _path + ".tmp-bak";
        ::unlink(staging.c_str());
        if (::link(_path.c_str(), staging.c_str()) != 0) staging.clear();
    }
    bool ok = writeFileAtomically(_path, text.data(), text.size(), error, durable);
    if (!staging.empty() && (!ok || ::rename(staging.c_str(), getBackupPath().c_str()) != 0))
        ::unlink(staging.c_str());
    if (ok && durable && !syncParentDirectory(_path)) {
        ok = false;
        error = std::string("cannot sync the folder: ") + std::strerror(errno);
    }
    // A failed replacement may have happened without its sync: not fit as a backup.
    _fileIsGood = ok && durable;
    return ok;
}

} // namespace engine
