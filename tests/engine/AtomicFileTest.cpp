/*
 * Checks two promises of the file layer: a write that is cut short leaves the old file in place,
 * and a bounded read takes a regular file up to its limit and refuses other kinds. The first test
 * runs several writers through one table; a child process performs the write under a size limit
 * and packs what it saw into its exit status. The parent decodes that status, then compares the
 * file and its folder with what they held before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "common/ChildProcess.h"
#include "common/OddFiles.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/SettingsStore.h"

using engine::ReadResult;
using platformtest::LogCapture;
using platformtest::TempDir;

namespace {

// Pixels that do not compress: their PNG is far larger than the size limit below.
std::vector<uint8_t> noise(int width, int height) {
    // The fixed seed draws the same bytes on every run; 64 by 64 pixels at four bytes make 16384
    // bytes, four times the limit used below.
    std::mt19937 draw(5u);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (auto& b : rgba)
        b = static_cast<uint8_t>(draw());
    return rgba;
}

// Directory iteration has no set order, so the names are sorted to let two listings be compared
// directly.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each writer is run in a child process (the screenshots' writer is the host's test) whose files may not grow
// past 4096 bytes, with SIGXFSZ ignored as the host does: the write must fail with one log line, leave the
// old file as it was and leave no temporary behind.
TEST(AtomicFileTest, ShortWriteThroughAFileSizeLimitFailsAndKeepsTheOldFile) {
    constexpr rlim_t kLimit = 4096;
    const std::vector<uint8_t> pixels = noise(64, 64);
    const std::string big(3 * kLimit, 'x');
    struct Case {
        const char* name;
        const char* file;
        std::function<bool(const std::string& path)> write;
    };
    const Case cases[] = {
        {"FileUtils::writeBytes", "data.bin",
         [&](const std::string& p) {
             return engine::FileUtils::getInstance()->writeBytes(big.data(), big.size(), p);
         }},
        {"Image PNG", "picture.png",
         [&](const std::string& p) { return engine::Image::writePixels(pixels.data(), 64, 64, p); }},
        {"Image JPEG", "picture.jpg",
         [&](const std::string& p) { return engine::Image::writePixels(pixels.data(), 64, 64, p); }},
        {"SettingsStore", engine::SettingsStore::kFileName,
         [&](const std::string& p) {
             // flush gives no result here, so success is judged by the file's size: the old
             // contents are far shorter than the 12288 bytes of the value, and the comparison
             // stays false unless new contents reached the disk.
             engine::SettingsStore* store = engine::SettingsStore::open(p);
             store->setString("big", big);
             store->flush();
             return store->getString("big") == big && std::filesystem::file_size(p) > big.size();
         }},
    };
    const std::string old = "<plist><dict><key>old</key><integer>1</integer></dict></plist>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.write(c.file, old);
        // Taken after the old file is written, so a difference later comes from the writer.
        const auto before = entriesOf(dir.path());
        const std::optional<int> status = testsupport::runInChild(
            [&] {
                LogCapture logs;
                const bool wrote = c.write(path);
                // Bit 0 says the writer claimed success, bit 1 that the log did not hold exactly
                // one line. The wanted status is 0; a false success with two log lines gives 3.
                return (wrote ? 1 : 0) | (logs.count() == 1 ? 0 : 2);
            },
            kLimit);
        ASSERT_TRUE(status);
        // The exit bits have meaning only after a normal exit, so a child ended by a signal stops
        // the test here.
        ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status) & 1, 0) << "a short write reported as written";
        EXPECT_EQ(WEXITSTATUS(*status) & 2, 0) << "not one log line";
        EXPECT_EQ(platformtest::readFile(path), old);
        auto after = entriesOf(dir.path());
        // A lock file such as data.bin.lock may stay beside the target and is not counted as a
        // temporary.
        after.erase(std::remove(after.begin(), after.end(), std::string(c.file) + ".lock"), after.end());
        EXPECT_EQ(after, before) << "a temporary was left behind";
    }
}

TEST(AtomicFileTest, BoundedReadTakesOnlyRegularFilesUnderTheLimit) {
    TempDir dir;
    for (const auto& c : testsupport::oddFiles(100)) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(c.make(path));
        std::string bytes, error;
        EXPECT_EQ(engine::readRegularFile(path, 100, bytes, error), ReadResult::Failed);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(bytes.empty());
    }
    std::string bytes, error;
    EXPECT_EQ(engine::readRegularFile(dir.file("missing"), 100, bytes, error), ReadResult::Missing);
    // The limit is inclusive: 100 bytes against a limit of 100 are read.
    EXPECT_EQ(engine::readRegularFile(dir.write("small", std::string(100, 'b')), 100, bytes, error),
              ReadResult::Ok);
    EXPECT_EQ(bytes, std::string(100, 'b'));
}

} // namespace
