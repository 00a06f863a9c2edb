// The result of the last period: score, rank, flag, and the trophy with its caption and rays.
#include <cmath>
#include <string>

#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardResetForm.h"
#include "online/LeaderboardResetLayer.h"
#include "online/LeaderboardScreensSupport.h"

namespace {

using LeaderboardResetTest = LeaderboardScreenTest;

TEST_F(LeaderboardResetTest, TheTrophyItsCaptionAndTheRaysTintFollowTheRank) {
    struct Case {
        TrophyRanks ranks;
        int rank;
        const char* frame; // null: trophy, caption and rays hidden
        const char* caption;
        engine::Color3B rays;
    };
    // The fifth case shows that the limits come from the service, not from fixed ranks: with 10,
    // 50 and 100, rank 12 misses gold and takes silver. White rays go with silver.
    const Case cases[] = {
        {{1, 2, 3}, 1, "formTrophyGold.png", "LEADERBOARD_EARNED_GOLD_TROPHY", {255, 200, 40}},
        {{1, 2, 3}, 2, "formTrophySilver.png", "LEADERBOARD_EARNED_SILVER_TROPHY", {255, 255, 255}},
        {{1, 2, 3}, 3, "formTrophyCopper.png", "LEADERBOARD_EARNED_BRONZE_TROPHY", {255, 136, 85}},
        {{1, 2, 3}, 4, nullptr, nullptr, {}},
        {{10, 50, 100}, 12, "formTrophySilver.png", "LEADERBOARD_EARNED_SILVER_TROPHY", {255, 255, 255}},
        {{1, 2, 3}, 0, nullptr, nullptr, {}}, // no result: no trophy
    };
    // Name and country are set before the login, and each form below reads them from the manager.
    // The lower-case "kr" still leads to the flag KR.png.
    manager()->updateMyName("Kim");
    manager()->updateMyCountry("kr");
    loginNow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        board->trophies = c.ranks;
        // The ident is built from the rank, so each case has its own and the check for the seen
        // result can't pass on a value stored by the case before.
        board->lastResult = {"period-" + std::to_string(c.rank), c.rank, 4321};
        LeaderboardResetForm* form = LeaderboardResetForm::create();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(text(form, LeaderboardResetForm::kHeaderTag), LocalizedString("LEADERBOARD_RESET_HEADER"));
        EXPECT_EQ(text(form, LeaderboardResetForm::kNameTag), "Kim");
        EXPECT_EQ(text(form, LeaderboardResetForm::kScoreTag), "4,321");
        EXPECT_EQ(text(form, LeaderboardResetForm::kRankTag), std::to_string(c.rank));
        auto* flag = dynamic_cast<engine::Sprite*>(form->getChildByTag(LeaderboardResetForm::kFlagTag));
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->getFrameName(), "KR.png");
        const auto* trophy =
            dynamic_cast<engine::Sprite*>(form->getChildByTag(LeaderboardResetForm::kTrophyTag));
        const engine::Node* rays = form->getChildByTag(LeaderboardResetForm::kRaysTag);
        // Without a trophy the nodes are hidden rather than left out, so they can be looked up by
        // tag and read in every case.
        EXPECT_EQ(trophy->isVisible(), c.frame != nullptr);
        EXPECT_EQ(rays->isVisible(), c.frame != nullptr);
        EXPECT_EQ(shown(form, LeaderboardResetForm::kTrophyCaptionTag), c.frame != nullptr);
        if (c.frame) {
            EXPECT_EQ(trophy->getFrameName(), c.frame);
            EXPECT_EQ(text(form, LeaderboardResetForm::kTrophyCaptionTag), LocalizedString(c.caption));
            EXPECT_EQ(rays->getColor(), c.rays);
        }
        // Shown, the result counts as seen.
        if (c.rank >= 1) {
            EXPECT_EQ(SDCloudUserDefaults::getStringForKey(LeaderboardManager::kMyPlayerLastResultIdentKey),
                      board->lastResult.ident);
        }
    }
}

TEST_F(LeaderboardResetTest, ThePopUpTurnsItsRaysUntilTouched) {
    board->lastResult = {"period-9", 1, 98765};
    manager()->updateMyCountry("BR");
    loginNow();
    // The test keeps its own reference, because the tap takes the layer out of the scene. Without
    // it the layer could be destroyed by then, and the getParent() call at the end would read
    // freed memory.
    engine::RefPtr<LeaderboardResetLayer> popUp(engine::createRef(new LeaderboardResetLayer()));
    ASSERT_NE(popUp.get(), nullptr);
    scene()->addChild(popUp.get());
    ASSERT_EQ(popUp->getChildrenCount(), 1u);
    auto* form = dynamic_cast<LeaderboardResetForm*>(popUp->getChildren().at(0));
    ASSERT_NE(form, nullptr);
    const engine::Node* rays = form->getChildByTag(LeaderboardResetForm::kRaysTag);
    advance(1.5);
    // One turn takes 6 seconds, so 1.5 seconds make 360 * 1.5 / 6 = 90 degrees. Six more give 450,
    // which is 90 again after the modulo; the tolerance of one degree absorbs the frame steps.
    EXPECT_NEAR(rays->getRotation(), 90.0f, 1.0f);
    advance(6.0);
    EXPECT_NEAR(std::fmod(rays->getRotation(), 360.0f), 90.0f, 1.0f) << "a turn every 6 s, for good";
    // Building the pop-up has already used up the result, before any touch.
    EXPECT_FALSE(manager()->mustShowLeaderboardLastResult());
    EXPECT_TRUE(capture("leaderboard-reset"));
    tapAt(engine::Vec2(500, 700));
    // The touch needs some time to take effect; only then has the layer left its parent.
    advance(0.1);
    EXPECT_EQ(popUp->getParent(), nullptr);
}

} // namespace
