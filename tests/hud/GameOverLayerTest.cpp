// The game-over screen: its parts and where they stand, the entry with its one prompt, the
// upgrade hint, the three buttons and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameOverFixture.h"
#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "career/MissionForm.h"
#include "career/MissionRow.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "hud/GameOverLayer.h"
#include "hud/GameOverStats.h"
#include "hud/ShareImageLayer.h"
#include "menus/ReviewLayer.h"
#include "online/LeaderboardForm.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/ShopScene.h"

namespace {

// These tests put the game-over screen on a running play scene and drive it as a player would:
// frames pass, window points are tapped, the back key is pressed. A test first sets up a finished
// run, then changes the run's state, the profile or the missions, and only then adds the screen,
// because the entry reads the run's flags and clears them. Outcomes are read from the screen's
// nodes and from the scene that a switch asked for. The helper here counts review prompts among
// the running scene's children, as that prompt is not a child of the screen.
class GameOverLayerTest : public GameOverTest {
protected:
    size_t reviewPrompts() const {
        size_t prompts = 0;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            prompts += dynamic_cast<ReviewLayer*>(child) != nullptr;
        return prompts;
    }
};

// The expected places below are worked out from this window. Its middle, 512 by 384, is where the
// two halves meet: the panel stands half its scaled width to the left, the forms half theirs to
// the right.
constexpr float kW = 1024.0f, kH = 768.0f;

// The screen is created and added by hand instead of through showGameOver, so that the state of
// the build can be checked after every single frame.
TEST_F(GameOverLayerTest, ThePartsStandByTheirTagsAndComeToRestWhereThePlacementRulesSay) {
    runFinishedRun();
    GameOverLayer* gameOver = GameOverLayer::create(state());
    ASSERT_NE(gameOver, nullptr);
    const struct {
        int tag, z;
        int frame; // the frame on the stage that builds it (0: made with the screen)
    } parts[] = {{GameOverLayer::kDimTag, -1, 0},        {GameOverLayer::kStatsTag, 2, 1},
                 {GameOverLayer::kRankingFormTag, 1, 2}, {GameOverLayer::kMissionFormTag, 1, 3},
                 {GameOverLayer::kBarTag, 0, 3},         {GameOverLayer::kMenuTag, 2, 3}};
    // One part a frame once on the stage, the veil darkening from the first; nothing slides
    // before the last is in.
    scene()->addChild(gameOver, 5);
    // Frame 0 is checked before any step, straight after addChild. The comparison works both ways:
    // the statistics panel must be missing at frame 0 and present from frame 1 on, so a part that
    // comes too early fails as well.
    for (int frame = 0; frame <= GameOverLayer::kBuildSteps; ++frame) {
        if (frame > 0) step();
        for (const auto& part : parts) {
            SCOPED_TRACE(testing::Message() << "tag " << part.tag << " at frame " << frame);
            engine::Node* node = gameOver->getChildByTag(part.tag);
            ASSERT_EQ(node != nullptr, part.frame <= frame);
            if (node) {
                EXPECT_EQ(node->getLocalZOrder(), part.z);
            }
        }
        EXPECT_FALSE(gameOver->hasEntered());
    }
    EXPECT_GT(gameOver->getChildByTag(GameOverLayer::kDimTag)->getOpacity(), 0);
    ASSERT_TRUE(gameOver->isBuilt());
    GameOverStats* stats = gameOver->getStats();
    ASSERT_NE(stats, nullptr);
    const engine::Size panel = stats->getContentSize();
    // The panel is shrunk to 90% of the window height, 691.2, but never enlarged: one 800 high
    // gets the scale 0.864, one 600 high keeps 1.
    const float s = std::min(0.9f * kH / panel.height, 1.0f);
    EXPECT_FLOAT_EQ(stats->getScale(), s);
    MissionForm* missions = gameOver->getMissionForm();
    LeaderboardForm* ranking = gameOver->getRankingForm();
    ASSERT_NE(missions, nullptr);
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(missions->openedFromGameOver);
    EXPECT_FLOAT_EQ(missions->getContentSize().width, panel.width);
    EXPECT_FLOAT_EQ(ranking->getContentSize().width, panel.width);
    EXPECT_EQ(gameOver->getMenu()->getChildByTag(GameOverLayer::kShopButtonTag), gameOver->getShopButton());

    // Off-screen before the slides: the panel a screen to the left, the rest to the right.
    EXPECT_FLOAT_EQ(stats->getPositionX(), kW / 2 - panel.width * s / 2 - kW);
    // The ranking form's width can be used for the mission form, since both were just checked to
    // be as wide as the panel.
    EXPECT_FLOAT_EQ(missions->getPositionX(), kW / 2 + ranking->getContentSize().width * s / 2 + kW);
    advance(1.0);
    EXPECT_TRUE(gameOver->hasEntered());
    EXPECT_NEAR(stats->getPositionX(), kW / 2 - panel.width * s / 2, 0.01);
    EXPECT_NEAR(stats->getPositionY(), kH / 2, 0.01);
    const engine::Size form = ranking->getContentSize();
    // The vertical offset uses unscaled heights. With a panel 600 high and a form 500 high the
    // form's middle is at 384 + 302.4 - 250 = 436.4, which puts its top at 686.4, just above the
    // panel's own top at 684.
    const engine::Vec2 formAt(kW / 2 + form.width * s / 2,
                              kH / 2 + 0.504f * panel.height - 0.5f * form.height);
    EXPECT_NEAR(missions->getPositionX(), formAt.x, 0.01);
    EXPECT_NEAR(missions->getPositionY(), formAt.y, 0.01);
    EXPECT_NEAR(ranking->getPositionX(), formAt.x, 0.01);

    engine::Sprite* bar = gameOver->getBar();
    const engine::Size barSize = bar->getContentSize();
    ASSERT_GT(barSize.width, 0.0f);
    // The bar is stretched separately on each axis: 94% of the form's width, and the height left
    // when 95% of the form's is taken from the panel's. With 600 and 500 at scale 1 that is 600 -
    // 475 = 125.
    const float sx = form.width * s * 0.94f / barSize.width;
    const float sy = (panel.height * s - 0.95f * form.height * s) / barSize.height;
    EXPECT_FLOAT_EQ(bar->getScaleX(), sx);
    EXPECT_FLOAT_EQ(bar->getScaleY(), sy);
    EXPECT_NEAR(bar->getPositionY(), kH / 2 - 0.49f * panel.height * s + 0.5f * barSize.height * sy, 0.01);
    const float bw = barSize.width * sx, bh = barSize.height * sy;
    // The buttons are placed in fractions of the stretched bar, measured from its middle: home at
    // -0.36 of the width, shop at -0.06 and play at +0.30, all on one line slightly below the
    // middle.
    const engine::Vec2 home = bar->getPosition() + engine::Vec2(-0.36f * bw, -0.05f * bh);
    const struct {
        engine::MenuItemSprite* button;
        float x;
    } buttons[] = {{gameOver->getHomeButton(), home.x},
                   {gameOver->getShopButton(), home.x + 0.3f * bw},
                   {gameOver->getPlayButton(), home.x + 0.66f * bw}};
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr);
        EXPECT_NEAR(b.button->getPositionX(), b.x, 0.01);
        EXPECT_NEAR(b.button->getPositionY(), home.y, 0.01);
        // The buttons take the bar's horizontal scale on both axes, so the uneven stretch of the
        // bar does not distort them.
        EXPECT_FLOAT_EQ(b.button->getScale(), 1.25f * sx);
    }
    auto* shopCaption = dynamic_cast<engine::Label*>(gameOver->getShopButton()->getChildByTag(8));
    ASSERT_NE(shopCaption, nullptr);
    EXPECT_EQ(shopCaption->getString(), "Shop");
    EXPECT_EQ(gameOver->getHomeButton()->getChildByTag(8), nullptr) << "home has no caption";
    EXPECT_EQ(gameOver->getShopButton()->getChildByTag(GameOverLayer::kBadgeTag), nullptr) << "no new items";
    // The veil is given a further second before its final opacity is checked; earlier in this test
    // it only had to be above zero.
    advance(1.0);
    EXPECT_EQ(gameOver->getChildByTag(GameOverLayer::kDimTag)->getOpacity(), 160);
    EXPECT_FALSE(ranking->isVisible()) << "never shown";

    // The labels are looked up in the recorded frame, which shows that they were really drawn and
    // not merely present in the tree.
    const engine::RecordedFrame& frame = capture("game_over");
    EXPECT_NE(frame.find("Label", "Play again"), nullptr);
    EXPECT_NE(frame.find("Label", "Missions"), nullptr);
}

// The profile's count is set before the screen is shown. The first test covers the opposite case,
// where no new items means no badge node at all.
TEST_F(GameOverLayerTest, NewItemsPutTheirCountOnTheShopButton) {
    GameManager::getInstance()->_newItems = 3;
    runFinishedRun();
    GameOverLayer* gameOver = showGameOver();
    engine::Node* badge = gameOver->getShopButton()->getChildByTag(GameOverLayer::kBadgeTag);
    ASSERT_NE(badge, nullptr);
    const engine::Size button = gameOver->getShopButton()->getContentSize();
    // The badge is a child of the button, so its place is in the button's own space: 90% of the
    // width and height, near the upper right corner.
    EXPECT_FLOAT_EQ(badge->getPositionX(), 0.9f * button.width);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 0.9f * button.height);
    ASSERT_EQ(badge->getChildren().size(), 1u);
    EXPECT_EQ(static_cast<engine::Label*>(badge->getChildren().at(0))->getString(), "3");
}

// Which prompt the entry brings up, and what it leaves of the run's flags.
struct EntryCase {
    const char* name;
    // What is set up before the screen: the run's two prompt flags, and whether the upgrade
    // mission is still open.
    bool hint, rate, missionOpen;
    // What must follow: the hint layer exists, one review prompt is up, and the back key leads to
    // the menu.
    bool hintArmed, review, backKeyGoesHome;
};

// Every EntryCase runs the same test body on the game-over fixture, and the case's name becomes
// part of the test's name.
class GameOverEntryTest : public GameOverLayerTest, public ::testing::WithParamInterface<EntryCase> {};

// The hint flag outranks the review flag even when the hint cannot be shown: with both set and the
// mission done, neither prompt appears. Both flags are cleared in every case, so a later screen of
// the same run does not prompt again.
TEST_P(GameOverEntryTest, TheEntryShowsTheUpgradeHintOrElseTheReviewPromptAndClearsBothFlags) {
    const EntryCase& c = GetParam();
    // The rank is moved on before the screen exists, so that its mission form is built for the
    // rank holding the upgrade mission.
    const int row = reachUpgradeMissionRank();
    ASSERT_GE(row, 0);
    if (!c.missionOpen)
        Mission::getMissions(MilitarRange::getCurrentRange()->type)[row]->setIsAccomplished(true);
    runFinishedRun();
    state()->showWeaponUpgradeHint = c.hint;
    state()->showRatePrompt = c.rate;
    // Earlier sounds are dropped so that the single woosh counted below can only come from the
    // entry.
    clearSounds();
    GameOverLayer* gameOver = showGameOver();
    EXPECT_EQ(gameOver->getHintLayer() != nullptr, c.hintArmed);
    EXPECT_EQ(reviewPrompts(), c.review ? 1u : 0u);
    EXPECT_FALSE(state()->showWeaponUpgradeHint);
    EXPECT_FALSE(state()->showRatePrompt);
    // The run's flag is cleared, but the screen keeps its own copy. In the cases here the back key
    // is refused exactly when that copy is true, even if the mission was done and no hint came up.
    EXPECT_EQ(gameOver->getWeaponUpgradeHint(), c.hint) << "kept for the screen's life";
    EXPECT_EQ(playsOf("woosh.ogg"), 1u);
    advance(3.0);
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        if (dynamic_cast<ReviewLayer*>(child)) child->setVisible(false); // out of the back key's way
    backKey();
    // The cast gives null both when no switch was asked for and when it leads to another kind of
    // scene, so one check covers both.
    auto* next = dynamic_cast<GameScene*>(nextScene());
    EXPECT_EQ(next != nullptr, c.backKeyGoesHome);
    if (next) {
        EXPECT_FALSE(next->startNow) << "the menu";
    }
}

// The last row is a second screen of the same run, back from the shop: its flags were cleared
// by the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverEntryTest,
    ::testing::Values(EntryCase{"Neither", false, false, true, false, false, true},
                      EntryCase{"ReviewOnly", false, true, true, false, true, true},
                      EntryCase{"BothGiveTheHintOnly", true, true, true, true, false, false},
                      EntryCase{"HintWithItsMissionDoneGivesNoPrompt", true, true, false, false, false,
                                false},
                      EntryCase{"BackFromTheShop", false, false, true, false, false, true}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// While the hint is up, the mission row and the shop button are moved onto the veil. They must not
// appear to jump, and everything left beneath the veil must stop answering.
TEST_F(GameOverLayerTest, TheHintLiftsTheMissionAndTheShopButtonAndOnlyTheShopButtonAnswers) {
    const int row = reachUpgradeMissionRank();
    runFinishedRun();
    state()->showWeaponUpgradeHint = true;
    GameOverLayer* gameOver = showGameOver();
    engine::LayerColor* veil = gameOver->getHintLayer();
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getLocalZOrder(), GameOverLayer::kHintZ);
    // The hint comes up between 1.4 and 1.6 seconds. The places and scales are taken just before
    // that, to be compared with those after the move to the new parent.
    advance(1.4);
    MissionForm* missions = gameOver->getMissionForm();
    MissionRow* mission = missions->getRow(row);
    ASSERT_NE(mission, nullptr);
    const engine::Vec2 rowWorld = worldOf(mission);
    const engine::Vec2 shopWorld = worldOf(gameOver->getShopButton());
    const float rowScale = mission->getScaleX(), shopScale = gameOver->getShopButton()->getScaleX();
    advance(0.2); // the hint is up
    EXPECT_EQ(mission->getParent(), veil);
    EXPECT_NEAR(worldOf(mission).x, rowWorld.x, 0.01);
    EXPECT_NEAR(worldOf(mission).y, rowWorld.y, 0.01);
    // The row leaves the scaled form for the veil, so the form's scale has to be folded into its
    // own: a row at 1 in a form at 0.864 must end at 0.864 to look the same size.
    EXPECT_FLOAT_EQ(mission->getScaleX(), rowScale * missions->getScaleX());
    ASSERT_NE(gameOver->getShopButton()->getParent(), nullptr);
    // The shop button sits one level deeper than the row: it has a parent of its own, and that
    // parent is the veil's child.
    EXPECT_EQ(gameOver->getShopButton()->getParent()->getParent(), veil);
    EXPECT_NEAR(worldOf(gameOver->getShopButton()).x, shopWorld.x, 0.01);
    advance(1.0);
    EXPECT_EQ(veil->getOpacity(), 200);
    EXPECT_GT(gameOver->getShopButton()->getScaleX(), shopScale * 1.05f) << "pulsing";
    engine::Node* panel = nullptr;
    for (engine::Node* child : veil->getChildren())
        if (child->getName() == "upgradeHintPanel") panel = child;
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->getPositionX(), 0.25f * kW, 0.5);
    const engine::RecordedFrame& frame = capture("game_over_upgrade_hint");
    EXPECT_NE(frame.find("Label", "Upgrade your weapon in the shop to complete your mission!"), nullptr);

    // Home, play again, the panel and the form are covered; the back key does nothing.
    tap(centreOf(gameOver->getHomeButton()));
    tap(centreOf(gameOver->getPlayButton()));
    tap(centreOf(gameOver->getStats()));
    backKey();
    // One check after all four attempts is enough, because the scene manager keeps the first
    // switch: had any of them switched, a next scene would be waiting here.
    EXPECT_EQ(nextScene(), nullptr);
    tap(centreOf(gameOver->getShopButton()));
    auto* shop = dynamic_cast<ShopScene*>(nextScene());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->weaponUpgradeTutorial);
    EXPECT_TRUE(shop->takeRunState);
}

// A two-player elite run is used because both values differ from the fixture's defaults, so a new
// scene that ignored the old run would be noticed.
TEST_F(GameOverLayerTest, PlayAgainKeepsThePlayersAndTheEliteModeAndASecondTapChangesNothing) {
    runFinishedRun(2, true);
    GameOverLayer* gameOver = showGameOver();
    advance(1.0);
    clearSounds();
    tap(centreOf(gameOver->getPlayButton()));
    auto* next = dynamic_cast<GameScene*>(nextScene());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->startNow);
    EXPECT_EQ(next->numPlayers, 2);
    EXPECT_TRUE(next->crazyMode);
    EXPECT_EQ(playsOf("buttonOpen.ogg"), 1u);
    // The handler is called directly after play again has asked for its switch. The same scene
    // must still be next, so a late choice cannot replace the first.
    gameOver->didTapHomeItem();
    EXPECT_EQ(nextScene(), next) << "the scene manager keeps the first switch";
}

TEST_F(GameOverLayerTest, ShopAndHomeSwitchAndTheBackKeyFirstClosesAnOpenShareImage) {
    runFinishedRun();
    // The picture must exist before the screen is shown, as the panel looks for it when it is
    // built.
    giveScreenshot();
    GameOverLayer* gameOver = showGameOver();
    advance(1.0);
    GameOverStats* stats = gameOver->getStats();
    ASSERT_TRUE(stats->hasScreenshot());
    stats->didTapShareImageItem(); // offline: no offer, the share item shows at once
    ASSERT_NE(gameOver->getShareImage(), nullptr);
    EXPECT_EQ(gameOver->getShareImage()->getLocalZOrder(), GameOverStats::kShareImageZ);
    // The first press only starts the share image closing, and the image is still there meanwhile.
    // Once it is gone, 0.6 seconds later, the second press reaches the screen itself and goes to
    // the menu.
    backKey();
    EXPECT_EQ(nextScene(), nullptr);
    EXPECT_TRUE(gameOver->getShareImage()->isClosing());
    EXPECT_TRUE(logContains("ANDROID BACK SHARE IMAGE"));
    advance(0.6);
    EXPECT_EQ(gameOver->getShareImage(), nullptr);
    backKey();
    auto* home = dynamic_cast<GameScene*>(nextScene());
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->startNow);
    EXPECT_EQ(home->numPlayers, 1);
}

// This is the counterpart of the hint test: the shop still takes over the run's state, but the
// tutorial stays off.
TEST_F(GameOverLayerTest, TheShopButtonHandsTheRunOverWithoutTheTutorialWhenNoHintWasDue) {
    runFinishedRun();
    GameOverLayer* gameOver = showGameOver();
    advance(1.0);
    tap(centreOf(gameOver->getShopButton()));
    auto* shop = dynamic_cast<ShopScene*>(nextScene());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->takeRunState);
    EXPECT_FALSE(shop->weaponUpgradeTutorial);
}

TEST_F(GameOverLayerTest, AMissionAccomplishedWhileTheScreenIsUpShowsAtOnce) {
    runFinishedRun();
    GameOverLayer* gameOver = showGameOver();
    advance(1.0);
    Mission* first = Mission::getMissions(MilitarRange::getCurrentRange()->type)[0];
    MissionRow* before = gameOver->getMissionForm()->getRow(0);
    ASSERT_NE(before, nullptr);
    first->didAccomplish(); // posts the event
    // Only the two addresses are compared. The old row is not read after the event, since the
    // rebuild may have freed it.
    MissionRow* after = gameOver->getMissionForm()->getRow(0);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the list was rebuilt";
}

TEST_F(GameOverLayerTest, WithoutItsLayoutThePanelIsLeftOutAndTheButtonsStillWork) {
    runFinishedRun();
    // The search path changes after the run is set up, so only what the game-over screen loads
    // from here on meets the unusable layout.
    searchFirstIn(tempDir()); // an empty "GameOverStats.ccbi" is found before the real one
    writeFile("GameOverStats.ccbi", "not a layout");
    GameOverLayer* gameOver = showGameOver();
    // A missing panel is a supported state: getStats gives null, one line is logged, and the rest
    // of the screen must be built without it.
    EXPECT_EQ(gameOver->getStats(), nullptr);
    EXPECT_EQ(countLogLines("can not find GameOverStats.ccbi"), 1);
    advance(1.0);
    tap(centreOf(gameOver->getPlayButton()));
    EXPECT_NE(dynamic_cast<GameScene*>(nextScene()), nullptr);
}

} // namespace
