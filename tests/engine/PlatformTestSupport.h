/*
 * Gives tests two scoped helpers that set up state outside the test and clear it when they are
 * destroyed. One owns a folder on disk that goes away with the object; the other routes engine log
 * lines into a mutex-guarded list that a test can search.
 */
#pragma once
// Helpers for the platform tests: a private temporary folder and a log collector.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "common/FileContents.h"
#include "engine/base/Log.h"

namespace platformtest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skerrin-platform-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, null-terminated
        // buffer. If it fails, _path stays empty and the destructor removes nothing.
        if (::mkdtemp(buf.data())) _path = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& relative) const { return _path + "/" + relative; }

    // Creates parent folders as needed.
    std::string write(const std::string& relative, const std::string& contents) const {
        std::filesystem::path p = file(relative);
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(p, std::ios::binary) << contents;
        return p.string();
    }

private:
    std::string _path;
};

using testsupport::readFile;

// Collects log lines for the scope of the object and keeps stderr quiet.
class LogCapture {
public:
    LogCapture() {
        engine::setLogToStderr(false);
        engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
        });
    }
    ~LogCapture() {
        // The sink holds a pointer to this object, so it must be unregistered before the members
        // are destroyed.
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _lines;
    }
    size_t count() const { return lines().size(); }
    void clear() {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.clear();
    }
    bool contains(const std::string& text) const {
        for (const auto& l : lines()) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

} // namespace platformtest
