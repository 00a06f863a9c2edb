#include "engine/platform/SettingsStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

enum class ReadResult { Ok, Missing, Failed };

// Reads a regular file of at most `limit` bytes. A pipe, device or folder is refused before
// anything is read from it, so a link to an endless source cannot hang or fill the memory.
ReadResult readFile(const std::string& path, size_t limit, std::string& out, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return ReadResult::Failed;
    }
    // Non-blocking: should the entry turn into a pipe between the check and the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return ReadResult::Failed;
    }
    const std::string tooLarge = "larger than " + std::to_string(limit) + " bytes";
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        ::close(fd);
        error = tooLarge;
        return ReadResult::Failed;
    }
    out.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > limit) { // grew while we read
            ::close(fd);
            error = tooLarge;
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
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

// Reads and parses one settings file; false with `error` set when it is not usable.
ReadResult readValues(const std::string& path, ValueMap& values, std::string& error) {
    std::string bytes;
    ReadResult read = readFile(path, SettingsStore::kMaxFileSize, bytes, error);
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
        return;
    }
    if (_dirty || _unsynced) save(true);
}

void SettingsStore::load() {
    std::lock_guard<std::mutex> lock(_mutex);
    removeStaleTemporaries(_path);
    std::string error;
    ReadResult read = readValues(_path, _values, error);
    if (read == ReadResult::Ok) {
        _fileIsGood = true;
        return;
    }
    const std::string backup = getBackupPath();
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
    const std::string aside = _path + ".bad";
    const bool setAside = ::rename(_path.c_str(), aside.c_str()) == 0;
    const std::string asideText =
        setAside ? "set aside as " + aside : std::string("not set aside (") + std::strerror(errno) + ")";
    if (haveBackup) {
        log("SettingsStore: %s cannot be read (%s); %s, restored the last good copy %s", _path.c_str(),
            error.c_str(), asideText.c_str(), backup.c_str());
    } else {
        log("SettingsStore: %s cannot be read (%s); %s, starting empty", _path.c_str(), error.c_str(),
            asideText.c_str());
    }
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
    std::string text = PropertyList::writeMap(_values);
    std::string error;
    // A replacement keeps the file it replaces as the last good copy when that file is
    // itself whole on the disk; otherwise the older copy stays. The link is made under a
    // temporary name and renamed, so "<file>.bak" is always a whole file.
    if (_fileIsGood) {
        const std::string staging = _path + ".tmp-bak";
        ::unlink(staging.c_str());
        if (::link(_path.c_str(), staging.c_str()) == 0 &&
            ::rename(staging.c_str(), getBackupPath().c_str()) != 0)
            ::unlink(staging.c_str());
    }
    bool ok = writeFileAtomically(_path, text.data(), text.size(), error, durable);
    if (ok && durable && !syncParentDirectory(_path)) {
        ok = false;
        error = std::string("cannot sync the folder: ") + std::strerror(errno);
    }
    if (!ok) {
        _dirty = true;
        _fileIsGood = false; // the replacement may have happened without its sync
        if (!_writeFailing) log("SettingsStore: cannot write %s: %s", _path.c_str(), error.c_str());
        _writeFailing = true;
        return false;
    }
    _dirty = false;
    _unsynced = !durable;
    _fileIsGood = durable;
    _writeFailing = false;
    return true;
}

} // namespace engine
