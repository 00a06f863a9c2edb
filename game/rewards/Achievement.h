#pragma once
// The 72 achievements: fixed goals of the player's career, each with a title, an icon, a value
// in points and a description. An accomplished achievement stays so: its flag is stored under
// "Achievement%dAccomplished", AchievementAccomplishedNotification tells the notification layer
// and the game-services manager reports it.
//
// Achievements are never polled: where something happens, the game calls one of the static
// hooks below, which runs the conditions of the achievements that event concerns, in a fixed
// order (so several accomplished in one call post their events in that order). A hook that
// passes a run state lets the conditions read the run; the others read the profile alone, and a
// goal on the current run does nothing without one. An id the table lacks is skipped.
//
// The table is built by the first lookup of any kind and kept until a fresh director forgets it
// (the stored flags are read again then). While it is built, each achievement that is not stored
// as accomplished runs its condition once without a run state: goals the profile already meets
// are accomplished silently (flag stored; no event, no report: the game-services manager's full
// sync sends them). Game thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"

class GameState;

class Achievement {
public:
    // Posted with the achievement as user data when it becomes accomplished after the table
    // was built.
    static const std::string AchievementAccomplishedNotification;

    static constexpr int kStatisticsMenuAchievement = 10240;
    static constexpr int kCreditsMenuAchievement = 10241;

    // A copy of the table, id to achievement.
    static std::map<int, Achievement*> getAchievementsMap();
    // The one object of that id; null for an id the table lacks (also for those not yet made
    // while the table is being built).
    static Achievement* getAchievement(int id);
    // Every achievement, ascending id order.
    static const std::vector<Achievement*>& getAchievements();

    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;
    ~Achievement() = default;

    int getId() const { return id; }
    const std::string& getIcon() const { return icon; }   // "achievementIconNN.png"
    const std::string& getTitle() const { return title; } // English in every language
    int getPoints() const { return points; }
    // The configured id on the platform's game services; empty for none.
    const std::string& getGameServicesId() const { return gameServicesId; }
    bool isAccomplished() const { return accomplished; }
    bool isReady() const { return ready; }
    std::string getText() const { return text; }
    const std::string& getBaseText() const { return baseText; }
    const std::string& getAccomplishedKey() const { return accomplishedKey; }

    // Sets and stores the flag, then synchronizes; posts no event, reports nothing.
    void setIsAccomplished(bool value);
    // Nothing when already accomplished; else the flag is stored, the text becomes the base
    // text and, once the table is built, the event is posted and the achievement reported.
    void didAccomplish();
    // Below 1 the base text alone; else the base text and "MISSION_LEFT_SINGLE" (1) or
    // "MISSION_LEFT_PLURAL". The text is rebuilt only when the count it shows changes.
    void updateTextWithLeft(int left);
    // Runs the condition with the run state (null for none).
    void check(GameState* state);

    // From an older save: every key that holds "Achievement" and "Accomplished" is stored with
    // its old value read as a bool, unless the store holds true for it already. Achievements
    // already made keep their flags until the next start.
    static void loadOldData(const engine::ValueMap& oldData);

    // --- The hooks ---

    // The end-of-run bookkeeping, after the game-over flag, the profile's update and save and
    // the end-of-run mission checks.
    static void didFinishGame(GameState* state);
    static void didFinishTutorial();             // the tutorial has been stored as done
    static void didAccomplishRange();            // a rank's reward paid and the rank stored as rewarded
    static void didReachStage(GameState* state); // a new stage of the run begins
    // A coin, or a banknote, was added to the run and to the profile's coins.
    static void didPickMoney(GameState* state);
    static void didWasteMoney(); // coins or special coins spent
    static void didJump(GameState* state);
    static void didDive(GameState* state);
    static void didDestroyFriendBuoy(GameState* state);
    static void didReborn(GameState* state); // the second-chance revival ended
    static void didShot(GameState* state);
    static void didKill(GameState* state);
    static void didDodge(GameState* state);
    static void didPickPokerChip(GameState* state);
    // A poker hand was counted in the profile, saved, and the poker missions updated.
    static void didPlayPoker();
    static void didEquipGadget(); // a gadget is now equipped
    static void didUpgradeWeapon();
    static void didDailyReward();       // the daily bonus-letter prize has been paid
    static void didAccomplishMission(); // after the mission's event
    static void didOpenStatisticsMenu();
    static void didOpenCreditsMenu();
    static void didSkipMission(); // paid with special coins
    // An item's owned flag was stored, whichever its value.
    static void didPurchaseCharacter();
    static void didPurchaseVehicle();
    static void didPurchaseGadget();
    static void didLoadWeapon(GameState* state); // a weapon loaded for player 1
    static void didDestroyBox(GameState* state);
    static void didDestroySub(GameState* state); // right after didKill, for a submarine
    // Player 1's entry crate opened and the run was just marked as in play.
    static void didGameStart(GameState* state);
    static void didHitPlayer(); // unlocks "Earthquake" while vibration is on
    // Player 1's soldier touched a helicopter for the first time in the run.
    static void didTouchHelicopter();

    // Off, every hook returns at once: the cost of the checks is measured against it.
    static void setHooksEnabled(bool enabled);

private:
    explicit Achievement(int achievementId);

    std::string icon;
    std::string title;
    std::string gameServicesId;
    int points = 0;
    int id = 0;
    bool accomplished = false;
    bool ready = false;
    std::string text;
    std::string baseText;
    std::string accomplishedKey;
    std::function<void(GameState*)> condition;

    int _textCount = 0; // the count the text shows; 0 for the base text alone

    friend struct AchievementTable;
};
