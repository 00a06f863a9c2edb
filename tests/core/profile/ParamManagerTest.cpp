/*
 * Checks how ParamManager finds, loads and hands out the game's parameter table. Each test writes
 * its plist files below the temporary folder and points FileUtils at them before it asks for the
 * instance, since the table is loaded from that root. To load from changed files, a test destroys
 * the instance and asks for it again.
 */
#include "common/GameFixture.h"

#include <cstdio>

#include "core/profile/ParamManager.h"
#include "engine/platform/FileUtils.h"

namespace {

using ParamManagerTest = GameTest;

// Builds the smallest table that has a price in it; tests use different prices to tell which file
// or copy a value came from.
std::string plistWithAvatarPrice(int coins) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Avatars</key><dict><key>AvatarMambo</key><dict><key>Coins</key><integer>" +
           std::to_string(coins) + "</integer></dict></dict></dict></plist>\n";
}

// Expects the Avatars entry, not the whole table, and walks down through AvatarMambo to Coins.
int avatarPrice(const engine::Value& avatars) {
    const auto& mambo = engine::valueForKey(avatars.asValueMap(), "AvatarMambo");
    return engine::valueForKey(mambo.asValueMap(), "Coins").asInt();
}

// Both folders hold the same key with different prices, so 111 can only come from the publisher's
// copy and 222 only from the studio's.
TEST_F(ParamManagerTest, PublisherFolderShadowsTheStudioFolder) {
    writeFile("res/config/velmor/parameters.plist", plistWithAvatarPrice(111));
    writeFile("res/config/tarnwick/parameters.plist", plistWithAvatarPrice(222));
    engine::FileUtils::getInstance()->setResourceRoot(tempDir() + "/res");
    EXPECT_EQ(avatarPrice(ParamManager::getInstance()->getValueForKey("Avatars")), 111);

    // Without the publisher's copy the studio's is read.
    ParamManager::destroyInstance();
    std::remove((tempDir() + "/res/config/velmor/parameters.plist").c_str());
    // The path found earlier may still be remembered, and it now points at a deleted file, so the
    // lookup has to start afresh.
    engine::FileUtils::getInstance()->purgeLookupCache();
    EXPECT_EQ(avatarPrice(ParamManager::getInstance()->getValueForKey("Avatars")), 222);
}

TEST_F(ParamManagerTest, EntriesAreSharedInPlaceCopiesAreTheCallersAndAbsentKeysReadEmpty) {
    writeFile("res/config/tarnwick/parameters.plist", plistWithAvatarPrice(300));
    engine::FileUtils::getInstance()->setResourceRoot(tempDir() + "/res");
    auto* params = ParamManager::getInstance();

    // One entry, not a copy per reader; other keys recorded later leave it where it is.
    const engine::Value& shared = params->getValueForKey("Avatars");
    // Reading an absent key adds an entry for it, so this loop makes the table grow. References
    // handed out before must survive that, which rules out storage that moves its values.
    for (int i = 0; i < 100; ++i)
        params->getValueForKey("Absent" + std::to_string(i));
    // Compares addresses, as equal contents would not show whether the entry had been copied or
    // moved.
    EXPECT_EQ(&params->getValueForKey("Avatars"), &shared);
    EXPECT_EQ(avatarPrice(shared), 300);

    engine::Value first = params->getValueForKey("Avatars");
    engine::Value second = params->getValueForKey("Avatars");
    EXPECT_EQ(first, second);
    // Changes a price two levels down in a copy. The table must still give 300 afterwards, so the
    // nested dictionaries may not be shared with the copy.
    first.asValueMap()["AvatarMambo"].asValueMap()["Coins"] = engine::Value(1);
    EXPECT_EQ(avatarPrice(first), 1);
    EXPECT_EQ(avatarPrice(params->getValueForKey("Avatars")), 300);

    // hasKey() tells whether an entry exists, not whether the file had the key: it turns true once
    // the key has been read, although the value stays null.
    EXPECT_FALSE(params->hasKey("Nothing"));
    EXPECT_TRUE(params->getValueForKey("Nothing").isNull());
    EXPECT_TRUE(params->hasKey("Nothing"));
    EXPECT_TRUE(params->getValueForKey("Nothing").isNull());

    params->refreshData();
    // Fetches the entry anew and does not use the reference taken before refreshData().
    EXPECT_EQ(avatarPrice(params->getValueForKey("Avatars")), 300);
}

TEST_F(ParamManagerTest, MissingOrMalformedFileLeavesAnEmptyTable) {
    struct Case {
        const char* name;
        const char* contents; // null: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>Avatars</key><dict>"},
        {"not a property list", "Avatars = 3"},
        {"a list at the top", "<?xml version=\"1.0\"?><plist><array><integer>1</integer></array></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The instance keeps the table of the case before, so it has to go before the new root can
        // take effect.
        ParamManager::destroyInstance();
        // Each case gets a root of its own, so no file written for an earlier one can be found.
        const std::string root = tempDir() + "/" + c.name;
        if (c.contents) writeFile(std::string(c.name) + "/config/tarnwick/parameters.plist", c.contents);
        engine::FileUtils::getInstance()->setResourceRoot(root);
        clearLog();
        auto* params = ParamManager::getInstance();
        EXPECT_TRUE(params->getValueForKey("Avatars").isNull());
        // Taking a null value as a dictionary gives an empty one, so callers can loop over a
        // missing table without a check.
        EXPECT_TRUE(params->getValueForKey("Stages").asValueMap().empty());
        // Two keys were read but one line is logged: the trouble is reported once per load, not
        // per read.
        EXPECT_EQ(logLines().size(), 1u);
    }
}

// A text in place of a price would make the item free without a word.
TEST_F(ParamManagerTest, TextWhereANumberBelongsIsLoggedOncePerKey) {
    // Puts one text into a dictionary and one into a list, next to real numbers that must not be
    // reported.
    writeFile("res/config/tarnwick/parameters.plist",
              "<?xml version=\"1.0\"?><plist><dict><key>Avatars</key><dict>"
              "<key>AvatarMambo</key><dict><key>Coins</key><string>300 coins</string>"
              "<key>Rank</key><integer>2</integer></dict></dict>"
              "<key>Stages</key><dict><key>1</key><array><real>1.5</real><string>x</string></array></dict>"
              "</dict></plist>");
    engine::FileUtils::getInstance()->setResourceRoot(tempDir() + "/res");
    clearLog();
    auto* params = ParamManager::getInstance();
    params->getValueForKey("Avatars");
    params->getValueForKey("Avatars");
    // Avatars is read twice and Stages not at all, yet each text gives one line, so the check
    // covers the whole table and is not repeated by reads.
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_EQ(countLogLines("Avatars/AvatarMambo/Coins"), 1);
    // The path is made of the key Stages, the key 1 and the list index 1, counted from 0: the 1.5
    // has index 0 and the text index 1.
    EXPECT_EQ(countLogLines("Stages/1/1"), 1);
    EXPECT_EQ(avatarPrice(params->getValueForKey("Avatars")), 300) << "still read by Value's rules";
}

} // namespace
