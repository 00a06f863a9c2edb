// The game-over statistics panel: the figures, the new-record mark, the thumbnail, the coin
// figures and their pops, and the double-coins offer driven by AdHelper's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameOverFixture.h"
#include "core/profile/GameManager.h"
#include "core/services/AdHelper.h"
#include "engine/Director.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "hud/GameOverLayer.h"
#include "hud/GameOverStats.h"
#include "hud/ShareImageLayer.h"
#include "online/GCManager.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/EquipmentPreviewNode.h"

namespace {

// These tests run the statistics panel without the screen around it, with the run's state and the
// profile set before the panel is created. The ad and sign-in services are replaced by posting
// their events through the director's dispatcher, so the panel reacts as it would to the real
// ones. The offer opens when the panel is online and the run's coins are not yet doubled; a tap
// starts a wait under the scene's loading layer, which ends in a grant, a cancel or a time-out.
// The share item stays hidden until the offer has ended.
class GameOverStatsTest : public GameOverTest {
protected:
    // The panel alone on the running play scene, as the game-over screen holds it.
    GameOverStats* showPanel(bool online) {
        GameOverStats* stats = GameOverStats::create(state(), online);
        // A fatal gtest assertion needs a function returning void, so a failed creation is
        // recorded above and null is handed back to the caller.
        EXPECT_NE(stats, nullptr);
        if (stats) scene()->addChild(stats, 5);
        step();
        return stats;
    }
    static std::string text(GameOverStats* stats, int tag) {
        engine::Label* label = stats->getLabel(tag);
        // A missing label gives a text that no expected figure equals, so the test fails with a
        // readable message instead of crashing.
        return label ? label->getString() : "(none)";
    }
    static void post(const std::string& event) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
    }
    // The loading layer belongs to the play scene, not to the panel, so removing the panel does
    // not by itself take it away.
    bool loadingShown() const { return scene()->getChildByTag(GameScene::kLoadingLayerTag) != nullptr; }
    // Both properties are required: an item that is visible but disabled, or enabled but hidden,
    // does not count as shown.
    static bool shareShown(GameOverStats* stats) {
        return stats->getShareItem()->isVisible() && stats->getShareItem()->isEnabled();
    }
    static bool offerShown(GameOverStats* stats) { return stats->getDuplicateItem()->isVisible(); }
};

TEST_F(GameOverStatsTest, TheFiguresAreTheRunsWithTheirTitles) {
    runFinishedRun();
    // The distance is cut, not rounded: 1234.9 shows as 1,234.
    state()->distance = 1234.9f;
    state()->kills.resize(12);
    // Accuracy is hits over all finished shots, cut to a whole percentage: 2 of 3 is 66.67, shown
    // as 66%.
    state()->playerShotHits = 2;
    state()->playerShotMisses = 1;
    GameOverStats* stats = showPanel(false);
    EXPECT_EQ(text(stats, GameOverStats::kDistanceTag), "1,234");
    EXPECT_EQ(text(stats, GameOverStats::kKillsTag), "12");
    EXPECT_EQ(text(stats, GameOverStats::kAccuracyTag), "66%");
    EXPECT_EQ(text(stats, GameOverStats::kDistanceTitleTag), "Distance");
    EXPECT_EQ(text(stats, GameOverStats::kCollectedTitleTag), "Collected");
    EXPECT_FALSE(stats->getChildByTag(20)->isVisible());
    EXPECT_FALSE(stats->getChildByTag(21)->isVisible());
    // The preview stands at node 33, fitted to its width, opening a shop that takes the run.
    auto* preview = dynamic_cast<EquipmentPreviewNode*>(stats->getPreview());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->takeRunState);
    engine::Node* place = stats->getChildByTag(GameOverStats::kPreviewPlaceTag);
    EXPECT_EQ(preview->getPosition(), place->getPosition());
    // The preview is shrunk to the width of its place but never enlarged: 250 wide in a place of
    // 200 gives 0.8, while 150 wide stays at 1.
    EXPECT_FLOAT_EQ(preview->getScale(),
                    std::min(place->getContentSize().width / preview->getContentSize().width, 1.0f));
}

// With no hits and no misses the share would be zero divided by zero, so the panel has to treat
// this case apart and show 0%.
TEST_F(GameOverStatsTest, WithoutAFinishedShotTheAccuracyIsZeroPercent) {
    runFinishedRun();
    GameOverStats* stats = showPanel(false);
    EXPECT_EQ(text(stats, GameOverStats::kAccuracyTag), "0%");
}

// The bookkeeping has stored the run's whole metres as the best when it beat the old one.
TEST_F(GameOverStatsTest, TheNewRecordMarkBlinksOnlyWhenTheRunGoesBeyondTheStoredBest) {
    // The comparison is strict and uses the fraction. A run of 523.4 beats the stored 523 and
    // blinks, while exactly 600.0 against 600 does not, although it equals the best.
    const struct {
        float distance;
        int best;
        bool blinks;
    } cases[] = {{523.4f, 523, true}, {600.0f, 600, false}, {100.0f, 600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        runFinishedRun();
        GameManager::getInstance()->_bestDistance = c.best;
        state()->distance = c.distance;
        GameOverStats* stats = showPanel(false);
        engine::Label* record = stats->getLabel(GameOverStats::kNewRecordTag);
        // The blink is an action running on the label, so counting the label's actions tells
        // whether it blinks, whatever phase it is in.
        const size_t actions =
            engine::Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(record);
        EXPECT_EQ(actions, c.blinks ? 1u : 0u);
        // A blinking label may be hidden at the moment of the check, so a running action counts as
        // well. When no blink is due, both must be false: no action, and the label hidden.
        EXPECT_EQ(record->isVisible() || actions > 0, c.blinks);
        stats->removeFromParent();
    }
}

TEST_F(GameOverStatsTest, AScreenshotGivesAFramedThumbnailUnderTheItemsAndAMissingOneNone) {
    runFinishedRun();
    giveScreenshot();
    GameOverStats* stats = showPanel(false);
    ASSERT_TRUE(stats->hasScreenshot());
    engine::MenuItemSprite* item = stats->getShareItem();
    engine::Node* frame = stats->getChildByTag(GameOverStats::kFrameTag);
    engine::Sprite* thumbnail = stats->getThumbnail();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(thumbnail, stats->getChildByTag(GameOverStats::kThumbnailTag));
    const engine::Size item0 = item->getContentSize();
    // The frame is sized from the item as it appears, with its scale applied, and is slightly
    // smaller: 94% of the width and 88% of the height.
    EXPECT_FLOAT_EQ(frame->getContentSize().width, item0.width * item->getScaleX() * 0.94f);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, item0.height * item->getScaleY() * 0.88f);
    // World positions are compared because the item lives in the menu and the frame in the panel,
    // so their own positions are in different spaces.
    EXPECT_EQ(GameOverTest::worldOf(frame), GameOverTest::worldOf(item));
    EXPECT_EQ(GameOverTest::worldOf(thumbnail), GameOverTest::worldOf(item));
    EXPECT_FLOAT_EQ(thumbnail->getRotation(), item->getRotation());
    const engine::Size picture = thumbnail->getContentSize();
    // The smaller ratio keeps the whole picture inside the frame. A picture of 1024 by 768 in a
    // frame of 188 by 88 gets 88 / 768, about 0.115, and so appears about 117 wide and 88 high.
    EXPECT_FLOAT_EQ(thumbnail->getScale(), std::min(frame->getContentSize().width / picture.width,
                                                    frame->getContentSize().height / picture.height));
    EXPECT_EQ(stats->getMenu()->getLocalZOrder(), thumbnail->getLocalZOrder() + 1)
        << "the items over the picture";
    EXPECT_TRUE(shareShown(stats)) << "offline: no offer, so the item shows at once";

    // A path whose file is gone: no thumbnail, no frame, the item hidden; one line from the cache.
    runFinishedRun();
    state()->screenshotPath = tempDir() + "/gone.png";
    GameOverStats* without = showPanel(false);
    EXPECT_FALSE(without->hasScreenshot());
    EXPECT_EQ(without->getChildByTag(GameOverStats::kFrameTag), nullptr);
    EXPECT_FALSE(shareShown(without));
    // Exactly one line shows that the failed load is not tried again while the panel is built.
    EXPECT_EQ(countLogLines("gone.png"), 1);
}

// Each round has a single reason for refusing the offer: the first is offline with coins not
// doubled, the second online with coins already doubled.
TEST_F(GameOverStatsTest, NoOfferWhenOfflineOrAlreadyDoubled) {
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        runFinishedRun();
        giveScreenshot();
        state()->coinsDoubled = doubled;
        GameOverStats* stats = showPanel(doubled); // offline for the first
        EXPECT_EQ(stats->getOffer(), GameOverStats::Offer::None);
        EXPECT_FALSE(offerShown(stats));
        // Hiding is not enough here; the item must be disabled too.
        EXPECT_FALSE(stats->getDuplicateItem()->isEnabled());
        EXPECT_FALSE(stats->getLabel(GameOverStats::kDuplicateCaptionTag)->isVisible());
        EXPECT_TRUE(shareShown(stats));
        stats->removeFromParent();
    }
}

// The offer and the share item exclude each other: while the offer is open, the item and its
// thumbnail are hidden even though a screenshot exists.
TEST_F(GameOverStatsTest, TheOfferPulsesWithItsSunAndHidesTheShareItemUntilItEnds) {
    runFinishedRun();
    giveScreenshot();
    GameOverStats* stats = showPanel(true);
    EXPECT_EQ(stats->getOffer(), GameOverStats::Offer::Open);
    engine::MenuItemSprite* item = stats->getDuplicateItem();
    EXPECT_TRUE(offerShown(stats));
    EXPECT_FALSE(shareShown(stats));
    EXPECT_FALSE(stats->getThumbnail()->isVisible());
    auto* sun = dynamic_cast<engine::Sprite*>(item->getChildByTag(GameOverStats::kRisingSunTag));
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(sun->getScale(), 5.0f);
    EXPECT_EQ(sun->getOpacity(), 192);
    const float start = item->getScale(), turn = sun->getRotation();
    // The pulse is sampled at 0.6 seconds, where the item has to be at 1.15 times the scale it
    // started from.
    advance(0.6);
    EXPECT_NEAR(item->getScale(), start * 1.15f, 0.01);
    EXPECT_GT(sun->getRotation(), turn);
    EXPECT_EQ(stats->getLabel(GameOverStats::kDuplicateCaptionTag)->getString(), "Double your coins!");
}

// The grant, and every way the offer ends, from the tap on; a table of AdHelper's events.
TEST_F(GameOverStatsTest, TheOfferEndsGrantedCancelledOrTimedOutAndPaysOnlyOnce) {
    const struct {
        const char* name;
        int coins, gems;
        std::vector<std::string> events; // after the tap (no video ready: a wait)
        float wait;                      // then seconds of frames
        // The two outcomes are separate: a cancel or a time-out ends the offer without paying, and
        // a grant of nothing counts as paid although no amount changes.
        bool paid, ended;
    } cases[] = {
        {"a loaded video that cannot show is granted",
         30,
         2,
         {AdHelper::AdHelperReceivedOffersNotification},
         0,
         true,
         true},
        {"finished", 30, 2, {AdHelper::AdHelperVideoFinishedNotification}, 0, true, true},
        {"a second finished pays nothing more",
         30,
         2,
         {AdHelper::AdHelperVideoFinishedNotification, AdHelper::AdHelperVideoFinishedNotification},
         0,
         true,
         true},
        {"a grant of nothing still ends the offer",
         0,
         0,
         {AdHelper::AdHelperVideoFinishedNotification},
         0,
         true,
         true},
        {"cancelled", 30, 2, {AdHelper::AdHelperVideoCancelledNotification}, 0, false, true},
        {"finished after the cancel pays nothing",
         30,
         2,
         {AdHelper::AdHelperVideoCancelledNotification, AdHelper::AdHelperVideoFinishedNotification},
         0,
         false,
         true},
        {"a wait just short of 15 s goes on", 30, 2, {}, 14.9f, false, false},
        {"a wait of 15 s ends it", 30, 2, {}, 15.05f, false, true},
        {"finished after the time-out pays nothing", 30, 2, {}, 15.05f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runFinishedRun();
        giveScreenshot();
        GameManager* profile = GameManager::getInstance();
        // The purse starts at amounts other than zero, so the checks show that the grant is added:
        // 100 and 10 become 130 and 12 for a run of 30 coins and 2 gems.
        profile->_money = 100;
        profile->_specialCoins = 10;
        state()->coins = c.coins;
        state()->specialCoins = c.gems;
        GameOverStats* stats = showPanel(true);
        // The log is emptied before the tap, so that the purchase sound counted below belongs to
        // this round's grant.
        clearSounds();
        stats->didTapDuplicateItem();
        EXPECT_TRUE(stats->isWaitingForVideo()) << "no video is ready without the Java side";
        EXPECT_TRUE(loadingShown());
        for (const std::string& event : c.events)
            post(event);
        // The time passes as frames rather than in one jump, so the two waits keep a margin on
        // either side of 15 seconds; the exact limit has its own test.
        if (c.wait > 0.0f) advance(c.wait);
        // The table's events are posted before the wait, so an event after the time-out needs this
        // extra step. It is chosen by the case's name: renaming the case would silently drop the
        // late event.
        if (std::string(c.name).find("after the time-out") != std::string::npos)
            post(AdHelper::AdHelperVideoFinishedNotification);
        step();
        // A second finished event must leave the purse at 130, not 160, and one that follows a
        // cancel or a time-out must leave it at 100.
        EXPECT_EQ(profile->_money, 100 + (c.paid ? c.coins : 0));
        EXPECT_EQ(profile->_specialCoins, 10 + (c.paid ? c.gems : 0));
        EXPECT_EQ(state()->coinsDoubled, c.paid);
        // The run's own figure doubles as well, from 30 to 60, while the profile gains only the 30
        // that were added.
        EXPECT_EQ(state()->coins, c.paid ? 2 * c.coins : c.coins);
        EXPECT_EQ(playsOf("buttonBuy.ogg"), c.paid ? 1u : 0u);
        EXPECT_EQ(stats->getOffer() == GameOverStats::Offer::Ended, c.ended);
        EXPECT_EQ(offerShown(stats), !c.ended);
        EXPECT_EQ(shareShown(stats), c.ended) << "the share item comes back with the offer's end";
        // The loading layer must go whenever the offer ends, paid or not; otherwise it would stay
        // over the panel.
        EXPECT_EQ(loadingShown(), !c.ended);
        if (c.paid) {
            EXPECT_EQ(text(stats, GameOverStats::kRunCoinsTag), std::to_string(2 * c.coins));
            // The stored money is not required when the grant was zero coins, as the amount did
            // not change.
            EXPECT_TRUE(GameTest::isStored("gameManagerMoney") || c.coins == 0);
        }
        stats->removeFromParent();
        // In the case that is still waiting the layer remains on the scene, so it is removed by
        // hand before the next round.
        scene()->removeChildByTag(GameScene::kLoadingLayerTag);
    }
}

// Events count only during a wait that a tap has started. Here even the cancel is ignored: the
// open offer stays open and the offline panel stays without one.
TEST_F(GameOverStatsTest, AdEventsBeforeTheTapOrWithoutAnOfferPayNothing) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        runFinishedRun();
        GameManager::getInstance()->_money = 100;
        state()->coins = 30;
        GameOverStats* stats = showPanel(online);
        post(AdHelper::AdHelperReceivedOffersNotification);
        post(AdHelper::AdHelperVideoFinishedNotification);
        post(AdHelper::AdHelperVideoCancelledNotification);
        EXPECT_EQ(GameManager::getInstance()->_money, 100);
        EXPECT_FALSE(state()->coinsDoubled);
        EXPECT_EQ(stats->getOffer(), online ? GameOverStats::Offer::Open : GameOverStats::Offer::None);
        stats->removeFromParent();
    }
}

TEST_F(GameOverStatsTest, TheWatchdogCountsExactlyFifteenSeconds) {
    for (float wait : {14.99f, 15.0f}) {
        SCOPED_TRACE(wait);
        runFinishedRun();
        GameOverStats* stats = showPanel(true);
        stats->didTapDuplicateItem();
        // A single update with the whole time avoids the rounding of many frames and tests the
        // limit itself: 14.99 goes on waiting, exactly 15.0 already ends it.
        stats->update(wait);
        EXPECT_EQ(stats->isWaitingForVideo(), wait < 15.0f);
        stats->removeFromParent();
    }
}

TEST_F(GameOverStatsTest, OnlyTheCoinFiguresThatChangedPopWhenTheSignInStateChanges) {
    runFinishedRun();
    GameManager::getInstance()->_money = 1500;
    state()->coins = 7;
    GameOverStats* stats = showPanel(false);
    // This sets the figures that later changes are compared with. Called with false it starts no
    // pop, as the run's coins show below with no action running.
    stats->updateCoins(false);
    EXPECT_EQ(text(stats, GameOverStats::kProfileCoinsTag), "1,500");
    EXPECT_EQ(text(stats, GameOverStats::kRunCoinsTag), "7");
    GameManager::getInstance()->_money = 1600;
    // The sign-in event makes the panel read the profile again. Only the money has changed, from
    // 1,500 to 1,600, so that label alone may get an action.
    post(GCManager::GCChangedStateNotification);
    auto* actions = engine::Director::getInstance()->getActionManager();
    EXPECT_EQ(text(stats, GameOverStats::kProfileCoinsTag), "1,600");
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(stats->getLabel(GameOverStats::kProfileCoinsTag)),
              1u);
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(stats->getLabel(GameOverStats::kRunCoinsTag)), 0u);
    EXPECT_EQ(
        actions->getNumberOfRunningActionsInTarget(stats->getLabel(GameOverStats::kProfileSpecialCoinsTag)),
        0u);
    advance(0.6);
    // The label's resting scale is 0.6, not 1, so the pop has to return to the scale the label had
    // before.
    EXPECT_NEAR(stats->getLabel(GameOverStats::kProfileCoinsTag)->getScale(), 0.6f, 0.01)
        << "back to its own";
}

TEST_F(GameOverStatsTest, AfterAGrantTheShopAndTheReturnTheDoubledFiguresShowWithoutAnOffer) {
    runFinishedRun();
    state()->coins = 30;
    GameOverStats* stats = showPanel(true);
    stats->didTapDuplicateItem();
    post(AdHelper::AdHelperVideoFinishedNotification);
    ASSERT_TRUE(state()->coinsDoubled);
    // Back from the shop: a new screen for the same run.
    GameOverStats* again = showPanel(true);
    again->updateCoins(false); // as the screen does
    // The panel was created online, so the missing offer can only come from the run's coinsDoubled
    // flag, which outlives the first panel.
    EXPECT_EQ(again->getOffer(), GameOverStats::Offer::None);
    // The doubled amount is kept in the run's state, so a new panel shows 60 without having seen
    // the grant.
    EXPECT_EQ(text(again, GameOverStats::kRunCoinsTag), "60");
}

} // namespace
