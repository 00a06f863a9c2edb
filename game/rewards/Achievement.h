#pragma once
// The achievement hooks. The catalogue calls the first five after a purchase, an equip or an
// upgrade, and the shop calls didWasteMoney once a price is paid; the run state calls the run
// hooks after it has recorded a kill, a dodge, a submarine kill or player 1's weapon load; the
// coins call didPickMoney when they reach the HUD; the play scene calls the start, end and
// tutorial hooks. Each runs the checks of its achievements; the callers use no result. Game
// thread only.
#include <string>
#include <vector>

#include "engine/base/Value.h"

class GameState;

class Achievement {
public:
    // The achievements, one object per id, made on first use in ascending id order and kept
    // until a fresh director forgets them (the stored flags are read again then).
    static const std::vector<Achievement*>& getAchievements();

    int getId() const { return id; }
    // The configured id on the platform's game services; empty for none.
    const std::string& getGameServicesId() const { return gameServicesId; }
    bool isAccomplished() const { return accomplished; }
    // Sets and stores "Achievement%dAccomplished"; posts no event, reports nothing.
    void setIsAccomplished(bool value);

    static constexpr int kStatisticsMenuAchievement = 10240;
    static constexpr int kCreditsMenuAchievement = 10241;
    // The settings screen opened the statistics or the credits panel: each unlocks its
    // achievement the first time.
    static void didOpenStatisticsMenu();
    static void didOpenCreditsMenu();

    static void didPurchaseCharacter();
    static void didPurchaseVehicle();
    static void didPurchaseGadget();
    static void didEquipGadget();
    static void didUpgradeWeapon();
    // Coins or special coins were spent (the shop's purchases and upgrades): the checks on the
    // spent totals.
    static void didWasteMoney();

    static void didKill(GameState* state);
    static void didDodge(GameState* state);
    static void didDestroySub(GameState* state);
    static void didLoadWeapon(GameState* state);
    // A coin, or a coin of a banknote, reached the HUD.
    static void didPickMoney(GameState* state);
    static void didPickPokerChip(GameState* state);
    static void didPlayPoker(); // a final poker hand was counted
    static void didDestroyBox(GameState* state);
    static void didDestroyFriendBuoy(GameState* state);
    // Player 1's soldier touched a helicopter for the first time in the run.
    static void didTouchHelicopter();

    // Run hooks: the start of a run, its end (after the profile took the run in) and the end of
    // the tutorial.
    static void didGameStart(GameState* state);
    static void didFinishGame(GameState* state);
    static void didFinishTutorial();
    // A mission was accomplished (after its event was posted).
    static void didAccomplishMission();

    // From an older save: every key that holds "Achievement" and "Accomplished" is stored with
    // its old bool, unless the store holds true for it already.
    static void loadOldData(const engine::ValueMap& oldData);

    // The soldier's hooks: he jumps, dives, fires a shot, is hit, comes back to life.
    static void didJump(GameState* state);
    static void didDive(GameState* state);
    static void didShot(GameState* state);
    static void didHitPlayer();
    static void didReborn(GameState* state);

    // The daily bonus-letter prize has just been paid.
    static void didDailyReward();

private:
    explicit Achievement(int achievementId);

    std::string gameServicesId;
    int id = 0;
    bool accomplished = false;
    std::string accomplishedKey;
};
