/*
 * Reads whole files under a size cap and replaces files through a temporary and a rename, with
 * POSIX calls. Reading checks the entry by path, opens it, checks the descriptor again and then
 * collects chunks. Writing pushes the bytes through writeAll, optionally flushes, closes and only
 * then renames, so a failure at any step leaves the target alone. To make the new name survive a
 * power loss, syncParentDirectory is called after a write has succeeded.
 */
#include "engine/platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take fewer bytes than offered: if 60 of 100 are accepted, the next round offers the
// remaining 40.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) { // no room and no error: never loop on it
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

ReadResult readRegularFile(const std::string& path, size_t limit, std::string& out, std::string& error) {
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
    // The path may lead elsewhere by now, but the descriptor stays bound to what was opened, so
    // this check is the one that counts.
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
        // Appended, not assigned, and the limit covers all of out, so it should come in empty.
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

bool setAsideUnderFreeName(const std::string& path, std::string& aside, std::string& error) {
    for (int n = 0; n < 10; ++n) {
        aside = path + ".bad" + (n == 0 ? std::string() : "-" + std::to_string(n));
        struct stat info {};
        // lstat does not follow links, so even a dangling link counts as a taken name.
        if (::lstat(aside.c_str(), &info) == 0) continue;
        if (errno != ENOENT) break;
        if (::rename(path.c_str(), aside.c_str()) == 0) return true;
        error = std::strerror(errno);
        return false;
    }
    error = "no free name up to " + path + ".bad-9";
    return false;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& error,
                         bool sync) {
    // Unique per process and call, so two threads writing one path never share a temporary.
    static std::atomic<unsigned> counter{0};
    // In the same directory, so the rename stays within one file system.
    std::string tmp = path + ".tmp-" + std::to_string(static_cast<long>(::getpid())) + "-" +
                      std::to_string(counter.fetch_add(1));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, static_cast<const char*>(data), size);
    // Flushed before the rename; otherwise a power loss could leave the new name on unwritten
    // data.
    if (ok && sync && ::fsync(fd) != 0) ok = false;
    // close and unlink may overwrite errno, so the first failure's reason is kept here.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        error = std::strerror(savedErrno);
        ::unlink(tmp.c_str());
    }
    return ok;
}

// The rename is a change to the folder's entries, so the folder itself is flushed.
bool syncParentDirectory(const std::string& path) {
    int fd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace engine
