// The in-run armory on the real play scene: what it offers and for how much, what a purchase
// does to the run and the profile, its countdown, and the video revive's events and watchdog
// (posted here as the ads' bridge posts them; the Java side's own videos are in tests/bridge).
#include <gtest/gtest.h>

#include <string>

#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/services/AdHelper.h"
#include "core/ui/CashNode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "hud/ArmoryFixture.h"
#include "hud/ProgressionLayer.h"
#include "play/Box2DHelpers.h"
#include "world/pickups/PowerUp.h"

namespace {

using engine::Value;
using engine::ValueMap;

// One entry of the price table, in the form that both the "PowerUps" and the "Reborn" sections
// use.
ValueMap price(int coins, int gems) {
    return ValueMap{{"coins", Value(coins)}, {"gems", Value(gems)}};
}

// Adds to the armory fixture a price table with recognisable amounts, short access to player 1's
// weapons, and a way to send the events that the ads send.
class ArmoryLayerTest : public ArmoryTest {
protected:
    // Prices that tell their keys apart; "Reborn" "3" is missing, so it reads 0.
    void usePrices() {
        // Starts from the game's own parameters and replaces two sections, so that the other
        // settings keep their values.
        ValueMap table = gameParameters();
        table["PowerUps"] = Value(ValueMap{{"weapon1", Value(price(11, 0))},
                                           {"weapon2", Value(price(12, 0))},
                                           {"weapon3", Value(price(0, 0))},
                                           {"weapon4", Value(price(14, 0))},
                                           {"boost", Value(price(0, 7))}});
        // The key expected is the number of the coming revive, less one if a video paid for an
        // earlier one, and at most 5. With 1 revive taken the key is "2", or "1" if that one was
        // by video; with 5 taken it would be 6 and is held at "5".
        table["Reborn"] = Value(ValueMap{{"1", Value(price(101, 0))},
                                         {"2", Value(price(0, 2))},
                                         {"4", Value(price(0, 4))},
                                         {"5", Value(price(30, 5))}});
        useParameters(table);
    }
    // Reads the weapon through the current state each time, so a test that restarts must not keep
    // the pointer.
    WeaponConfig* weapon(int i) const { return state->getAvatar(1)->weapons[i]; }
    // Sends the event straight through the dispatcher. The tests read its effects on the next
    // line, without a frame in between.
    void post(const std::string& event) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
    }
};

// Runs the same death with different histories, checking the tag that the player sees as well as
// the prices that the item holds, since the two can differ: the sixth revive shows 30 coins while
// the item also carries 5 gems.
TEST_F(ArmoryLayerTest, TheSecondChancePriceFollowsTheRevivesTaken) {
    struct Case {
        const char* name;
        int gamesPlayed, reborns;
        bool videoReborn;
        const char* icon; // of the tag; "" free
        const char* text;
        int coins, gems;
        float countdown;
        bool pulsing;
    };
    // The free first revive depends on both no games played and no revive taken: the second row
    // has a revive already and pays 2 gems. The fourth row looks for key "3", which the table
    // lacks. The last row has 6 revives, one by video, so 6 + 1 - 1 = 6 is held at 5.
    const Case cases[] = {
        {"first game, first death", 0, 0, false, "", "Free", 0, 0, ArmoryLayer::kEndlessCountdown, true},
        {"first game, second death", 0, 1, false, "guiSpecialCoin.png", "2", 0, 2, 8.0f, true},
        {"after a video revive", 3, 1, true, "guiCoin.png", "101", 101, 0, 8.0f, false},
        {"a missing price is free", 3, 2, false, "", "Free", 0, 0, 8.0f, false},
        {"the sixth revive", 3, 5, false, "guiCoin.png", "30", 30, 5, 8.0f, false},
        {"the seventh, one by video", 3, 6, true, "guiCoin.png", "30", 30, 5, 8.0f, false},
    };
    usePrices();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history is set before the armory opens, because the offer is made up from it at that
        // point.
        profile()->_gamesPlayed = c.gamesPlayed;
        state->reborns = c.reborns;
        state->videoReborn = c.videoReborn;
        kill();
        ArmoryLayer* a = open();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isSecondChanceOffer());
        ArmoryMenuItem* pack = a->getItem(GameEntityType::PowerUpHealthPack);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(a->getItems().size(), 2u) << "the health pack and, on the entry stage, the advance";
        EXPECT_EQ(tagIcon(pack), c.icon);
        EXPECT_EQ(tagText(pack), c.text);
        EXPECT_EQ(pack->coinPrice, c.coins);
        EXPECT_EQ(pack->specialCoinPrice, c.gems);
        EXPECT_FLOAT_EQ(a->getCountdown(), c.countdown);
        // A timed offer has one mask for each of its two items. The endless one has none, as there
        // is no passing time to draw.
        EXPECT_EQ(a->getMasks().size(), c.countdown > 1000.0f ? 0u : 2u);
        // The health pack pulses in both rows of the first game, whether it is free or not.
        EXPECT_EQ(pack->getNumberOfRunningActions() > 0, c.pulsing);
        EXPECT_EQ(a->getVideoItem(), nullptr) << "no connection here";
        EXPECT_NE(a->getChildByTag(ArmoryLayer::kProgressionTag), nullptr);
        // Takes the armory away at once, without its leaving animation, so that the next case
        // opens a new one.
        scene->removeChild(a, true);
    }
}

TEST_F(ArmoryLayerTest, WeaponLoadsAreFreeStoredOrPricedByHowManyWereBought) {
    usePrices();
    start();
    // Nobody was killed, so this is the ordinary armory with weapons instead of the second chance.
    ArmoryLayer* a = open();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getItems().size(), 5u) << "four weapons and the advance";
    EXPECT_EQ(a->getItems().back()->getType(), GameEntityType::PowerUpAdvance);
    EXPECT_EQ(tagIcon(a->getItems().back()), "guiSpecialCoin.png") << "no coins: gems";
    EXPECT_EQ(tagText(a->getItems().back()), "7");
    scene->removeChild(a, true);

    struct Case {
        const char* name;
        int bought;    // loads of the first weapon bought before
        int stored;    // its stored free loads
        bool gadget;   // the free-first-weapon gadget
        bool advances; // the loads bought were advances
        const char* icon;
        const char* text;
        int coins;
    };
    // The price key follows the loads bought before: none reads "weapon1", one reads "weapon2",
    // and from the fourth on it stays at "weapon4", so four loads bought still cost 14. An entry
    // of 0 coins and 0 gems shows a gem icon with "0", unlike the health pack, whose missing price
    // shows "Free".
    const Case cases[] = {
        {"first load", 0, 0, false, false, "guiCoin.png", "11", 11},
        {"second load", 1, 0, false, false, "guiCoin.png", "12", 12},
        {"no coins and no gems configured", 2, 0, false, false, "guiSpecialCoin.png", "0", 0},
        {"the fifth load", 4, 0, false, false, "guiCoin.png", "14", 14},
        {"two stored loads", 0, 2, false, false, "", "Free (2)", 0},
        {"the gadget before any purchase", 0, 2, true, false, "", "Free", 0},
        {"the gadget after advances only", 2, 0, true, true, "", "Free", 0},
        {"the gadget after a load", 1, 0, true, false, "guiCoin.png", "12", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponConfig* first = weapon(0);
        // Clears the purchases of the case before, as the price is chosen by counting them.
        state->powerUpsBought.clear();
        for (int i = 0; i < c.bought; ++i)
            state->addPowerUpBuyed(c.advances ? GameEntityType::PowerUpAdvance : first->powerUpType);
        first->consumables = c.stored;
        // The gadget makes only the first load free. Two advances bought before do not use it up,
        // while one load of the weapon does and brings the price to 12.
        state->gadgets[0] = c.gadget ? GadgetType::FirstWeaponFree : GadgetType::None;
        a = open();
        ASSERT_NE(a, nullptr);
        ArmoryMenuItem* item = a->getItem(first->powerUpType);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(tagIcon(item), c.icon);
        EXPECT_EQ(tagText(item), c.text);
        EXPECT_EQ(item->coinPrice, c.coins);
        // The gadget goes before the stored loads: with both present the load is free and the
        // stock of 2 stays untouched, which is why that tag shows no count.
        EXPECT_EQ(item->usesStoredItem, c.stored > 0 && !c.gadget);
        scene->removeChild(a, true);
    }
}

// Checks the places by the formula rather than by fixed numbers, so that they hold for whatever
// screen size and icon width the test runs with.
TEST_F(ArmoryLayerTest, ItemsStandInARowWithTheirStarsAndTheWalletUnderTheLast) {
    start();
    weapon(1)->level = 3;
    ArmoryLayer* a = open();
    ASSERT_NE(a, nullptr);
    const auto& items = a->getItems();
    ASSERT_EQ(items.size(), 5u);
    const float w = engine::SpriteFrameCache::getInstance()
                        ->getSpriteFrameByName("armoryIconFlameShot.png")
                        ->getOriginalSize()
                        .width;
    // Neighbours stand 1.25 icon widths apart. Five items span four such steps, so the first
    // stands at half of what is left of the width, and the row is centred.
    const float d = 1.25f * w, width = a->getContentSize().width;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_FLOAT_EQ(items[i]->getPositionX(), (width - d * 4) / 2 + d * i);
        EXPECT_FLOAT_EQ(items[i]->getPositionY(), a->getContentSize().height / 2 + 2.7f * getPTMRatio());
    }
    // Every weapon shows five stars, and its level says how many are lit. The bool results are
    // added as 0 or 1, and rfind with position 0 tests for a prefix, so lit and unlit stars both
    // count in the total.
    int lit = 0, stars = 0;
    for (engine::Node* child : items[1]->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || !sprite->getSpriteFrame()) continue;
        const std::string& name = sprite->getSpriteFrame()->getName();
        stars += name.rfind("armoryStar", 0) == 0;
        lit += name == "armoryStarOn.png";
    }
    EXPECT_EQ(stars, 5);
    EXPECT_EQ(lit, 3);
    ASSERT_NE(a->getWallet(), nullptr);
    EXPECT_FALSE(a->getWallet()->special) << "coins, outside the second chance";
    const ArmoryMenuItem* last = items.back();
    // Compares the right edges of the wallet and the last item, taking both nodes as anchored at
    // their middle.
    EXPECT_FLOAT_EQ(a->getWallet()->getPositionX() + a->getWallet()->getContentSize().width / 2,
                    last->getPositionX() + last->getContentSize().width / 2);
}

// One player is dead and the other alive, so the two armories differ: the first offers the second
// chance, the second sells weapons, and each keeps to its own half of the screen.
TEST_F(ArmoryLayerTest, TwoPlayersShareTheScreenWithoutAdvanceStripOrVideo) {
    start(2);
    kill(1);
    ArmoryLayer* first = open(8.0f, 1);
    ArmoryLayer* second = open(8.0f, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getItems().size(), 1u) << "the health pack alone";
    EXPECT_EQ(first->getChildByTag(ArmoryLayer::kProgressionTag), nullptr);
    EXPECT_FLOAT_EQ(first->getItems()[0]->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(first->getItems()[0]->getPositionX(), first->getContentSize().width * 0.25f);
    ASSERT_EQ(second->getItems().size(), 4u) << "no advance with two players";
    EXPECT_FLOAT_EQ(second->getItems()[0]->getScale(), 0.7f);
    // The scaled step is 1.25 x 96 x 0.7 = 84. Four items span three steps, so the first stands
    // 1.5 steps, or 126, to the left of the middle of the right half.
    const float d = 1.25f * 96.0f * 0.7f;
    EXPECT_FLOAT_EQ(second->getItems()[0]->getPositionX(), second->getContentSize().width * 0.75f - d * 1.5f);
    // The wallet shows gems for the second chance and coins for the weapons.
    EXPECT_TRUE(first->getWallet()->special);
    EXPECT_FALSE(second->getWallet()->special);
    EXPECT_NE(childWithFrame(first, "armoryVerticalBar.png"), nullptr) << "player 2 is alive";
    EXPECT_EQ(childWithFrame(second, "armoryVerticalBar.png"), nullptr);
}

TEST_F(ArmoryLayerTest, APurchasePaysLoadsRecordsAndLeaves) {
    usePrices();
    start();
    profile()->_money = 100;
    // The profile's total is compared with its earlier value, while the run's own counters start
    // from zero.
    const int spentBefore = profile()->_moneySpent;
    ArmoryLayer* a = open();
    ArmoryMenuItem* item = a->getItem(weapon(0)->powerUpType);
    ASSERT_NE(item, nullptr);
    // Calls the tap's handler directly, so the test does not depend on touch positions. The first
    // load costs 11, which leaves 89 of the 100 coins.
    a->didTapArmoryItem(item);
    EXPECT_EQ(profile()->_money, 89);
    EXPECT_EQ(profile()->_moneySpent, spentBefore + 11);
    EXPECT_EQ(state->coinsSpent, 11);
    EXPECT_EQ(state->powerUpsTaken, 1);
    EXPECT_EQ(state->getNumPowerUpsBuyed(item->getType()), 1);
    EXPECT_EQ(state->getNumLoadedWeapons(weapon(0)->type), 1);
    EXPECT_EQ(countPlays(PowerUp::getPickSound(item->getType())), 1u);
    EXPECT_TRUE(leaving());
    restart();
    EXPECT_EQ(GameManager::getInstance()->_money, 89) << "saved at once";
}

// Both balances are one short of the price, 10 coins against 11 and 6 gems against 7, which tests
// the comparison at its edge. The armory must stay open, so that the player can still choose
// something else.
TEST_F(ArmoryLayerTest, ATapTheBalancesDoNotCoverDoesNothing) {
    usePrices();
    start();
    profile()->_money = 10;
    profile()->_specialCoins = 6;
    ArmoryLayer* a = open();
    a->didTapArmoryItem(a->getItem(weapon(0)->powerUpType));         // 11 coins
    a->didTapArmoryItem(a->getItem(GameEntityType::PowerUpAdvance)); // 7 gems
    EXPECT_EQ(profile()->_money, 10);
    EXPECT_EQ(profile()->_specialCoins, 6);
    EXPECT_EQ(state->getNumPowerUpsBuyed(), 0);
    EXPECT_FALSE(leaving());
}

TEST_F(ArmoryLayerTest, ABoughtHealthPackRevivesTheDeadPlayer) {
    usePrices();
    start();
    // Three games have been played, so the first revive is not free: it costs 101 coins and leaves
    // 99.
    profile()->_money = 200;
    kill();
    ArmoryLayer* a = open();
    a->didTapArmoryItem(a->getItem(GameEntityType::PowerUpHealthPack));
    EXPECT_EQ(state->lives[0], 1);
    EXPECT_EQ(state->reborns, 1);
    EXPECT_TRUE(layer->getCharacters().at(0)->isRebornRunning());
    EXPECT_EQ(profile()->_money, 99);
    EXPECT_EQ(countPlays("powerUpHealthPack.ogg"), 1u);
    EXPECT_TRUE(leaving());
    // A bought revive also closes the armory, and that must not be taken for a refusal.
    EXPECT_FALSE(state->isSecondChanceRefused(1));
}

TEST_F(ArmoryLayerTest, StoredItemsAreSpentAndStoredWithThePurchase) {
    start();
    profile()->_consumablesPowerUpAdvance = 2;
    weapon(0)->consumables = 2;
    // Kept to show that stored items cost no coins, even though the weapon has a price as well.
    const int money = profile()->_money;
    ArmoryLayer* a = open();
    ArmoryMenuItem* ticket = a->getItem(GameEntityType::PowerUpAdvance);
    EXPECT_EQ(tagText(ticket), "Free (2)");
    a->didTapArmoryItem(ticket);
    EXPECT_TRUE(layer->isPowerUpAdvanceEnabled());
    EXPECT_EQ(profile()->_consumablesPowerUpAdvance, 1);
    // Gives the first armory time to slide out and go, since open() finds the armory by its tag
    // and must not get the old one.
    advance(1.0);
    a = open();
    a->didTapArmoryItem(a->getItem(weapon(0)->powerUpType));
    EXPECT_EQ(weapon(0)->getNumConsumables(), 1);
    EXPECT_EQ(profile()->_money, money);
    // The type is copied before the restart, and the weapon is looked up by it afterwards, because
    // the configuration read after the restart is a new one.
    const WeaponType type = weapon(0)->type;

    // The app stops before any full save of the profile: the ticket stays spent.
    restart();
    EXPECT_EQ(GameManager::getInstance()->_consumablesPowerUpAdvance, 1);
    // The weapon's stored load must be written at the purchase too, just as the ticket is.
    EXPECT_EQ(WeaponConfig::getWeapon(type)->getNumConsumables(), 1);
}

TEST_F(ArmoryLayerTest, TheCountdownFillsTheMasksTicksAndRefusesOnlyWithoutLives) {
    start();
    ArmoryLayer* a = open(4.0f);
    // One mask for each of the four weapons and the advance.
    ASSERT_EQ(a->getMasks().size(), 5u);
    advance(1.25); // 2 s since it opened
    // open() has already let 0.75 s pass, so 2 s of the 4 s are gone and the mask is half full.
    // The tolerance covers the rounding to whole frames.
    EXPECT_NEAR(a->getMasks()[0]->getPercentage(), 50.0f, 2.0f);
    EXPECT_EQ(countPlays("ticTac.ogg"), 2u);
    // Brings the time to 4.1 s, just past the end of the countdown.
    advance(2.1);
    EXPECT_TRUE(leaving()) << "run out";
    EXPECT_FALSE(state->isSecondChanceRefused(1)) << "the player has his lives";

    // The first game's free revive waits for ever, ticking.
    profile()->_gamesPlayed = 0;
    // Lets the first armory finish leaving before the next one opens under the same tag.
    advance(1.0);
    kill();
    a = open();
    ASSERT_NE(a, nullptr);
    advance(30.0);
    EXPECT_FALSE(leaving());
    EXPECT_FALSE(state->isSecondChanceRefused(1));
    // The log still holds the ticks of the first armory, at least 2, and 30 s of waiting add at
    // least one a second. The test sets a lower bound only, because the first one may have ticked
    // again before it ran out.
    EXPECT_GE(countPlays("ticTac.ogg"), 2u + 30u);
}

TEST_F(ArmoryLayerTest, AVideoThatNeverComesIsGivenUpAfterFifteenUnpausedSeconds) {
    start();
    kill();
    ArmoryLayer* a = open();
    // Starts the wait from the test itself: with no connection the armory shows no video item that
    // could be tapped.
    a->didTapVideoItem(nullptr); // no offer loaded: it asks for one and waits
    EXPECT_TRUE(a->isWaitingForVideo());
    EXPECT_NE(scene->getChildByTag(GameScene::kLoadingLayerTag), nullptr);
    advance(10.0);
    // The pause falls in the middle of the wait, so a timer that kept running would reach 30 s and
    // give up here.
    scene->pauseGame(true, 1);
    advance(20.0); // paused: not counted, nor the countdown
    scene->resumeGame();
    EXPECT_FALSE(leaving());
    // Unpaused time is now 10 + 4.9 = 14.9 s, just under the limit, and the next 0.2 s take it to
    // 15.1 s. Both are well past the 8 s countdown, which shows that the countdown is held while
    // the video is awaited.
    advance(4.9);
    EXPECT_FALSE(leaving());
    EXPECT_FALSE(state->isSecondChanceRefused(1)) << "the countdown stood still";
    advance(0.2);
    EXPECT_TRUE(leaving());
    EXPECT_FALSE(state->isSecondChanceRefused(1)) << "withdrawn, not refused";
    EXPECT_EQ(scene->getChildByTag(GameScene::kLoadingLayerTag), nullptr);
    // A late answer grants nothing; the next frame of the run offers again.
    post(AdHelper::AdHelperReceivedOffersNotification);
    // The armory is already on its way out, so neither event may revive the player.
    post(AdHelper::AdHelperVideoFinishedNotification);
    EXPECT_EQ(state->lives[0], 0);
    EXPECT_EQ(state->reborns, 0);
    advance(1.0);
    ASSERT_EQ(armory(), nullptr);
    // The fixture drives the play layer by hand. Scheduling its update lets the run itself notice
    // the dead player and open the armory.
    layer->scheduleUpdate();
    step();
    ASSERT_NE(armory(), nullptr);
    // The given-up wait must leave no trace in the new armory, which starts idle and with its full
    // countdown.
    EXPECT_EQ(armory()->getVideoState(), ArmoryLayer::VideoState::Idle) << "a fresh offer";
    EXPECT_FLOAT_EQ(armory()->getCountdown(), 8.0f);
}

// An offer that arrives but still can not be played counts as a watched video, so the player is
// not left without a revive. The test surrounds that one grant with events that come too early and
// too late.
TEST_F(ArmoryLayerTest, AnOfferStillNotReadyGrantsTheReviveOnce) {
    start();
    kill();
    ArmoryLayer* a = open();
    post(AdHelper::AdHelperVideoFinishedNotification); // stray: no video asked for
    post(AdHelper::AdHelperReceivedOffersNotification);
    // Both events came before any tap, so the armory must ignore them.
    EXPECT_EQ(state->reborns, 0);
    a->didTapVideoItem(nullptr);
    post(AdHelper::AdHelperReceivedOffersNotification);
    EXPECT_EQ(state->lives[0], 1);
    EXPECT_EQ(state->reborns, 1);
    EXPECT_TRUE(state->videoReborn);
    // The video revives the player in the same way as a bought health pack, and is recorded as a
    // video so that the next revive's price leaves it out.
    EXPECT_TRUE(layer->getCharacters().at(0)->isRebornRunning());
    EXPECT_TRUE(leaving());
    EXPECT_EQ(scene->getChildByTag(GameScene::kLoadingLayerTag), nullptr);
    // A second or late event revives nobody again.
    post(AdHelper::AdHelperVideoFinishedNotification);
    post(AdHelper::AdHelperReceivedOffersNotification);
    // The count and the lives stay as they were, which shows that the grant ends the wait and is
    // not repeated by each event.
    EXPECT_EQ(state->reborns, 1);
    EXPECT_EQ(state->lives[0], 1);
}

} // namespace
