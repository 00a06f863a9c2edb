/*
 * Checks the one-time import of an old save, which runs when the splash scene enters. A test saves
 * a known profile, puts an old save file in place, launches the splash scene, and then looks at
 * the profile, the log and the stored OldDataLoaded flag. That flag ends the import for later
 * launches, and it is set after a failed attempt too. Tests that run several cases must therefore
 * remove it before each launch.
 */
#include "common/GameFixture.h"

#include <filesystem>

#include "common/OddFiles.h"

#include "core/app/SplashScene.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"
#include "engine/platform/SettingsStore.h"

namespace {

class OldSaveImportTest : public GameTest {
protected:
    // What a launch does with the old save: the splash scene enters.
    void launchSplash() {
        // A failed ASSERT in this helper returns from the helper only; the calling test goes on.
        auto* splash = SplashScene::create();
        ASSERT_NE(splash, nullptr);
        // The tests read log and profile straight after this call, so the import has to be
        // finished by the time the scene has entered.
        engine::Director::getInstance()->runWithScene(splash);
    }

    // writeFile() takes a path relative to the temporary folder, while the splash scene gives a
    // full one, so the folder and its slash are cut off the front. This holds only as long as the
    // old save path lies inside that folder.
    void writeOldSave(const std::string& contents) {
        const std::string prefix = tempDir() + "/";
        writeFile(SplashScene::getOldSaveDataPath().substr(prefix.size()), contents);
    }
};

// Set against a profile with money 100 and best distance 1000, the money is added and the smaller
// distance loses. The tutorial key is false on purpose: its presence alone marks the tutorial as
// done.
const char* const kOldSave = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<plist version=\"1.0\"><dict>\n"
                             "<key>gameManagerMoney</key><integer>500</integer>\n"
                             "<key>gameManagerBestDistance</key><integer>900</integer>\n"
                             "<key>TutorialDone</key><false/>\n"
                             "</dict></plist>\n";

TEST_F(OldSaveImportTest, OldSaveLivesUnderTheWritablePath) {
    EXPECT_EQ(SplashScene::getOldSaveDataPath(),
              writablePath() + "Library/Preferences/com.brastovelin.skerrin.plist");
}

// Money shows whether the import ran once: 100 + 500 = 600, while a second run would make it 1100.
TEST_F(OldSaveImportTest, ImportsOnceAcrossRestarts) {
    GameManager::getInstance()->_money = 100;
    GameManager::getInstance()->_bestDistance = 1000;
    GameManager::getInstance()->save();
    writeOldSave(kOldSave);

    launchSplash();
    EXPECT_TRUE(logContains("Old save data path: " + SplashScene::getOldSaveDataPath()));
    EXPECT_TRUE(logContains("Recovering old save data"));
    EXPECT_EQ(GameManager::getInstance()->_money, 600);
    EXPECT_EQ(GameManager::getInstance()->_bestDistance, 1000);
    EXPECT_TRUE(GameManager::getInstance()->isTutorialDone());
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("OldDataLoaded"));

    restart();
    // Removes the lines of the first launch, which would otherwise make the check for a missing
    // recovery line fail.
    clearLog();
    launchSplash();
    EXPECT_TRUE(logContains("Old save data already loaded"));
    EXPECT_FALSE(logContains("Recovering old save data"));
    EXPECT_EQ(GameManager::getInstance()->_money, 600);
}

TEST_F(OldSaveImportTest, MissingOrBrokenOldSavesChangeNothingAndAreNotRetried) {
    struct Case {
        const char* name;
        const char* contents; // null: no file at all
        const char* logLine;
    };
    // The case without a file stands first, because the loop does not delete the files that the
    // other cases write.
    const Case cases[] = {
        {"missing", nullptr, "No old save data found"},
        {"malformed", "<plist><dict><key>gameManagerMoney</key><integer>5", "Old save data is empty"},
        {"empty", "<?xml version=\"1.0\"?><plist><dict></dict></plist>", "Old save data is empty"},
        {"not a dictionary", "<?xml version=\"1.0\"?><plist><array><integer>1</integer></array></plist>",
         "Old save data is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has set this flag, and with it the next launch would skip the import
        // without looking at the file.
        SDCloudUserDefaults::removeObjectForKey("OldDataLoaded");
        GameManager::getInstance()->_money = 70;
        GameManager::getInstance()->save();
        if (c.contents) writeOldSave(c.contents);
        clearLog();
        launchSplash();
        EXPECT_TRUE(logContains(c.logLine));
        EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("OldDataLoaded"));
        // Money and tutorial flag are checked after a restart, so a failed import that had saved
        // something wrong would show.
        restart();
        EXPECT_EQ(GameManager::getInstance()->_money, 70);
        EXPECT_FALSE(GameManager::getInstance()->isTutorialDone());
    }
}

// An old save the store itself would refuse to read is not read whole at start-up either: it is
// set aside with one line and the import counts as done.
TEST_F(OldSaveImportTest, OldSaveThatIsNotARegularFileOrTooLargeIsSetAside) {
    const std::string path = SplashScene::getOldSaveDataPath();
    // The files are built around a valid old save, so it is their kind or size that gets them
    // refused, not their contents. The size limit is the store's own.
    for (const auto& c : testsupport::oddFiles(engine::SettingsStore::kMaxFileSize, kOldSave)) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears what the case before left under both names. remove_all() also takes folders, and
        // the error code form reports a failure without throwing.
        std::filesystem::remove_all(path + ".bad", ec);
        std::filesystem::remove_all(path, ec);
        SDCloudUserDefaults::removeObjectForKey("OldDataLoaded");
        GameManager::getInstance()->_money = 70;
        GameManager::getInstance()->save();
        // The case makes its file by full path and not through writeFile(), so the folders have to
        // exist first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(c.make(path));
        clearLog();
        launchSplash();
        EXPECT_EQ(countLogLines("Old save data cannot be read (" + std::string(c.reason)), 1);
        EXPECT_TRUE(logContains("set aside as " + path + ".bad"));
        // symlink_status() looks at the entry itself. A plain exists(path) follows links and would
        // call a dangling link absent while it is still in place.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".bad")));
        EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("OldDataLoaded"));
        restart();
        EXPECT_EQ(GameManager::getInstance()->_money, 70);
    }
}

} // namespace
