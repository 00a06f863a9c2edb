/*
 * Checks what a GameState holds right after it is built from the profile, and how a few calls
 * change that start: lives and equipment for one and two players, gadget bonuses, loaded
 * ammunition, the letters of the day and crazy mode. Tests that depend on profile fields or stored
 * settings write them first and call makeRun afterwards, because the run takes its start from
 * them. Several tests then write the run's public fields directly, to reach a state without
 * playing up to it.
 */
#include <gmock/gmock.h>

#include "RunStateFixture.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "core/text/TimeUtil.h"
#include "engine/platform/SettingsStore.h"

namespace {

using ::testing::ElementsAre;

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class RunStateSetUpTest : public RunStateTest {};

TEST_F(RunStateSetUpTest, OneAndTwoPlayerRunsStartAsTheirTableSays) {
    profile()._avatar = 2;
    profile()._avatarPlayer2 = 5;
    profile()._vehiclePlayer2 = 8;
    profile()._gadget1 = static_cast<int>(GadgetType::Magnet);
    struct Case {
        int players;
        bool p2Dead;
        int p2Lives;
        bool p2Equipped;
        bool magnet;
        bool samba;
    };
    // With one player the second is dead from the start and has no lives, avatar or vehicle,
    // although the profile names both for it. With two players it has all of them, but the Magnet
    // in the profile's first slot is not enabled.
    for (const Case c : {Case{1, true, 0, false, true, false}, Case{2, false, 3, true, false, true}}) {
        SCOPED_TRACE(c.players);
        const auto run = makeRun(c.players);
        EXPECT_EQ(run->numPlayers, c.players);
        EXPECT_FALSE(run->isPlayerDead(1));
        EXPECT_EQ(run->isPlayerDead(2), c.p2Dead);
        EXPECT_EQ(run->isSecondChanceRefused(2), c.p2Dead);
        EXPECT_EQ(run->lives[0], 3);
        EXPECT_EQ(run->lives[1], c.p2Lives);
        EXPECT_EQ(run->maxLives, 3);
        EXPECT_EQ(run->getAvatar(1), AvatarConfig::getAvatar(AvatarType::Vincent));
        EXPECT_EQ(run->getAvatar(2) != nullptr, c.p2Equipped);
        EXPECT_EQ(run->getVehicle(2) != nullptr, c.p2Equipped);
        // Both players hold a pistol even in a one-player run, which is why two weapons count as
        // loaded below. Ammunition of -1 means unlimited.
        EXPECT_EQ(run->getWeapon(1), WeaponConfig::getWeapon(WeaponType::Pistol));
        EXPECT_EQ(run->getWeapon(2), WeaponConfig::getWeapon(WeaponType::Pistol));
        EXPECT_EQ(run->ammo[0], -1);
        EXPECT_EQ(run->ammo[1], -1);
        EXPECT_EQ(run->getNumLoadedWeapons(), 2);
        EXPECT_EQ(run->getNumLoadedWeapons(WeaponType::Pistol), 2);
        EXPECT_EQ(run->isGadgetEnabled(GadgetType::Magnet), c.magnet);
        EXPECT_EQ(run->sambaEnabled, c.samba);
        // Player 2 alone never decides: a one-player run is over when player 1 is dead.
        EXPECT_FALSE(run->areAllPlayersDead());
        run->setPlayerDead(true, 1);
        EXPECT_EQ(run->areAllPlayersDead(), c.players == 1);
        // Any number but 1 is player 2.
        EXPECT_EQ(run->isPlayerDead(7), run->isPlayerDead(2));

        EXPECT_EQ(run->speed, 15.0f);
        EXPECT_EQ(run->slowDownSpeed, 15.0f);
        EXPECT_EQ(run->timeSinceLastKill, 100.0f);
        EXPECT_EQ(run->nextShamrockDistance, 9999999.0f);
        EXPECT_EQ(run->distance, 0.0f);
        EXPECT_EQ(run->scoreMultiplier, VehicleConfig::getMultiplierSum());
        EXPECT_EQ(run->getCurrentLevel(), LevelType::Entry);
        EXPECT_FALSE(run->gameEnded);
        EXPECT_FALSE(run->runStarted);
        EXPECT_TRUE(run->screenshotPath.empty());
    }
}

TEST_F(RunStateSetUpTest, GadgetsGiveTheirBonusesOncePerTypeAndOnlyToOnePlayerRuns) {
    profile()._gadget1 = static_cast<int>(GadgetType::MorePower1);
    profile()._gadget2 = static_cast<int>(GadgetType::MorePower3);
    profile()._gadget3 = static_cast<int>(GadgetType::MoreAmmo2);
    profile()._gadget4 = static_cast<int>(GadgetType::MoreAmmo2);
    const auto one = makeRun(1);
    // MoreAmmo2 sits in two slots but its 0.15 counts once, while the two different power gadgets
    // add up to 0.3. The count of enabled gadgets goes by slots, so it is still 4.
    EXPECT_FLOAT_EQ(one->powerBonus, 0.3f);
    EXPECT_FLOAT_EQ(one->ammoBonus, 0.15f);
    EXPECT_FLOAT_EQ(one->fireRateBonus, 0.0f);
    EXPECT_EQ(one->getNumGadgetsEnabled(), 4);
    EXPECT_FALSE(one->isGadgetEnabled(GadgetType::None)) << "no slot is empty";

    // The profile is unchanged, yet the two-player run empties all four slots. Asking for None
    // therefore answers true here, and the count of enabled gadgets leaves the None slots out.
    const auto two = makeRun(2);
    EXPECT_THAT(two->gadgets,
                ElementsAre(GadgetType::None, GadgetType::None, GadgetType::None, GadgetType::None));
    EXPECT_TRUE(two->isGadgetEnabled(GadgetType::None));
    EXPECT_EQ(two->getNumGadgetsEnabled(), 0);
    EXPECT_EQ(two->powerBonus, 0.0f);
    EXPECT_EQ(two->ammoBonus, 0.0f);
}

TEST_F(RunStateSetUpTest, AmmunitionOfALoadCarriesTheBonusAndThePistolStaysUnlimited) {
    const auto run = makeRun();
    struct Case {
        float bonus;
        WeaponType weapon;
        int player;
        int ammo;
    };
    // The heavy machine gun holds 64 at level 0.
    for (const Case c :
         {Case{0.35f, WeaponType::HeavyMachineGun, 1, 86}, Case{0.0f, WeaponType::HeavyMachineGun, 2, 64},
          Case{0.2f, WeaponType::RocketLauncher, 1, 38}, Case{0.35f, WeaponType::Pistol, 1, -1}}) {
        // The bonus is applied when the weapon is loaded, so it has to be set first. 64 rounds
        // with a bonus of 0.35 make 86.4, and 86 are loaded; the pistol keeps its -1 whatever the
        // bonus.
        run->ammoBonus = c.bonus;
        run->loadWeapon(c.weapon, c.player);
        EXPECT_EQ(run->ammo[c.player - 1], c.ammo) << static_cast<int>(c.weapon);
        EXPECT_EQ(run->getWeapon(c.player), WeaponConfig::getWeapon(c.weapon));
    }
    // The two pistols of the start and the four loads above make 6. The last case loaded a third
    // pistol.
    EXPECT_EQ(run->getNumLoadedWeapons(), 6);
    EXPECT_EQ(run->getNumLoadedWeapons(WeaponType::HeavyMachineGun), 2);
    EXPECT_EQ(run->getNumLoadedWeapons(WeaponType::Pistol), 3);

    // An unknown type leaves both the count and the weapon in hand as they were: player 1 keeps
    // the pistol from the last case.
    run->loadWeapon(static_cast<WeaponType>(13), 1);
    EXPECT_EQ(run->getNumLoadedWeapons(), 6) << "no such weapon: nothing loaded";
    EXPECT_EQ(run->getWeapon(1), WeaponConfig::getWeapon(WeaponType::Pistol));
    EXPECT_EQ(countLogLines("no weapon of type 13"), 1);
}

TEST_F(RunStateSetUpTest, EachDeathReportsTheCoinsSinceTheOneBefore) {
    const auto run = makeRun();
    std::vector<int> reported;
    for (int coins : {10, 25, 30}) {
        run->coins = coins;
        run->setPlayerDead(true, 1);
        reported.push_back(run->getCoinsCollectedInLastDeath());
        run->setPlayerDead(false, 1);
        EXPECT_EQ(run->getCoinsCollectedInLastDeath(), reported.back()) << "a revival changes nothing else";
    }
    EXPECT_THAT(reported, ElementsAre(10, 15, 15));
}

TEST_F(RunStateSetUpTest, TheDaysWordDecidesTheLettersOfTheRun) {
    auto* store = engine::SettingsStore::getInstance();
    const std::string now = std::to_string(static_cast<long>(TimeUtil::nowSeconds()));
    struct Case {
        int nextLetter;
        bool enabled;
        GameEntityType last;
        GameEntityType offered;
    };
    // Going by the rows, 23 stands for the first letter of BONUS and 27 for its last. The last
    // letter is the one before the next, so 25 gives O as last and N as offered, and 23 has none
    // before it. 0 turns the letters off.
    for (const Case c : {Case{23, true, GameEntityType::None, GameEntityType::BonusB},
                         Case{25, true, GameEntityType::BonusO, GameEntityType::BonusN},
                         Case{27, true, GameEntityType::BonusU, GameEntityType::BonusS},
                         Case{0, false, GameEntityType::None, GameEntityType::None}}) {
        SCOPED_TRACE(c.nextLetter);
        store->setInt("DailyRewardNextLetter", c.nextLetter);
        store->setString("DailyRewardTimeLastLetterPickedString", now); // recorded today
        const auto run = makeRun();
        EXPECT_EQ(run->bonusLetterEnabled, c.enabled);
        EXPECT_EQ(run->lastBonusLetter, c.last);
        // A stage past the entry, 2.5 s old, and a due time of 0 leave only the day's word to
        // decide what is offered.
        moveToStage(*run, 2);
        run->nextBonusLetterTime = 0.0f;
        EXPECT_EQ(run->getNextBonusLetter(), c.offered);
    }
}

TEST_F(RunStateSetUpTest, CrazyModeFlattensEveryStageToOne) {
    profile()._gamesPlayed = 0;
    const auto run = makeRun();
    EXPECT_FALSE(run->isCrazyModeEnabled());
    run->enableCrazyMode();
    EXPECT_TRUE(run->isCrazyModeEnabled());
    // An assertion, so that an empty chain cannot slip through the loop below unchecked.
    ASSERT_EQ(run->levels.size(), 21u);
    for (const auto& level : run->levels) {
        EXPECT_EQ(level->minDifficulty, 1.0f);
        EXPECT_EQ(level->maxDifficulty, 1.0f);
    }
    // With both bounds at 1 the factor has no room to move, however long the player goes without a
    // hit.
    run->timeWithoutHit = 10.0f;
    EXPECT_EQ(run->getDifficultyFactor(), 1.0f) << "the entry stage too";
}

} // namespace
