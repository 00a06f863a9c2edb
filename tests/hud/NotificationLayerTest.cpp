// The notification queue: one row at a time at the bottom middle, scores before missions before
// achievements, each row 3 s from its start to the next; scores held by value, so the scene can
// go while a score row shows or scores wait.
#include <string>
#include <vector>

#include "career/Mission.h"
#include "career/MissionRow.h"
#include "common/ScreenFixture.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "hud/NotificationLayer.h"
#include "online/ScoreBeatenRow.h"
#include "play/GameScene.h"
#include "rewards/Achievement.h"
#include "rewards/AchievementLayer.h"
#include "rewards/AchievementRow.h"
#include "world/markers/Buoy.h"

namespace {

// Each test puts a real NotificationLayer into a scene and drives it from outside: post()
// dispatches the same named events the game uses, step() and advance() let time pass, and the
// result is read back through getShownRow(), the three queues and the child count. nameOf() turns
// a row into a short string so that a whole sequence can be compared at once. The layer hears
// events only while its scene is running, so a test must add it to the running scene before it
// posts.
class NotificationLayerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useSheets({"form.plist", "achievement1.plist", "achievement2.plist", "mission1.plist"});
    }
    // The check for null is an EXPECT because the fatal ASSERT macros can only be used in
    // functions returning void.
    NotificationLayer* addLayer(engine::Node* parent) {
        NotificationLayer* layer = NotificationLayer::create();
        EXPECT_NE(layer, nullptr);
        parent->addChild(layer, 6, 9);
        return layer;
    }
    // The data travels as an untyped pointer, so the event name alone tells the listener what it
    // points to: a Mission, an Achievement or a UserScore. Name and data must be paired correctly
    // here, as the compiler cannot check it.
    static void post(const std::string& name, void* data) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
    }
    static Mission* mission(size_t i) { return Mission::getMissions(MilitarRangeType::Private).at(i); }
    static Achievement* achievement(size_t i) { return Achievement::getAchievements().at(i); }
    // What a row shows, as "M<id>", "A<id>" or "S<name>".
    static std::string nameOf(engine::Node* row) {
        // The casts are tried in turn, and a cast of null gives null, so a missing row falls
        // through to the empty string while a row of some other class gives "?".
        if (auto* m = dynamic_cast<MissionRow*>(row)) return "M" + std::to_string(m->getMission()->id);
        if (auto* a = dynamic_cast<AchievementRow*>(row))
            return "A" + std::to_string(a->getAchievement()->getId());
        if (auto* s = dynamic_cast<ScoreBeatenRow*>(row)) return "S" + s->getScore().name;
        return row ? "?" : "";
    }
};

// One notice to post at a moment (seconds after the first).
struct Arrival {
    double at;
    char kind; // 'M' mission, 'A' achievement, 'S' score
    // Index into the missions, the achievements or the local scores array, depending on kind.
    size_t index;
};

// shown and startsAt run in parallel: row i must be shown[i] and start at startsAt[i]. The
// arrivals must be sorted by time, since the loop stops at the first one not yet due.
struct QueueCase {
    const char* what;
    std::vector<Arrival> arrivals;
    std::vector<std::string> shown; // in order
    std::vector<double> startsAt;   // of each row, seconds after the first arrival
};

TEST_F(NotificationLayerTest, RowsFollowOneAnotherByPriority) {
    const std::string m0 = "M" + std::to_string(mission(0)->id), m1 = "M" + std::to_string(mission(1)->id);
    const std::string a0 = "A" + std::to_string(achievement(0)->getId());
    const std::string a1 = "A" + std::to_string(achievement(1)->getId());
    // In the last case Anna at 1.0 s and Bruno at 1.5 s arrive while a0 holds the place until 3 s.
    // They then take 3 s and 6 s, the mission that has waited since 0.2 s gets 9 s, and the
    // achievement from 0.4 s gets 12 s.
    const QueueCase cases[] = {
        {"two missions in one frame", {{0, 'M', 0}, {0, 'M', 1}}, {m0, m1}, {0, 3}},
        {"achievement, mission, score within a second",
         {{0, 'A', 0}, {0.3, 'M', 0}, {0.8, 'S', 0}},
         {a0, "SAnna", m0},
         {0, 3, 6}},
        {"two scores during an achievement row go before what waited",
         {{0, 'A', 0}, {0.2, 'M', 0}, {0.4, 'A', 1}, {1.0, 'S', 0}, {1.5, 'S', 1}},
         {a0, "SAnna", "SBruno", m0, a1},
         {0, 3, 6, 9, 12}},
    };
    UserScore scores[] = {{UserScoreType::GameServices, "p1", "Anna", false, 120},
                          {UserScoreType::GameServices, "p2", "Bruno", false, 300}};
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.what);
        NotificationLayer* layer = addLayer(scene());
        std::vector<std::string> shown;
        std::vector<double> startsAt;
        engine::Node* last = nullptr;
        size_t next = 0;
        // 1200 frames are 20 s. The longest case starts its fifth row at 12 s and ends it at about
        // 15 s, so the queues have time to run empty before the final checks.
        for (int frame = 0; frame < 60 * 20; ++frame) {
            const double now = frame / 60.0;
            // next is not reset between frames, so each arrival is posted once, and arrivals with
            // the same time go out in the same frame. The tiny margin keeps rounding from pushing
            // one a frame later.
            for (; next < c.arrivals.size() && c.arrivals[next].at <= now + 1e-9; ++next) {
                const Arrival& a = c.arrivals[next];
                if (a.kind == 'M') post(Mission::MissionAccomplishedNotification, mission(a.index));
                if (a.kind == 'A')
                    post(Achievement::AchievementAccomplishedNotification, achievement(a.index));
                if (a.kind == 'S') {
                    UserScore posted = scores[a.index]; // the buoy keeps it only for the dispatch
                    post(Buoy::ScoreBeatenNotification, &posted);
                    // Changing the name straight after the dispatch exposes a layer that kept the
                    // pointer: its row would read "Schanged" instead of "SAnna".
                    posted.name = "changed";
                }
            }
            // The row is read after posting and before the frame runs, so a row that starts during
            // the dispatch is recorded at the arrival's own time.
            engine::Node* row = layer->getShownRow();
            if (row && row != last) {
                shown.push_back(nameOf(row));
                startsAt.push_back(now);
                EXPECT_EQ(layer->getChildrenCount(), 1u) << "one row at a time";
            }
            // Also set when no row shows, so after a gap a new row counts as new even if it is
            // allocated at the address of the removed one.
            last = row;
            step();
        }
        EXPECT_EQ(shown, c.shown);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(startsAt.size(), c.startsAt.size());
        // The allowance is two and a half frames, about 0.04 s, since rows can only start on frame
        // boundaries.
        for (size_t i = 0; i < startsAt.size(); ++i)
            EXPECT_NEAR(startsAt[i], c.startsAt[i], 2.5 / 60) << "row " << i;
        EXPECT_TRUE(layer->getScoreQueue().empty() && layer->getMissionQueue().empty() &&
                    layer->getAchievementQueue().empty());
        EXPECT_EQ(layer->getShownRow(), nullptr);
        // Without this the next case would have two layers hearing the same events.
        layer->removeFromParent();
    }
}

TEST_F(NotificationLayerTest, ARowRisesFromBelowTheBottomStandsAndGoesDown) {
    NotificationLayer* layer = addLayer(scene());
    // Emptied first, so a "bonus.ogg" found below was played for this row.
    engine::AudioEngine::clearLog();
    post(Achievement::AchievementAccomplishedNotification, achievement(0));
    auto* row = dynamic_cast<AchievementRow*>(layer->getShownRow());
    ASSERT_NE(row, nullptr);
    // With the anchor at the middle of the top edge, the row's y is the height of its top. At y 0
    // it hangs wholly below the screen, and at y equal to its scaled height it stands on the
    // bottom edge.
    EXPECT_EQ(row->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(row->getPositionX(), 512.0f);
    EXPECT_FLOAT_EQ(row->getPositionY(), 0.0f) << "its top on the bottom edge: out of view";
    const float height = row->getContentSize().height * row->getScaleY();
    EXPECT_GT(height, 0.0f);
    bool bonus = false;
    for (const auto& entry : engine::AudioEngine::getLog())
        bonus |= entry.call == "play" && entry.file == "bonus.ogg";
    EXPECT_TRUE(bonus);
    // The row's medal and text, from the achievement.
    auto* icon = dynamic_cast<engine::Sprite*>(row->getChildByTag(AchievementRow::kIconTag));
    auto* text = dynamic_cast<engine::Label*>(row->getChildByTag(AchievementRow::kTextTag));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(icon->getFrameName(), achievement(0)->getIcon());
    EXPECT_EQ(text->getString(), achievement(0)->getText());

    // The looks fall at 1.0 s and 2.4 s, when the row stands at full height, and at 3.1 s, just
    // past its 3 s.
    advance(1.0);
    EXPECT_NEAR(row->getPositionY(), height, 0.5f);
    advance(1.4);
    EXPECT_NEAR(row->getPositionY(), height, 0.5f) << "standing for 2 s";
    advance(0.7);
    EXPECT_EQ(layer->getShownRow(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "the row is removed";
}

TEST_F(NotificationLayerTest, EventsWithoutDataAreIgnoredAndEventsWithoutALayerAreLost) {
    NotificationLayer* layer = addLayer(scene());
    for (const std::string* name :
         {&Mission::MissionAccomplishedNotification, &Achievement::AchievementAccomplishedNotification,
          &Buoy::ScoreBeatenNotification})
        post(*name, nullptr);
    // One log line for each of the three events, so none is dropped silently.
    EXPECT_EQ(countLogLines("NotificationLayer: "), 3);
    EXPECT_EQ(layer->getShownRow(), nullptr);

    // A layer outside the running scene hears nothing.
    engine::Scene* elsewhere = engine::Scene::create();
    NotificationLayer* away = addLayer(elsewhere);
    // The listening layer goes first, so that the only one left is in a scene that never runs.
    layer->removeFromParent();
    UserScore score(UserScoreType::GameServices, "p", "Lost", false, 10);
    post(Buoy::ScoreBeatenNotification, &score);
    post(Mission::MissionAccomplishedNotification, mission(0));
    EXPECT_TRUE(away->getScoreQueue().empty());
    EXPECT_TRUE(away->getMissionQueue().empty());
    EXPECT_EQ(away->getShownRow(), nullptr);
}

// The first round has one score showing and nothing behind it. The second has one showing, two
// more waiting and a mission behind them.
TEST_F(NotificationLayerTest, TheSceneGoesWhileAScoreShowsAndScoresWait) {
    for (bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "scores waiting" : "a score showing");
        engine::Scene* play = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(play);
        // One frame lets the new scene take over, so that the layer is added to a running scene
        // and hears the posts.
        step();
        NotificationLayer* layer = addLayer(play);
        for (int i = 0; i < (waiting ? 3 : 1); ++i) {
            // Each score dies at the end of its pass, so row and queue must already live on their
            // own copies when the scene is replaced.
            UserScore score(UserScoreType::GameServices, "p" + std::to_string(i), "Friend", false, 100 + i);
            post(Buoy::ScoreBeatenNotification, &score);
        }
        if (waiting) post(Mission::MissionAccomplishedNotification, mission(0));
        ASSERT_NE(layer->getShownRow(), nullptr);
        advance(1.0);
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        // The showing row would have ended 2 s after the switch, so 4 s also covers the moment
        // when the next one would have started.
        advance(4.0); // the old scene, its layer and its row are gone; nothing dangles
        UserScore late(UserScoreType::GameServices, "q", "Late", false, 5);
        // No layer is left in the running scene, so this post must reach nothing that belonged to
        // the old one.
        post(Buoy::ScoreBeatenNotification, &late);
        step();
    }
}

TEST_F(NotificationLayerTest, AnAchievementRowShowsItsMedalAfterTheScreenSheetIsUnloaded) {
    useSheets({"uniform.plist"});
    // With the medal textures removed beforehand, the row has to bring in what it needs by itself.
    AchievementLayer::removeTextures();
    AchievementRow* row = AchievementRow::create(achievement(5), engine::Size());
    ASSERT_NE(row, nullptr);
    auto* icon = dynamic_cast<engine::Sprite*>(row->getChildByTag(AchievementRow::kIconTag));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getFrameName(), achievement(5)->getIcon());
    EXPECT_NE(icon->getSpriteFrame(), nullptr) << "the medals are not in the screen's sheet";
    // Its default size: five accomplished-mission icons by 1.2 of one.
    EXPECT_FLOAT_EQ(row->getContentSize().width, 5 * 64.0f);
    EXPECT_FLOAT_EQ(row->getContentSize().height, 1.2f * 64.0f);
    EXPECT_EQ(AchievementRow::create(nullptr, engine::Size()), nullptr);
}

} // namespace
