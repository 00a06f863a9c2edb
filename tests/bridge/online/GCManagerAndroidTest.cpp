// The game-services manager against the real Java side and its desktop game services: the
// platform calls, the boards, the friends' scores and the achievement bracket (the sign-in change
// is in GameServicesTest).
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/JavaTestSupport.h"
#include "engine/Director.h"
#include "online/GCManagerAndroid.h"
#include "rewards/Achievement.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Drives the game-services manager with the real Java side behind it and checks two results: the
// calls that reach Java, in order, and the scores that come back. Settings choose who is signed in
// and which friends exist. A test sets them, empties the call log, runs one manager operation and
// takes the log again. The manager, the settings and the achievements' stored flags are shared
// state, so each table-driven case first puts back what the case before it changed. Tests that
// request friends' scores hand over the outstanding Java callbacks before they end.
const std::string kDistance = GCManagerAndroid::kDistanceLeaderboardId;
const std::string kElite = GCManagerAndroid::kEliteLeaderboardId;
const std::string kKills = GCManagerAndroid::kKillsLeaderboardId;

class GCManagerAndroidTest : public JavaBridgeTest {
protected:
    static GCManagerAndroid* manager() { return GCManagerAndroid::getInstance(); }
    // The deferral cases use indexes up to 70, so the list must hold at least 71 achievements.
    static Achievement* achievement(size_t index) { return Achievement::getAchievements().at(index); }
    static std::string unlock(size_t index) {
        return "unlockAchievement(" + achievement(index)->getGameServicesId() + ")";
    }

    // Changes only what the Java side answers when asked. The manager is not told of a change, so
    // this alone starts no synchronisation; googlePlayDidChangeState() does that.
    void signIn() { setJavaSetting("skerrin.gameServices.signedIn", "true"); }

    // The calls since the last take, without the sign-in queries every operation may make.
    std::vector<std::string> calls() {
        std::vector<std::string> kept;
        for (std::string& call : takeJavaCalls())
            if (call != "isSignedIn()") kept.push_back(std::move(call));
        return kept;
    }
    std::vector<std::string> unlocks() {
        std::vector<std::string> kept;
        // rfind with position 0 can match only at the start of the text, which makes it a prefix
        // test. Taking the log empties it, so the calls filtered out here are gone for later
        // checks as well.
        for (std::string& call : takeJavaCalls())
            if (call.rfind("unlockAchievement(", 0) == 0) kept.push_back(std::move(call));
        return kept;
    }
};

TEST_F(GCManagerAndroidTest, PlatformCallsAndBoardsPassStraightToTheJavaSide) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> expected;
    };
    // The expected lists are compared whole, so order and count matter. For example,
    // reportDistance(77, true) must submit 77 to the distance board, then to the elite board, and
    // only then ask for the friends' scores, once and for the distance board alone.
    const Case cases[] = {
        {"login(true) starts the sign-in", [] { manager()->login(true); }, {"gameServicesSignIn()"}},
        {"login(false) only asks", [] { manager()->login(false); }, {"isSignedIn()"}},
        {"leaderboards", [] { manager()->showLeaderboard(); }, {"showLeaderboards()"}},
        {"achievements", [] { manager()->showAchievements(); }, {"showAchievements()"}},
        {"reset does nothing", [] { manager()->resetAchievements(); }, {}},
        {"distance, then the friends' scores",
         [] { manager()->reportDistance(1234, false); },
         {"submitScore(" + kDistance + ",1234)", "requestFriendScores(" + kDistance + ")"}},
        {"an elite distance goes to both boards",
         [] { manager()->reportDistance(77, true); },
         {"submitScore(" + kDistance + ",77)", "submitScore(" + kElite + ",77)",
          "requestFriendScores(" + kDistance + ")"}},
        {"kills", [] { manager()->reportEnemyKills(42); }, {"submitScore(" + kKills + ",42)"}},
        {"scores are sign-extended",
         [] { manager()->reportEnemyKills(-2); },
         {"submitScore(" + kKills + ",-2)"}},
    };
    // Every call exactly: a submission or a request asks nothing about the sign-in first.
    for (const Case& c : cases) {
        // Empties the log so that the comparison sees the calls of this case alone.
        takeJavaCalls();
        c.call();
        EXPECT_EQ(takeJavaCalls(), c.expected) << c.what;
    }
    deliverJavaCallbacks(); // the friends' requests answer on the Java side's thread
}

TEST_F(GCManagerAndroidTest, TheFriendsScoresComeHighestFirstAndEqualScoresInTheJavaSidesOrder) {
    signIn();
    struct Case {
        const char* friends;
        std::vector<std::string> order; // the friends' ids; the own entry (score 0) comes last
    };
    // Each friend is written as id:name:score, with commas between friends. With 100, 300 and 200
    // for a, b and c the order is b, c, a. Two scores of 200 keep the order of the text, a before
    // b, so the sort has to be stable.
    const Case cases[] = {
        {"a:Anna:100,b:Ben:300,c:Cleo:200", {"b", "c", "a"}},
        {"a:Anna:200,b:Ben:200", {"a", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        setJavaSetting("skerrin.gameServices.friends", c.friends);
        const std::vector<UserScore> scores = manager()->getAllScores();
        // Stops the test on a wrong size, because the loop below indexes the list up to the number
        // of friends. The extra one is the own entry: with no friends the list still has one
        // element.
        ASSERT_EQ(scores.size(), c.order.size() + 1) << c.friends;
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(scores[i].playerId, c.order[i]) << c.friends;
            EXPECT_EQ(scores[i].type, UserScoreType::GameServices);
            EXPECT_FALSE(scores[i].isLocalPlayer);
        }
        // Nothing has been submitted in this test, so the own score is 0 and ranks below the
        // friends, whose scores are all positive.
        EXPECT_EQ(scores.back().playerId, "desktop-player");
        EXPECT_TRUE(scores.back().isLocalPlayer);
        EXPECT_EQ(scores.back().score, 0);
    }
    setJavaSetting("skerrin.gameServices.friends", "a:Anna:100");
    const std::vector<UserScore> named = manager()->getAllScores();
    EXPECT_EQ(named.front().name, "Anna");
    EXPECT_EQ(named.front().score, 100);

    setJavaSetting("skerrin.gameServices.signedIn", "false");
    EXPECT_THAT(manager()->getAllScores(), IsEmpty()) << "signed out the Java side lists nobody";
}

TEST_F(GCManagerAndroidTest, AScoreIsAnEntryOnlyFromOneMetreOn) {
    // The scores 0, 1 and -5 lie on both sides of the limit, and "nobody" is an id that is not in
    // the list. The test does not sign in: looking up one friend by id works without it.
    setJavaSetting("skerrin.gameServices.friends", "zero:Zed:0,one:Una:1,minus:Mo:-5");
    // Filled with values that differ from those of the friends, so that a write to the record on a
    // failed lookup would show.
    const UserScore untouched(UserScoreType::Local, "kept", "Kept", true, 9);
    struct Case {
        const char* id;
        bool found;
    };
    for (const Case& c :
         {Case{"zero", false}, Case{"one", true}, Case{"minus", false}, Case{"nobody", false}}) {
        // A fresh copy for each case; otherwise the data found for "one" would still be in the
        // record when "minus" is checked.
        UserScore out = untouched;
        EXPECT_EQ(manager()->getScore(c.id, &out), c.found) << c.id;
        if (c.found) {
            EXPECT_EQ(out.playerId, c.id);
            EXPECT_EQ(out.name, "Una");
            EXPECT_EQ(out.score, 1);
            EXPECT_EQ(out.type, UserScoreType::GameServices);
            EXPECT_FALSE(out.isLocalPlayer);
        } else {
            EXPECT_EQ(out.playerId, "kept") << c.id << ": a false answer leaves the record alone";
        }
    }
}

TEST_F(GCManagerAndroidTest, TheOwnEntryNeedsAnOwnIdAndAScore) {
    UserScore own;
    // The two refusals have different causes: first there is no own id, then there is an id but no
    // score. Only when both exist, after 640 has been submitted, is the record filled.
    EXPECT_FALSE(manager()->getMyScore(&own)) << "signed out: no own id";
    EXPECT_EQ(manager()->getMyName(), "");
    signIn();
    EXPECT_FALSE(manager()->getMyScore(&own)) << "no score on the board yet";
    manager()->reportDistance(640, false); // the board the Java side answers for
    EXPECT_TRUE(manager()->getMyScore(&own));
    EXPECT_EQ(own.playerId, "desktop-player");
    EXPECT_EQ(own.score, 640);
    EXPECT_TRUE(own.isLocalPlayer);
    EXPECT_EQ(manager()->getMyName(), "Player");
    deliverJavaCallbacks();
}

TEST_F(GCManagerAndroidTest, TheDeferralBracket) {
    struct Case {
        const char* what;
        bool signedIn;
        std::function<void()> steps;
        std::vector<size_t> accomplished; // stored as accomplished before the steps
        std::vector<size_t> sent;         // the achievements unlocked, in order
        int deferralsLeft;
    };
    // Only reports the achievement to the manager; it does not set the stored flag. A case
    // therefore lists the stored flags separately in accomplished, and the two may differ.
    auto accomplish = [](size_t index) { manager()->achievementDidAccomplish(achievement(index)); };
    // Leaves the count at 2 - 1 = 1 and the queue at 2, 0: the second report of 2 is dropped and
    // does not move it behind 0.
    auto twoBeginsADuplicateAndOneEnd = [&] {
        manager()->beginDeferringAchievements();
        manager()->beginDeferringAchievements();
        accomplish(2);
        accomplish(0);
        accomplish(2);
        manager()->endDeferringAchievements();
    };
    const Case cases[] = {
        {"outside a bracket an unlock is sent at once", true, [&] { accomplish(3); }, {3}, {3}, 0},
        {"begin, begin, end: still deferring; a duplicate id is queued once",
         true,
         twoBeginsADuplicateAndOneEnd,
         {0, 2},
         {},
         1},
        {"the last end sends the queue oldest first",
         true,
         [&] {
             // The shared steps leave the count at 1, so this end brings it to 0 and sends 2 and
             // then 0, the order of reporting and not of the indexes.
             twoBeginsADuplicateAndOneEnd();
             manager()->endDeferringAchievements();
         },
         {0, 2},
         {2, 0},
         0},
        {"an end at 0 is ignored", true, [&] { manager()->endDeferringAchievements(); }, {1}, {}, 0},
        {"a sign-in during the run: the end drops the queue and sends every accomplished one in id order",
         true,
         [&] {
             // The queue alone would send 5 and then 1. The requested synchronisation replaces it
             // and reads the stored flags, so 1, 4 and 5 are sent, including 4, which was never
             // reported inside the bracket.
             manager()->beginDeferringAchievements();
             accomplish(5);
             GCManagerAndroid::googlePlayDidChangeState();
             EXPECT_TRUE(manager()->isSyncRequested());
             accomplish(1);
             manager()->endDeferringAchievements();
         },
         {5, 1, 4},
         {1, 4, 5},
         0},
        {"signed out at the end: nothing is sent",
         false,
         [&] {
             // The report is not kept for a later sign-in: the checks below expect an empty queue
             // as soon as the count is back at 0.
             manager()->beginDeferringAchievements();
             accomplish(0);
             manager()->endDeferringAchievements();
         },
         {0},
         {},
         0},
        {"signed in, the sync sends every accomplished one in id order",
         true,
         [&] { manager()->syncAchievements(); },
         {7, 2, 70},
         {2, 7, 70},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::getInstance()->reset(); // a fresh game: no bracket, no stored flags read yet
        setJavaSetting("skerrin.gameServices.signedIn", c.signedIn ? "true" : "false");
        // Clears every flag, not only those the case uses, because a synchronisation sends
        // whatever is stored as accomplished. A 4 left set by the sign-in case would add an unlock
        // to the last one.
        for (Achievement* a : Achievement::getAchievements())
            a->setIsAccomplished(false);
        for (size_t index : c.accomplished)
            achievement(index)->setIsAccomplished(true);
        // Taken after the preparation, so that calls made by the reset or by setting the flags are
        // not counted as results of the steps.
        takeJavaCalls();
        c.steps();
        std::vector<std::string> expected;
        for (size_t index : c.sent)
            expected.push_back(unlock(index));
        EXPECT_THAT(unlocks(), ElementsAreArray(expected));
        EXPECT_EQ(manager()->getDeferralCount(), c.deferralsLeft);
        // A bracket that is still open may rightly hold ids, as the case with two begins and one
        // end does. The queue and the request must be empty only once the count is 0.
        if (c.deferralsLeft == 0) {
            EXPECT_THAT(manager()->getPendingAchievementIds(), IsEmpty());
            EXPECT_FALSE(manager()->isSyncRequested());
        }
    }
    deliverJavaCallbacks();
}

} // namespace
