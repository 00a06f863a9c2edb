/*
 * Checks that device settings and the key-value facade return their defaults until written, keep
 * written values, and bring them back after a restart. The device settings run through a table
 * that pairs each reader and writer with its stored key, so the test can go through the functions
 * and then look at the raw value in the shared settings store. The restart tests write first,
 * restart, and then read, so their answers come from what was persisted.
 */
#include "common/GameFixture.h"

#include "core/profile/DeviceSettings.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/platform/SettingsStore.h"

namespace {

using SettingsTest = GameTest;

// whenAbsent is what the reader returns before any write, already in the reader's sense.
// storedInverted tells that the stored value is the opposite: music enabled is stored as false
// under its "mute" key.
struct DeviceSetting {
    const char* key;
    bool (*read)();
    void (*write)(bool);
    bool whenAbsent;
    bool storedInverted;
};

const DeviceSetting kDeviceSettings[] = {
    {"SettingsMuteMusic", isMusicEnabled, setMusicEnabled, true, true},
    {"SettingsMuteSound", isSoundFxEnabled, setSoundFxEnabled, true, true},
    {"SettingsDisableNotifications", areNotificationsEnabled, setNotificationsEnabled, true, true},
    {"SettingsSplitScreen", isSplitScreenEnabled, setSplitScreenEnabled, false, false},
    {"SettingsVibration", isVibrationEnabled, setVibrationEnabled, false, false},
    {"SettingsFriendsScores", areFriendsScoresEnabled, setFriendsScoresEnabled, true, false},
    {"SettingsEliteMode", isEliteModeSelected, setEliteModeSelected, false, false},
};

TEST_F(SettingsTest, DeviceSettingsHaveTheirDefaultsAndStoredMeanings) {
    auto* store = engine::SettingsStore::getInstance();
    for (const auto& s : kDeviceSettings) {
        EXPECT_EQ(s.read(), s.whenAbsent) << s.key;
        // Covers both directions of change, and the first write of false also shows that a false
        // value counts as written.
        for (bool value : {false, true, false}) {
            s.write(value);
            EXPECT_EQ(s.read(), value) << s.key;
            // Stored as a value (never a removal), inverted for the "mute" and "disable" keys.
            EXPECT_EQ(store->getBool(s.key, !value), s.storedInverted ? !value : value) << s.key;
            // The two reads use opposite fallbacks. An absent key would return each fallback in
            // turn and fail one of them, so passing both proves that the key exists.
            EXPECT_EQ(store->getBool(s.key, value), s.storedInverted ? !value : value) << s.key;
        }
    }
}

TEST_F(SettingsTest, DeviceSettingsSurviveARestart) {
    setMusicEnabled(false);
    setFriendsScoresEnabled(false);
    setVibrationEnabled(true);
    restart();
    EXPECT_FALSE(isMusicEnabled());
    EXPECT_FALSE(areFriendsScoresEnabled());
    EXPECT_TRUE(isVibrationEnabled());
    EXPECT_TRUE(isSoundFxEnabled());
}

TEST_F(SettingsTest, FacadeReadsDefaultsUntilWrittenAndAgainAfterRemoval) {
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("count", 7), 7);
    SDCloudUserDefaults::setIntegerForKey(3, "count");
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("count", 7), 3);
    SDCloudUserDefaults::removeObjectForKey("count");
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("count", 7), 7);
    // With the key removed and no default given, the integer reader falls back to 0.
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("count"), 0);

    EXPECT_EQ(SDCloudUserDefaults::getStringForKey("name"), "");
    EXPECT_EQ(SDCloudUserDefaults::getStringForKey("name", "anon"), "anon");
    EXPECT_FALSE(SDCloudUserDefaults::getBoolForKey("flag"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("flag", true));
    EXPECT_FLOAT_EQ(SDCloudUserDefaults::getFloatForKey("ratio"), 0.0f);
    EXPECT_FLOAT_EQ(SDCloudUserDefaults::getFloatForKey("ratio", 0.5f), 0.5f);

    SDCloudUserDefaults::setStringForKey("Rous", "name");
    SDCloudUserDefaults::setFloatForKey(0.25f, "ratio");
    SDCloudUserDefaults::setBoolForKey(true, "flag");
    // Repeated synchronizing without new writes in between must do no harm to the stored values.
    for (int i = 0; i < 3; ++i)
        SDCloudUserDefaults::synchronize();
    restart();
    EXPECT_EQ(SDCloudUserDefaults::getStringForKey("name"), "Rous");
    EXPECT_FLOAT_EQ(SDCloudUserDefaults::getFloatForKey("ratio"), 0.25f);
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("flag"));
}

} // namespace
