// The achievement hooks of the play objects, each through its real caller with the profile one
// short of the hook's first goal: a coin and a banknote reaching the HUD, a poker chip, a
// friend's buoy (and the own entry's, which counts no friend), a prize box shot open, and player
// 1's first touch of a helicopter.
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "EnemyTestSupport.h"
#include "PrizeTestSupport.h"
#include "core/profile/GameManager.h"
#include "rewards/AchievementTestSupport.h"
#include "world/enemies/EnemyHelicopter.h"
#include "world/markers/Buoy.h"
#include "world/markers/ItemBox.h"
#include "world/pickups/Bill.h"
#include "world/pickups/Coin.h"
#include "world/pickups/PokerChip.h"

namespace {

using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using E = GameEntityType;

// Runs play objects through real frames or gun collisions and compares the achievement numbers
// that come out with an expected list. The prize test is a table: each row gets a fresh fixture,
// sets its counter short of the goal, builds the achievements, starts the event log and only then
// acts. That order matters, because the achievements read the profile when they are built. The
// helicopter test uses the enemy fixture instead and follows the run's helicopterTouched flag,
// expecting one event for the first touch and none for a second helicopter.
class AchievementPrizeHooksTest : public PrizeTest {};

TEST_F(AchievementPrizeHooksTest, EachPrizeRunsItsHookWhenItIsCounted) {
    struct Case {
        const char* what;
        std::function<void()> oneShort; // the profile or the run one step before the goal
        std::function<void()> action;
        // The numbers the action must post, in order. An empty list means that it must post none.
        std::vector<int> events;
    };
    // The row lambdas capture this pointer by reference, so giving it a new value after SetUp()
    // reaches them too.
    GameManager* profile = GameManager::getInstance();
    const Case cases[] = {
        {"a coin reaches the HUD: counted in the balance and in the run",
         [&] { profile->_money = 998; },
         [this] {
             layer->addCharacter(1, Vec2(500, 500));
             make<Coin>(E::Coin, Vec2(500, 500));
             // Enough frames for the picked coin to travel to the HUD, since it counts on arrival
             // and not on the touch.
             frames(90);
         },
         {10050}},
        {"each coin of a banknote counts as it arrives",
         [&] { profile->_money = 990; },
         [this] {
             TestCharacter* soldier = layer->addCharacter(1, Vec2(500, 500));
             make<Bill>(E::Bill, Vec2(500, 500));
             frames(1);
             // One frame on the bill is enough to pick it. The soldier then moves away, so the
             // coins must arrive without him standing there.
             soldier->setPosition(Vec2(100, 100));
             frames(130);
             // Five coins, counted in the balance and in the run, take 990 to 1000. The single
             // coin of the row before does the same from 998.
             EXPECT_EQ(run().coins, 5);
         },
         {10050}},
        {"a poker chip",
         [&] { profile->_pokerChips = 99; },
         [this] {
             layer->addCharacter(1, Vec2(400, 300));
             make<PokerChip>(E::PokerChip, Vec2(400, 300));
             frames(2);
         },
         {10170}},
        {"a friend's buoy shot",
         [&] { profile->_friendBuoysDestroyed = 1; },
         [this] {
             auto* buoy = make<Buoy>(E::Buoy, Vec2(600, 300));
             held.emplace_back(buoy);
             buoy->setUserScore(UserScore(UserScoreType::GameServices, "g123", "Orla", false, 1500));
             buoy->setPosition(600, 300);
             EXPECT_TRUE(buoy->checkGunCollision(shotAt(Vec2(600, 300))));
         },
         {10100}},
        {"the own entry's buoy is no friend's",
         [&] { profile->_friendBuoysDestroyed = 1; },
         [this] {
             auto* buoy = make<Buoy>(E::Buoy, Vec2(600, 300));
             held.emplace_back(buoy);
             // Same counter as in the friend's row, but the entry is flagged as the player's own,
             // so the expected list is empty.
             buoy->setUserScore(UserScore(UserScoreType::GameServices, "me", "Me", true, 900));
             buoy->setPosition(600, 300);
             EXPECT_TRUE(buoy->checkGunCollision(shotAt(Vec2(600, 300))));
         },
         {}},
        {"a prize box shot open",
         [&] {},
         [this] {
             // This count belongs to the run and not to the profile, so the row's oneShort has
             // nothing to set: 11 before the shot, 12 after it.
             run().itemBoxesDestroyed = 11;
             auto* box = make<ItemBox>(E::ItemBox, Vec2(500, 400));
             held.emplace_back(box);
             box->setPosition(Vec2(500, 400));
             EXPECT_TRUE(box->checkGunCollision(shotAt(Vec2(500, 400), 40.0f)));
             EXPECT_EQ(run().itemBoxesDestroyed, 12);
         },
         {10330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already called SetUp() for the first row, so it is undone before a new
        // one is made. The pairs stay balanced, as the framework's last TearDown() meets the last
        // SetUp() here.
        TearDown();
        SetUp();
        profile = GameManager::getInstance();
        c.oneShort();
        Achievement::getAchievements(); // built on the profile one short: nothing accomplished
        AchievementEventLog events;
        // SetUp() has just made this scene, so a log kept from an earlier row would listen on a
        // scene that is gone.
        events.listenOn(scene.get());
        c.action();
        EXPECT_THAT(events.take(), ElementsAreArray(c.events));
    }
}

class AchievementHelicopterHookTest : public EnemyPlayTest {};

TEST_F(AchievementHelicopterHookTest, PlayerOnesFirstTouchOfAHelicopterUnlocksItsAchievement) {
    start();
    AchievementEventLog events;
    events.listenOn(scene);
    auto* heli = spawn<EnemyHelicopter>(E::EnemyHelicopter);
    // The touch is tried only once the entry action has ended. The limit of 600 frames keeps an
    // entry that does not end from hanging the test.
    for (int i = 0; i < 600 && heli->getActionByTag(EnemyHelicopter::kEntryTag); ++i)
        frame();
    Character* soldier = layer->getFirstCharacter();
    // The helicopter is put back on the soldier before each frame, as it may move during one. The
    // loop stops as soon as the touch is registered.
    for (int i = 0; i < 5 && !state->helicopterTouched; ++i) {
        heli->setPosition(soldier->getPosition());
        frame();
    }
    EXPECT_TRUE(state->helicopterTouched);
    EXPECT_THAT(events.take(), ElementsAre(10390));
    // Another helicopter in the same run is not the first touch.
    auto* second = spawn<EnemyHelicopter>(E::EnemyHelicopter);
    for (int i = 0; i < 600 && second->getActionByTag(EnemyHelicopter::kEntryTag); ++i)
        frame();
    // The flag is already set by the first helicopter and can't end this loop, so the contact is
    // simply held for five frames.
    for (int i = 0; i < 5; ++i) {
        second->setPosition(soldier->getPosition());
        frame();
    }
    EXPECT_THAT(events.take(), IsEmpty());
}

} // namespace
