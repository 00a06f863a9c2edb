/*
 * Checks how the FileUtils singleton finds, caches, reads and writes files, using real files in
 * temporary folders. The singleton outlives a test, so the FileUtilsTest fixture moves its
 * resource root to a fresh folder, clears the search paths and afterwards puts the earlier
 * settings back. A lookup takes a name through the search paths in order and then the root, and a
 * found path stays in a cache until something drops it; several tests delete or shadow files to
 * make a stale answer visible. The last test runs on EngineTest instead and checks the state which
 * that fixture prepares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "PlatformTestSupport.h"
#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using platformtest::LogCapture;
using platformtest::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // The old settings must be read before the first setter runs. The writable path is saved but
    // not replaced, so a test that writes under a relative name has to set its own first.
    void SetUp() override {
        _savedRoot = files()->getResourceRoot();
        _savedPaths = files()->getSearchPaths();
        _savedWritable = files()->getWritablePath();
        files()->setResourceRoot(_root.path());
        files()->setSearchPaths({});
    }
    // Runs even after a failed ASSERT in the test body, and before the fixture's members are
    // destroyed, so the singleton no longer points at _root when _root goes away.
    void TearDown() override {
        files()->setResourceRoot(_savedRoot);
        files()->setSearchPaths(_savedPaths);
        files()->setWritablePath(_savedWritable);
    }
    static FileUtils* files() { return FileUtils::getInstance(); }

    TempDir _root;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    std::string _savedWritable;
};

// Each row places files, looks one name up and compares the whole path. In the third row the file
// is both in the root and in config/tarnwick, and the search path wins because the root is tried
// last.
TEST_F(FileUtilsTest, LookupTriesSearchPathsInOrderThenTheRoot) {
    struct Case {
        std::vector<std::string> present; // files below the root
        std::string name;
        std::string expected; // below the root, "" for not found
    };
    const Case cases[] = {
        {{"config/velmor/parameters.plist", "config/tarnwick/parameters.plist"},
         "parameters.plist",
         "config/velmor/parameters.plist"},
        {{"config/tarnwick/parameters.plist"}, "parameters.plist", "config/tarnwick/parameters.plist"},
        {{"parameters.plist", "config/tarnwick/parameters.plist"},
         "parameters.plist",
         "config/tarnwick/parameters.plist"},
        {{"parameters.plist"}, "parameters.plist", "parameters.plist"},
        {{"config/velmor/sub/a.png"}, "sub/a.png", "config/velmor/sub/a.png"},
        {{"other/parameters.plist"}, "parameters.plist", ""},
        {{"config/velmor/x/readme"}, "x", ""}, // a folder is not a file
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        // A new folder for each row, otherwise files written for an earlier row could answer a
        // later lookup.
        TempDir root;
        for (const auto& f : c.present)
            root.write(f, "x");
        files()->setResourceRoot(root.path());
        // One search path ends in a slash and the other does not. Both have to join with the name
        // through exactly one slash, since the paths are compared as strings.
        files()->setSearchPaths({"config/velmor", "config/tarnwick/"});
        std::string expected = c.expected.empty() ? "" : root.file(c.expected);
        EXPECT_EQ(files()->fullPathFor(c.name), expected) << c.name;
        // exists() has to agree with fullPathFor() in every row, including the folder and the
        // empty name, where both report nothing found.
        EXPECT_EQ(files()->exists(c.name), !expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, AbsoluteNamesAndAbsoluteSearchPathsAreUsedAsTheyAre) {
    TempDir elsewhere;
    std::string absolute = elsewhere.write("photos/p.png", "x");
    EXPECT_EQ(files()->fullPathFor(absolute), absolute);
    // An absolute name is still checked on disk: a missing one gives an empty string, not the name
    // back.
    EXPECT_EQ(files()->fullPathFor(absolute + ".missing"), "");

    // A second p.png in the root acts as a decoy: the lookup must stop at the absolute search path
    // before it reaches the root.
    _root.write("p.png", "root");
    files()->setSearchPaths({elsewhere.file("photos")});
    EXPECT_EQ(files()->fullPathFor("p.png"), elsewhere.file("photos/p.png"));
}

TEST_F(FileUtilsTest, HitsAreCachedMissesAreNot) {
    files()->setSearchPaths({"a"});
    EXPECT_EQ(files()->fullPathFor("f.txt"), "");
    // Created only after the lookup has failed once, so a remembered miss would hide it.
    std::string path = _root.write("a/f.txt", "x");
    EXPECT_EQ(files()->fullPathFor("f.txt"), path) << "a miss must not be cached";

    // Deleting the file behind the cache's back shows that a hit is not checked against the disk
    // again. Code that removes files therefore has to purge before it can trust a lookup.
    std::filesystem::remove(path);
    EXPECT_EQ(files()->fullPathFor("f.txt"), path) << "a hit is served from the cache";
    files()->purgeLookupCache();
    EXPECT_EQ(files()->fullPathFor("f.txt"), "");
}

TEST_F(FileUtilsTest, DirectorPurgeAndResetEmptyTheLookupCache) {
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two have different types and the braced list has no common element type.
    for (auto clear : {+[] { engine::Director::getInstance()->purgeCachedData(); },
                       +[] { engine::Director::getInstance()->reset(); }}) {
        std::string path = _root.write("g.txt", "x");
        // This lookup fills the cache; without it the empty answer after clear() would prove
        // nothing.
        EXPECT_EQ(files()->fullPathFor("g.txt"), path);
        std::filesystem::remove(path);
        clear();
        EXPECT_EQ(files()->fullPathFor("g.txt"), "");
    }
    EXPECT_EQ(files()->getResourceRoot(), _root.path() + "/") << "the paths are not a cache";
}

TEST_F(FileUtilsTest, ChangingSearchPathsOrRootDropsCachedAnswers) {
    _root.write("a/f.txt", "a");
    std::string inB = _root.write("b/f.txt", "b");
    files()->setSearchPaths({"a", "b"});
    // Looks f.txt up while "a" comes first, so that a kept answer would point into "a" after the
    // paths change.
    EXPECT_EQ(files()->readText("f.txt"), "a");
    files()->setSearchPaths({"b"});
    EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{"b"});
    EXPECT_EQ(files()->fullPathFor("f.txt"), inB);

    TempDir other;
    std::string inOther = other.write("b/f.txt", "other");
    // The search path "b" is relative and stays set, so the same name must now resolve below the
    // new root.
    files()->setResourceRoot(other.path());
    EXPECT_EQ(files()->fullPathFor("f.txt"), inOther);
}

TEST_F(FileUtilsTest, WritablePathIsAbsoluteWithTrailingSlashAndCreated) {
    TempDir base;
    std::string cwd = std::filesystem::current_path().string();
    // The working folder is moved only while the relative path is set. It is restored before the
    // checks, so the path must have been made absolute when it was set and not when it is read.
    std::filesystem::current_path(base.path());
    files()->setWritablePath("rel/dir");
    std::filesystem::current_path(cwd);

    std::string w = files()->getWritablePath();
    EXPECT_TRUE(FileUtils::isAbsolutePath(w)) << w;
    EXPECT_EQ(w.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(base.file("rel/dir")));
    // Canonical forms are compared because the temporary folder may be reached through a symbolic
    // link, which would make equal folders differ as text.
    EXPECT_EQ(std::filesystem::canonical(w), std::filesystem::canonical(base.file("rel/dir")));

    // A path that already ends in a slash must not gain a second one.
    files()->setWritablePath(base.path() + "/");
    EXPECT_EQ(files()->getWritablePath(), base.path() + "/");
}

// The name is joined to everything up to the last slash of toFile: "/r/sheets/a.plist" keeps
// "/r/sheets/" and gives "/r/sheets/x.png". With no slash the name stands alone, and an absolute
// name ignores toFile.
TEST_F(FileUtilsTest, ResolveRelativeTable) {
    struct Case {
        const char* name;
        const char* toFile;
        const char* expected;
    };
    const Case cases[] = {
        {"x.png", "/r/sheets/a.plist", "/r/sheets/x.png"}, {"x.png", "sheets/a.plist", "sheets/x.png"},
        {"sub/x.png", "/r/a.plist", "/r/sub/x.png"},       {"x.png", "a.plist", "x.png"},
        {"/abs/x.png", "/r/a.plist", "/abs/x.png"},        {"x.png", "/r/dir/", "/r/dir/x.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUtils::resolveRelative(c.name, c.toFile), c.expected);
}

TEST_F(FileUtilsTest, ReadsGiveContentsOrNeutralValuesWithOneLogLine) {
    // The explicit length keeps the zero byte and what follows; built from the literal alone the
    // string would end after "a". The zero and the CR LF pair would expose a read that stops early
    // or converts line ends.
    std::string bytes("a\0b\r\n", 5);
    _root.write("data.bin", bytes);
    EXPECT_EQ(files()->readText("data.bin"), bytes);
    EXPECT_EQ(files()->readBytes("data.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()));

    struct Case {
        const char* what;
        std::function<bool()> isNeutral;
    };
    const Case cases[] = {
        {"readText", [] { return files()->readText("nope.txt").empty(); }},
        {"readBytes", [] { return files()->readBytes("nope.txt").empty(); }},
        {"readValueMap", [] { return files()->readValueMap("nope.txt").empty(); }},
        {"readValueVector", [] { return files()->readValueVector("nope.txt").empty(); }},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so the count covers one read only.
        LogCapture logs;
        EXPECT_TRUE(c.isNeutral()) << c.what;
        // Has to be an ASSERT, because the next check indexes the first line.
        ASSERT_EQ(logs.count(), 1u) << c.what;
        EXPECT_NE(logs.lines()[0].find("nope.txt"), std::string::npos) << c.what;
    }
    LogCapture quiet;
    EXPECT_EQ(files()->fullPathFor("nope.txt"), "");
    EXPECT_FALSE(files()->exists("nope.txt"));
    EXPECT_EQ(quiet.count(), 0u) << "probing is silent";
}

TEST_F(FileUtilsTest, ReadsPropertyListsThroughTheSearchPaths) {
    _root.write("cfg/p.plist", "<plist><dict><key>n</key><integer>3</integer></dict></plist>");
    _root.write("cfg/v.plist", "<plist><array><string>a</string><true/></array></plist>");
    files()->setSearchPaths({"cfg"});
    EXPECT_EQ(files()->readValueMap("p.plist"), (ValueMap{{"n", Value(3)}}));
    EXPECT_EQ(files()->readValueVector("v.plist"), (engine::ValueVector{Value("a"), Value(true)}));
    LogCapture logs;
    // The file parses, but its top level is an array, so reading it as a map counts as a failed
    // read: empty result, one log line.
    EXPECT_TRUE(files()->readValueMap("v.plist").empty()) << "an array is not a map";
    EXPECT_EQ(logs.count(), 1u);
}

TEST_F(FileUtilsTest, WriteValueMapReplacesTheFileWhole) {
    files()->setWritablePath(_root.path());
    ValueMap first{{"a", Value(1)}};
    ValueMap second{{"b", Value("two")}, {"c", Value(2.5)}};
    ASSERT_TRUE(files()->writeValueMap(first, "out.plist")) << "relative names go to the writable path";
    std::string path = _root.file("out.plist");
    EXPECT_EQ(files()->readValueMap(path), first);
    ASSERT_TRUE(files()->writeValueMap(second, path));
    // The second map lacks the key "a", so a write that merged into the old file would fail here.
    EXPECT_EQ(files()->readValueMap(path), second);

    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(_root.path())) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "out.plist") << "no temporary file is left behind";
    }
    // Needed beside the loop, which would check nothing if the folder were empty.
    EXPECT_EQ(entries, 1u);
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFileAndLogsOnce) {
    std::string path = _root.write("keep.plist", "old");
    LogCapture logs;
    // The parent folders do not exist and the write is expected to fail, not to create them.
    EXPECT_FALSE(files()->writeValueMap(ValueMap{{"a", Value(1)}}, _root.file("missing/dir/x.plist")));
    EXPECT_EQ(logs.count(), 1u);
    // A folder in the way of the target makes the rename fail after the data was written.
    std::filesystem::create_directories(_root.file("dir.plist/inner"));
    EXPECT_FALSE(files()->writeValueMap(ValueMap{{"a", Value(1)}}, _root.file("dir.plist")));
    EXPECT_EQ(platformtest::readFile(path), "old");
    // Other entries belong here, so names are searched for ".tmp" instead of being counted.
    for (const auto& e : std::filesystem::directory_iterator(_root.path())) {
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST_F(FileUtilsTest, LookupsFromSeveralThreadsWhileTheCacheIsPurged) {
    std::vector<std::string> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back(_root.write("p/f" + std::to_string(i), "x"));
    files()->setSearchPaths({"p"});
    std::atomic<bool> stop{false};
    // Readers only count mismatches, and the main thread checks the total once after the joins.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (int n = 0; n < 2000; ++n) {
                // The offset t starts each reader on a different file, so they ask for different
                // names at the same time; with t = 3 and n = 14 the index is 17 % 16 = 1. Each
                // reader asks for every file 125 times.
                int i = (n + t) % 16;
                if (files()->fullPathFor("f" + std::to_string(i)) != expected[static_cast<size_t>(i)])
                    ++wrong;
            }
        });
    }
    std::thread purger([&] {
        while (!stop)
            files()->purgeLookupCache();
    });
    for (auto& r : readers)
        r.join();
    // Set only after the readers are done, so purging overlaps all their lookups. It must come
    // before the join, or the purger would loop forever.
    stop = true;
    purger.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace

namespace {

// Adds nothing to EngineTest; it only gives these tests a suite name of their own.
class PlatformFixtureTest : public EngineTest {};

TEST_F(PlatformFixtureTest, EachTestGetsAssetsSearchPathsAWritableFolderAndAnEmptyStore) {
    auto* files = FileUtils::getInstance();
    EXPECT_EQ(files->getResourceRoot(), std::string(SKERRIN_ASSETS_DIR) + "/");
    const std::vector<std::string> paths = files->getSearchPaths();
    ASSERT_EQ(paths.size(), 11u);
    EXPECT_EQ(paths.front(), "sprites/SD");
    // Iterator order stands for list order. If config/velmor were missing, find would return
    // end(), which is less than no other position, and the check would fail.
    EXPECT_LT(std::find(paths.begin(), paths.end(), "config/velmor"),
              std::find(paths.begin(), paths.end(), "config/tarnwick"));
    EXPECT_EQ(files->getWritablePath(), tempDir() + "/");

    auto* store = engine::SettingsStore::getInstance();
    EXPECT_EQ(store->getPath(), tempDir() + "/settings.plist");
    // Getting the fallback back shows that the key is absent, so no value from another test has
    // leaked in.
    EXPECT_EQ(store->getInt("gameManagerCoins", -1), -1);
    store->setInt("gameManagerCoins", 5);
    // The file may not be on disk until pending writes finish, so the existence check has to wait
    // for them.
    store->waitForWrites();
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "/settings.plist"));
}

} // namespace
