/*
 * Turns names into full paths and moves whole files between disk and memory. The read functions go
 * through readFile, which resolves the name with lookup and loads what it found; the property-list
 * readers then parse those bytes. The writers place relative names under the writable path and
 * hand the bytes to writeFileAtomically. One mutex guards the paths, the roots, the cache and the
 * generation counter, and it is not held during disk access. A lookup therefore searches with
 * copies and uses the counter to tell whether they are still current.
 */
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <filesystem>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PropertyList.h"

namespace engine {
namespace {

// stat follows symbolic links, so a link to a regular file counts; a folder does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty path stays empty: a slash added to it would name the file system root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Normalised by text alone, without resolving links: "assets/../data" with the working directory
// /work gives "/work/data/". An empty path means the working directory. On an error the path comes
// back as given, so it may still be relative.
std::string absoluteDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p =
        path.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(path, ec);
    if (ec) return withSlash(path);
    return withSlash(p.lexically_normal().string());
}

// Reads until end of file without asking for the size first. When a read fails midway, out keeps
// the part already loaded; readFile clears it.
template <typename Buffer> bool readWholeFile(const std::string& path, Buffer& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            // A signal interrupted the read before any data arrived, which is no failure of the
            // file.
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

// Both paths are fixed to the working directory of the first getInstance call, so a later change
// of directory does not move them.
FileUtils::FileUtils() : _resourceRoot(absoluteDirectory("")), _writablePath(absoluteDirectory("")) {
    // The lookup cache is emptied with the other caches; the paths themselves persist.
    Director::getInstance()->addCacheHooks(
        "FileUtils", [this] { purgeLookupCache(); }, [this] { purgeLookupCache(); });
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
    _cache.clear();
    // Raised under the same lock as the change, so a lookup already searching with the old list
    // can notice it.
    ++_generation;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::setResourceRoot(const std::string& path) {
    std::string root = absoluteDirectory(path);
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceRoot = root;
    _extraRoots.clear();
    _cache.clear();
    ++_generation;
}

void FileUtils::addResourceRoot(const std::string& path) {
    std::string root = absoluteDirectory(path);
    std::lock_guard<std::mutex> lock(_mutex);
    _extraRoots.push_back(root);
    // A further root can change names already found: one cached from the second search path may
    // now exist in the new root under the first.
    _cache.clear();
    ++_generation;
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resourceRoot;
}

// The path is adopted even when the folder cannot be created. Lookups do not consult it, so the
// cache stays valid.
void FileUtils::setWritablePath(const std::string& path) {
    std::string dir = absoluteDirectory(path);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log("FileUtils: cannot create the writable folder %s: %s", dir.c_str(), ec.message().c_str());
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = dir;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _writablePath;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// The joined path is not normalised: "../x.png" beside "a/b/s.plist" gives "a/b/../x.png".
std::string FileUtils::resolveRelative(const std::string& name, const std::string& toFile) {
    if (isAbsolutePath(name)) return name;
    size_t slash = toFile.find_last_of('/');
    if (slash == std::string::npos) return name;
    return toFile.substr(0, slash + 1) + name;
}

// With search path "hd" and roots /r/ and /b/, "x.png" is tried as /r/hd/x.png, /b/hd/x.png,
// /r/x.png, then /b/x.png. A cached answer is returned without checking that the file still
// exists.
std::string FileUtils::lookup(const std::string& name) {
    if (name.empty()) return "";
    std::vector<std::string> searchPaths;
    std::vector<std::string> roots;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _cache.find(name);
        if (it != _cache.end()) return it->second;
        searchPaths = _searchPaths;
        roots.reserve(1 + _extraRoots.size());
        roots.push_back(_resourceRoot);
        roots.insert(roots.end(), _extraRoots.begin(), _extraRoots.end());
        generation = _generation;
    }
    std::string found;
    auto tryPath = [&found](std::string candidate) {
        if (!isRegularFile(candidate)) return false;
        found = std::move(candidate);
        return true;
    };
    if (isAbsolutePath(name)) {
        tryPath(name);
    } else {
        bool done = false;
        for (const std::string& sp : searchPaths) {
            if (isAbsolutePath(sp)) {
                done = tryPath(withSlash(sp) + name);
            } else {
                // The break leaves only the loop over the roots; done then ends the loop over the
                // search paths.
                for (const std::string& root : roots)
                    if ((done = tryPath(withSlash(root + sp) + name))) break;
            }
            if (done) break;
        }
        for (size_t i = 0; !done && i < roots.size(); ++i)
            done = tryPath(roots[i] + name);
    }
    // Misses stay out of the cache so that a file created later is found without a purge.
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(_mutex);
        // A lookup that raced a change of the paths must not cache a stale answer.
        if (generation == _generation) _cache.emplace(name, found);
    }
    return found;
}

std::string FileUtils::fullPathFor(const std::string& name) {
    return lookup(name);
}

bool FileUtils::exists(const std::string& name) {
    return !lookup(name).empty();
}

// Hands back the path as well, so that the parsers can be given the file as their source. On
// failure contents is left empty.
template <typename Buffer>
bool FileUtils::readFile(const std::string& name, std::string& path, Buffer& contents) {
    path = lookup(name);
    if (path.empty()) {
        log("FileUtils: file not found: %s", name.c_str());
        return false;
    }
    if (!readWholeFile(path, contents)) {
        log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
        contents.clear();
        return false;
    }
    return true;
}

// A missing file and an empty one give the same result; exists tells them apart.
std::string FileUtils::readText(const std::string& name) {
    std::string path;
    std::string text;
    readFile(name, path, text);
    return text;
}

std::vector<uint8_t> FileUtils::readBytes(const std::string& name) {
    std::string path;
    std::vector<uint8_t> bytes;
    readFile(name, path, bytes);
    return bytes;
}

ValueMap FileUtils::readValueMap(const std::string& name) {
    std::string path;
    std::string bytes;
    ValueMap map;
    if (readFile(name, path, bytes)) PropertyList::parseMap(bytes.data(), bytes.size(), map, path);
    return map;
}

ValueVector FileUtils::readValueVector(const std::string& name) {
    std::string path;
    std::string bytes;
    ValueVector vec;
    if (readFile(name, path, bytes)) PropertyList::parseVector(bytes.data(), bytes.size(), vec, path);
    return vec;
}

ValueMap FileUtils::parseValueMap(const void* bytes, size_t size) {
    ValueMap map;
    PropertyList::parseMap(bytes, size, map, "(bytes)");
    return map;
}

// Locks the mutex through getWritablePath, so it must not be called with the mutex held:
// std::mutex is not recursive.
std::string FileUtils::resolveOutput(const std::string& path) const {
    if (isAbsolutePath(path)) return path;
    return getWritablePath() + path;
}

bool FileUtils::writeValueMap(const ValueMap& map, const std::string& path) {
    std::string text = PropertyList::writeMap(map);
    return writeBytes(text.data(), text.size(), path);
}

bool FileUtils::writeBytes(const void* data, size_t size, const std::string& path) {
    // An empty name would otherwise resolve to the writable folder itself.
    if (path.empty()) {
        log("FileUtils: cannot write a file without a name");
        return false;
    }
    std::string target = resolveOutput(path);
    std::string error;
    if (!writeFileAtomically(target, data, size, error)) {
        log("FileUtils: cannot write %s: %s", target.c_str(), error.c_str());
        return false;
    }
    return true;
}

void FileUtils::purgeLookupCache() {
    std::lock_guard<std::mutex> lock(_mutex);
    _cache.clear();
    // Keeps a running lookup from refilling the cache: if it copied generation 4 and the purge
    // makes it 5, its answer is returned but not stored.
    ++_generation;
}

} // namespace engine
