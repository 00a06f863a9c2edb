// The achievement hooks through their callers on the real play scene, the catalogue, the career
// and the daily reward, one row per hook: the profile one short of the hook's first goal before
// the table is built, then the action that calls the hook, then the events it posted. The hooks
// whose callers are screens still to come are called directly. The play objects' hooks are in
// the world tests. Then the edge cases of the hooks, one table.
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "engine/platform/SettingsStore.h"
#include "player/CharacterFixture.h"
#include "player/states/CharacterStateDiving.h"
#include "player/states/CharacterStateJumping.h"
#include "rewards/AchievementTestSupport.h"
#include "rewards/DailyReward.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using E = GameEntityType;

// A kill by the pistol of an enemy of that kind.
Kill killOf(GameEntityType type) {
    // Only the kind and the gun are set; the other fields keep whatever default construction
    // leaves in them.
    Kill kill;
    kill.entityType = type;
    kill.gunType = GunType::Pistol;
    return kill;
}

// runHooks sets the fake clock to this instant before each row, and the daily reward row stores
// the same instant as its last pick, so no time has passed between the two.
constexpr double kNoon = 1766836800.0; // 2025-12-27 12:00 UTC

// Runs tables of hooks in one test body. The rows share a single fixture object, so runHooks
// rebuilds its contents for each of them, and the lambdas that capture this read scene, state and
// character when they are called, not when the table is written.
class AchievementHooksTest : public CharacterTest {
protected:
    // Looks the singleton up at each call, so no lambda carries a reference over from before a
    // row's reset.
    static GameManager& profile() { return *GameManager::getInstance(); }
    // Ranks 1 to count rewarded, so that count + 1 is the current rank.
    static void rewardRanks(int count) {
        // Ranks above count are left alone, so this relies on a fresh profile. With count 20,
        // ranks 1 to 20 are rewarded and 21 is current.
        for (MilitarRange* rank : MilitarRange::getRanges())
            if (rank->level <= count) rank->setRewarded(true);
    }
    // Every item of the list owned but the last one.
    template <typename Items> static void ownAllButTheLast(const Items& items) {
        // Written as i + 1 < size because size is unsigned and size - 1 would wrap on an empty
        // list. With three items, indices 0 and 1 become owned and 2 does not.
        for (size_t i = 0; i + 1 < items.size(); ++i)
            items[i]->setIsPurchased(true);
        // Cleared explicitly, so the row does not depend on what the last item was before. back()
        // needs a list with at least one item.
        items.back()->setIsPurchased(false);
    }

    // One row of a table: how to bring the profile near a goal, what to do then, and which
    // achievement numbers must be posted, in that order.
    struct Hook {
        const char* hook;
        int players;
        // Runs before startRun, so it may prepare the profile, the settings and the catalogue but
        // not the run's own state or scene.
        std::function<void()> oneShort; // before the run and the table are made
        std::function<void()> action;
        std::vector<int> events;
    };
    void runHooks(const std::vector<Hook>& hooks) {
        for (const Hook& h : hooks) {
            SCOPED_TRACE(h.hook);
            // The framework has already called SetUp once before the test body, so each row first
            // tears down what stands and then builds anew. The framework's own TearDown closes the
            // last row, which keeps the pairs balanced.
            TearDown();
            SetUp();
            // Has to follow SetUp and precede oneShort, so that the preparation and the action see
            // the same time.
            setWallClock(kNoon);
            h.oneShort();
            startRun(h.players);
            // Called for its effect: the table is built from the prepared profile before anyone
            // listens. A goal already met at this point is accomplished without showing up in the
            // row's events.
            Achievement::getAchievements();
            // The log starts after the run and the table are made, so it holds what the action
            // posts and nothing from the preparation.
            AchievementEventLog events;
            events.listenOn(scene);
            h.action();
            // Compares number and order exactly: an extra event, a missing one or two swapped ones
            // fail the row, and an empty list demands silence. A failed ASSERT inside an action
            // leaves only that lambda, so this check still runs.
            EXPECT_THAT(events.take(), ElementsAreArray(h.events));
        }
    }
};

TEST_F(AchievementHooksTest, EachHookChecksItsAchievementsWhereItsCallerRuns) {
    // The numbers come from the preparation plus one action: in the first row 4 games played
    // become 5, which gives 10000, and the untouched coin count of zero gives 10320 as well.
    const std::vector<Hook> hooks = {
        {"didFinishGame: the bookkeeping of the fifth run, which collected no coin",
         1,
         [] { profile()._gamesPlayed = 4; },
         [this] { scene->showBonusLayer(); },
         {10000, 10320}},
        {"didFinishTutorial: the tutorial's end, once stored as done",
         1,
         [] { profile().setTutorialDone(false); },
         [this] {
             // The tutorial was marked as not done before startRun, so the run must have begun as
             // one; otherwise the rest of the action proves nothing.
             ASSERT_TRUE(state->tutorial);
             scene->didFinishTutorial();
             // The tutorial's end needs scene time to pass before it is stored and the hook is
             // reached.
             advance(2.0);
         },
         {10020}},
        {"didAccomplishRange: rank 21 rewarded, 22 is current",
         1,
         [] { rewardRanks(20); },
         [] {
             MilitarRange::getCurrentRange()->setRewarded(true);
             Achievement::didAccomplishRange();
         },
         {10030}},
        {"didReachStage: the seventh stage begins",
         1,
         [] { profile()._bestLevel = 6; },
         [this] {
             // The level's number is written by hand, so six stages need not be played. The best
             // so far is 6, and the transition to 7 goes one beyond it.
             state->currentLevel->number = 7;
             layer->endLevelTransition(state->getCurrentLevel(), 7);
         },
         {10040}},
        {"didWasteMoney: the 80th coin spent",
         1,
         [] { profile()._moneySpent = 79; },
         [] {
             // The hook takes no amount, so the spending must be on the profile before the call:
             // 79 + 1 = 80.
             profile()._moneySpent += 1;
             Achievement::didWasteMoney();
         },
         {10070}},
        {"didJump",
         1,
         [] { profile()._jumps = 999; },
         [this] { character->setState(new CharacterStateJumping()); },
         {10080}},
        {"didDive",
         1,
         [] { profile()._dives = 999; },
         [this] { character->setState(new CharacterStateDiving()); },
         {10090}},
        {"didReborn: the revival's end",
         1,
         [] { profile()._reborns = 9; },
         [this] {
             inPlay();
             // Lives are written straight to the first player's slot, before the hit and again
             // after it, so the revival starts from one life whatever the hit took.
             state->lives[0] = 1;
             character->didHit(E::EnemyMine);
             state->lives[0] = 1;
             ++state->reborns; // the second chance the armory pays
             character->reborn();
             // The hook waits for the end of the revival, so time has to run. Nine revivals on the
             // profile and this one make ten.
             advance(1.2);
         },
         {10110}},
        {"didShot: a shot after the run's first one ended",
         1,
         [] { profile()._playerShotHits = 9999; },
         [this] {
             inPlay();
             // A miss already on the run stands for its first shot, so the shot fired below is a
             // later one.
             state->playerShotMisses = 1;
             GameEntity* target = GameEntity::create(E::EnemyParachutist);
             // The target joins the layer before it is shot at, so the shot is aimed at an entity
             // in play.
             layer->addEntity(target);
             character->shoot(target);
         },
         {10130}},
        {"didKill: the 1000th kill",
         1,
         [] { profile()._boatKills = 999; },
         [this] { state->addKill(killOf(E::EnemyBoat)); },
         {10150}},
        {"didDodge: the 500th dodge",
         1,
         [] { profile()._helicopterDodges = 499; },
         [this] { state->addDodge(Dodge{E::EnemyHelicopter}); },
         {10160}},
        {"didPlayPoker: the 100th hand",
         1,
         [] { profile()._pokerGames = 99; },
         [] {
             // Adds the hand first, 99 to 100, because the hook is given no hand and has to find
             // the count on the profile.
             profile().addPokerGameWithHand(PokerCardHandType::Nothing);
             Achievement::didPlayPoker();
         },
         {10400}},
        {"didEquipGadget: the joker equipped",
         1,
         [] {},
         [] { GadgetConfig::getGadget(GadgetType::Joker)->setIsEquipped(true); },
         {10190}},
        {"didUpgradeWeapon: a weapon reaches level 5",
         1,
         [] { WeaponConfig::getWeapon(WeaponType::HeavyMachineGun)->level = 4; },
         [] { WeaponConfig::getWeapon(WeaponType::HeavyMachineGun)->upgrade(); },
         {10200}},
        {"didDailyReward: the fifth word's prize",
         1,
         [] {
             engine::SettingsStore& store = *engine::SettingsStore::getInstance();
             // The time is stored as text in whole seconds. Without the cast, to_string would
             // format the double with six decimals.
             store.setString("DailyRewardTimeLastLetterPickedString",
                             std::to_string(static_cast<long long>(kNoon)));
             // U picked last and S next, at level 4, leaves the fifth word one letter short of its
             // end.
             store.setInt("DailyRewardLastLetterPicked", static_cast<int>(E::BonusU));
             store.setInt("DailyRewardNextLetter", static_cast<int>(E::BonusS));
             store.setInt("DailyRewardLevel", 4);
             store.setBool("DailyRewardRewarded", true);
         },
         [] {
             DailyReward::setLastBonusLetterPicked(E::BonusS);
             // Tells a fault in the letters from one in the hook: if the pick did not raise the
             // level from 4 to 5, the prize is not asked for.
             ASSERT_EQ(DailyReward::getLevel(), 5);
             DailyReward::reward();
         },
         {10210}},
        {"didAccomplishMission: the 50th mission",
         1,
         [] {
             // Twelve rewarded ranks and the first mission of rank 13 have to leave the profile at
             // 49, so that the last mission of rank 13 is the 50th. A change in the number of
             // missions per rank moves this row.
             rewardRanks(12);
             Mission::getMissions(static_cast<MilitarRangeType>(13)).front()->setIsAccomplished(true);
         },
         [] { Mission::getMissions(static_cast<MilitarRangeType>(13)).back()->didAccomplish(); },
         {10230}},
        {"didOpenStatisticsMenu", 1, [] {}, [] { Achievement::didOpenStatisticsMenu(); }, {10240}},
        {"didOpenCreditsMenu", 1, [] {}, [] { Achievement::didOpenCreditsMenu(); }, {10241}},
        {"didSkipMission", 1, [] {}, [] { Achievement::didSkipMission(); }, {10250}},
        {"didPurchaseCharacter: the last avatar",
         1,
         [] { ownAllButTheLast(AvatarConfig::getAvatars()); },
         [] { AvatarConfig::getAvatars().back()->setIsPurchased(true); },
         {10260}},
        {"didPurchaseVehicle: the last vehicle",
         1,
         [] { ownAllButTheLast(VehicleConfig::getVehicles()); },
         [] { VehicleConfig::getVehicles().back()->setIsPurchased(true); },
         {10261}},
        {"didPurchaseGadget: the last gadget",
         1,
         [] { ownAllButTheLast(GadgetConfig::getGadgets()); },
         [] { GadgetConfig::getGadgets().back()->setIsPurchased(true); },
         {10262}},
        {"didLoadWeapon: the fifth heavy machine gun of the run",
         1,
         [] {},
         [this] {
             // The second argument runs 1, 2, 1, 2, and the fifth call passes 1 again, so loads
             // with either value have to count towards the same goal.
             for (int i = 0; i < 4; ++i)
                 state->loadWeapon(WeaponType::HeavyMachineGun, i % 2 + 1);
             state->loadWeapon(WeaponType::HeavyMachineGun, 1);
         },
         {10310}},
        {"didDestroySub: the 20th submarine of the run",
         1,
         [] {},
         [this] {
             // The expected list holds one event for twenty kills, so the first nineteen may not
             // unlock this goal or another.
             for (int i = 0; i < 20; ++i)
                 state->addKill(killOf(E::EnemySubmarine));
         },
         {10340}},
        {"didGameStart: a two-player run starts",
         2,
         [] {},
         [this] {
             character->start();
             advance(3.0);
             // An EXPECT, so the row's events are still compared when the start did not take
             // place.
             EXPECT_TRUE(state->runStarted);
         },
         {10360}},
        {"didHitPlayer: a hit with vibration on",
         1,
         [] { setVibrationEnabled(true); },
         [this] { character->didHit(E::EnemyBoat); },
         {10370}},
    };
    runHooks(hooks);
}

TEST_F(AchievementHooksTest, EdgeCasesOfTheHooks) {
    // Same runner as above, but these rows watch the order of two events, repeated calls, null run
    // states and the texts.
    const std::vector<Hook> cases = {
        {"the 1000th kill with the sniper gadget: the career's goal before the run's",
         1,
         [] { profile()._parachutistKills = 999; },
         [this] {
             // The gadget is put into the run's slot directly, without equipping it through the
             // catalogue, so no equip hook adds an event. The kill takes the profile from 999 to
             // 1000 and meets the run's goal in the same call.
             state->gadgets[0] = GadgetType::Sniper;
             state->addKill(killOf(E::EnemyParachutist));
         },
         {10150, 10380}},
        {"the bookkeeping sees the run's game-over flag: every shot hit",
         1,
         [] { profile()._gamesPlayed = 4; },
         [this] {
             state->playerShotHits = 3;
             // Ten coins keep 10320, the goal for a run without coins, out of the list. Three hits
             // and no miss make every shot a hit.
             state->coins = 10;
             scene->showBonusLayer();
         },
         {10000, 10140}},
        {"the 100th hand, the first royal flush: the hands' count first",
         1,
         [] { profile()._pokerGames = 99; },
         [] {
             // One hand meets two goals, the 100th hand and the first royal flush, and the list
             // fixes which is posted first.
             profile().addPokerGameWithHand(PokerCardHandType::RoyalFlush);
             Achievement::didPlayPoker();
         },
         {10400, 10188}},
        {"hooks without a run state accomplish no run goal and count the profile alone",
         1,
         [] { profile()._jumps = 999; },
         [this] {
             // The run's numbers are large enough to show if they leak in: 999 jumps on the
             // profile plus these 5 would pass 1000, and 5000 coins exceed the 1000 of the first
             // money goal. With null passed, neither may count.
             state->jumps = 5;
             state->coins = 5000;
             state->gameEnded = true;
             state->itemBoxesDestroyed = 50;
             Achievement::didJump(nullptr);
             Achievement::didPickMoney(nullptr);
             Achievement::didFinishGame(nullptr);
             Achievement::didDestroyBox(nullptr);
             Achievement::didGameStart(nullptr);
         },
         {}},
        {"an item stored as not owned runs the purchase check, which fails",
         1,
         [] {
             for (AvatarConfig* avatar : AvatarConfig::getAvatars())
                 avatar->setIsPurchased(true);
             // With all avatars owned the achievement may already be accomplished, so it is
             // cleared to let the action post it.
             Achievement::getAchievement(10260)->setIsAccomplished(false);
         },
         [] {
             // This check finds one avatar missing and must fail; owning it again completes the
             // set.
             AvatarConfig::getAvatars().back()->setIsPurchased(false);
             AvatarConfig::getAvatars().back()->setIsPurchased(true);
         },
         {10260}},
        {"the statistics opened twice: one event",
         1,
         [] {},
         [] {
             Achievement::didOpenStatisticsMenu();
             Achievement::didOpenStatisticsMenu();
         },
         {10240}},
        {"a hit with vibration off leaves it; the next with vibration on unlocks it",
         1,
         [] { setVibrationEnabled(false); },
         [this] {
             character->didHit(E::EnemyBoat);
             // Checked between the two hits because the event list alone could not tell which of
             // them unlocked it.
             EXPECT_FALSE(Achievement::getAchievement(10370)->isAccomplished());
             // Switched in mid-run, so the setting has to be read at the time of the hit.
             setVibrationEnabled(true);
             character->didHit(E::EnemyBoat);
         },
         {10370}},
        {"600 coins and 200 collected in the run: the balance holds them too",
         1,
         [] { profile()._money = 800; },
         [this] {
             // The balance of 800 and the run's 200 add up to 1000, the goal of 10050, so the
             // event comes.
             state->coins = 200;
             Achievement::didPickMoney(state);
         },
         {10050}},
        {"3599 s played shows one hour left; 3600 s accomplishes",
         1,
         [] { profile()._timePlayed = 3599; },
         [] {
             Achievement* bus = Achievement::getAchievement(10010);
             // The hours left are rounded up. One second short of 1 h shows 1, and 18000 - 3599 =
             // 14401 s, just over four hours, shows 5.
             EXPECT_EQ(bus->getText(), "Play for 1 h in total. (1 left)");
             EXPECT_EQ(Achievement::getAchievement(10011)->getText(), "Play for 5 h in total. (5 left)");
             profile()._timePlayed = 3600;
             // Passing null is enough here, as the time played is on the profile. Once the goal is
             // met the text drops its remainder.
             Achievement::didFinishGame(nullptr);
             EXPECT_EQ(bus->getText(), "Play for 1 h in total.");
         },
         {10010}},
        {"an accomplished money goal shows what is left again after spending",
         1,
         [] { profile()._money = 1200; },
         [] {
             Achievement* change = Achievement::getAchievement(10050);
             // The 1200 coins were there before the table was built, so the goal is met already
             // and the row expects no event.
             ASSERT_TRUE(change->isAccomplished());
             profile()._money = 700;
             Achievement::didPickMoney(nullptr);
             EXPECT_TRUE(change->isAccomplished());
             // The remainder follows the present balance, 1000 - 700 = 300, while the accomplished
             // flag stays set.
             EXPECT_EQ(change->getText(), "Have 1000 coins. (300 left)");
         },
         {}},
    };
    runHooks(cases);
}

} // namespace
