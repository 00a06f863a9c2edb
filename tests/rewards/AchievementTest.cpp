// The achievement model and its table: one object per id built by the first lookup, the silent
// first evaluation, the accomplish step with its event and report, the remaining-count text, the
// import of an older save, and the 72 rows themselves in every language.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "rewards/AchievementTestSupport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Checks achievements by what they leave in the store, the event log and the manager's pending
// reports. A test that needs a starting state writes it to the profile or the store before its
// first lookup, because that lookup builds the table and sets flags and texts from what it finds.
// Resetting the director makes the next lookup build again, so tests that change the language or
// the text files reset and then fetch their objects anew. The event log needs a running scene,
// which SetUp provides before it starts listening.
class AchievementTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        events.listenOn(scene);
    }
    static GameManager& profile() { return *GameManager::getInstance(); }
    // For ids that have a row. Lookups that expect null call getAchievement directly.
    static Achievement& get(int id) {
        Achievement* achievement = Achievement::getAchievement(id);
        EXPECT_NE(achievement, nullptr) << id;
        return *achievement;
    }
    // Reads the store rather than the object, so it shows that a flag was saved. A missing key and
    // a stored false both read as false here; the import test uses isStored to tell them apart.
    static bool stored(int id) {
        return SDCloudUserDefaults::getBoolForKey("Achievement" + std::to_string(id) + "Accomplished");
    }

    engine::Scene* scene = nullptr;
    AchievementEventLog events;
};

TEST_F(AchievementTest, TheFirstBuildAccomplishesWhatTheProfileHoldsWithoutEventsOrReports) {
    // Lies between two goals: 30 games meet those of 5 and 25 but leave 200 - 30 = 170 to play. It
    // must be set before the first get, which evaluates the whole table.
    profile()._gamesPlayed = 30;
    // While the deferral is open, reports stay in the pending list, where reportedIds can see
    // them. It is opened before the table is built so that a report made during the build would
    // show up.
    GCManagerAndroid::getInstance()->beginDeferringAchievements();

    EXPECT_TRUE(get(10000).isAccomplished());
    EXPECT_TRUE(get(10001).isAccomplished());
    EXPECT_FALSE(get(10002).isAccomplished());
    EXPECT_TRUE(stored(10000));
    EXPECT_TRUE(stored(10001));
    EXPECT_FALSE(stored(10002));
    EXPECT_THAT(events.take(), IsEmpty());
    EXPECT_THAT(reportedIds(), IsEmpty());
    // Each shows what its first evaluation left: the base text once accomplished.
    EXPECT_EQ(get(10000).getText(), "Play 5 games.");
    EXPECT_EQ(get(10002).getText(), "Play 200 games. (170 left)");
    for (const Achievement* achievement : Achievement::getAchievements())
        EXPECT_TRUE(achievement->isReady()) << achievement->getId();

    // The hook's own check then finds them accomplished: still no event.
    Achievement::didFinishGame(nullptr);
    EXPECT_THAT(events.take(), IsEmpty());
}

TEST_F(AchievementTest, AStoredAchievementIsNotEvaluatedAndShowsItsBaseText) {
    // No games are played in this profile, as the 25 left of 10001 show, so only the stored flag
    // can make 10000 accomplished.
    SDCloudUserDefaults::setBoolForKey(true, "Achievement10000Accomplished");
    EXPECT_TRUE(get(10000).isAccomplished());
    EXPECT_EQ(get(10000).getText(), get(10000).getBaseText());
    EXPECT_EQ(get(10001).getText(), "Play 25 games. (25 left)");
}

TEST_F(AchievementTest, TheTableIsBuiltOnceAndEveryLookupSharesIt) {
    const auto map = Achievement::getAchievementsMap();
    const auto& list = Achievement::getAchievements();
    ASSERT_EQ(map.size(), 72u);
    ASSERT_EQ(list.size(), 72u);
    size_t i = 0;
    // The list holds the same pointers in the order the map is walked, so one index can follow the
    // loop.
    for (const auto& [id, achievement] : map) {
        EXPECT_EQ(achievement->getId(), id);
        EXPECT_EQ(list[i++], achievement);
        EXPECT_EQ(Achievement::getAchievement(id), achievement);
    }
    // Ids without a row give null, including gaps inside the range, the numbers next to it, zero
    // and negatives.
    for (int missing : {10290, 10350, 9999, 10402, 0, -1})
        EXPECT_EQ(Achievement::getAchievement(missing), nullptr) << missing;

    // Built already: a profile that now holds the goal is not evaluated again by a lookup.
    profile()._gamesPlayed = 30;
    EXPECT_FALSE(get(10000).isAccomplished());
    // A fresh director is a fresh game: the next lookup builds the table from the store.
    get(10001).setIsAccomplished(true);
    engine::Director::getInstance()->reset();
    EXPECT_TRUE(get(10001).isAccomplished());
}

TEST_F(AchievementTest, TheAccomplishStepStoresThenPostsThenReportsOnce) {
    GCManagerAndroid::getInstance()->beginDeferringAchievements();
    Achievement& first = get(10000);
    ASSERT_EQ(first.getText(), "Play 5 games. (5 left)");
    std::vector<std::string> reportedWhenPosted;
    // A second listener on the same event looks at the state in the middle of the step: the flag
    // must be stored by then, and the pending list is copied so that a later report cannot alter
    // what was seen.
    auto* listener = engine::CustomEventListener::create(Achievement::AchievementAccomplishedNotification,
                                                         [&](engine::CustomEvent*) {
                                                             EXPECT_TRUE(stored(10000));
                                                             reportedWhenPosted = reportedIds();
                                                         });
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, scene);

    first.didAccomplish();
    EXPECT_TRUE(first.isAccomplished());
    EXPECT_EQ(first.getText(), "Play 5 games.");
    EXPECT_THAT(events.take(), ElementsAre(10000));
    EXPECT_THAT(reportedWhenPosted, IsEmpty()); // the event is heard before the report
    EXPECT_THAT(reportedIds(), ElementsAre(servicesIdOf(10000)));

    // Already accomplished, so the call changes nothing. take() emptied the log above and a new
    // event would show alone, while the pending list is not drained and must still hold just the
    // first report.
    first.didAccomplish();
    EXPECT_THAT(events.take(), IsEmpty());
    EXPECT_EQ(reportedIds().size(), 1u);

    // The flag alone: stored, nothing posted or reported.
    get(10001).setIsAccomplished(true);
    EXPECT_TRUE(stored(10001));
    EXPECT_THAT(events.take(), IsEmpty());
    EXPECT_EQ(reportedIds().size(), 1u);
}

TEST_F(AchievementTest, TheTextShowsWhatIsLeft) {
    struct Case {
        int left;
        const char* text;
    };
    // The text is built from the base text each time, so 4 after -3 gets its count back. The
    // number is shown as given, not capped at the goal of 5: 7 reads as 7 left. Zero and below
    // leave the base text alone.
    const Case cases[] = {
        {7, "Play 5 games. (7 left)"}, {2, "Play 5 games. (2 left)"}, {1, "Play 5 games. (1 left)"},
        {0, "Play 5 games."},          {-3, "Play 5 games."},         {4, "Play 5 games. (4 left)"},
    };
    Achievement& achievement = get(10000);
    for (const Case& c : cases) {
        achievement.updateTextWithLeft(c.left);
        EXPECT_EQ(achievement.getText(), c.text) << c.left;
    }

    // A translation whose count is not in decimal, and one without the single phrase.
    writeFile("odd/Localized_en.strings", "\"ACHIEVEMENT_TYPE_GAMES_ACCUMULATION\" = \"Play %d games.\";\n"
                                          "\"MISSION_LEFT_PLURAL\" = \"(%x left)\";\n");
    // The folder must come first in the search path before the reset, since the lookup after it
    // builds the achievement texts from the file found there.
    searchFirstIn(tempDir() + "/odd");
    engine::Director::getInstance()->reset();
    Achievement& odd = get(10000);
    // The same texts as the phrases formatted one by one.
    EXPECT_EQ(odd.getText(), "Play 5 games. " + LocalizedFormat("MISSION_LEFT_PLURAL", 5));
    // One left uses a phrase of its own. The odd file lacks it, so the key itself appears in the
    // text.
    odd.updateTextWithLeft(1);
    EXPECT_EQ(odd.getText(), "Play 5 games. MISSION_LEFT_SINGLE");
    // In hexadecimal 12 is written as c, which a count formatted as decimal would not give.
    odd.updateTextWithLeft(12);
    EXPECT_EQ(odd.getText(), "Play 5 games. " + LocalizedFormat("MISSION_LEFT_PLURAL", 12));
}

TEST_F(AchievementTest, TheImportStoresEveryAchievementKeyItDoesNotHoldAsTrue) {
    SDCloudUserDefaults::setBoolForKey(true, "Achievement10002Accomplished");
    engine::ValueMap old;
    // The import goes by the old map's keys and not by the table, so ids are not checked against
    // the rows.
    old["Achievement10000Accomplished"] = engine::Value(true);
    old["Achievement99999Accomplished"] = engine::Value(1); // no such achievement: stored all the same
    old["Achievement10001Accomplished"] = engine::Value(0);
    old["Achievement10002Accomplished"] = engine::Value(false); // true already: kept
    old["Mission10500Accomplished"] = engine::Value(true);      // not an achievement key
    // The key matches although other text stands before and after the usual name, and the string
    // "true" is converted to a bool.
    old["OldAchievement10003AccomplishedFlag"] = engine::Value("true");
    Achievement::loadOldData(old);

    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Achievement10000Accomplished"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Achievement99999Accomplished"));
    // A 0 is imported as a stored false. getBoolForKey alone would give the same answer for a key
    // that was never written.
    EXPECT_TRUE(isStored("Achievement10001Accomplished"));
    EXPECT_FALSE(SDCloudUserDefaults::getBoolForKey("Achievement10001Accomplished"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Achievement10002Accomplished"));
    EXPECT_FALSE(isStored("Mission10500Accomplished"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("OldAchievement10003AccomplishedFlag"));
    EXPECT_TRUE(get(10000).isAccomplished()); // built after the import
    EXPECT_THAT(events.take(), IsEmpty());
}

TEST_F(AchievementTest, TheRowsHoldEveryIdIconAndPointOnceAndFormatInEveryLanguage) {
    const auto& list = Achievement::getAchievements();
    // Sets drop duplicates, so their sizes and contents reveal a value used by two rows.
    std::set<std::string> icons, servicesIds;
    int points = 0;
    for (const Achievement* achievement : list) {
        SCOPED_TRACE(achievement->getId());
        icons.insert(achievement->getIcon());
        servicesIds.insert(achievement->getGameServicesId());
        points += achievement->getPoints();
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        EXPECT_THAT((std::vector<int>{5, 10, 25, 50}), ::testing::Contains(achievement->getPoints()));
        EXPECT_FALSE(achievement->getTitle().empty());
        EXPECT_FALSE(achievement->getGameServicesId().empty());
        EXPECT_EQ(achievement->getAccomplishedKey(),
                  "Achievement" + std::to_string(achievement->getId()) + "Accomplished");
    }
    EXPECT_EQ(points, 970);
    EXPECT_EQ(servicesIds.size(), 72u);
    std::set<std::string> expectedIcons;
    // Numbers below 10 get a leading zero: 9 gives achievementIcon09.png and 10 gives
    // achievementIcon10.png. With 72 rows, matching these 72 names means no icon is used twice.
    for (int n = 1; n <= 72; ++n)
        expectedIcons.insert((n < 10 ? "achievementIcon0" : "achievementIcon") + std::to_string(n) + ".png");
    EXPECT_EQ(icons, expectedIcons);
    EXPECT_EQ(get(10010).getTitle(), "Waitin' for the bus");
    EXPECT_EQ(get(10190).getBaseText(), "Equip the Joker gadget.");
    EXPECT_EQ(get(10012).getBaseText(), "Play for 24 h in total.");

    for (engine::LanguageType language :
         {engine::LanguageType::English, engine::LanguageType::French, engine::LanguageType::Italian,
          engine::LanguageType::German, engine::LanguageType::Spanish, engine::LanguageType::Portuguese}) {
        SCOPED_TRACE(static_cast<int>(language));
        engine::Application::setCurrentLanguage(language);
        engine::Director::getInstance()->reset(); // the texts and the table of that language
        // Cleared after the reset, so the count below covers the table built by the next call and
        // the texts read from it.
        clearLog();
        for (const Achievement* achievement : Achievement::getAchievements()) {
            // A phrase missing from a language would leave its key in the text, and an unfilled
            // placeholder would leave a percent sign.
            const std::string text = achievement->getBaseText();
            EXPECT_EQ(text.find("ACHIEVEMENT_TYPE_"), std::string::npos) << text;
            EXPECT_EQ(text.find('%'), std::string::npos) << text;
            EXPECT_THAT(achievement->getText(), ::testing::StartsWith(text));
        }
        EXPECT_EQ(countLogLines("Strings:"), 0);
    }
}

} // namespace
