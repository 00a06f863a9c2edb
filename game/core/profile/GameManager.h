#pragma once
// The player's profile: balances, career statistics, poker counters, notice badges, the
// equipment of both players, the four gadget slots and the per-stage play counts.
//
// Read from the stored settings on the first getInstance() and never re-read; between saves the
// object is ahead of the store. Screens and play objects change the fields directly and then
// call save() or saveJustCoinsAndSpecialCoins(); each save runs on a worker thread that the
// caller joins at once, so the values are stored when the call returns. A save is one batch of
// the store: it reaches the file whole or not at all, written and synced by the store's writer
// thread after the call returns (SDCloudUserDefaults::whenSynchronized says when). Game thread
// only.
#include <string>
#include <unordered_map>

#include "engine/base/Value.h"
#include "kinds/GadgetType.h"
#include "kinds/PokerCardHandType.h"

class GameState;

class GameManager {
public:
    static GameManager* getInstance();
    // Forgets the object so the next getInstance() reads the store again: a restart, for the
    // host and the tests. Nothing is saved. A director reset does the same.
    static void destroyInstance();

    // Stage key ("gameManagerLevelTimesPlayed3") to the runs that reached the stage.
    std::unordered_map<std::string, int> _levelsPlayedTimes;

    int _gamesPlayed = 0;
    int _gamesPlayedInRange = 0;
    int _money = 0;
    int _moneySpent = 0;
    int _totalMoneyEarned = 0;
    int _bestMoneyEarned = 0;
    int _specialCoins = 0;
    int _specialCoinsSpent = 0;
    int _pokerChips = 0;
    int _pokerChipsCashedIn = 0;
    int _bestDistance = 0; // whole metres
    int _totalDistance = 0;
    int _timePlayed = 0; // seconds
    int _jumps = 0;
    int _dives = 0;
    int _playerShotHits = 0;
    int _playerShotMisses = 0;
    int _bestKills = 0;
    int _parachutistKills = 0;
    int _jetpackKills = 0;
    int _helicopterKills = 0;
    int _bomberKills = 0;
    int _boatKills = 0;
    int _mineKills = 0;
    int _submarineKills = 0;
    int _bestDodges = 0;
    int _parachutistDodges = 0;
    int _jetpackDodges = 0;
    int _helicopterDodges = 0;
    int _bomberDodges = 0;
    int _boatDodges = 0;
    int _mineDodges = 0;
    int _submarineDodges = 0;
    int _bestLevel = 0;
    int _reborns = 0;
    int _friendBuoysDestroyed = 0;
    int _bestAim = 0;    // whole percent
    int _averageAim = 0; // whole percent
    int _pokerGames = 0;
    int _pokerHandOnePair = 0;
    int _pokerHandTwoPairs = 0;
    int _pokerHandThreeOfAKind = 0;
    int _pokerHandStraight = 0;
    int _pokerHandFlush = 0;
    int _pokerHandFullHouse = 0;
    int _pokerHandFourOfAKind = 0;
    int _pokerHandStraightFlush = 0;
    int _pokerHandRoyalFlush = 0;
    int _newItems = 0;
    int _consumablesPowerUpAdvance = 0;
    bool _isGameCenterRewarded = false;
    bool _notificationMultiplayer = false;
    bool _notificationEliteMode = false;
    int _gadget1 = 0; // gadget type in the slot, 0 for an empty slot
    int _gadget2 = 0;
    int _gadget3 = 0;
    int _gadget4 = 0;
    int _avatar = 0;
    int _avatarPlayer2 = 0;
    int _vehicle = 0;
    int _vehiclePlayer2 = 0;

    // Folds a finished run into the statistics. Does not save.
    void addGamePlayed(GameState* state);
    // Counts one poker game and, for a winning hand (one pair to royal flush), that hand. Does
    // not save.
    void addPokerGameWithHand(PokerCardHandType hand);
    // Some slot holds the gadget.
    bool isGadgetEnabled(GadgetType gadget) const;

    static std::string getLevelPlayedTimeKeyForLevel(int level);
    int getLevelPlayedTimesForLevel(int level) const;
    void setLevelPlayedTimes(int times, int level); // memory only; the next save stores it
    void loadLevelsPlayedTimes();

    bool isTutorialDone() const; // read from the store at every call
    void setTutorialDone(bool done);

    void save();                         // the whole profile, then commit
    void saveJustCoinsAndSpecialCoins(); // the four currency fields, then commit
    // Merges an older installation's save into the profile and saves.
    void loadOldData(const engine::ValueMap& oldData);
    void deleteAll(); // every counter, slot and stage count to 0, then save

    bool canShowAds() const { return false; }
    bool canShowSkerrin2Ads() const { return false; }

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

private:
    GameManager();

    void writeAll() const;
    void writeCurrencies() const;
    // Runs the writes on a worker thread and waits for it; on the calling thread when no
    // thread can be started.
    template <typename Writes> static void runSave(Writes&& writes);

    static GameManager* _instance;
};
