#pragma once
// Crash-safe file replacement shared by FileUtils and the settings store.
#include <cstddef>
#include <string>

namespace engine {

// Writes a sibling temporary file, then renames it over `path`: at every moment `path`
// is either the old file or the new one, whole, whenever the process dies. With `sync`
// the data is also flushed to the disk before the rename (safe across power loss, but
// a few milliseconds a call). False on failure (the temporary file is removed); the
// caller logs.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& error,
                         bool sync = true);

// Makes a finished rename durable across power loss.
bool syncParentDirectory(const std::string& path);

} // namespace engine
