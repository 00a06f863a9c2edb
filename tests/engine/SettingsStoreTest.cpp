#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "common/ChildProcess.h"
#include "common/OddFiles.h"
#include "common/SettingsWriterGate.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/SettingsStore.h"

using engine::SettingsStore;
using engine::Value;
using engine::ValueMap;
using platformtest::LogCapture;
using platformtest::TempDir;
using testsupport::SettingsWriterGate;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { _path = _dir.file("settings.plist"); }
    void TearDown() override { SettingsStore::destroyInstance(); }

    SettingsStore* reopen() { return SettingsStore::open(_path); }
    // What the file holds once the writer has dealt with every write so far.
    ValueMap onDisk() const {
        SettingsStore::getInstance()->waitForWrites();
        std::string text = platformtest::readFile(_path);
        return engine::FileUtils::getInstance()->parseValueMap(text.data(), text.size());
    }

    TempDir _dir;
    std::string _path;
};

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaults) {
    SettingsStore* s = reopen();
    EXPECT_FALSE(s->getBool("missing"));
    EXPECT_TRUE(s->getBool("missing", true));
    EXPECT_EQ(s->getInt("missing"), 0);
    EXPECT_EQ(s->getInt("missing", -4), -4);
    EXPECT_EQ(s->getFloat("missing"), 0.0f);
    EXPECT_EQ(s->getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(s->getString("missing"), "");
    EXPECT_EQ(s->getString("missing", "d"), "d");
    EXPECT_FALSE(std::filesystem::exists(_path)) << "reading never creates the file";
}

TEST_F(SettingsStoreTest, EveryTypeReadsBackAtOnceAndAfterAReopen) {
    const std::string text = "caf\xC3\xA9 <&> \"q\" \r\n\ttab";
    auto write = [&](SettingsStore* s) {
        s->setBool("b", true);
        s->setBool("f", false);
        s->setInt("i", -42);
        s->setInt("imax", std::numeric_limits<int>::max());
        s->setInt("imin", std::numeric_limits<int>::min());
        s->setFloat("x", 0.1f);
        s->setFloat("tiny", 1.0e-38f);
        s->setString("s", text);
        s->setString("empty", "");
    };
    auto check = [&](SettingsStore* s, const char* when) {
        EXPECT_TRUE(s->getBool("b")) << when;
        EXPECT_FALSE(s->getBool("f", true)) << when;
        EXPECT_EQ(s->getInt("i"), -42) << when;
        EXPECT_EQ(s->getInt("imax"), std::numeric_limits<int>::max()) << when;
        EXPECT_EQ(s->getInt("imin"), std::numeric_limits<int>::min()) << when;
        EXPECT_EQ(s->getFloat("x"), 0.1f) << when;
        EXPECT_EQ(s->getFloat("tiny"), 1.0e-38f) << when;
        EXPECT_EQ(s->getString("s"), text) << when;
        EXPECT_EQ(s->getString("empty", "default"), "") << when;
        // The type survives: conversions give the same answers before and after.
        EXPECT_EQ(s->getString("x"), "0.1") << when;
        EXPECT_EQ(s->getString("b"), "true") << when;
    };
    SettingsStore* s = reopen();
    write(s);
    check(s, "at once");
    check(reopen(), "after a reopen");
}

TEST_F(SettingsStoreTest, OtherTypesConvertByValueRules) {
    SettingsStore* s = reopen();
    s->setString("num", "42");
    s->setString("word", "Yes");
    s->setInt("zero", 0);
    s->setFloat("f", 2.75f);
    s->setBool("t", true);
    struct Case {
        const char* key;
        bool b;
        int i;
        float f;
        const char* str;
    };
    const Case cases[] = {
        {"num", true, 42, 42.0f, "42"}, {"word", true, 0, 0.0f, "Yes"}, {"zero", false, 0, 0.0f, "0"},
        {"f", true, 2, 2.75f, "2.75"},  {"t", true, 1, 1.0f, "true"},
    };
    auto check = [&](SettingsStore* store, const char* when) {
        for (const Case& c : cases) {
            EXPECT_EQ(store->getBool(c.key), c.b) << c.key << " " << when;
            EXPECT_EQ(store->getInt(c.key), c.i) << c.key << " " << when;
            EXPECT_EQ(store->getFloat(c.key), c.f) << c.key << " " << when;
            EXPECT_EQ(store->getString(c.key), c.str) << c.key << " " << when;
        }
    };
    check(s, "at once");
    check(reopen(), "after a reopen"); // s is gone from here on
}

TEST_F(SettingsStoreTest, EverySetAndRemoveReachesTheDiskAsASortedPlist) {
    SettingsStore* s = reopen();
    s->setInt("b", 1);
    EXPECT_EQ(onDisk(), (ValueMap{{"b", Value(1)}}));
    s->setString("a", "x");
    s->setInt("b", 2);
    EXPECT_EQ(onDisk(), (ValueMap{{"a", Value("x")}, {"b", Value(2)}}));
    s->remove("a");
    EXPECT_EQ(onDisk(), (ValueMap{{"b", Value(2)}}));
    s->setBool("C", true);
    s->waitForWrites();
    std::string text = platformtest::readFile(_path);
    EXPECT_LT(text.find("<key>C</key>"), text.find("<key>b</key>"));
    EXPECT_NE(text.find("<plist"), std::string::npos);
    s->flush();
    EXPECT_EQ(onDisk(), (ValueMap{{"C", Value(true)}, {"b", Value(2)}}));
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string damaged = "<plist><dict><key>gameManagerCoins</key><integer>12";
    _dir.write("settings.plist", damaged);
    LogCapture logs;
    SettingsStore* s = reopen();
    ASSERT_EQ(logs.count(), 1u);
    EXPECT_NE(logs.lines()[0].find("settings.plist"), std::string::npos);
    EXPECT_EQ(s->getInt("gameManagerCoins", -1), -1);
    EXPECT_EQ(platformtest::readFile(_path + ".bad"), damaged);
    EXPECT_FALSE(std::filesystem::exists(_path));

    s->setInt("gameManagerCoins", 3);
    EXPECT_EQ(reopen()->getInt("gameManagerCoins"), 3);
    EXPECT_EQ(platformtest::readFile(_path + ".bad"), damaged) << "the damaged copy is kept";
    EXPECT_EQ(logs.count(), 1u);
}

TEST_F(SettingsStoreTest, MissingFileStartsEmptySilently) {
    LogCapture logs;
    EXPECT_EQ(reopen()->getInt("k", 7), 7);
    EXPECT_EQ(logs.count(), 0u);
}

TEST_F(SettingsStoreTest, DefaultFileLivesInTheWritablePath) {
    std::string saved = engine::FileUtils::getInstance()->getWritablePath();
    engine::FileUtils::getInstance()->setWritablePath(_dir.path());
    SettingsStore::destroyInstance();
    SettingsStore* s = SettingsStore::getInstance();
    engine::FileUtils::getInstance()->setWritablePath(saved);
    EXPECT_EQ(s->getPath(), _dir.path() + "/settings.plist");
    s->setInt("k", 1);
    s->waitForWrites();
    EXPECT_TRUE(std::filesystem::exists(_dir.file("settings.plist")));
    EXPECT_EQ(SettingsStore::getInstance(), s);
}

TEST_F(SettingsStoreTest, TemporariesOfInterruptedWritesAreSweptAtOpen) {
    _dir.write("settings.plist.tmp-99999-3", "half a fi");
    _dir.write("other.plist.tmp-1-1", "not ours");
    reopen()->setInt("k", 1);
    EXPECT_FALSE(std::filesystem::exists(_dir.file("settings.plist.tmp-99999-3")));
    EXPECT_TRUE(std::filesystem::exists(_dir.file("other.plist.tmp-1-1")));
}

TEST_F(SettingsStoreTest, SaveThreadsAndTheGameThreadShareTheStore) {
    SettingsStore* s = reopen();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([s, t] {
            for (int i = 0; i < 25; ++i) {
                s->setInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
                s->getInt("t0_0");
            }
        });
    }
    for (auto& th : threads)
        th.join();
    SettingsStore* again = reopen();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(again->getInt("t" + std::to_string(t) + "_" + std::to_string(i), -1), i);
    }
}

TEST_F(SettingsStoreTest, WriteFailureIsLoggedOnceAndRetriedByTheNextSet) {
    std::string blocked = _dir.file("gone/settings.plist");
    SettingsStore* s = SettingsStore::open(blocked);
    LogCapture logs;
    s->setInt("a", 1);
    s->setInt("b", 2);
    EXPECT_EQ(logs.count(), 1u);
    EXPECT_EQ(s->getInt("a"), 1) << "the value is kept in memory";
    std::filesystem::create_directories(_dir.file("gone"));
    s->flush();
    EXPECT_EQ(SettingsStore::open(blocked)->getInt("a"), 1);
    EXPECT_EQ(SettingsStore::getInstance()->getInt("b"), 2);
}

TEST_F(SettingsStoreTest, BatchReachesTheFileInOneReplacementWhenTheOutermostEnds) {
    SettingsStore* s = reopen();
    s->setInt("before", 1);
    s->beginBatch();
    s->setInt("money", 10);
    s->beginBatch(); // a save inside an import
    s->setInt("spent", 4);
    s->remove("before");
    s->endBatch();
    s->flush(); // left to the outermost end
    EXPECT_EQ(s->getInt("money"), 10) << "readers see each write at once";
    EXPECT_EQ(s->getInt("before", -1), -1);
    EXPECT_EQ(onDisk(), (ValueMap{{"before", Value(1)}})) << "nothing of the batch before its end";
    s->endBatch();
    EXPECT_EQ(onDisk(), (ValueMap{{"money", Value(10)}, {"spent", Value(4)}}));
    s->endBatch(); // unmatched: nothing happens
    s->setInt("after", 2);
    EXPECT_EQ(onDisk().size(), 3u) << "outside a batch every set writes through";
}

TEST_F(SettingsStoreTest, StoreClosedInsideABatchWritesNoneOfIt) {
    SettingsStore* s = reopen();
    s->setInt("a", 1);
    s->beginBatch();
    s->setInt("a", 2);
    s->setInt("b", 2);
    LogCapture logs;
    EXPECT_EQ(reopen()->getInt("a"), 1);
    EXPECT_EQ(SettingsStore::getInstance()->getInt("b", -1), -1);
    EXPECT_EQ(logs.count(), 1u);
}

TEST_F(SettingsStoreTest, DurableReplacementsKeepTheLastGoodCopyBeside) {
    SettingsStore* s = reopen();
    const std::string backup = s->getBackupPath();
    s->setInt("k", 1);
    s->flush();
    EXPECT_FALSE(std::filesystem::exists(backup)) << "no good file before the first";
    s->setInt("k", 2); // written through, not yet synced: not fit as a backup
    s->flush();
    auto backupValues = [&] {
        s->waitForWrites();
        std::string text = platformtest::readFile(backup);
        return engine::FileUtils::getInstance()->parseValueMap(text.data(), text.size());
    };
    EXPECT_EQ(backupValues(), (ValueMap{{"k", Value(1)}}));
    s->beginBatch();
    s->setInt("k", 3);
    s->endBatch();
    EXPECT_EQ(backupValues(), (ValueMap{{"k", Value(2)}}));
    EXPECT_EQ(onDisk(), (ValueMap{{"k", Value(3)}}));
}

// Sets made while the writer is busy are not written one by one: the writer takes the newest
// snapshot, which holds every one of them, in one replacement; a batch stays one snapshot.
TEST_F(SettingsStoreTest, WritesQueuedBehindABusyWriterLandAsTheNewestInOneReplacement) {
    SettingsStore* s = reopen();
    s->setInt("k", 0);
    SettingsWriterGate gate(s);
    const uint64_t writesBefore = s->getWrites();
    for (int i = 1; i <= 50; ++i)
        s->setInt("k", i);
    {
        SettingsStore::Batch batch;
        s->setInt("money", 10);
        s->setInt("spent", 4);
    }
    s->remove("absent");
    EXPECT_EQ(s->getInt("k"), 50) << "readers see every set at once";
    gate.release();
    s->waitForWrites();
    EXPECT_EQ(s->getWrites(), writesBefore + 1) << "one replacement for the queued snapshots";
    EXPECT_EQ(onDisk(), (ValueMap{{"k", Value(50)}, {"money", Value(10)}, {"spent", Value(4)}}));
}

// flush() returns once the values are durable on the disk; a writer busy with something else
// keeps it waiting. commit() asks for the same without waiting.
TEST_F(SettingsStoreTest, FlushWaitsForTheWriterAndCommitDoesNot) {
    SettingsStore* s = reopen();
    s->setInt("k", 1);
    SettingsWriterGate gate(s);
    s->setInt("k", 2);
    s->commit();
    EXPECT_EQ(platformtest::readFile(_path).find("<integer>2</integer>"), std::string::npos)
        << "nothing is written while the writer is held";
    std::atomic<bool> flushed{false};
    std::thread flusher([&] {
        s->flush();
        flushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(flushed) << "flush returned before the writer wrote";
    gate.release();
    flusher.join();
    const std::string text = platformtest::readFile(_path); // no wait of the test's own
    EXPECT_EQ(engine::FileUtils::getInstance()->parseValueMap(text.data(), text.size()),
              (ValueMap{{"k", Value(2)}}));
}

// Acknowledgements come from the writer thread, in the order asked, once what came before them
// is durable; one asked inside a batch waits for the batch's end.
TEST_F(SettingsStoreTest, WhenDurableComesFromTheWriterInOrderAfterTheBatch) {
    SettingsStore* s = reopen();
    std::mutex m;
    std::vector<std::string> heard;
    std::vector<ValueMap> fileThen;
    const std::thread::id caller = std::this_thread::get_id();
    auto note = [&](std::string what) {
        return [&, what] {
            std::lock_guard<std::mutex> lock(m);
            heard.push_back(what + (std::this_thread::get_id() == caller ? " on the caller" : ""));
            std::string text = platformtest::readFile(_path);
            fileThen.push_back(engine::FileUtils::getInstance()->parseValueMap(text.data(), text.size()));
        };
    };
    s->whenDurable(note("nothing written")); // delivered by the writer all the same
    s->setInt("a", 1);
    s->whenDurable(note("a"));
    s->beginBatch();
    s->setInt("b", 2);
    s->whenDurable(note("in the batch"));
    s->flush(); // left to the batch's end
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(std::find(heard.begin(), heard.end(), "in the batch"), heard.end());
    }
    s->endBatch();
    s->flush();
    s->whenDurable(note("all durable already"));
    s->waitForWrites();
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"nothing written", "a", "in the batch", "all durable already"}));
    // Each one finds its writes in the file (or a newer snapshot holding them).
    ASSERT_EQ(fileThen.size(), 4u);
    EXPECT_EQ(fileThen[1].count("a"), 1u);
    EXPECT_EQ(fileThen[2], (ValueMap{{"a", Value(1)}, {"b", Value(2)}}));
}

// What a power loss during an unsynced write can leave: the store takes the last good copy.
TEST_F(SettingsStoreTest, EmptyOrDamagedFileFallsBackToTheLastGoodCopy) {
    for (const char* found : {"", "<plist><dict><key>k</key><integer>9"}) {
        SCOPED_TRACE(std::string("found: '") + found + "'");
        std::filesystem::remove(_path + ".bad");
        SettingsStore* s = reopen();
        s->setInt("k", 1);
        s->flush();
        s->setInt("k", 2);
        s->flush(); // the copy of k = 1 is set beside
        SettingsStore::destroyInstance();
        _dir.write("settings.plist", found);
        LogCapture logs;
        s = reopen();
        ASSERT_EQ(logs.count(), 1u);
        EXPECT_NE(logs.lines()[0].find("last good copy"), std::string::npos) << logs.lines()[0];
        EXPECT_EQ(s->getInt("k"), 1);
        EXPECT_EQ(platformtest::readFile(_path + ".bad"), found);
        s->setInt("k", 5);
        s->flush();
        EXPECT_EQ(reopen()->getInt("k"), 5);
        SettingsStore::destroyInstance();
        std::filesystem::remove(_path);
        std::filesystem::remove(_path + ".bak");
    }
}

// A pipe or an endless device behind the file name would hang the start or fill the memory.
TEST_F(SettingsStoreTest, FileThatIsNotRegularOrTooLargeIsRefusedAndSetAside) {
    for (const auto& c : testsupport::oddFiles(SettingsStore::kMaxFileSize)) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(_path + ".bad", ec);
        std::filesystem::remove_all(_path, ec);
        ASSERT_TRUE(c.make(_path));
        LogCapture logs;
        SettingsStore* s = reopen();
        ASSERT_EQ(logs.count(), 1u);
        EXPECT_NE(logs.lines()[0].find(c.reason), std::string::npos) << logs.lines()[0];
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(_path + ".bad")));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(_path)));
        s->setInt("k", 1);
        EXPECT_EQ(reopen()->getInt("k"), 1);
        SettingsStore::destroyInstance();
    }
}

// A folder (or anything) in the way of the file, with the usual set-aside name taken too: it
// goes to the next free name and saves land; with no free name left the store writes nothing
// and says why, so the program stops rather than play on without saving.
TEST_F(SettingsStoreTest, EntryInTheWayGoesToAFreeNameOrTheStoreRefusesToWrite) {
    std::filesystem::create_directories(_path + "/inside");
    std::filesystem::create_directories(_path + ".bad/earlier");
    LogCapture logs;
    SettingsStore* s = reopen();
    ASSERT_EQ(logs.count(), 1u);
    EXPECT_NE(logs.lines()[0].find("set aside as " + _path + ".bad-1"), std::string::npos) << logs.lines()[0];
    EXPECT_TRUE(std::filesystem::exists(_path + ".bad/earlier")) << "an earlier entry set aside is kept";
    EXPECT_TRUE(std::filesystem::exists(_path + ".bad-1/inside"));
    EXPECT_TRUE(s->isWritable());
    s->setInt("k", 1);
    EXPECT_EQ(onDisk(), (ValueMap{{"k", Value(1)}}));
    SettingsStore::destroyInstance();

    std::filesystem::remove(_path);
    std::filesystem::create_directories(_path + "/inside");
    for (int n = 2; n < 10; ++n)
        std::filesystem::create_directories(_path + ".bad-" + std::to_string(n) + "/x");
    s = reopen();
    EXPECT_FALSE(s->isWritable());
    EXPECT_NE(s->getOpenError().find("cannot be set aside"), std::string::npos) << s->getOpenError();
    logs.clear();
    s->setInt("k", 2);
    s->setInt("k", 3);
    EXPECT_EQ(logs.count(), 1u) << "one line for the refused saves";
    std::atomic<bool> acknowledged{false};
    s->whenDurable([&acknowledged] { acknowledged = true; });
    s->flush();
    s->waitForWrites();
    EXPECT_FALSE(acknowledged) << "a store that writes nothing acknowledges nothing";
    EXPECT_TRUE(std::filesystem::is_directory(_path));
}

// The store never writes a file that its next open would refuse: a save over the limit is
// refused whole, and the file and its last good copy stay as they were.
TEST_F(SettingsStoreTest, SaveOverTheSizeLimitIsRefusedAndKeepsTheFileAndItsCopy) {
    SettingsStore* s = reopen();
    s->setString("a", std::string(SettingsStore::kMaxFileSize - 4096, 'a'));
    s->flush();
    s->setInt("k", 1);
    s->flush(); // the first file is now the last good copy
    const std::string file = platformtest::readFile(_path);
    const std::string copy = platformtest::readFile(s->getBackupPath());
    ASSERT_FALSE(copy.empty());
    LogCapture logs;
    s->setString("b", std::string(8192, 'b'));
    s->setInt("k", 2);
    std::atomic<int> acknowledged{0};
    s->whenDurable([&acknowledged] { ++acknowledged; });
    s->flush();
    ASSERT_EQ(logs.count(), 1u);
    EXPECT_NE(logs.lines()[0].find("over the limit"), std::string::npos) << logs.lines()[0];
    EXPECT_EQ(platformtest::readFile(_path), file);
    EXPECT_EQ(platformtest::readFile(s->getBackupPath()), copy);
    EXPECT_EQ(s->getInt("k"), 2) << "readers still see the values";
    EXPECT_EQ(acknowledged, 0) << "a refused write is never acknowledged";
    s->remove("b"); // fits again: written
    s->flush();
    EXPECT_EQ(acknowledged, 1) << "acknowledged by the write that landed";
    EXPECT_EQ(reopen()->getInt("k"), 2);
    EXPECT_EQ(SettingsStore::getInstance()->getString("b", "none"), "none");
}

// Two processes on one folder: the second reads but never writes, and sweeps none of the
// first one's temporaries; once the first is gone a store writes again.
TEST_F(SettingsStoreTest, SecondProcessOnTheFolderWritesNothing) {
    SettingsStore* first = reopen();
    first->setInt("k", 1);
    first->flush();
    const std::string inFlight = _path + ".tmp-" + std::to_string(::getpid()) + "-77";
    _dir.write("settings.plist.tmp-" + std::to_string(::getpid()) + "-77", "half");
    const std::optional<int> status = testsupport::runInChild([&] {
        LogCapture logs;
        SettingsStore* second = SettingsStore::open(_path);
        int failed = 0;
        if (second->isWritable()) failed |= 1;
        if (second->getOpenError().find(second->getLockPath()) == std::string::npos) failed |= 2;
        if (second->getInt("k") != 1) failed |= 4; // it reads what is there
        second->setInt("k", 2);
        second->setInt("j", 2);
        if (logs.count() != 1) failed |= 8;
        return failed;
    });
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "bits: 1 writable, 2 no lock named, 4 not read, 8 not one line";
    EXPECT_EQ(onDisk(), (ValueMap{{"k", Value(1)}}));
    EXPECT_TRUE(std::filesystem::exists(inFlight)) << "the first one's temporary was swept";
    first->setInt("k", 3);
    EXPECT_EQ(onDisk(), (ValueMap{{"k", Value(3)}}));
    SettingsStore::destroyInstance();
    EXPECT_TRUE(reopen()->isWritable());
}

// A process forked while the writer is at work uses its copy of the store: the fork never lands
// while the writer holds the store's lock, which the child would wait for forever. The writer
// holds it longest where it lets go of a large snapshot that a newer one has overtaken: each
// round hands it one and overtakes it at once, then forks.
TEST_F(SettingsStoreTest, AChildForkedWhileTheWriterWorksUsesItsCopy) {
    SettingsStore* s = reopen();
    s->beginBatch();
    for (int i = 0; i < 20000; ++i)
        s->setInt("filler" + std::to_string(i), i);
    s->endBatch();
    int stuck = 0, wrong = 0;
    for (int n = 0; n < 20; ++n) {
        s->setInt("k", n);
        s->setInt("j", n); // the writer's snapshot of k is now its alone
        const std::optional<int> status = testsupport::runInChild([&] {
            ::alarm(2); // a child stuck on the lock ends here
            return s->getInt("k") == n ? 0 : 1;
        });
        ASSERT_TRUE(status);
        if (WIFSIGNALED(*status)) ++stuck;
        if (WIFEXITED(*status) && WEXITSTATUS(*status) != 0) ++wrong;
    }
    EXPECT_EQ(stuck, 0) << "children stuck on a lock held at the fork";
    EXPECT_EQ(wrong, 0) << "children that read another value than the parent's";
    EXPECT_EQ(s->getInt("j"), 19);
}

TEST_F(SettingsStoreTest, NumberReadFromATextIsLoggedOncePerKey) {
    SettingsStore* s = reopen();
    s->setString("price", "12 coins");
    s->setString("name", "Leader");
    s->setInt("count", 3);
    LogCapture logs;
    EXPECT_EQ(s->getInt("price"), 12) << "still converted by Value's rules";
    EXPECT_EQ(s->getFloat("price"), 12.0f);
    EXPECT_EQ(s->getInt("count"), 3);
    EXPECT_EQ(s->getString("name"), "Leader");
    EXPECT_EQ(s->getInt("absent", 4), 4);
    ASSERT_EQ(logs.count(), 1u);
    EXPECT_NE(logs.lines()[0].find("price"), std::string::npos);
    s->getInt("name");
    EXPECT_EQ(logs.count(), 2u);
}

// A child process sets "k<i>" = i for i = 0, 1, 2, ... with up to four sets ahead of the disk,
// and reports each i through a pipe once the writer says it is durable. It is killed at a drawn
// point, most likely in the middle of a write. After every kill the file must parse and hold
// exactly a prefix k0..kM with M at least the last reported i: no acknowledged set is lost and
// nothing is half-written.
TEST_F(SettingsStoreTest, KilledWriterNeverLeavesADamagedOrOlderFile) {
    std::mt19937 draw(20240611u);
    std::uniform_int_distribution<int> killAfter(0, 24);
    int next = 0; // the child continues from the store's state, like a restarted game
    for (int round = 0; round < 12; ++round) {
        const int target = next + killAfter(draw);
        const testsupport::KilledChild child = testsupport::killAfterReport(
            [&](const std::function<void(int)>& report) {
                SettingsStore* s = SettingsStore::open(_path);
                std::atomic<int> acknowledged{next - 1};
                for (int i = next;; ++i) {
                    s->setInt("k" + std::to_string(i), i);
                    s->whenDurable([&acknowledged, report, i] {
                        acknowledged = i;
                        report(i);
                    });
                    if (i - acknowledged > 3) s->flush();
                }
            },
            target);
        const int reported = child.lastReport.value_or(-1);
        ASSERT_TRUE(child.signalled) << "round " << round;
        ASSERT_GE(reported, target);

        LogCapture logs;
        SettingsStore* s = reopen();
        EXPECT_EQ(logs.count(), 0u) << "round " << round << ": the file must parse";
        ASSERT_FALSE(std::filesystem::exists(_path + ".bad")) << "round " << round;
        int last = -1;
        while (s->getInt("k" + std::to_string(last + 1), -1) == last + 1)
            ++last;
        EXPECT_GE(last, reported) << "round " << round << ": an acknowledged set was lost";
        EXPECT_EQ(onDisk().size(), static_cast<size_t>(last + 1)) << "round " << round << ": not a prefix";
        next = last + 1;
        SettingsStore::destroyInstance();
    }
}

} // namespace

// Where no writer thread can start, the calling threads write, the file write without the
// lock: a second caller's newer snapshot must not land before the first caller's older one.
TEST_F(SettingsStoreTest, WithoutAWriterThreadTheNewestSnapshotLandsLast) {
    SettingsStore* s = reopen();
    std::atomic<bool> firstInWrite{false}, secondDone{false};
    std::atomic<int> writes{0};
    SettingsStore::setWriterThreadRefused(true, [&] {
        if (writes++ != 0) return;
        firstInWrite = true;
        // Long enough for the second caller's whole write, when nothing makes it wait.
        for (int i = 0; i < 200 && !secondDone; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    std::thread first([&] { s->setInt("k", 1); });
    while (!firstInWrite)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::thread second([&] {
        s->setInt("k", 2);
        secondDone = true;
    });
    first.join();
    second.join();
    s->waitForWrites();
    SettingsStore::setWriterThreadRefused(false);
    EXPECT_EQ(s->getInt("k"), 2);
    const std::string text = platformtest::readFile(_path);
    EXPECT_EQ(engine::FileUtils::getInstance()->parseValueMap(text.data(), text.size()),
              (ValueMap{{"k", Value(2)}}));
}
