// The two daily-reward screens on a running scene: the daily-prize screen's claim (button or
// back key), the prize shown over its day and the slide out that tells the play scene; the
// pop-up's letters, caption, countdown and day cells.
#include <gmock/gmock.h>

#include <string>

#include "common/ScreenFixture.h"
#include "core/profile/GameManager.h"
#include "core/text/LocalizedString.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardAccomplishedDelegate.h"
#include "rewards/DailyRewardAccomplishedLayer.h"
#include "rewards/DailyRewardAccomplishedNode.h"
#include "rewards/DailyRewardDayCell.h"
#include "rewards/DailyRewardLayer.h"
#include "rewards/DailyRewardNode.h"

namespace {

using Cell = DailyRewardDayCell;

// Local midnight starting 2025-12-27 in "LOC-3", three hours east of UTC.
constexpr double kMidnight = 1766782800.0;

// Opens each screen over a prepared reward state and checks its nodes by tag, frame, opacity and
// running actions. The store and the wall clock are set before a screen is created, because the
// cells and letters are drawn from them then. Time runs on two separate clocks: advance moves the
// scene's actions and updates, while the wall clock decides the day and the countdown. The prize
// screen reports its end to a delegate that counts the calls, so a test can tell one finish from
// none or two.
struct Finished : DailyRewardAccomplishedDelegate {
    int calls = 0;
    void didFinishDailyRewardAccomplished() override { ++calls; }
};

class DailyRewardScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // POSIX zone strings count hours west of UTC, so -3 lies three hours east and local
        // midnight comes 10800 s before midnight UTC.
        setTimeZone("LOC-3");
        // Noon keeps the tests away from the day change; the countdown test moves the clock to the
        // edge itself.
        setWallClock(kMidnight + 12 * 3600);
        useSheets({"form.plist", "entity.plist", "sfx.plist"});
    }

    // Today's word, completed at `level`, its prize waiting.
    static void prizeWaiting(int level) {
        auto* store = engine::SettingsStore::getInstance();
        // The recording is stamped with today's midnight, the earliest second that still counts as
        // today, and stored as text in whole seconds.
        store->setString("DailyRewardTimeLastLetterPickedString",
                         std::to_string(static_cast<long long>(kMidnight)));
        // 27 is the S that ends the word, and a next letter of 0 means that the day expects no
        // more.
        store->setInt("DailyRewardLastLetterPicked", 27);
        store->setInt("DailyRewardNextLetter", 0);
        store->setInt("DailyRewardLevel", level);
        // With the word complete, a false flag is what makes the prize claimable.
        store->setBool("DailyRewardRewarded", false);
    }
    DailyRewardAccomplishedLayer* openPrizeScreen() {
        DailyRewardAccomplishedLayer* layer = DailyRewardAccomplishedLayer::create();
        EXPECT_NE(layer, nullptr);
        // A gtest ASSERT can only be used in a function returning void, so the helper records the
        // failure and returns null for the caller to assert on.
        if (!layer) return nullptr;
        layer->setDelegate(&_finished);
        scene()->addChild(layer, 5);
        // Lets the slide in finish, so callers find the node in the middle and waiting for the
        // claim.
        advance(1.0);
        return layer;
    }
    // Null both when no child has the tag and when the child is of another type, as in the image
    // and label helpers below.
    static DailyRewardAccomplishedNode* prizeNode(DailyRewardAccomplishedLayer* layer) {
        return dynamic_cast<DailyRewardAccomplishedNode*>(
            layer->getChildByTag(DailyRewardAccomplishedLayer::kNodeTag));
    }
    DailyRewardNode* openPopUp() {
        DailyRewardLayer* popUp = DailyRewardLayer::create();
        EXPECT_NE(popUp, nullptr);
        if (!popUp) return nullptr;
        scene()->addChild(popUp, 3);
        step();
        for (engine::Node* child : popUp->getChildren())
            if (auto* node = dynamic_cast<DailyRewardNode*>(child)) return node;
        ADD_FAILURE() << "the pop-up holds no content";
        return nullptr;
    }
    // Tags are a base plus the day, counted from 1 to 5.
    static engine::Sprite* image(engine::Node* node, int day) {
        return dynamic_cast<engine::Sprite*>(node->getChildByTag(Cell::kImageTag + day));
    }
    static engine::Label* label(engine::Node* node, int tag) {
        return dynamic_cast<engine::Label*>(node->getChildByTag(tag));
    }
    // Searches the whole tree below the node for an exact match, so "500" does not match "500
    // coins". The node's own text is not looked at.
    static bool hasLabelWithText(const engine::Node* node, const std::string& text) {
        for (engine::Node* child : node->getChildren()) {
            auto* l = dynamic_cast<engine::Label*>(child);
            if ((l && l->getString() == text) || hasLabelWithText(child, text)) return true;
        }
        return false;
    }

    // The layer is given this object's address, so it lives in the fixture and outlasts the
    // screens a test opens.
    Finished _finished;
};

TEST_F(DailyRewardScreensTest, TheClaimPaysOnceThenTheScreenSlidesOutAndTellsTheScene) {
    // Both passes share one scene and one store, so each sets the waiting prize, the counter and
    // the money again.
    for (bool byBackKey : {true, false}) {
        SCOPED_TRACE(byBackKey ? "the back key" : "the button");
        prizeWaiting(1);
        _finished.calls = 0;
        GameManager::getInstance()->_money = 100;
        DailyRewardAccomplishedLayer* layer = openPrizeScreen();
        ASSERT_NE(layer, nullptr);
        DailyRewardAccomplishedNode* node = prizeNode(layer);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(label(node, DailyRewardAccomplishedNode::kButtonLabelTag)->getString(),
                  LocalizedString("POKER_PRIZE_GET_IT"));
        EXPECT_TRUE(node->isWaitingForClaim());
        EXPECT_NEAR(node->getPositionX(), 0.5f * layer->getContentSize().width, 1.0f) << "slid in";

        if (byBackKey)
            backKey();
        else
            tapOn(node->getChildByTag(DailyRewardAccomplishedNode::kMenuTag)
                      ->getChildByTag(DailyRewardAccomplishedNode::kButtonTag));
        EXPECT_TRUE(DailyReward::isRewarded());
        // Level 1 pays 500 coins on top of the 100 set above. The money is checked before the exit
        // delay has passed, because the claim pays and not the slide out.
        EXPECT_EQ(GameManager::getInstance()->_money, 600);
        EXPECT_FALSE(node->isWaitingForClaim());
        EXPECT_FALSE(node->getChildByTag(DailyRewardAccomplishedNode::kMenuTag)->isVisible());

        // During the 2 s after the claim the back key does nothing.
        advance(1.0);
        // A second claim would raise the money to 1100, and an early exit would call the delegate
        // or remove the layer.
        backKey();
        EXPECT_EQ(GameManager::getInstance()->_money, 600);
        EXPECT_EQ(_finished.calls, 0);
        EXPECT_EQ(layer->getParent(), scene());

        // One second of the exit delay has gone by already. What remains is the rest of it, the
        // slide and a small margin for the last frame.
        advance(DailyRewardAccomplishedNode::kExitDelay - 1.0 + DailyRewardAccomplishedLayer::kSlideTime +
                0.1);
        EXPECT_EQ(_finished.calls, 1);
        EXPECT_TRUE(scene()->getChildren().empty()) << "the screen has left";
    }
}

// The level is also the day whose image the prize covers. The amount is the exact label text and
// stays null for a burst, which shows none.
struct RewardCase {
    const char* name;
    int level;
    bool burst; // the item's burst, else the prize node with its amount
    const char* amount;
};

TEST_F(DailyRewardScreensTest, ThePrizeShowsOverItsDayAsABurstOrItsAmount) {
    const RewardCase cases[] = {
        {"coins", 1, false, "500"},
        {"special coins", 4, false, "10"},
        {"the Bike", 3, true, nullptr},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        prizeWaiting(c.level);
        DailyRewardAccomplishedLayer* layer = openPrizeScreen();
        ASSERT_NE(layer, nullptr);
        DailyRewardAccomplishedNode* node = prizeNode(layer);
        // Counted before the claim, so that the reward can be recognised as the one child added.
        const size_t before = node->getChildren().size();
        engine::Sprite* dayImage = image(node, c.level);
        ASSERT_NE(dayImage, nullptr);
        EXPECT_GT(dayImage->getNumberOfRunningActions(), 0u) << "the prize to claim pulses";
        // Copied as a string, because the claim gives this same sprite another frame.
        const std::string plain = dayImage->getFrameName();

        // Calls the claim handler directly; the button and the back key are covered by the test
        // above.
        node->didTapGetPrize();
        ASSERT_EQ(node->getChildren().size(), before + 1);
        engine::Node* reward = node->getChildren().back();
        EXPECT_EQ(reward->getLocalZOrder(), DailyRewardAccomplishedNode::kRewardZ);
        EXPECT_EQ(reward->getPosition(), dayImage->getPosition());
        if (c.burst) {
            // Only the burst has a particle system among its children, which tells it from the
            // prize node.
            bool particles = false;
            for (engine::Node* child : reward->getChildren())
                particles = particles || dynamic_cast<engine::ParticleSystem*>(child);
            EXPECT_TRUE(particles);
            EXPECT_FALSE(hasLabelWithText(reward, "0")) << "no amount";
            // Level 3 gives the Bike only while it is not owned. The earlier cases pay coins and
            // special coins, so it is still locked when its turn comes.
            EXPECT_TRUE(engine::SettingsStore::getInstance()->getBool("VehicleBikePurchased"));
        } else {
            EXPECT_TRUE(hasLabelWithText(reward, c.amount));
        }
        EXPECT_EQ(dayImage->getNumberOfRunningActions(), 0u) << "drawn again: no pulse";
        EXPECT_EQ(dayImage->getOpacity(), 255);
        EXPECT_NE(dayImage->getFrameName(), plain) << "the accomplished image";
        // Gives the screen time to leave before the next case opens its own.
        advance(3.0);
    }
}

// Nothing is stored here, so the cycle stands at level 0 and day 1 is the one to earn.
TEST_F(DailyRewardScreensTest, AtLevelZeroThePopUpPulsesDayOneAndDimsTheRest) {
    DailyRewardNode* node = openPopUp();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(label(node, DailyRewardNode::kTitleTag)->getString(), LocalizedString("DAILY_REWARD_TITLE"));
    EXPECT_EQ(label(node, DailyRewardNode::kCaptionTag)->getString(),
              LocalizedString("DAILY_REWARD_REMAINING"));
    // The count runs to 23:59:59, the last second of the day: from noon that is 86399 - 43200 =
    // 43199 s.
    EXPECT_EQ(label(node, DailyRewardNode::kCountdownTag)->getString(), "11:59:59");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(node->getChildByTag(DailyRewardNode::kFirstLetterTag + i)->getOpacity(), 150) << i;
    for (int day = 1; day <= 5; ++day) {
        SCOPED_TRACE(day);
        engine::Sprite* cellImage = image(node, day);
        engine::Label* dayLabel = label(node, Cell::kDayLabelTag + day);
        engine::Label* prizeLabel = label(node, Cell::kPrizeLabelTag + day);
        ASSERT_TRUE(cellImage && dayLabel && prizeLabel);
        EXPECT_EQ(dayLabel->getString(), "DAY " + std::to_string(day));
        EXPECT_EQ(dayLabel->getColor(), day == 1 ? engine::Color3B::WHITE : engine::Color3B::GRAY);
        // The single running action is the pulse, which marks the day being earned.
        EXPECT_EQ(cellImage->getNumberOfRunningActions(), day == 1 ? 1u : 0u);
        EXPECT_EQ(cellImage->getOpacity(), day == 1 ? 255 : 150);
        EXPECT_EQ(prizeLabel->getOpacity(), day == 1 ? 255 : 150);
        EXPECT_EQ(prizeLabel->getAlignment(), engine::TextHAlignment::Center);
        EXPECT_FLOAT_EQ(prizeLabel->getMaxLineWidth(), cellImage->getContentSize().width * 0.6f);
    }
    // The prizes by type: coins, the Bike, special coins, Han.
    EXPECT_EQ(label(node, Cell::kPrizeLabelTag + 1)->getString(), "500 coins");
    EXPECT_EQ(label(node, Cell::kPrizeLabelTag + 1)->getColor(), engine::Color3B(255, 243, 47));
    EXPECT_EQ(image(node, 1)->getFrameName(), "dailyRewardCoins.png");
    // An item prize shows the item's name instead of an amount. Neither the Bike nor Han is owned
    // here, so days 3 and 5 offer them first.
    EXPECT_EQ(label(node, Cell::kPrizeLabelTag + 3)->getString(), LocalizedString("VEHICLE_BIKE_NAME"));
    EXPECT_EQ(label(node, Cell::kPrizeLabelTag + 3)->getColor(), engine::Color3B(207, 253, 75));
    EXPECT_EQ(image(node, 3)->getFrameName(), "dailyRewardBike.png");
    EXPECT_EQ(label(node, Cell::kPrizeLabelTag + 4)->getString(), "10 gems");
    EXPECT_EQ(label(node, Cell::kPrizeLabelTag + 4)->getColor(), engine::Color3B(149, 203, 38));
    EXPECT_EQ(image(node, 5)->getFrameName(), "dailyRewardHan.png");
    EXPECT_EQ(label(node, Cell::kPrizeLabelTag + 2)->getString(), "1,000 coins");
}

TEST_F(DailyRewardScreensTest, WithTheWordCompleteThePopUpShowsTheNextCaptionAndNoPulse) {
    prizeWaiting(2);
    // Claimed before the pop-up is created, so its cells are drawn with today's prize already
    // taken.
    DailyReward::reward();
    DailyRewardNode* node = openPopUp();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(label(node, DailyRewardNode::kCaptionTag)->getString(), LocalizedString("DAILY_REWARD_NEXT"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(node->getChildByTag(DailyRewardNode::kFirstLetterTag + i)->getOpacity(), 255) << i;
    for (int day = 1; day <= 5; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(image(node, day)->getNumberOfRunningActions(), 0u);
        // Level 2 makes days 1 and 2 done. Day 3 cannot be earned before tomorrow, so it is dimmed
        // and still, like the days after it.
        EXPECT_EQ(label(node, Cell::kDayLabelTag + day)->getColor(),
                  day <= 2 ? engine::Color3B::WHITE : engine::Color3B::GRAY);
        EXPECT_EQ(image(node, day)->getOpacity(), day <= 2 ? 255 : 150) << "tomorrow's day dimmed";
    }
    EXPECT_EQ(image(node, 1)->getFrameName(), "dailyRewardCoinsAccomplished.png");
    EXPECT_EQ(image(node, 2)->getFrameName(), "dailyRewardCoinsAccomplished.png") << "claimed today";
    EXPECT_EQ(image(node, 3)->getFrameName(), "dailyRewardBike.png");
}

TEST_F(DailyRewardScreensTest, TheCountdownPassesMidnightWhileTheCellsKeepTheirLook) {
    // The last second of the day is 86399, so one second is left at the start.
    setWallClock(kMidnight + 86398); // 23:59:58, letters B and O collected today
    auto* store = engine::SettingsStore::getInstance();
    store->setString("DailyRewardTimeLastLetterPickedString",
                     std::to_string(static_cast<long long>(kMidnight)));
    // 24 is the O and 25 the N expected next. With level 1 reached yesterday, day 2 is today's
    // target.
    store->setInt("DailyRewardLastLetterPicked", 24);
    store->setInt("DailyRewardNextLetter", 25);
    store->setInt("DailyRewardLevel", 1);
    DailyRewardNode* node = openPopUp();
    ASSERT_NE(node, nullptr);
    engine::Label* countdown = label(node, DailyRewardNode::kCountdownTag);
    EXPECT_EQ(countdown->getString(), "00:00:01");
    // The look before midnight is copied here to be compared once the day has changed.
    const uint8_t day3Opacity = image(node, 3)->getOpacity();
    const std::string day1Frame = image(node, 1)->getFrameName();

    // The wall clock moves to 23:59:59, then to midnight, where a whole day starts again at
    // 23:59:59, then one second further.
    const char* expected[] = {"00:00:00", "23:59:59", "23:59:58"};
    for (const char* text : expected) {
        advanceWallClock(1.0);
        // The time gathered towards the next write is static, not held by the node. Set to zero in
        // each round, it makes 0.95 s too little and 1.05 s enough, whatever was left over before.
        DailyRewardNode::setAccumulator(0.0f);
        advance(0.95);
        EXPECT_NE(countdown->getString(), text) << "written about once a second";
        advance(0.1);
        EXPECT_EQ(countdown->getString(), text);
    }
    // The cells and letters stay as they were drawn for the day before.
    EXPECT_EQ(image(node, 1)->getFrameName(), day1Frame);
    // Judged anew, the unfinished word would drop the level to 0 and make day 1 the target. The
    // pulse on day 2 shows that only the countdown is refreshed.
    EXPECT_EQ(image(node, 2)->getNumberOfRunningActions(), 1u) << "yesterday's target still pulses";
    EXPECT_EQ(image(node, 3)->getOpacity(), day3Opacity);
    // Index 2 is the N, the first letter not collected before midnight.
    EXPECT_EQ(node->getChildByTag(DailyRewardNode::kFirstLetterTag + 2)->getOpacity(), 150);
}

} // namespace
