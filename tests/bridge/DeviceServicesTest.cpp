// Advertising id, country code, version bookkeeping, notifications and the other
// device facts over the Java side of a desktop device.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "bridge/JavaCallHelpers.h"
#include "bridge/JavaTestSupport.h"
#include "bridge/NativeUtils.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/profile/VersionManager.h"
#include "core/services/Devices.h"
#include "core/services/InternetConnectionChecker.h"
#include "core/services/LocalNotification.h"
#include "engine/Director.h"
#include "engine/platform/SettingsStore.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// 36 characters, which the cases below shorten, lengthen and change in case. It has to be in the
// build's list of test devices, or the tests that expect kListed fail where the developer menu is
// built in.
constexpr const char* kTestDeviceId = "a3f19e07-2c6b-4e58-b1d4-7e9c05a2f316";
// A build without the developer menu holds no list of test devices.
constexpr bool kListed = SKERRIN_DEVELOPER_MENU != 0;

class DeviceServicesTest : public JavaBridgeTest {
protected:
    // Takes the recorded calls, so it counts the queries since the last take and a second call
    // starts again from nothing.
    int countryQueries() {
        int queries = 0;
        for (const auto& call : takeJavaCalls())
            queries += call == "getCountryCode()";
        return queries;
    }
};

} // namespace

// The answer is kept once an id has been judged: after the id is swapped for one of the opposite
// kind, isTestDevice() must repeat its first answer. The comparison is exact, so an id one
// character short, one too long or in capitals does not match.
TEST_F(DeviceServicesTest, OnlyAConfiguredIdOfExactlyItsLengthIsATestDevice) {
    struct Case {
        std::string id;
        bool testDevice;
    };
    const Case cases[] = {
        {kTestDeviceId, kListed},
        {std::string(kTestDeviceId).substr(0, 35), false},
        {std::string(kTestDeviceId) + "0", false},
        {"00000000-0000-0000-0000-000000000000", false},
        {"A3F19E07-2C6B-4E58-B1D4-7E9C05A2F316", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Forgets the answer of the case before, which would otherwise stand for this one too.
        Devices::reset();
        clearLog();
        setJavaSetting("skerrin.advertisingId", c.id);
        EXPECT_EQ(Devices::isTestDevice(), c.testDevice);
        EXPECT_EQ(Devices::getAdvertisingId(), c.id);
        // Decided: a different answer from the device no longer matters.
        setJavaSetting("skerrin.advertisingId",
                       c.testDevice ? "00000000-0000-0000-0000-000000000000" : kTestDeviceId);
        EXPECT_EQ(Devices::isTestDevice(), c.testDevice);
        // Exactly one line: the second question is answered without logging again. The expected id
        // goes through the same masking, so this holds whether or not the build logs whole ids.
        EXPECT_THAT(logLines(),
                    ElementsAre("Devices: advertising id " + Devices::loggableAdvertisingId(c.id) +
                                ", test device: " + (c.testDevice ? "true" : "false")));
    }
}

// An empty id gives false without settling the answer or logging, so the next question asks the
// device again and finds the new id.
TEST_F(DeviceServicesTest, WithoutAnAdvertisingIdTheDeviceStaysUndecided) {
    setJavaSetting("skerrin.advertisingId", "");
    clearLog();
    EXPECT_FALSE(Devices::isTestDevice());
    EXPECT_FALSE(logContains("Devices:"));
    setJavaSetting("skerrin.advertisingId", kTestDeviceId);
    EXPECT_EQ(Devices::isTestDevice(), kListed);
}

// A bad id is dropped whole, not trimmed: the test device's id with a line break after it comes
// back as "", as does one of 300 letters.
TEST_F(DeviceServicesTest, AMalformedAdvertisingIdCountsAsNone) {
    const std::string cases[] = {
        std::string(kTestDeviceId) + "\n",
        std::string(300, 'a'),
    };
    for (const auto& id : cases) {
        Devices::reset();
        setJavaSetting("skerrin.advertisingId", id);
        EXPECT_EQ(Devices::getAdvertisingId(), "");
        EXPECT_FALSE(Devices::isTestDevice());
    }
}

TEST_F(DeviceServicesTest, TheAdvertisingIdIsWholeInTheLogOnlyWhenTheBuildAllowsIt) {
    EXPECT_EQ(Devices::logsWholeIds(), SKERRIN_LOG_PRIVATE_DATA != 0) << "the build's setting, not NDEBUG";
    // The setting is static and outlives the test, so it is put back at the end. The checks
    // between use EXPECT, which carries on after a failure, so the last line is still reached.
    const bool saved = Devices::logsWholeIds();
    Devices::setLogsWholeIds(false);
    // The mask keeps the hyphens and the last four characters; a text as short as "abc" is starred
    // completely.
    EXPECT_EQ(Devices::loggableAdvertisingId(kTestDeviceId), "********-****-****-****-********f316");
    EXPECT_EQ(Devices::loggableAdvertisingId("abc"), "***");
    Devices::setLogsWholeIds(true);
    EXPECT_EQ(Devices::loggableAdvertisingId(kTestDeviceId), kTestDeviceId);
    Devices::setLogsWholeIds(saved);
}

TEST_F(DeviceServicesTest, TheDeviceIsAskedForTheCountryOnlyWhenTheStoredCodeIsNotTwoCharacters) {
    struct Case {
        const char* stored;
        bool force;
        int queries;
    };
    // Only the length of the stored code counts here: "fr" is left as it is, in lower case, while
    // "F" and "FRA" lead to a query. With force the device is asked even though "FR" is stored.
    const Case cases[] = {
        {"FR", false, 0}, {"fr", false, 0}, {"FR", true, 1},
        {"", false, 1},   {"F", false, 1},  {"FRA", false, 1},
    };
    setJavaSetting("skerrin.countryCode", "DE");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.force ? " forced" : ""));
        SDCloudUserDefaults::setStringForKey(c.stored, InternetConnectionChecker::kCountryCodeKey);
        takeJavaCalls();
        InternetConnectionChecker::checkCountry(c.force);
        EXPECT_EQ(countryQueries(), c.queries);
        const std::string expected = c.queries ? "DE" : c.stored;
        EXPECT_EQ(InternetConnectionChecker::getCountryCode(), expected);
        EXPECT_EQ(SDCloudUserDefaults::getStringForKey(InternetConnectionChecker::kCountryCodeKey), expected);
    }
}

TEST_F(DeviceServicesTest, ACountryCodeFromTheDeviceCountsOnlyAsTwoLettersInUpperCase) {
    struct Case {
        const char* stored;
        bool force;
        const char* answer;
        const char* kept;
    };
    // An answer of another length, with a digit or with a sign is refused, and the stored code
    // stays: "FR" survives "x;" even when forced. Two letters are stored in capitals, so "pT"
    // becomes "PT".
    const Case cases[] = {
        {"", false, "deu", ""},
        {"", false, "d3", ""},
        {"", false, "D3", ""},
        {"", false, "", ""},
        {"", false, "IT", "IT"},
        {"FR", true, "x;", "FR"},
        {"FR", true, "", "FR"},
        {"FR", true, "ES", "ES"},
        // A lower-case answer is a real country: it is kept, in the case the flags use.
        {"", false, "de", "DE"},
        {"", false, "pT", "PT"},
        {"FR", true, "es", "ES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " <- " + c.answer);
        SDCloudUserDefaults::setStringForKey(c.stored, InternetConnectionChecker::kCountryCodeKey);
        setJavaSetting("skerrin.countryCode", c.answer);
        InternetConnectionChecker::checkCountry(c.force);
        EXPECT_EQ(InternetConnectionChecker::getCountryCode(), c.kept);
        EXPECT_EQ(SDCloudUserDefaults::getStringForKey(InternetConnectionChecker::kCountryCodeKey), c.kept);
    }
}

// Each start() takes the last recorded version as the previous one and the device's build version
// as the current one. Only a version not seen before becomes lastVersionInstalled: the starts 1.1,
// 1.2, 1.2, 1.1 give the previous versions "", 1.1, 1.2 and 1.2.
TEST_F(DeviceServicesTest, VersionsAreRecordedAsTheyAreStarted) {
    auto* versions = VersionManager::getInstance();
    setJavaSetting("skerrin.buildVersion", "1.1");
    versions->start();
    EXPECT_EQ(versions->getPreviousVersion(), "");
    EXPECT_EQ(versions->getCurrentVersion(), "1.1");

    setJavaSetting("skerrin.buildVersion", "1.2");
    versions->start();
    EXPECT_EQ(versions->getPreviousVersion(), "1.1");
    EXPECT_EQ(versions->getCurrentVersion(), "1.2");
    EXPECT_TRUE(versions->wasVersionInstalled("1.2"));
    EXPECT_TRUE(versions->wasVersionInstalled("1.1"));
    EXPECT_FALSE(versions->wasVersionInstalled("1.0"));
    EXPECT_EQ(engine::SettingsStore::getInstance()->getString("lastVersionInstalled"), "1.2");

    versions->start();
    EXPECT_EQ(versions->getPreviousVersion(), "1.2");

    // Going back to an older version that ran before does not make it the last one.
    setJavaSetting("skerrin.buildVersion", "1.1");
    versions->start();
    EXPECT_EQ(versions->getPreviousVersion(), "1.2");
    EXPECT_EQ(engine::SettingsStore::getInstance()->getString("lastVersionInstalled"), "1.2");
}

// With no Java VM the build version is empty. The stored last version is still read as the
// previous one, but it must not be overwritten, and no flag may be set for an empty version.
TEST_F(DeviceServicesTest, AStartWithoutABuildVersionRecordsNothing) {
    auto* store = engine::SettingsStore::getInstance();
    store->setString("lastVersionInstalled", "1.1");
    withoutJavaVM([] { VersionManager::getInstance()->start(); });
    EXPECT_EQ(VersionManager::getInstance()->getCurrentVersion(), "");
    EXPECT_EQ(VersionManager::getInstance()->getPreviousVersion(), "1.1");
    EXPECT_EQ(store->getString("lastVersionInstalled"), "1.1");
    EXPECT_FALSE(VersionManager::getInstance()->wasVersionInstalled(""));
}

// Of the old map's entries only the versionInstalled flags are carried over, and a false flag
// still counts as not installed.
TEST_F(DeviceServicesTest, AnOldSaveGivesOnlyItsVersionFlags) {
    engine::ValueMap old;
    old["versionInstalled1.0"] = engine::Value(true);
    old["versionInstalled0.9"] = engine::Value(false);
    old["lastVersionInstalled"] = engine::Value(std::string("1.0"));
    old["gameManagerMoney"] = engine::Value(500);
    VersionManager::getInstance()->loadOldData(old);
    auto* store = engine::SettingsStore::getInstance();
    EXPECT_TRUE(VersionManager::getInstance()->wasVersionInstalled("1.0"));
    EXPECT_FALSE(VersionManager::getInstance()->wasVersionInstalled("0.9"));
    // These defaults appear nowhere in the old data, so getting them back shows that the keys were
    // not written.
    EXPECT_EQ(store->getString("lastVersionInstalled", "absent"), "absent");
    EXPECT_EQ(store->getInt("gameManagerMoney", -1), -1);
}

// The sound name is given but does not reach the Java call, which gets the text and the delay. The
// pending list shows the same reminder the other way round, as delay, colon, text, and is empty
// after a cancel.
TEST_F(DeviceServicesTest, ANotificationIsScheduledWithoutItsSoundFile) {
    takeJavaCalls();
    LocalNotification::scheduleLocalNotification(3600, "Your chips are waiting", "pokerChip.ogg");
    EXPECT_THAT(takeJavaCalls(), ElementsAre("addLocalNotification(Your chips are waiting,3600)"));
    EXPECT_EQ(NativeUtils::takeString(
                  JavaCallHelpers::jniCommonStringCall("getLocalNotifications", NativeUtils::kClassName)),
              "3600:Your chips are waiting");
    LocalNotification::cancelAllLocalNotifications();
    EXPECT_EQ(NativeUtils::takeString(
                  JavaCallHelpers::jniCommonStringCall("getLocalNotifications", NativeUtils::kClassName)),
              "");
}

TEST_F(DeviceServicesTest, ConnectivityAddressesAppsAndRatingReachTheDevice) {
    setJavaSetting("skerrin.online", "false");
    EXPECT_FALSE(InternetConnectionChecker::isConnectionAvailable());
    setJavaSetting("skerrin.online", "true");
    EXPECT_TRUE(InternetConnectionChecker::isConnectionAvailable());
    EXPECT_FALSE(NativeUtils::isAppInstalled("org.example.other"));
    takeJavaCalls();
    InternetConnectionChecker::openURL("https://example.org/game");
    NativeUtils::openRateDialog();
    EXPECT_THAT(takeJavaCalls(), ElementsAre("openURL(https://example.org/game)", "openRateDialog()"));
}

TEST_F(DeviceServicesTest, WithoutAJavaVMTheDeviceAnswersNothing) {
    // With no stored code an unforced check has to ask the device; with no VM to ask, the code
    // must stay empty.
    SDCloudUserDefaults::setStringForKey("", InternetConnectionChecker::kCountryCodeKey);
    withoutJavaVM([] {
        EXPECT_EQ(Devices::getAdvertisingId(), "");
        EXPECT_FALSE(Devices::isTestDevice());
        InternetConnectionChecker::checkCountry(false);
        EXPECT_EQ(InternetConnectionChecker::getCountryCode(), "");
        EXPECT_FALSE(InternetConnectionChecker::isConnectionAvailable());
        LocalNotification::scheduleLocalNotification(60, "x", "pokerChip.ogg");
    });
    EXPECT_THAT(takeJavaCalls(), IsEmpty());
}

// The answer about the device and the versions are kept between calls, so a reset has to clear
// them. Without that, isTestDevice() would go on answering for the first id.
TEST_F(DeviceServicesTest, ADirectorResetForgetsTheDeviceAndTheVersions) {
    setJavaSetting("skerrin.advertisingId", kTestDeviceId);
    setJavaSetting("skerrin.buildVersion", "1.1");
    ASSERT_EQ(Devices::isTestDevice(), kListed);
    VersionManager::getInstance()->start();
    ASSERT_EQ(VersionManager::getInstance()->getCurrentVersion(), "1.1");

    engine::Director::getInstance()->reset();
    setJavaSetting("skerrin.advertisingId", "00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(Devices::isTestDevice()) << "the device is asked again";
    EXPECT_EQ(Devices::getAdvertisingId(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(VersionManager::getInstance()->getCurrentVersion(), "");
    EXPECT_EQ(VersionManager::getInstance()->getPreviousVersion(), "");
}
