#pragma once
// Checked file reading and crash-safe file replacement, shared by every file the engine
// reads from the outside or writes (settings, property lists, pictures).
#include <cstddef>
#include <string>

namespace engine {

enum class ReadResult { Ok, Missing, Failed };

// Reads a regular file of at most `limit` bytes into `out`. A pipe, device or folder is
// refused before anything is read from it, so a name that leads to an endless or blocking
// source cannot hang the caller or fill the memory. Failed sets `error` ("not a regular
// file", "larger than N bytes", or the system's reason).
ReadResult readRegularFile(const std::string& path, size_t limit, std::string& out, std::string& error);

// Renames `path` (whatever it is: a file, a folder, a link) to the first free name of
// "<path>.bad", "<path>.bad-1" .. "<path>.bad-9", so an entry set aside earlier is never
// replaced. False with `error` set when none is free or the rename fails.
bool setAsideUnderFreeName(const std::string& path, std::string& aside, std::string& error);

// Writes a sibling temporary file, then renames it over `path`: at every moment `path`
// is either the old file or the new one, whole, whenever the process dies. With `sync`
// the data is also flushed to the disk before the rename (safe across power loss, but
// a few milliseconds a call). Every byte must be written and the file closed without
// error: a short write (a full disk, a file-size limit) is a failure. False on failure,
// `path` untouched and the temporary file removed; the caller logs.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& error,
                         bool sync = true);

// Makes a finished rename durable across power loss.
bool syncParentDirectory(const std::string& path);

} // namespace engine
