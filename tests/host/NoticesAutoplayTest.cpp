// A seeded run that the host's autoplay plays in this process: before the tap to play it passes
// through the achievements screen, a medal's card and the statistics list; during the run the
// accomplished missions and achievements rise at the bottom of the screen, and the recorded frame
// draws the row's medal and its text.
#include <gtest/gtest.h>

#include <string>

#include "InProcessAutoplayTest.h"
#include "career/MissionRow.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "hud/NotificationLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "rewards/AchievementRow.h"

namespace {

using engine::Director;

constexpr unsigned kSeed = 22; // a run with mission and medal notices in play
constexpr int kMaxFrames = 40000;

// Whether the frame draws the row's icon and text; the kind of row ("mission", "achievement").
bool drawsRow(const engine::RecordedFrame& frame, engine::Node* row, std::string& kind) {
    const bool mission = dynamic_cast<MissionRow*>(row) != nullptr;
    if (!mission && !dynamic_cast<AchievementRow*>(row)) return false;
    kind = mission ? "mission" : "achievement";
    auto* icon = dynamic_cast<engine::Sprite*>(
        row->getChildByTag(mission ? MissionRow::kIconTag : AchievementRow::kIconTag));
    auto* text = dynamic_cast<engine::Label*>(
        row->getChildByTag(mission ? MissionRow::kTextTag : AchievementRow::kTextTag));
    if (!icon || !text || icon->getFrameName().empty()) return false;
    const float bottom = Director::getInstance()->getWindowSize().height * 0.25f;
    bool iconDrawn = false, textDrawn = false;
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i) {
        const engine::DrawEntry& e = frame.entries[i];
        if (e.getBounds().getMaxY() > bottom) continue;
        iconDrawn |= e.sourceType != "Label" && e.sourceDetail == icon->getFrameName();
        textDrawn |= e.sourceType == "Label" && e.sourceDetail == text->getString();
    }
    return iconDrawn && textDrawn;
}

using NoticesAutoplayTest = InProcessAutoplayTest;

TEST_F(NoticesAutoplayTest, TheMenuScreensArePassedAndTheRunShowsItsNotices) {
    ASSERT_NO_FATAL_FAILURE(openMenu(kSeed));
    Director* director = Director::getInstance();
    host::Autoplay autoplay = makeAutoplay();
    bool missionDrawn = false, achievementDrawn = false;
    int frame = 0;
    for (; frame < kMaxFrames && !autoplay.isFinished() && !(missionDrawn && achievementDrawn); ++frame) {
        playFrame(autoplay, frame);
        auto* scene = dynamic_cast<GameScene*>(director->getRunningScene());
        if (!scene || !scene->getGameState() || !scene->getGameState()->runStarted) continue;
        auto* notices =
            dynamic_cast<NotificationLayer*>(scene->getChildByTag(GameScene::kNotificationLayerTag));
        engine::Node* row = notices ? notices->getShownRow() : nullptr;
        // Fully risen: its top a row's height above the bottom edge.
        if (!row || row->getPositionY() < 0.9f * row->getContentSize().height * row->getScaleY()) continue;
        std::string kind;
        if (drawsRow(director->getRenderer()->getLastFrame(), row, kind))
            (kind == "mission" ? missionDrawn : achievementDrawn) = true;
    }
    EXPECT_TRUE(missionDrawn) << "no mission row drawn in " << frame << " frames";
    EXPECT_TRUE(achievementDrawn) << "no achievement row drawn in " << frame << " frames";
    for (const char* step : {"achievements screen opened", "achievement card opened",
                             "achievement card closed", "achievements screen closed",
                             "statistics screen opened", "statistics screen closed", "tap to play"})
        EXPECT_TRUE(logContains(std::string("autoplay: ") + step)) << step;
}

} // namespace
