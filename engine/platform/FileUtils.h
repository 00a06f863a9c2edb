#pragma once
// File lookup over search paths, the writable folder, and reading and writing files.
//
// A relative name is tried under each search path in order, then under the resource
// root; the first existing file wins. A relative search path lies under the resource
// root, and under each further root after it (files made at build time live in a
// folder of their own with the same sub-folders). An absolute name is used as it is. Found paths are cached
// by name (misses are not); changing the search paths or the root empties the cache.
//
// Every member may be called from any thread (the texture loader reads bytes off the
// game thread). fullPathFor and exists are silent; the read functions log one line
// naming the file when it is missing or cannot be read.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths); // replaces the list
    std::vector<std::string> getSearchPaths() const;

    // The repository's assets/ (host, tests); relative roots are made absolute.
    void setResourceRoot(const std::string& path);
    std::string getResourceRoot() const; // absolute, ends with "/"
    // A further root tried after the earlier ones, for each search path in turn. Setting the
    // resource root drops the further roots.
    void addResourceRoot(const std::string& path);

    // Created when missing. Relative paths are made absolute.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const; // absolute, ends with "/"

    std::string fullPathFor(const std::string& name); // "" when not found
    bool exists(const std::string& name);
    // `name` beside `toFile`: ("x.png", "a/sheets/s.plist") gives "a/sheets/x.png".
    static std::string resolveRelative(const std::string& name, const std::string& toFile);
    static bool isAbsolutePath(const std::string& path);

    std::string readText(const std::string& name);           // "" when missing
    std::vector<uint8_t> readBytes(const std::string& name); // empty when missing
    ValueMap readValueMap(const std::string& name);          // empty when missing or malformed
    ValueVector readValueVector(const std::string& name);    // empty when missing or malformed
    ValueMap parseValueMap(const void* bytes, size_t size);  // empty when malformed

    // Atomic replace: the old file stays whole until the new one is complete and synced.
    // A relative path lies under the writable path. False (and one log line) on failure.
    bool writeValueMap(const ValueMap& map, const std::string& path);
    bool writeBytes(const void* data, size_t size, const std::string& path);

    void purgeLookupCache();

private:
    FileUtils();
    std::string lookup(const std::string& name);
    template <typename Buffer> bool readFile(const std::string& name, std::string& path, Buffer& contents);
    std::string resolveOutput(const std::string& path) const;

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::string _resourceRoot;
    std::vector<std::string> _extraRoots;
    std::string _writablePath;
    std::unordered_map<std::string, std::string> _cache;
    unsigned _generation = 0; // bumped whenever cached answers may have gone stale
};

} // namespace engine
