#pragma once
// The entries a reader of outside files refuses before reading anything from them: a pipe
// would block the reader, an endless device would fill the memory, a folder is no file, and
// a file over the reader's limit would be read whole.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct OddFile {
    const char* name;
    std::function<bool(const std::string& path)> make; // false when it could not be made
    const char* reason;                                // in the refusal's text
};

// `limit` is the reader's size limit; the large file holds `start` and is sparse beyond it.
inline std::vector<OddFile> oddFiles(size_t limit, const std::string& start = "x") {
    return {
        {"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "not a regular file"},
        {"endless device",
         [](const std::string& p) {
             std::error_code ec;
             std::filesystem::create_symlink("/dev/zero", p, ec);
             return !ec;
         },
         "not a regular file"},
        {"folder",
         [](const std::string& p) {
             std::error_code ec;
             return std::filesystem::create_directories(p + "/inside", ec);
         },
         "not a regular file"},
        {"too large",
         [limit, start](const std::string& p) {
             std::ofstream(p, std::ios::binary) << start;
             std::error_code ec;
             std::filesystem::resize_file(p, limit + 1, ec);
             return !ec;
         },
         "larger than"},
    };
}

} // namespace testsupport
