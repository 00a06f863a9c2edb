#include "engine/platform/SettingsStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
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

bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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

void SettingsStore::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceStorage().reset();
}

SettingsStore::SettingsStore(std::string path) : _path(std::move(path)) {}

SettingsStore::~SettingsStore() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Half a batch must not reach the file: that is what the batch is for.
    if (_batchDepth > 0) {
        log("SettingsStore: %s closed inside a batch; its writes are dropped", _path.c_str());
    } else if (_dirty || _unsynced) {
        save(true);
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
    std::string error;
    const std::string backup = getBackupPath();
    if (!takeLock(error) && !_openError.empty()) {
        // Another writer owns the files: read what is there and leave the folder alone.
        if (readValues(_path, _values, error) != ReadResult::Ok &&
            readValues(backup, _values, error) != ReadResult::Ok)
            _values.clear();
        return; // the first save logs the refusal
    }
    error.clear();
    // Only a lock holder writes temporaries here, so every one found now is left by a crash.
    // Without the lock (no folder yet) there is nothing to sweep; the first save takes it.
    if (_lockFd >= 0) removeStaleTemporaries(_path);
    ReadResult read = readValues(_path, _values, error);
    if (read == ReadResult::Ok) {
        _fileIsGood = true;
        return;
    }
    ValueMap restored;
    std::string backupError;
    const bool haveBackup = readValues(backup, restored, backupError) == ReadResult::Ok;
    if (read == ReadResult::Missing) {
        if (haveBackup) {
            _values = std::move(restored);
            log("SettingsStore: %s is missing; restored the last good copy %s", _path.c_str(),
                backup.c_str());
        }
        return; // else a first launch
    }
    // Set the old file aside rather than let the next set replace what may still be saved.
    _values = haveBackup ? std::move(restored) : ValueMap();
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

std::string SettingsStore::getOpenError() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _openError;
}

Value SettingsStore::get(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    return it == _values.end() ? Value() : it->second;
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

void SettingsStore::set(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) {
        if (!_dirty || _batchDepth > 0) return;
    } else if (it != _values.end()) {
        it->second = std::move(value);
    } else {
        _values.emplace(key, std::move(value));
    }
    _mistypedKeys.erase(key);
    changed();
}

void SettingsStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_values.erase(key) == 0 && (!_dirty || _batchDepth > 0)) return;
    changed();
}

void SettingsStore::changed() {
    if (_batchDepth > 0) {
        _dirty = true;
        return;
    }
    save(false);
}

void SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_batchDepth > 0) return;
    if (_dirty) {
        save(true);
        return;
    }
    if (!_unsynced) return;
    // The file already holds every value: syncing it is enough, no second write.
    if (syncFile(_path) && syncParentDirectory(_path)) {
        _unsynced = false;
        _fileIsGood = true;
        return;
    }
    save(true);
}

void SettingsStore::beginBatch() {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_batchDepth;
}

void SettingsStore::endBatch() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_batchDepth == 0) return;
    if (--_batchDepth > 0) return;
    if (_dirty || _unsynced) save(true);
}

SettingsStore::Batch::Batch() {
    SettingsStore::getInstance()->beginBatch();
}

SettingsStore::Batch::~Batch() {
    SettingsStore::getInstance()->endBatch();
}

bool SettingsStore::save(bool durable) {
    auto fail = [this](const std::string& why) {
        _dirty = true;
        if (!_writeFailing) log("SettingsStore: %s not written: %s", _path.c_str(), why.c_str());
        _writeFailing = true;
        return false;
    };
    if (!_openError.empty()) return fail(_openError);
    std::string error;
    if (_lockFd < 0 && !takeLock(error)) return fail(error);
    std::string text = PropertyList::writeMap(_values);
    if (text.size() > kMaxFileSize) {
        // The next open would refuse it and start empty: keep the file that still opens.
        return fail("it would take " + std::to_string(text.size()) + " bytes, over the limit of " +
                    std::to_string(kMaxFileSize) + "; the file and its last good copy are kept");
    }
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
    if (!ok) {
        _fileIsGood = false; // the replacement may have happened without its sync
        return fail(error);
    }
    _dirty = false;
    _unsynced = !durable;
    _fileIsGood = durable;
    _writeFailing = false;
    return true;
}

} // namespace engine
