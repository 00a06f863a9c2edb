// Sign-in changes and friends' scores reported by the Java side's game-services thread, and what
// the game-services manager does with a sign-in change on the game thread.
#include <gmock/gmock.h>

#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "bridge/JavaTestSupport.h"
#include "bridge/NativeUtils.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "online/GCManager.h"
#include "online/GCManagerAndroid.h"
#include "rewards/Achievement.h"

// Declared here so that a test can call the entry point directly. The name is the one JNI derives
// from the Java class and method, and extern "C" keeps it unmangled, so it has to match exactly to
// link.
extern "C" JNIEXPORT void JNICALL Java_com_brastovelin_utils_NativeUtils_googlePlayDidChangeState(JNIEnv*,
                                                                                                  jclass);

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Records two game-services events, and on request the Java calls between them, so that tests can
// check the order of both. Call recordSequence() after the preparation and before the action, then
// read sequence().
class GameServicesTest : public JavaBridgeTest {
protected:
    void SetUp() override {
        JavaBridgeTest::SetUp();
        GameManager::getInstance()->_bestDistance = 0;
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        for (const std::string* name :
             {&GCManager::GCChangedStateNotification, &GCManager::GCScoresRefreshedNotification}) {
            auto* listener = engine::CustomEventListener::create(*name, [this](engine::CustomEvent* event) {
                _events.push_back(event->getEventName());
                // Each event must arrive on the thread that built the fixture, whichever thread
                // reported the change.
                EXPECT_EQ(std::this_thread::get_id(), _gameThread);
                if (!_recordSequence) return;
                // What the Java side had received when the event was posted.
                for (std::string& call : calls())
                    _sequence.push_back(std::move(call));
                _sequence.push_back(event->getEventName());
            });
            engine::Director::getInstance()->getEventDispatcher()->addListener(listener, scene);
        }
    }

    // The calls since the last take, without the sign-in queries.
    std::vector<std::string> calls() {
        std::vector<std::string> kept;
        // How often the sign-in state is asked is not part of what the tests fix, so these queries
        // are left out of the exact lists.
        for (std::string& call : takeJavaCalls())
            if (call != "isSignedIn()") kept.push_back(std::move(call));
        return kept;
    }
    // From now on the Java calls and the events in the order they happened.
    void recordSequence() {
        takeJavaCalls();
        _recordSequence = true;
    }
    // Adds the calls made after the last event, then moves the record out. It is empty afterwards
    // while recording goes on, so a test can look before and after a step().
    std::vector<std::string> sequence() {
        for (std::string& call : calls())
            _sequence.push_back(std::move(call));
        return std::move(_sequence);
    }
    static Achievement* achievement(size_t index) { return Achievement::getAchievements().at(index); }
    static std::string unlock(size_t index) {
        return "unlockAchievement(" + achievement(index)->getGameServicesId() + ")";
    }
    // Sets the state only: nothing is reported, unlike NativeUtils::signIn(), whose change comes
    // from the Java thread.
    void signIn() { setJavaSetting("skerrin.gameServices.signedIn", "true"); }

    std::thread::id _gameThread = std::this_thread::get_id();
    std::vector<std::string> _events;
    bool _recordSequence = false;
    std::vector<std::string> _sequence;
};

const std::string kFriendsRequest =
    std::string("requestFriendScores(") + GCManagerAndroid::kDistanceLeaderboardId + ")";
// The 250 has to match the _bestDistance that the tests set.
const std::string kBestSubmitted =
    std::string("submitScore(") + GCManagerAndroid::kDistanceLeaderboardId + ",250)";

} // namespace

TEST_F(GameServicesTest, ASignInReachesTheGameThreadThenAsksForTheFriendsScores) {
    GameManager::getInstance()->_bestDistance = 250;
    NativeUtils::signIn();
    waitForJavaThreads();
    EXPECT_THAT(_events, IsEmpty()); // queued for the game thread

    // Drops the sign-in's own calls, so what follows is what the game thread did with the change.
    takeJavaCalls();
    step();
    EXPECT_THAT(_events, ElementsAre(GCManager::GCChangedStateNotification));
    const auto calls = takeJavaCalls();
    EXPECT_THAT(calls, Contains(kFriendsRequest));
    EXPECT_THAT(calls,
                Contains(std::string("submitScore(") + GCManagerAndroid::kDistanceLeaderboardId + ",250)"));

    // The answer to the friends' request comes from the Java side and posts the second event.
    deliverJavaCallbacks();
    EXPECT_THAT(_events,
                ElementsAre(GCManager::GCChangedStateNotification, GCManager::GCScoresRefreshedNotification));
}

// Starts signed in with a best distance to submit, so the absence of a request and a score comes
// from signing out and not from having nothing to send.
TEST_F(GameServicesTest, ASignOutPostsTheChangeAndAsksForNothing) {
    setJavaSetting("skerrin.gameServices.signedIn", "true");
    GameManager::getInstance()->_bestDistance = 250;
    NativeUtils::signOut();
    waitForJavaThreads();
    takeJavaCalls();
    step();
    EXPECT_THAT(_events, ElementsAre(GCManager::GCChangedStateNotification));
    const auto calls = takeJavaCalls();
    EXPECT_THAT(calls, Not(Contains(kFriendsRequest)));
    for (const auto& call : calls)
        EXPECT_EQ(call.rfind("submitScore", 0), std::string::npos) << call;
}

TEST_F(GameServicesTest, NoBestDistanceIsSubmittedBeforeTheFirstRun) {
    NativeUtils::signIn();
    waitForJavaThreads();
    takeJavaCalls();
    step();
    for (const auto& call : takeJavaCalls())
        EXPECT_EQ(call.rfind("submitScore", 0), std::string::npos) << call;
}

TEST_F(GameServicesTest, EventsFromTheJavaThreadKeepTheirOrder) {
    // Sign in, ask for scores, sign out, sign in: each report in the order it was made.
    NativeUtils::signIn();
    NativeUtils::requestFriendScores(GCManagerAndroid::kDistanceLeaderboardId);
    NativeUtils::signOut();
    // All three reports are queued before the single step(), so the list shows the order of the
    // queue.
    waitForJavaThreads();
    step();
    EXPECT_THAT(_events,
                ElementsAre(GCManager::GCChangedStateNotification, GCManager::GCScoresRefreshedNotification,
                            GCManager::GCChangedStateNotification));
}

// The friends' scores are asked for before the event goes out: the listener takes the calls made
// so far and then adds the event's name. Achievements 3 and 1 are marked in that order but
// unlocked by index, 1 first.
TEST_F(GameServicesTest, ASignInAsksForTheFriendsScoresThenPostsThenSyncsThenSubmitsTheBest) {
    achievement(3)->setIsAccomplished(true);
    achievement(1)->setIsAccomplished(true);
    GameManager::getInstance()->_bestDistance = 250;
    signIn();
    recordSequence();
    GCManagerAndroid::googlePlayDidChangeState();
    EXPECT_THAT(sequence(), ElementsAre(kFriendsRequest, GCManager::GCChangedStateNotification, unlock(1),
                                        unlock(3), kBestSubmitted));
    deliverJavaCallbacks();
}

TEST_F(GameServicesTest, WithNoBestDistanceTheAchievementsAreStillSynced) {
    achievement(0)->setIsAccomplished(true);
    signIn();
    recordSequence();
    GCManagerAndroid::googlePlayDidChangeState();
    EXPECT_THAT(sequence(), ElementsAre(kFriendsRequest, GCManager::GCChangedStateNotification, unlock(0)));
    deliverJavaCallbacks();
}

// Has an achievement and a best distance waiting but does not sign in, so nothing except the event
// may follow.
TEST_F(GameServicesTest, SignedOutAChangeOnlyPosts) {
    achievement(0)->setIsAccomplished(true);
    GameManager::getInstance()->_bestDistance = 250;
    recordSequence();
    GCManagerAndroid::googlePlayDidChangeState();
    EXPECT_THAT(sequence(), ElementsAre(GCManager::GCChangedStateNotification));
}

// The entry point may only queue the change. It is called with null arguments, so it must manage
// without its JNIEnv and class. After join() the record is still empty, and step() then brings the
// same sequence as a direct call.
TEST_F(GameServicesTest, AnEntryPointCalledOnAForeignThreadChangesNothingUntilTheGameThreadRuns) {
    achievement(0)->setIsAccomplished(true);
    GameManager::getInstance()->_bestDistance = 250;
    signIn();
    recordSequence();
    std::thread foreign(
        [] { Java_com_brastovelin_utils_NativeUtils_googlePlayDidChangeState(nullptr, nullptr); });
    foreign.join();
    EXPECT_THAT(sequence(), IsEmpty()) << "no bridge call and no event off the game thread";
    step();
    EXPECT_THAT(sequence(), ElementsAre(kFriendsRequest, GCManager::GCChangedStateNotification, unlock(0),
                                        kBestSubmitted));
    deliverJavaCallbacks();
}
