#pragma once
// Crash-safe file replacement shared by FileUtils and the settings store.
#include <cstddef>
#include <string>

namespace engine {

// Writes a sibling temporary file, syncs it, then renames it over `path`: at every
// moment `path` is either the old file or the new one, whole. False on failure (the
// temporary file is removed); the caller logs.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

// Makes a finished rename durable across power loss.
bool syncParentDirectory(const std::string& path);

} // namespace engine
