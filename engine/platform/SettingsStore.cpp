#include "engine/platform/SettingsStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

ReadResult readFile(const std::string& path, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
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
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Temporaries of writes that a crash interrupted: "<file>.tmp-<pid>-<n>".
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
    if (_dirty) save();
}

void SettingsStore::load() {
    std::lock_guard<std::mutex> lock(_mutex);
    removeStaleTemporaries(_path);
    std::string bytes;
    std::string error;
    ReadResult read = readFile(_path, bytes, error);
    if (read == ReadResult::Missing) return; // first launch
    if (read == ReadResult::Ok &&
        PropertyList::parseMap(bytes.data(), bytes.size(), _values, _path, &error)) {
        // Reals read back as doubles; the store holds floats, so a restart keeps the type.
        for (auto& [key, value] : _values) {
            if (value.getType() == Value::Type::Double) value = Value(value.asFloat());
        }
        return;
    }
    // Set the old file aside rather than let the next set replace what may still be saved.
    _values.clear();
    std::string aside = _path + ".bad";
    if (::rename(_path.c_str(), aside.c_str()) == 0) {
        log("SettingsStore: %s cannot be read (%s); set aside as %s, starting empty", _path.c_str(),
            error.c_str(), aside.c_str());
    } else {
        log("SettingsStore: %s cannot be read (%s) nor set aside (%s); starting empty", _path.c_str(),
            error.c_str(), std::strerror(errno));
    }
}

Value SettingsStore::get(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    return it == _values.end() ? Value() : it->second;
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    Value v = get(key);
    return v.isNull() ? defaultValue : v.asBool();
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    Value v = get(key);
    return v.isNull() ? defaultValue : v.asInt();
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    Value v = get(key);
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
    if (it != _values.end() && it->second == value && !_dirty) return;
    _values[key] = std::move(value);
    save();
}

void SettingsStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_values.erase(key) == 0 && !_dirty) return;
    save();
}

// Every set already replaced the file whole; flush also makes it durable on the disk.
void SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!save(true)) return;
    syncParentDirectory(_path);
}

bool SettingsStore::save(bool durable) {
    std::string text = PropertyList::writeMap(_values);
    std::string error;
    if (!writeFileAtomically(_path, text.data(), text.size(), error, durable)) {
        _dirty = true;
        if (!_writeFailing) log("SettingsStore: cannot write %s: %s", _path.c_str(), error.c_str());
        _writeFailing = true;
        return false;
    }
    _dirty = false;
    _writeFailing = false;
    return true;
}

} // namespace engine
