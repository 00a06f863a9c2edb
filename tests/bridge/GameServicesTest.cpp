// Sign-in changes and friends' scores reported by the Java side's game-services thread.
#include <gmock/gmock.h>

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

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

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
                EXPECT_EQ(std::this_thread::get_id(), _gameThread);
            });
            engine::Director::getInstance()->getEventDispatcher()->addListener(listener, scene);
        }
    }

    std::thread::id _gameThread = std::this_thread::get_id();
    std::vector<std::string> _events;
};

const std::string kFriendsRequest =
    std::string("requestFriendScores(") + GCManagerAndroid::kDistanceLeaderboardId + ")";

} // namespace

TEST_F(GameServicesTest, ASignInReachesTheGameThreadThenAsksForTheFriendsScores) {
    GameManager::getInstance()->_bestDistance = 250;
    NativeUtils::signIn();
    waitForJavaThreads();
    EXPECT_THAT(_events, IsEmpty()); // queued for the game thread

    takeJavaCalls();
    step();
    EXPECT_THAT(_events, ElementsAre(GCManager::GCChangedStateNotification));
    const auto calls = takeJavaCalls();
    EXPECT_THAT(calls, Contains(kFriendsRequest));
    EXPECT_THAT(calls,
                Contains(std::string("submitScore(") + GCManagerAndroid::kDistanceLeaderboardId + ",250)"));

    deliverJavaCallbacks();
    EXPECT_THAT(_events,
                ElementsAre(GCManager::GCChangedStateNotification, GCManager::GCScoresRefreshedNotification));
}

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
    waitForJavaThreads();
    step();
    EXPECT_THAT(_events,
                ElementsAre(GCManager::GCChangedStateNotification, GCManager::GCScoresRefreshedNotification,
                            GCManager::GCChangedStateNotification));
}
