// The summary of the local player's standing and its countdown to the end of the period.
#include <string>
#include <vector>

#include "core/text/LocalizedString.h"
#include "core/text/TimeUtil.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuLayer.h"
#include "online/LeaderboardLayer.h"
#include "online/LeaderboardResume.h"
#include "online/LeaderboardScreensSupport.h"
#include "online/LeaderboardTimerNode.h"

namespace {

// The tests drive the countdown node and the standing summary frame by frame against a scripted
// leaderboard and a wall clock set by hand. A timer holds an absolute end time, redraws its text
// on each frame and posts a reset event when the end passes. The summary hears that event and
// starts a new refresh chain, then shows its spinner, its message or its data as the manager's
// state changes. Replies arrive a frame after the request, so a check made before a step sees the
// request under way, and one made after settle() sees its result.
class LeaderboardTimerTest : public LeaderboardScreenTest {
protected:
    void SetUp() override {
        LeaderboardScreenTest::SetUp();
        // A fixed start lets a test state an end time exactly, such as 1.0e9 + 86399.
        setWallClock(1.0e9);
        // The event's user data is kept as well as the count, so a test can tell which timer
        // posted.
        engine::Director::getInstance()->getEventDispatcher()->addListener(
            engine::CustomEventListener::create(
                LeaderboardTimerNode::LeaderboardTimerNodeDidResetTimer,
                [this](engine::CustomEvent* e) { _resets.push_back(e->getUserData()); }),
            scene());
    }
    // A failed create is recorded with EXPECT, since gtest's ASSERT macros only work in functions
    // that return void.
    LeaderboardTimerNode* addTimer() {
        LeaderboardTimerNode* timer = LeaderboardTimerNode::create(engine::Vec2(0.0f, 0.5f));
        EXPECT_NE(timer, nullptr);
        if (timer) scene()->addChild(timer);
        return timer;
    }
    static std::string shows(const LeaderboardTimerNode* timer) { return timer->getLabel()->getString(); }

    std::vector<void*> _resets;
};

TEST_F(LeaderboardTimerTest, TheCountdownReadsHoursMinutesAndSeconds) {
    struct Case {
        float remaining;
        const char* text;
    };
    // The fraction is dropped, not rounded: 3661.7 s reads as 3661 = 3600 + 60 + 1. Hours don't
    // wrap at a day: 200000 = 55 * 3600 + 33 * 60 + 20.
    for (const Case& c : {Case{3661.7f, "01:01:01"}, Case{59.2f, "00:00:59"}, Case{0.4f, "00:00:00"},
                          Case{200000.0f, "55:33:20"}}) {
        LeaderboardTimerNode* timer = addTimer();
        timer->resetTime(c.remaining);
        step();
        EXPECT_EQ(shows(timer), c.text) << c.remaining;
        timer->removeFromParent();
    }
    // A text of 00:00:00 is not yet the end: the 0.4 s case showed it with time still left, so no
    // event was posted.
    EXPECT_TRUE(_resets.empty());

    // Logged out the manager knows 86399 s; a moment after the timer is made it reads 23:59:58.
    LeaderboardTimerNode* timer = addTimer();
    EXPECT_DOUBLE_EQ(timer->getEndTime(), 1.0e9 + 86399.0);
    EXPECT_EQ(timer->getLabel()->getAnchorPoint(), engine::Vec2(0.0f, 0.5f));
    // 86399 - 0.3 leaves 86398.7 s, shown as 86398 whole seconds, which is 23:59:58.
    advanceWallClock(0.3);
    step();
    EXPECT_EQ(shows(timer), "23:59:58");

    // Logged in, the service's remaining time.
    board->remainingSeconds = 7200;
    loginNow();
    // The end time is already known when create returns, so the login and the board's 7200 s have
    // to come before the new timer is made.
    timer = addTimer();
    step();
    EXPECT_EQ(shows(timer), "02:00:00");
}

TEST_F(LeaderboardTimerTest, ThePeriodsEndStartsTheNextWhereItEndedAndPostsOnce) {
    LeaderboardTimerNode* timer = addTimer();
    timer->resetTime(0.4f);
    step();
    EXPECT_EQ(shows(timer), "00:00:00");
    advanceWallClock(0.5); // 0.1 s past the end
    step();
    ASSERT_EQ(_resets.size(), 1u);
    EXPECT_EQ(_resets[0], timer);
    EXPECT_EQ(shows(timer), "23:59:59");
    // The next end is counted from the old end, not from the frame that noticed it: 86400 - 0.1
    // leaves 86399.9 s. Counting from the late frame would let the periods drift.
    EXPECT_NEAR(timer->getEndTime() - TimeUtil::nowSeconds(), 86399.9, 0.01)
        << "the late frame shortens the period";
    advance(1.0);
    EXPECT_EQ(_resets.size(), 1u);
}

TEST_F(LeaderboardTimerTest, APauseOfTwoPeriodsCatchesUpOnePeriodAFrame) {
    LeaderboardTimerNode* timer = addTimer();
    timer->resetTime(100.0f);
    step();
    // The clock now stands 10 s past the third end. Each frame moves the end by a single period,
    // so the remainder goes from -172810 to -86410, then to -10, then to 86390, which is 23:59:50.
    advanceWallClock(100.0 + 2 * 86400.0 + 10.0);
    std::vector<size_t> events;
    std::vector<std::string> texts;
    for (int frame = 0; frame < 4; ++frame) {
        step();
        events.push_back(_resets.size());
        texts.push_back(shows(timer));
    }
    // The first three frames each post one event, and the fourth finds the end ahead of it and
    // posts none.
    EXPECT_EQ(events, (std::vector<size_t>{1, 2, 3, 3}));
    EXPECT_EQ(texts[2], "23:59:50");
    EXPECT_EQ(texts[3], "23:59:50");
    EXPECT_NE(texts[0].find('-'), std::string::npos) << "the negative remainder as computed: " << texts[0];
}

class LeaderboardResumeTest : public LeaderboardScreenTest {
protected:
    // Without a parent the summary goes straight into the scene. The button test passes a menu
    // instead, because the buttons act on the menu that holds the summary.
    LeaderboardResume* addResume(engine::Node* parent = nullptr) {
        LeaderboardResume* resume = LeaderboardResume::create();
        EXPECT_NE(resume, nullptr);
        if (!resume) return nullptr;
        resume->setPosition(512, 384);
        (parent ? parent : scene())->addChild(resume);
        return resume;
    }
    static const engine::Node* container(const LeaderboardResume* r) { return r->getContainer(); }
};

TEST_F(LeaderboardResumeTest, TheSummaryFollowsTheManagersStates) {
    // The own line is answered but the next request of the chain fails, so the manager ends up
    // logged in and without data.
    board->failAt = "top";
    LeaderboardResume* resume = addResume();
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(board->logins, 1) << "built while logged out, it logs in";
    EXPECT_FALSE(shown(resume, LeaderboardResume::kContainerTag));
    EXPECT_FALSE(shown(resume, LeaderboardResume::kSpinnerTag));
    EXPECT_TRUE(shown(resume, LeaderboardResume::kMessageTag)) << "no data, nothing running";

    // The login's event redraws; a refresh under way shows the spinner alone.
    step();
    step();
    ASSERT_TRUE(manager()->isLogged());
    manager()->refreshLeaderboard(false);
    // The redraw is asked for by hand here to catch the chain before its first reply. After
    // settle() below nobody calls refresh(), so the summary has to follow the chain's end by
    // itself.
    resume->refresh();
    EXPECT_TRUE(shown(resume, LeaderboardResume::kSpinnerTag));
    EXPECT_FALSE(shown(resume, LeaderboardResume::kMessageTag));
    EXPECT_FALSE(shown(resume, LeaderboardResume::kContainerTag));
    settle();
    EXPECT_FALSE(shown(resume, LeaderboardResume::kSpinnerTag));
    EXPECT_TRUE(shown(resume, LeaderboardResume::kMessageTag));
    EXPECT_EQ(text(resume, LeaderboardResume::kMessageTag),
              LocalizedString("LEADERBOARD_PLAYER_CANT_CONNECT"));

    // The service reads this flag from the board whenever it is asked, so a redraw is enough to
    // change the message, with no new login or chain.
    board->mustUpdate = true;
    resume->refresh();
    EXPECT_EQ(text(resume, LeaderboardResume::kMessageTag),
              LocalizedString("LEADERBOARD_PLAYER_MUST_UPDATE_GAME"));

    // Data: flag, name, values, and "-" for a score and rank below 1.
    board->failAt.clear();
    // Rank and score stay 0 to bring out the dashes, and the lower-case country code has to end up
    // as the upper-case frame name IT.png.
    board->mine = player(myIdent(), 0, 0, "it", "Luca");
    board->mine.value1 = 1200;
    board->mine.value2 = 3;
    board->mine.value3 = 45;
    manager()->refreshLeaderboard(true);
    settle();
    EXPECT_TRUE(shown(resume, LeaderboardResume::kContainerTag));
    EXPECT_FALSE(shown(resume, LeaderboardResume::kMessageTag));
    const engine::Node* box = container(resume);
    EXPECT_EQ(text(box, LeaderboardResume::kNameTag), "Luca");
    EXPECT_EQ(text(box, LeaderboardResume::kValue1Tag), "1,200");
    EXPECT_EQ(text(box, LeaderboardResume::kValue3Tag), "45");
    EXPECT_EQ(text(box, LeaderboardResume::kScoreTag), "-");
    EXPECT_EQ(text(box, LeaderboardResume::kRankTag), "-");
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(box->getChildByTag(LeaderboardResume::kFlagTag))->getFrameName(),
              "IT.png");
    EXPECT_EQ(text(box, LeaderboardResume::kShowCaptionTag), LocalizedString("LEADERBOARD_SHOW"));
    // The mark is a hidden placeholder in the layout: it is never seen, but the timer must stand
    // at its position.
    EXPECT_FALSE(shown(box, LeaderboardResume::kTimerMarkTag));
    EXPECT_EQ(resume->getTimer()->getPosition(),
              box->getChildByTag(LeaderboardResume::kTimerMarkTag)->getPosition());

    // A changed country redraws at once.
    manager()->updateMyCountry("FR");
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(box->getChildByTag(LeaderboardResume::kFlagTag))->getFrameName(),
              "FR.png");
}

TEST_F(LeaderboardResumeTest, BuiltLoggedInItRefreshesAndThePeriodsEndForcesAnotherChain) {
    board->mine = player(myIdent(), 12, 3456, "ES", "Me");
    loginNow();
    LeaderboardResume* resume = addResume();
    ASSERT_NE(resume, nullptr);
    // The board counts a chain when its own-line request is sent, so the number is right before
    // any reply has come.
    EXPECT_EQ(board->chains, 1) << "logged in without data: a refresh";
    settle();
    EXPECT_EQ(text(container(resume), LeaderboardResume::kScoreTag), "3,456");
    EXPECT_EQ(text(container(resume), LeaderboardResume::kRankTag), "12");

    addResume();
    EXPECT_EQ(board->chains, 1) << "with data, a second summary asks for nothing";
    // Two summaries are in the scene by now, yet the count below rises by only one. The null user
    // data shows that the summary doesn't need to know the sender.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        LeaderboardTimerNode::LeaderboardTimerNodeDidResetTimer, nullptr);
    EXPECT_EQ(board->chains, 2) << "forced past the fresh cache";
    EXPECT_TRUE(shown(resume, LeaderboardResume::kSpinnerTag));
    settle();
    EXPECT_TRUE(shown(resume, LeaderboardResume::kContainerTag));
    EXPECT_TRUE(capture("leaderboard-resume"));
}

TEST_F(LeaderboardResumeTest, ItsButtonsCallTheMenuItSitsIn) {
    MenuLayer* menu = MenuLayer::create(nullptr);
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu);
    LeaderboardResume* resume = addResume(menu);
    ASSERT_NE(resume, nullptr);
    auto* buttons =
        dynamic_cast<engine::Menu*>(container(resume)->getChildByTag(LeaderboardResume::kMenuTag));
    ASSERT_NE(buttons, nullptr);
    auto* settings =
        dynamic_cast<engine::MenuItem*>(buttons->getChildByTag(LeaderboardResume::kSettingsButtonTag));
    ASSERT_NE(settings, nullptr);
    // The settings button is fully transparent but still has to work when activated.
    EXPECT_EQ(settings->getOpacity(), 0);

    // Counts only the leaderboard pop-ups that are direct children of the menu at the screen's z
    // order, so the summary itself and other children don't add to it.
    auto popUps = [&] {
        size_t n = 0;
        for (engine::Node* child : menu->getChildren())
            n += dynamic_cast<LeaderboardLayer*>(child) != nullptr &&
                 child->getLocalZOrder() == MenuLayer::kScreenZ;
        return n;
    };
    // The log may already hold sounds, so the check is that it grows and that its last entry is
    // the button's.
    const size_t sounds = engine::AudioEngine::getLog().size();
    dynamic_cast<engine::MenuItem*>(buttons->getChildByTag(LeaderboardResume::kShowButtonTag))->activate();
    EXPECT_EQ(popUps(), 1u);
    EXPECT_GT(engine::AudioEngine::getLog().size(), sounds);
    EXPECT_EQ(engine::AudioEngine::getLog().back().file, "buttonOpen.ogg");
    // Taken with the leaderboard pop-up already open, so that the settings pop-up is the one child
    // added after it.
    const size_t children = menu->getChildrenCount();
    settings->activate();
    EXPECT_EQ(menu->getChildrenCount(), children + 1) << "the settings pop-up";
}

} // namespace
