// The autoplay's touches from what a frame drew: the tap to play once the start-up is over,
// the held run button, a swipe up for a mine ahead, a swipe down for a shot coming, the
// armory's items and the tutorial's gestures, the end once the game's capture is written, and with more runs
// to play the back key to the menu and the tap to play again; the menu's daily-reward pop-up visited before
// the tap to play (closed by a tap beside it), and the daily-prize screen claimed with the back key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Autoplay.h"
#include "HostOptions.h"
#include "engine/render/Renderer.h"

using engine::DrawEntry;
using engine::DrawKind;
using engine::RecordedFrame;
using engine::Vec2;
using host::Autoplay;
using host::InputEvent;

namespace {

constexpr float kW = 1024.0f, kH = 768.0f;

struct Picture {
    const char* type;
    const char* detail;
    float x, y, w, h;      // points, y up
    const char* name = ""; // the node's name
};

void draw(RecordedFrame& frame, const std::vector<Picture>& pictures) {
    frame.clear();
    for (const Picture& p : pictures) {
        DrawEntry& e = frame.entries.next();
        e = DrawEntry();
        e.kind = DrawKind::Quad;
        e.sourceType = p.type;
        e.sourceDetail = p.detail;
        e.sourceName = p.name;
        for (Vec2 corner :
             {Vec2(p.x, p.y), Vec2(p.x + p.w, p.y), Vec2(p.x, p.y + p.h), Vec2(p.x + p.w, p.y + p.h)}) {
            engine::Vertex v;
            v.position = corner;
            e.vertices.push_back(v);
        }
    }
}

// Finger speed of touch 1's move, in view points a second (1/60 s a frame), positive down.
float swipeSpeed(const std::vector<InputEvent>& began, const std::vector<InputEvent>& moved) {
    for (const InputEvent& b : began)
        for (const InputEvent& m : moved)
            if (b.touchId == 1 && m.touchId == 1 && b.kind == InputEvent::Kind::Began &&
                m.kind == InputEvent::Kind::Moved)
                return (m.point.y - b.point.y) * 60.0f;
    return 0.0f;
}

bool has(const std::vector<InputEvent>& events, InputEvent::Kind kind, int touch) {
    for (const InputEvent& e : events)
        if (e.kind == kind && e.touchId == touch) return true;
    return false;
}

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("autoplay-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        capture = (folder / "screenshot.png").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Plays frames showing the menu over the play scene until the tap to play, then past the
    // hold: returns the frame after.
    int startRun(Autoplay& autoplay) {
        int frame = 0;
        for (; frame < 400; ++frame) {
            draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
            autoplay.eventsForFrame(frame, last, events);
            if (autoplay.getRunStartFrame() >= 0 && has(events, InputEvent::Kind::Began, 0)) return frame + 1;
        }
        ADD_FAILURE() << "the run button was never held";
        return frame;
    }

    std::filesystem::path folder;
    std::string capture;
    RecordedFrame last;
    std::vector<InputEvent> events;
};

TEST_F(AutoplayTest, TapsToPlayOnlyOnceTheStartUpIsOverThenHoldsTheRunButton) {
    Autoplay autoplay(engine::Size(kW, kH), capture);
    for (int frame = 0; frame < 200; ++frame) {
        draw(last, {{"SeaLayer", "", 0, 0, kW, 300}, {"Sprite", "loadingDoor1.png", 0, 0, 512, 768}});
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_TRUE(events.empty()) << "frame " << frame;
    }
    int tapFrame = -1;
    for (int frame = 200; frame < 400 && tapFrame < 0; ++frame) {
        draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
        autoplay.eventsForFrame(frame, last, events);
        if (has(events, InputEvent::Kind::Began, 2)) tapFrame = frame;
    }
    ASSERT_GE(tapFrame, 200 + 59);
    EXPECT_EQ(autoplay.getRunStartFrame(), tapFrame);
    // The tap lifts two frames later; the run button goes down after and stays down.
    bool lifted = false, held = false;
    for (int frame = tapFrame + 1; frame < tapFrame + 200; ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        lifted = lifted || has(events, InputEvent::Kind::Ended, 2);
        held = held || has(events, InputEvent::Kind::Began, 0);
        EXPECT_FALSE(has(events, InputEvent::Kind::Ended, 0));
    }
    EXPECT_TRUE(lifted);
    EXPECT_TRUE(held);
}

TEST_F(AutoplayTest, SwipesUpForAMineOrTorpedoAndDownForAShotComing) {
    // The swipe threshold is 1.2 view heights a second.
    const float threshold = kH * 1.2f;
    struct Case {
        const char* name;
        Picture threat;
        float threatStepX, threatStepY; // how the threat moves a frame
        int expected;                   // -1 up, +1 down, 0 none
    };
    // The vehicle: 200..320 x 220..280.
    const Case cases[] = {
        {"a mine ahead", {"Sprite", "enemyMineBody.png", 420, 200, 60, 60}, 0.0f, 0.0f, -1},
        {"a mine far ahead", {"Sprite", "enemyMineBody.png", 950, 200, 60, 60}, 0.0f, 0.0f, 0},
        {"a mine behind", {"Sprite", "enemyMineBody.png", 20, 200, 60, 60}, 0.0f, 0.0f, 0},
        {"the mine's cross-hair", {"Sprite", "enemyMineCrossHair.png", 420, 200, 60, 60}, 0.0f, 0.0f, 0},
        {"a bomb coming", {"Sprite", "enemyBomberBomb.png", 450, 260, 20, 20}, -8.0f, 0.0f, 1},
        {"a bomb going away", {"Sprite", "enemyBomberBomb.png", 450, 260, 20, 20}, 8.0f, 0.0f, 0},
        {"a bomb falling from above", {"Sprite", "enemyBomberBomb.png", 250, 420, 20, 20}, 0.0f, -6.0f, 1},
        {"an enemy shot from behind", {"Sprite", "gunPistolEnemy01.png", 60, 240, 20, 20}, 9.0f, 0.0f, 1},
        {"an enemy shot far off", {"Sprite", "gunPistolEnemy01.png", 900, 240, 20, 20}, -9.0f, 0.0f, 0},
        {"the soldier's own shot", {"Sprite", "gunPistolBody.png", 330, 250, 20, 8}, 12.0f, 0.0f, 0},
        {"a shot's trail", {"Sprite", "gunHeavyMachineGunTrail.png", 450, 250, 30, 4}, -8.0f, 0.0f, 0},
        {"a torpedo coming", {"Sprite", "gunTorpedo.png", 460, 200, 40, 10}, -8.0f, 0.0f, -1},
    };
    for (const Case& c : cases) {
        Autoplay autoplay(engine::Size(kW, kH), capture);
        int frame = startRun(autoplay);
        std::vector<InputEvent> began;
        Picture threat = c.threat;
        float speed = 0.0f;
        for (int i = 0; i < 6 && speed == 0.0f; ++i, ++frame) {
            draw(last, {{"SeaLayer", "", 0, 0, kW, 300},
                        {"Sprite", "vehicleBoat01.png", 200, 220, 120, 60},
                        threat});
            threat.x += c.threatStepX;
            threat.y += c.threatStepY;
            autoplay.eventsForFrame(frame, last, events);
            if (has(events, InputEvent::Kind::Began, 1))
                began = events;
            else if (!began.empty())
                speed = swipeSpeed(began, events);
        }
        if (c.expected < 0) {
            EXPECT_LT(speed, -threshold) << c.name;
        }
        if (c.expected > 0) {
            EXPECT_GT(speed, threshold) << c.name;
        }
        if (c.expected == 0) {
            EXPECT_TRUE(began.empty()) << c.name;
        }
        EXPECT_EQ(autoplay.getJumps(), c.expected < 0 ? 1 : 0) << c.name;
        EXPECT_EQ(autoplay.getDives(), c.expected > 0 ? 1 : 0) << c.name;
    }
}

// Shows the armory's pictures for `frames` frames from `frame`; the taps on touch 2, y up.
std::vector<Vec2> showArmory(Autoplay& autoplay, int& frame, int frames, RecordedFrame& last,
                             std::vector<InputEvent>& events, std::initializer_list<Picture> pictures) {
    std::vector<Vec2> taps;
    for (int i = 0; i < frames; ++i, ++frame) {
        draw(last, pictures);
        autoplay.eventsForFrame(frame, last, events);
        for (const InputEvent& e : events)
            if (e.touchId == 2 && e.kind == InputEvent::Kind::Began)
                taps.push_back(Vec2(e.point.x, kH - e.point.y));
    }
    return taps;
}

TEST_F(AutoplayTest, TakesTheFreeReviveTheVideoOnceAndAnItemNowAndThen) {
    const Picture sea{"SeaLayer", "", 0, 0, kW, 300};
    const Picture pack{"Sprite", "armoryIconHealthPack.png", 400, 400, 96, 96};
    const Picture coinTag{"Sprite", "guiCoin.png", 420, 370, 24, 24};
    const Picture video{"Sprite", "formVideoIcon.png", 520, 424, 48, 48};
    const Picture gun{"Sprite", "armoryIconRocketLauncher.png", 200, 400, 96, 96};
    const Picture flame{"Sprite", "armoryIconFlameShot.png", 320, 400, 96, 96};
    Autoplay autoplay(engine::Size(kW, kH), capture);
    int frame = startRun(autoplay);
    auto armory = [&](std::initializer_list<Picture> pictures) {
        std::vector<Vec2> taps = showArmory(autoplay, frame, 120, last, events, pictures);
        showArmory(autoplay, frame, 40, last, events, {sea}); // it leaves
        return taps;
    };

    // The first game's free revive: tapped once, after a second on screen.
    std::vector<Vec2> taps = armory({sea, pack});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], Vec2(448, 448));
    // A priced revive is left to run out; the video item is tapped once in the run.
    EXPECT_TRUE(armory({sea, pack, coinTag}).empty());
    taps = armory({sea, pack, coinTag, video});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], Vec2(544, 448));
    EXPECT_TRUE(armory({sea, pack, coinTag, video}).empty()) << "one video a run";
    // A stage's armory: one in three gets a purchase, a different item each time.
    std::vector<Vec2> bought;
    for (int i = 0; i < 6; ++i)
        for (Vec2 tap : armory({sea, gun, flame}))
            bought.push_back(tap);
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_NE(bought[0], bought[1]);
    EXPECT_EQ(autoplay.getBuys(), 4);
}

TEST_F(AutoplayTest, FollowsTheTutorialsGestures) {
    const Picture sea{"SeaLayer", "", 0, 0, kW, 300};
    const Picture hand{"Sprite", "tutorialPressHold.png", 460, 600, 96, 96};
    const Picture halo{"Sprite", "tutorialHalo.png", 480, 650, 48, 48};
    Autoplay autoplay(engine::Size(kW, kH), capture);
    int frame = startRun(autoplay);
    // The accelerate prompt: the finger stays down.
    for (int i = 0; i < 60; ++i, ++frame) {
        draw(last, {sea, hand, halo});
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_FALSE(has(events, InputEvent::Kind::Ended, 0)) << "frame " << frame;
    }
    // The brake: the hand alone lifts the finger, and it stays up while the hand fades in and out.
    bool lifted = false;
    for (int i = 0; i < 400; ++i, ++frame) {
        if (i % 100 < 50)
            draw(last, {sea, hand});
        else
            draw(last, {sea});
        autoplay.eventsForFrame(frame, last, events);
        lifted = lifted || has(events, InputEvent::Kind::Ended, 0);
        if (lifted) {
            EXPECT_FALSE(has(events, InputEvent::Kind::Began, 0)) << "frame " << frame;
        }
    }
    EXPECT_TRUE(lifted);
    // The swipe arrows (each until the step is over): a jump, then a dive; the finger is held again.
    bool held = false;
    for (int i = 0; i < 20; ++i, ++frame) {
        draw(last, {sea, {"Sprite", "tutorialSwipeUp.png", 480, 600, 64, 128}});
        autoplay.eventsForFrame(frame, last, events);
        held = held || has(events, InputEvent::Kind::Began, 0);
    }
    EXPECT_TRUE(held);
    EXPECT_EQ(autoplay.getJumps(), 1);
    for (int i = 0; i < 20; ++i, ++frame) {
        draw(last, {sea, {"Sprite", "tutorialSwipeDown.png", 480, 600, 64, 128}});
        autoplay.eventsForFrame(frame, last, events);
    }
    EXPECT_EQ(autoplay.getDives(), 1);
}

TEST_F(AutoplayTest, FinishesAfterTheGameCapturesTheEndOfTheRun) {
    std::ofstream(capture) << "older";
    Autoplay autoplay(engine::Size(kW, kH), capture);
    int frame = startRun(autoplay);
    draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
    for (int i = 0; i < 100; ++i, ++frame)
        autoplay.eventsForFrame(frame, last, events);
    EXPECT_FALSE(autoplay.isFinished()) << "a capture from before the run is not its end";
    std::filesystem::last_write_time(capture,
                                     std::filesystem::last_write_time(capture) + std::chrono::seconds(5));
    bool lifted = false;
    for (int i = 0; i < 1000 && !autoplay.isFinished(); ++i, ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        lifted = lifted || has(events, InputEvent::Kind::Ended, 0);
    }
    EXPECT_TRUE(lifted) << "the run button is let go";
    EXPECT_TRUE(autoplay.isFinished());
}

TEST_F(AutoplayTest, AnEndOfRunScreenThatWaitsForThePlayerIsClosedUntilTheProfileCountsTheRun) {
    // The poker game after chips were picked holds the chain: the profile counts the run only
    // once it is closed, with the back key as a person would.
    int gamesPlayed = 4;
    Autoplay autoplay(engine::Size(kW, kH), capture, 1, [&] { return gamesPlayed; });
    int frame = startRun(autoplay);
    draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
    std::ofstream(capture) << "capture";
    std::filesystem::last_write_time(capture,
                                     std::filesystem::last_write_time(capture) + std::chrono::seconds(5));
    std::vector<int> backs;
    for (int i = 0; i < 1000 && !autoplay.isFinished(); ++i, ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        if (has(events, InputEvent::Kind::KeyBack, 0)) {
            backs.push_back(frame);
            if (backs.size() == 3) ++gamesPlayed; // the third closes the last screen in the way
        }
    }
    ASSERT_EQ(backs.size(), 3u) << "no back key once the run is counted";
    EXPECT_EQ(backs[1] - backs[0], backs[2] - backs[1]) << "at a steady pace";
    EXPECT_TRUE(autoplay.isFinished());
    EXPECT_EQ(autoplay.getRunsOver(), 1);
}

// The game rewrites its capture at each run's end: a newer stamp than the one at the tap.
void touchCapture(const std::string& capture) {
    if (!std::filesystem::exists(capture)) std::ofstream(capture) << "capture";
    std::filesystem::last_write_time(capture,
                                     std::filesystem::last_write_time(capture) + std::chrono::seconds(5));
}

TEST_F(AutoplayTest, WithMoreRunsToPlayGoesBackToTheMenuAndTapsToPlayAgain) {
    Autoplay autoplay(engine::Size(kW, kH), capture, 2);
    int frame = startRun(autoplay);
    const int firstTap = autoplay.getRunStartFrame();
    draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
    touchCapture(capture);
    int backAt = -1;
    for (int i = 0; i < 1000 && backAt < 0; ++i, ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        if (has(events, InputEvent::Kind::KeyBack, 0)) backAt = frame;
    }
    ASSERT_GE(backAt, 0) << "no back key on the game-over screen";
    EXPECT_EQ(autoplay.getRunsOver(), 1);
    EXPECT_FALSE(autoplay.isFinished());

    // The game-over screen stays (a notice took the key): the key again, not a tap.
    int againAt = -1;
    for (int i = 0; i < 300 && againAt < 0; ++i, ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_FALSE(has(events, InputEvent::Kind::Began, 2)) << "frame " << frame;
        if (has(events, InputEvent::Kind::KeyBack, 0)) againAt = frame;
    }
    ASSERT_GE(againAt, 0);
    EXPECT_GE(againAt - backAt, 120);

    // The doors close and open on the menu: then, after the quiet, the tap to play.
    for (int i = 0; i < 100; ++i, ++frame) {
        draw(last, {{"SeaLayer", "", 0, 0, kW, 300}, {"Sprite", "loadingDoor1.png", 0, 0, 512, 768}});
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_TRUE(events.empty()) << "frame " << frame;
    }
    int secondTap = -1;
    for (int i = 0; i < 200 && secondTap < 0; ++i, ++frame) {
        draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
        autoplay.eventsForFrame(frame, last, events);
        if (has(events, InputEvent::Kind::Began, 2)) secondTap = frame;
    }
    ASSERT_GE(secondTap, 0) << "no tap to play the second run";
    EXPECT_EQ(autoplay.getRunStartFrame(), secondTap);
    EXPECT_GT(secondTap, firstTap);

    // The second run's end finishes it: no back key then.
    for (int i = 0; i < 100; ++i, ++frame)
        autoplay.eventsForFrame(frame, last, events);
    touchCapture(capture);
    for (int i = 0; i < 1000 && !autoplay.isFinished(); ++i, ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_FALSE(has(events, InputEvent::Kind::KeyBack, 0));
    }
    EXPECT_TRUE(autoplay.isFinished());
    EXPECT_EQ(autoplay.getRunsOver(), 2);
}

// A back key that reached the menu opened the quit prompt: it is closed before the tap to play,
// which it would swallow; the review prompt over a game-over screen is closed the same way.
TEST_F(AutoplayTest, APromptIsClosedWithTheBackKeyBeforeAnythingElse) {
    Autoplay autoplay(engine::Size(kW, kH), capture);
    int backs = 0, frame = 0;
    for (; frame < 200; ++frame) {
        draw(last, {{"SeaLayer", "", 0, 0, kW, 300},
                    {"Sprite", "formBackground.png", 212, 184, 600, 400, "quitPanel"}});
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_FALSE(has(events, InputEvent::Kind::Began, 2)) << "no tap to play under the prompt";
        backs += has(events, InputEvent::Kind::KeyBack, 0);
    }
    EXPECT_GE(backs, 2) << "pressed again while the prompt stays";
    EXPECT_LE(backs, 8) << "but not every frame";
    int tapAt = -1;
    for (const int until = frame + 200; frame < until && tapAt < 0; ++frame) {
        draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
        autoplay.eventsForFrame(frame, last, events);
        if (has(events, InputEvent::Kind::Began, 2)) tapAt = frame;
        EXPECT_FALSE(has(events, InputEvent::Kind::KeyBack, 0));
    }
    EXPECT_GE(tapAt, 200 + 59) << "the tap to play after the menu's quiet";

    // Another run is lost; the review prompt comes up on the game-over screen.
    Autoplay review(engine::Size(kW, kH), capture);
    frame = startRun(review);
    touchCapture(capture);
    bool closed = false;
    for (int i = 0; i < 60 && !closed; ++i, ++frame) {
        draw(last, {{"SeaLayer", "", 0, 0, kW, 300},
                    {"Sprite", "formBackground.png", 212, 184, 600, 400, "reviewPanel"}});
        review.eventsForFrame(frame, last, events);
        closed = has(events, InputEvent::Kind::KeyBack, 0);
    }
    EXPECT_TRUE(closed);
}

TEST_F(AutoplayTest, OneRunEndsWithoutTheBackKey) {
    Autoplay autoplay(engine::Size(kW, kH), capture);
    int frame = startRun(autoplay);
    draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
    touchCapture(capture);
    for (int i = 0; i < 1000 && !autoplay.isFinished(); ++i, ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_FALSE(has(events, InputEvent::Kind::KeyBack, 0));
    }
    EXPECT_TRUE(autoplay.isFinished());
    EXPECT_EQ(autoplay.getRunsOver(), 1);
}

TEST_F(AutoplayTest, BeforeTheTapToPlayTheDailyRewardPopUpIsOpenedAndClosed) {
    Autoplay autoplay(engine::Size(kW, kH), capture);
    const Picture sea{"SeaLayer", "", 0, 0, kW, 300};
    const Picture item{"Sprite", "menuDailyReward.png", 24, 336, 96, 96}; // y up
    const Picture cell{"Sprite", "dailyRewardCoins.png", 120, 190, 140, 140};
    int frame = 0, itemTap = -1;
    for (; frame < 200 && itemTap < 0; ++frame) {
        draw(last, {sea, item});
        autoplay.eventsForFrame(frame, last, events);
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::Kind::Began && e.touchId == 2) {
                itemTap = frame;
                EXPECT_EQ(e.point, Vec2(72, kH - 384)) << "on the item, in view points";
            }
    }
    ASSERT_GE(itemTap, 59);
    EXPECT_LT(autoplay.getRunStartFrame(), 0) << "not the tap to play";
    // The pop-up shows; it is looked at, then a tap beside it closes it (the back key would
    // open the quit prompt over the menu).
    int back = -1;
    for (; frame < itemTap + 200 && back < 0; ++frame) {
        draw(last, {sea, item, cell});
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_FALSE(has(events, InputEvent::Kind::KeyBack, 0));
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::Kind::Began && e.touchId == 2) {
                back = frame;
                EXPECT_EQ(e.point, Vec2(0.02f * kW, kH / 2)) << "beside the pop-up's panel";
            }
    }
    ASSERT_GE(back, itemTap + 90);
    // Gone: the tap to play in the middle comes a moment later, once.
    int playTap = -1;
    for (; frame < back + 200 && playTap < 0; ++frame) {
        draw(last, {sea, item});
        autoplay.eventsForFrame(frame, last, events);
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::Kind::Began && e.touchId == 2) {
                playTap = frame;
                EXPECT_EQ(e.point, Vec2(kW / 2, kH / 2));
            }
    }
    EXPECT_GE(playTap, back + 30);
    EXPECT_EQ(autoplay.getRunStartFrame(), playTap);
}

TEST_F(AutoplayTest, TheDailyPrizeScreenIsClaimedOnceAndTheRunEndsWhenItHasLeft) {
    Autoplay autoplay(engine::Size(kW, kH), capture);
    int frame = startRun(autoplay);
    touchCapture(capture);
    std::vector<int> backs;
    for (int i = 0; i < 500; ++i, ++frame) {
        draw(last, {{"SeaLayer", "", 0, 0, kW, 300}, {"Sprite", "dailyRewardCoins.png", 120, 190, 140, 140}});
        autoplay.eventsForFrame(frame, last, events);
        if (has(events, InputEvent::Kind::KeyBack, 0)) backs.push_back(frame);
        ASSERT_FALSE(autoplay.isFinished()) << "over while the prize screen shows";
    }
    EXPECT_EQ(backs.size(), 1u) << "one claim while the screen slides out by itself";
    draw(last, {{"SeaLayer", "", 0, 0, kW, 300}});
    for (int i = 0; i < 1000 && !autoplay.isFinished(); ++i, ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        EXPECT_FALSE(has(events, InputEvent::Kind::KeyBack, 0));
    }
    EXPECT_TRUE(autoplay.isFinished());
}

TEST(AutoplayRunsOption, CountsRunsFromOneAndRefusesTheRest) {
    struct Case {
        std::vector<const char*> args;
        host::ParseResult result;
        int runs;
    };
    const Case cases[] = {
        {{}, host::ParseResult::Run, 1},
        {{"--runs", "3"}, host::ParseResult::Run, 3},
        {{"--runs=1000000"}, host::ParseResult::Run, 1000000},
        {{"--runs", "0"}, host::ParseResult::Error, 1},
        {{"--runs", "1000001"}, host::ParseResult::Error, 1},
        {{"--runs", "two"}, host::ParseResult::Error, 1},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args{"skerrin", "--headless", "--autoplay"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        host::HostOptions o;
        testing::internal::CaptureStderr();
        const host::ParseResult result =
            host::parseHostOptions(int(args.size()), const_cast<char**>(args.data()), o);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result) << args.back() << ": " << errors;
        EXPECT_EQ(o.runs, c.runs) << args.back();
        if (c.result == host::ParseResult::Error) {
            EXPECT_NE(errors.find("--runs"), std::string::npos) << errors;
        }
    }

    // Without the autoplay nothing plays a second run: refused, not ignored.
    std::vector<const char*> manual{"skerrin", "--headless", "--runs", "2"};
    host::HostOptions o;
    testing::internal::CaptureStderr();
    EXPECT_EQ(host::parseHostOptions(int(manual.size()), const_cast<char**>(manual.data()), o),
              host::ParseResult::Error);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--autoplay"), std::string::npos);
}

} // namespace

namespace {

TEST_F(AutoplayTest, OpensAndClosesTheMenusMissionsPopUpBeforeTheTapToPlay) {
    Autoplay autoplay(engine::Size(kW, kH), capture);
    int itemTap = -1, back = -1, playTap = -1;
    for (int frame = 0; frame < 400 && playTap < 0; ++frame) {
        // The pop-up shows its separators from the frame after the tap until the back key.
        if (itemTap >= 0 && back < 0)
            draw(last, {{"SeaLayer", "", 0, 0, kW, 300},
                        {"Sprite", "formButtonMissions.png", 24, 24, 96, 96},
                        {"Sprite", "formSeparator.png", 240, 400, 560, 4}});
        else
            draw(last,
                 {{"SeaLayer", "", 0, 0, kW, 300}, {"Sprite", "formButtonMissions.png", 24, 24, 96, 96}});
        autoplay.eventsForFrame(frame, last, events);
        for (const InputEvent& e : events) {
            EXPECT_NE(e.kind, InputEvent::Kind::KeyBack) << "the back key would open the quit prompt";
            if (e.kind != InputEvent::Kind::Began || e.touchId != 2) continue;
            if (itemTap < 0) {
                itemTap = frame;
                EXPECT_EQ(e.point, Vec2(72, kH - 72)) << "the item's middle, y down";
            } else if (back < 0) {
                back = frame;
                EXPECT_EQ(e.point, Vec2(0.02f * kW, kH / 2)) << "a tap beside the pop-up closes it";
            } else {
                playTap = frame;
                EXPECT_EQ(e.point, Vec2(kW / 2, kH / 2));
            }
        }
    }
    ASSERT_GE(itemTap, 59);
    EXPECT_GE(back, itemTap + 60) << "the pop-up shows a second";
    EXPECT_LT(back, itemTap + 120);
    EXPECT_GT(playTap, back) << "closed before the tap to play";
    EXPECT_EQ(autoplay.getRunStartFrame(), playTap);
}

TEST_F(AutoplayTest, PassesTheMissionAccomplishedScreenWithTheBackKeyAndTapsEachUnlockPopUp) {
    int gamesPlayed = 1;
    Autoplay autoplay(engine::Size(kW, kH), capture, 1, [&] { return gamesPlayed; });
    int frame = startRun(autoplay);
    touchCapture(capture);
    gamesPlayed = 2; // the bookkeeping is done before the screen opens
    std::vector<int> backs, taps;
    bool runOver = false; // taps from then on look for the shop
    auto play = [&](int frames, std::initializer_list<Picture> pictures) {
        for (int i = 0; i < frames && !autoplay.isFinished(); ++i, ++frame) {
            draw(last, pictures);
            autoplay.eventsForFrame(frame, last, events);
            for (const InputEvent& e : events) {
                if (e.kind == InputEvent::Kind::KeyBack) backs.push_back(frame);
                if (e.kind == InputEvent::Kind::Began && e.touchId == 2 && !runOver) {
                    taps.push_back(frame);
                    EXPECT_EQ(e.point, Vec2(500, kH - 340)) << "the button's middle";
                }
            }
        }
    };
    // The screen shows for longer than the end of a run takes: never over while it shows.
    play(700, {{"SeaLayer", "", 0, 0, kW, 300}, {"Sprite", "range03Corporal.png", 100, 300, 160, 160}});
    EXPECT_FALSE(autoplay.isFinished());
    ASSERT_GE(backs.size(), 3u);
    EXPECT_EQ(backs[2] - backs[1], backs[1] - backs[0]);
    // Two pop-ups, one after the other: a tap on each after it has shown a while, no back key.
    const size_t backsBefore = backs.size();
    play(200, {{"SeaLayer", "", 0, 0, kW, 300},
               {"Sprite", "range03Corporal.png", 100, 300, 160, 160},
               {"Sprite", "formUnlockButtonNormal.png", 380, 300, 240, 80}});
    EXPECT_EQ(backs.size(), backsBefore);
    ASSERT_GE(taps.size(), 2u);
    EXPECT_GE(taps[1] - taps[0], 40);
    EXPECT_EQ(autoplay.getUnlockTaps(), static_cast<int>(taps.size()));
    EXPECT_FALSE(autoplay.isFinished());
    // Closed: the game-over screen; the run is over.
    runOver = true;
    const int runsOver = autoplay.getRunsOver();
    play(400, {{"SeaLayer", "", 0, 0, kW, 300}});
    EXPECT_EQ(autoplay.getRunsOver(), runsOver + 1);
}

} // namespace
// After the run, a shop button on the game-over screen: into the shop, where a career not yet
// seen to own a second vehicle and avatar saves for player 2: among the vehicles first, with
// nothing it can pay in sight, the next card comes to the front; then it buys the card nearest
// the middle whose price the header's balances cover (one at the side is tapped to the front
// first, and bought there), and nothing more; then out by the back button and on as before.
TEST_F(AutoplayTest, PassesThroughTheShopBuyingTheCardItCanAffordAtTheFront) {
    Autoplay autoplay(engine::Size(kW, kH), capture, 2);
    int frame = startRun(autoplay);
    touchCapture(capture);
    auto firstTap = [&](int frames, std::vector<Picture> pictures) -> Vec2 {
        draw(last, pictures);
        for (int i = 0; i < frames; ++i, ++frame) {
            autoplay.eventsForFrame(frame, last, events);
            for (const InputEvent& e : events)
                if (e.touchId == 2 && e.kind == InputEvent::Kind::Began) return e.point;
        }
        return Vec2(-1.0f, -1.0f);
    };
    // The category tabs, weapons to gadgets, under the cards.
    auto shop = [](std::vector<Picture> more) {
        std::vector<Picture> pictures = {{"Sprite", "shopBackground.png", 0, 0, kW, kH},
                                         {"Sprite", "shopButtonSmallNormal.png", 0, 700, 120, 68}};
        for (float x : {0.0f, 256.0f, 512.0f, 768.0f})
            pictures.push_back({"Sprite", "shopButtonCategoryNormal.png", x, 0, 200, 60});
        pictures.insert(pictures.end(), more.begin(), more.end());
        return pictures;
    };
    EXPECT_EQ(firstTap(1000, {{"Sprite", "formButtonNarrowBlueNormal.png", 400, 100, 160, 80}}),
              Vec2(480.0f, kH - 140.0f));
    EXPECT_EQ(autoplay.getShopVisits(), 1);
    EXPECT_EQ(firstTap(200, shop({})), Vec2(612.0f, kH - 30.0f)) << "the vehicles' tab";

    EXPECT_EQ(firstTap(200, shop({{"Label", "333", 800, 700, 60, 30, "coinsLabel"},
                                  {"Label", "3", 600, 700, 20, 30, "specialCoinsLabel"},
                                  {"Sprite", "shopItemButton.png", 412, 100, 200, 80},
                                  {"Sprite", "formSpecialCoin.png", 422, 110, 30, 30, "specialCoin"},
                                  {"Label", "20", 462, 110, 60, 30, "priceLabel"},
                                  {"Sprite", "shopItemButton.png", 700, 100, 200, 80},
                                  {"Sprite", "formCoin.png", 710, 110, 30, 30, "coin"},
                                  {"Label", "500", 750, 110, 60, 30, "priceLabel"}})),
              Vec2(800.0f, kH - 140.0f))
        << "none it can pay: the next card";
    // Left to right: 500 coins (short), 3 special coins, 20 special coins (short, at the front),
    // free: the two it can pay lie at the sides, the free one nearer the middle.
    const Vec2 forward =
        firstTap(200, shop({{"Label", "333", 800, 700, 60, 30, "coinsLabel"},
                            {"Label", "3", 600, 700, 20, 30, "specialCoinsLabel"},
                            {"Sprite", "shopItemButton.png", 10, 100, 150, 80},
                            {"Sprite", "formCoin.png", 20, 110, 30, 30, "coin"},
                            {"Label", "500", 60, 110, 60, 30, "priceLabel"},
                            {"Sprite", "shopItemButton.png", 170, 100, 150, 80},
                            {"Sprite", "formSpecialCoin.png", 180, 110, 30, 30, "specialCoin"},
                            {"Label", "3", 220, 110, 30, 30, "priceLabel"},
                            {"Sprite", "shopItemButton.png", 412, 100, 200, 80},
                            {"Sprite", "formSpecialCoin.png", 422, 110, 30, 30, "specialCoin"},
                            {"Label", "20", 462, 110, 60, 30, "priceLabel"},
                            {"Sprite", "shopItemButton.png", 650, 100, 200, 80},
                            {"Label", "Free", 700, 110, 60, 30, "priceLabel"}}));
    EXPECT_EQ(forward, Vec2(750.0f, kH - 140.0f)) << "the one nearest the middle it can pay";
    EXPECT_EQ(autoplay.getShopBuys(), 0) << "a card at the side only comes to the front";
    const Vec2 bought = firstTap(200, shop({{"Label", "333", 800, 700, 60, 30, "coinsLabel"},
                                            {"Sprite", "shopItemButton.png", 412, 100, 200, 80},
                                            {"Label", "Free", 462, 110, 60, 30, "priceLabel"},
                                            {"Sprite", "shopItemButton.png", 650, 100, 200, 80},
                                            {"Label", "Free", 700, 110, 60, 30, "priceLabel"}}));
    EXPECT_EQ(bought, Vec2(512.0f, kH - 140.0f)) << "at the front: its button";
    EXPECT_EQ(autoplay.getShopBuys(), 1);
    // A second vehicle now: the free card beside it stays in the shop.
    EXPECT_EQ(firstTap(200, shop({{"Label", "333", 800, 700, 60, 30, "coinsLabel"},
                                  {"Sprite", "shopItemButton.png", 650, 100, 200, 80},
                                  {"Label", "Free", 700, 110, 60, 30, "priceLabel"}})),
              Vec2(60.0f, kH - 734.0f))
        << "out by the back button";
    EXPECT_EQ(autoplay.getShopBuys(), 1);

    // The doors, then the game-over screen again; the back key towards the menu.
    draw(last, {{"Sprite", "loadingDoor1.png", 0, 0, 512, 768}});
    for (int i = 0; i < 30; ++i, ++frame)
        autoplay.eventsForFrame(frame, last, events);
    EXPECT_EQ(autoplay.getRunsOver(), 1);
    draw(last, {{"Sprite", "formButtonNarrowBlueNormal.png", 400, 100, 160, 80}});
    bool back = false;
    for (int i = 0; i < 30 && !back; ++i)
        autoplay.eventsForFrame(frame++, last, events), back = has(events, InputEvent::Kind::KeyBack, 0);
    EXPECT_TRUE(back);
}

// The game-over screen before the shop: the share image opened and closed with the back key;
// with the double-coins offer up, the offer first; with the upgrade hint up, the shop at once.
TEST_F(AutoplayTest, OnTheGameOverScreenOpensTheShareImageTakingTheOfferFirstUnlessTheHintIsUp) {
    enum class Shows { Share, OfferThenShare, Hint };
    for (Shows shows : {Shows::Share, Shows::OfferThenShare, Shows::Hint}) {
        SCOPED_TRACE(static_cast<int>(shows));
        Autoplay autoplay(engine::Size(kW, kH), capture);
        int frame = startRun(autoplay);
        touchCapture(capture);
        const Picture shop{"Sprite", "formButtonNarrowBlueNormal.png", 400, 100, 160, 80};
        const Picture share{"Sprite", "statsShareFrame.png", 100, 300, 200, 140};
        const Picture offer{"Sprite", "statsButtonDuplicateNormal.png", 100, 500, 160, 80};
        const Picture hint{"Sprite", "statsButtonBackground.png", 0, 300, 400, 80, "upgradeHintPanel"};
        const Picture picture{"Sprite", "/w/screenshot.png", 0, 0, kW, kH, "shareImage"};
        // Each frame: the taps (as y-up points) and back keys the autoplay gives.
        std::vector<std::string> did;
        // Stops after a back key when untilBack is set.
        auto play = [&](int frames, std::initializer_list<Picture> pictures, bool untilBack = false) {
            draw(last, pictures);
            for (int i = 0; i < frames && !(untilBack && !did.empty() && did.back() == "back");
                 ++i, ++frame) {
                autoplay.eventsForFrame(frame, last, events);
                for (const InputEvent& e : events) {
                    if (e.kind == InputEvent::Kind::KeyBack) did.push_back("back");
                    if (e.kind != InputEvent::Kind::Began || e.touchId != 2) continue;
                    const Vec2 at(e.point.x, kH - e.point.y);
                    did.push_back(at == Vec2(480, 140)   ? "shop"
                                  : at == Vec2(200, 370) ? "share"
                                  : at == Vec2(180, 540) ? "offer"
                                                         : "elsewhere");
                }
            }
        };
        play(300, {{"SeaLayer", "", 0, 0, kW, 300}}); // the end of the run
        did.clear();
        if (shows == Shows::Hint) {
            play(400, {shop, offer, hint});
            ASSERT_FALSE(did.empty());
            EXPECT_EQ(did.front(), "shop");
            continue;
        }
        if (shows == Shows::OfferThenShare) {
            play(400, {shop, offer});
            EXPECT_EQ(did, std::vector<std::string>{"offer"});
            EXPECT_EQ(autoplay.getOffersTaken(), 1);
            play(300, {shop, offer}); // the video: nothing more
            EXPECT_EQ(did.size(), 1u);
            did.clear();
        }
        play(200, {shop, share}, true);
        EXPECT_EQ(did, (std::vector<std::string>{"share", "back"}));
        play(100, {shop, share, picture}); // still closing
        EXPECT_EQ(did.size(), 2u);
        play(100, {shop, share});
        ASSERT_EQ(did.size(), 3u);
        EXPECT_EQ(did[2], "shop");
        EXPECT_EQ(autoplay.getShareImagesOpened(), 1);
    }
}

// Once a run, ten seconds in: the back key pauses; no touch while the pause screen shows; the
// back key resumes.
TEST_F(AutoplayTest, PausesOnceARunWithTheBackKeyAndResumesWithIt) {
    Autoplay autoplay(engine::Size(kW, kH), capture);
    int frame = startRun(autoplay);
    std::vector<int> backs;
    bool touchedWhilePaused = false;
    auto play = [&](int frames, std::initializer_list<Picture> pictures) {
        draw(last, pictures);
        for (int i = 0; i < frames; ++i, ++frame) {
            autoplay.eventsForFrame(frame, last, events);
            for (const InputEvent& e : events) {
                if (e.kind == InputEvent::Kind::KeyBack) backs.push_back(frame);
                if (e.kind == InputEvent::Kind::Began && !backs.empty() && backs.size() < 2)
                    touchedWhilePaused = true;
            }
            if (backs.size() == 1) return;
        }
    };
    play(1000, {{"SeaLayer", "", 0, 0, kW, 300}});
    ASSERT_EQ(backs.size(), 1u);
    const int pausedAt = backs[0];
    play(1, {{"SeaLayer", "", 0, 0, kW, 300}});
    draw(last, {{"SeaLayer", "", 0, 0, kW, 300},
                {"Sprite", "formButtonBackground.png", 300, 100, 400, 100, "pauseBar"}});
    for (int i = 0; i < 400 && backs.size() < 2; ++i, ++frame) {
        autoplay.eventsForFrame(frame, last, events);
        for (const InputEvent& e : events) {
            if (e.kind == InputEvent::Kind::KeyBack) backs.push_back(frame);
            // The run button is held again with the key that resumes, not before.
            if (e.kind == InputEvent::Kind::Began)
                touchedWhilePaused = touchedWhilePaused || backs.size() < 2;
        }
    }
    ASSERT_EQ(backs.size(), 2u);
    EXPECT_GE(backs[1] - pausedAt, 45);
    EXPECT_FALSE(touchedWhilePaused);
    EXPECT_EQ(autoplay.getPauses(), 1);
    // Not again in this run.
    backs.clear();
    play(2000, {{"SeaLayer", "", 0, 0, kW, 300}});
    EXPECT_TRUE(backs.empty());
}
