// The run HUD in a seeded run that the host's autoplay plays in this process: the frames of play
// draw both of player 1's counters, the hearts, the ammunition bar, the avatar, the coin icon and
// the missions strip; a picked power-up flies, a picked letter rises with its row, a new stage
// has its banner; and once the run is over the HUD stands above the screen.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "InProcessAutoplayTest.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "hud/GUILayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

using engine::Director;
using engine::DrawEntry;
using engine::RecordedFrame;

constexpr unsigned kSeed = 22; // a run that picks power-ups and a letter and reaches stage 4
constexpr int kMaxFrames = 40000;

bool startsWith(std::string_view s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

size_t countWhere(const RecordedFrame& frame, bool (*match)(const DrawEntry&)) {
    size_t n = 0;
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i)
        n += match(frame.entries[i]);
    return n;
}

// What one frame of the HUD in view drew.
struct HudSeen {
    size_t hearts = 0, digits = 0, bar = 0, avatar = 0, coinIcon = 0, strip = 0, pause = 0;
};

HudSeen look(const RecordedFrame& frame) {
    HudSeen seen;
    seen.hearts =
        countWhere(frame, [](const DrawEntry& e) { return startsWith(e.sourceDetail, "guiHeart"); });
    seen.digits = countWhere(frame, [](const DrawEntry& e) {
        return e.sourceType == "Label" &&
               (startsWith(e.sourceName, "distance") || startsWith(e.sourceName, "coins"));
    });
    seen.bar = countWhere(frame, [](const DrawEntry& e) { return e.sourceName == "ammoBackground"; });
    seen.avatar = countWhere(frame, [](const DrawEntry& e) { return e.sourceName == "avatar"; });
    seen.coinIcon = countWhere(frame, [](const DrawEntry& e) { return e.sourceName == "coinIcon"; });
    seen.strip =
        countWhere(frame, [](const DrawEntry& e) { return startsWith(e.sourceDetail, "missionIcon"); });
    seen.pause =
        countWhere(frame, [](const DrawEntry& e) { return e.sourceDetail == "guiPauseButtonOff.png"; });
    return seen;
}

using HudAutoplayTest = InProcessAutoplayTest;

TEST_F(HudAutoplayTest, ThePlayedRunDrawsTheHudItsFeedbackAndLeavesItAboveTheScreen) {
    ASSERT_NO_FATAL_FAILURE(openMenu(kSeed));
    Director* director = Director::getInstance();
    host::Autoplay autoplay = makeAutoplay();
    const float height = director->getWindowSize().height;

    int inView = 0, fullHud = 0;
    int pickedPowerUps = 0, flights = 0;
    int pickedLetters = 0, letterRows = 0;
    int stages = 0, stageBanners = 0;
    int framesAbove = 0, framesAboveWithHudOnScreen = 0;
    int powerUpsTaken = 0, reborns = 0, lastLetterFrame = -1000, lastPowerUpFrame = -1000,
        lastStageFrame = -1000;
    GameEntityType lastLetter = GameEntityType::None;
    int stage = 0;
    int frame = 0;
    for (; frame < kMaxFrames && !autoplay.isFinished(); ++frame) {
        const RecordedFrame& last = director->getRenderer()->getLastFrame();
        auto* scene = dynamic_cast<GameScene*>(director->getRunningScene());
        GameState* run = scene ? scene->getGameState() : nullptr;
        GUILayer* hud = scene ? scene->getGUILayer() : nullptr;
        if (run && hud && hud->isVisible() && !scene->isGamePaused()) {
            if (hud->getPosition() == engine::Vec2::ZERO && run->runStarted && !run->gameEnded) {
                ++inView;
                const HudSeen seen = look(last);
                fullHud += seen.hearts >= 3 && seen.digits == 10 && seen.bar >= 1 && seen.avatar >= 1 &&
                           seen.coinIcon == 1 && seen.strip >= 1 && seen.pause == 1;
            }
            if (hud->getPositionY() >= height && !hud->getActionByTag(GUILayer::kExitActionTag)) {
                ++framesAbove;
                // Nothing of the panels shows on the screen.
                for (size_t i = last.frameStart; i < last.entries.size(); ++i) {
                    const DrawEntry& e = last.entries[i];
                    if (!startsWith(e.sourceDetail, "guiHeart") || e.target != 0) continue;
                    if (e.getBounds().getMinY() < height) ++framesAboveWithHudOnScreen;
                }
            }
            // Feedback within its second: the flying icon has no tag, the slot has 21. A revive
            // bought in the armory counts as a power-up taken but flashes a heart instead.
            if (run->powerUpsTaken > powerUpsTaken) {
                powerUpsTaken = run->powerUpsTaken;
                if (run->reborns == reborns) {
                    ++pickedPowerUps;
                    lastPowerUpFrame = frame;
                }
            }
            reborns = run->reborns;
            if (frame - lastPowerUpFrame == 20 && countWhere(last, [](const DrawEntry& e) {
                                                      return startsWith(e.sourceDetail, "powerUpIcon") &&
                                                             e.sourceTag == -1;
                                                  }) > 0)
                ++flights;
            if (run->lastBonusLetter != lastLetter) {
                lastLetter = run->lastBonusLetter;
                if (lastLetter != GameEntityType::None) {
                    ++pickedLetters;
                    lastLetterFrame = frame;
                }
            }
            if (frame - lastLetterFrame == 45 && countWhere(last, [](const DrawEntry& e) {
                                                     return startsWith(e.sourceDetail, "bonusLetter");
                                                 }) >= 6)
                ++letterRows;
            if (run->getCurrentLevelNumber() > stage) {
                stage = run->getCurrentLevelNumber();
                ++stages;
                lastStageFrame = frame;
            }
            if (frame - lastStageFrame == 45 &&
                last.find("Label", "STAGE " + std::to_string(stage)) != nullptr)
                ++stageBanners;
        }
        playFrame(autoplay, frame);
    }
    ASSERT_TRUE(autoplay.isFinished()) << "the run did not end in " << frame << " frames";
    EXPECT_GT(inView, 600);
    EXPECT_EQ(fullHud, inView) << "frames in view without every part of the HUD";
    EXPECT_GT(pickedPowerUps, 0) << "the seeded run picks a power-up";
    EXPECT_EQ(flights, pickedPowerUps);
    EXPECT_GT(stages, 0) << "the seeded run reaches a stage";
    EXPECT_EQ(stageBanners, stages);
    EXPECT_GT(pickedLetters, 0) << "the seeded run picks a letter";
    EXPECT_EQ(letterRows, pickedLetters);
    EXPECT_GT(framesAbove, 0);
    EXPECT_EQ(framesAboveWithHudOnScreen, 0);
    std::printf("HUD in view %d frames; power-ups %d, letters %d, stages %d; above the screen %d frames\n",
                inView, pickedPowerUps, pickedLetters, stages, framesAbove);
}

} // namespace
