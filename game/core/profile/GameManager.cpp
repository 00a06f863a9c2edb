/*
 * Keeps the player's profile in the fields of a single GameManager, read from SDCloudUserDefaults
 * when it is constructed and written back by the save methods. The table kRows ties each field to
 * its storage key and merge rule, and loading, saving, merging an old save and deleting all walk
 * it. Play counts per stage live beside it in _levelsPlayedTimes, under their full storage keys.
 * addGamePlayed and addPokerGameWithHand change memory only, so a save must follow for their
 * results to last, while loadOldData and deleteAll save by themselves.
 */
#include "core/profile/GameManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <thread>

#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "kinds/GameEntityType.h"
#include "play/GameState.h"

GameManager* GameManager::_instance = nullptr;

namespace {

const char* const kLevelTimesPlayedKey = "gameManagerLevelTimesPlayed";
const char* const kTutorialDoneKey = "TutorialDone";

// How a field takes the value an older installation saved under the same key.
enum class Merge { Skip, Add, Max, Replace, Or };

// One stored field of the profile. Exactly one of the two member pointers is set.
struct Row {
    // The storage key, also looked up in an old save by loadOldData. Renaming it cuts the field
    // off from values already stored.
    const char* key;
    int GameManager::*integer;
    bool GameManager::*flag;
    // Used by loadOldData only. A flag reacts to Or alone, and an integer ignores Or just as it
    // ignores Skip.
    Merge merge;
};

constexpr Row I(const char* key, int GameManager::*field, Merge merge) {
    return {key, field, nullptr, merge};
}
constexpr Row B(const char* key, bool GameManager::*field, Merge merge) {
    return {key, nullptr, field, merge};
}

// Every stored field in declaration order: the order of loading, saving and merging.
const Row kRows[] = {
    I("gameManagerGamesPlayed", &GameManager::_gamesPlayed, Merge::Add),
    I("gameManagerGamesPlayedInRange", &GameManager::_gamesPlayedInRange, Merge::Skip),
    I("gameManagerMoney", &GameManager::_money, Merge::Add),
    I("gameManagerMoneySpent", &GameManager::_moneySpent, Merge::Add),
    I("gameManagerTotalMoneyEarned", &GameManager::_totalMoneyEarned, Merge::Add),
    I("gameManagerBestMoneyEarned", &GameManager::_bestMoneyEarned, Merge::Max),
    I("gameManagerSpecialCoins", &GameManager::_specialCoins, Merge::Add),
    I("gameManagerSpecialCoinsSpent", &GameManager::_specialCoinsSpent, Merge::Add),
    I("gameManagerPokerChips", &GameManager::_pokerChips, Merge::Add),
    I("gameManagerPokerChipsCashedIn", &GameManager::_pokerChipsCashedIn, Merge::Add),
    I("gameManagerBestDistance", &GameManager::_bestDistance, Merge::Max),
    I("gameManagerTotalDistance", &GameManager::_totalDistance, Merge::Add),
    I("gameManagerTimePlayed", &GameManager::_timePlayed, Merge::Add),
    I("gameManagerJumps", &GameManager::_jumps, Merge::Add),
    I("gameManagerDives", &GameManager::_dives, Merge::Add),
    I("gameManagerPlayerShotHits", &GameManager::_playerShotHits, Merge::Add),
    I("gameManagerPlayerShotMisses", &GameManager::_playerShotMisses, Merge::Add),
    I("gameManagerBestKills", &GameManager::_bestKills, Merge::Max),
    I("gameManagerParachutistKills", &GameManager::_parachutistKills, Merge::Add),
    I("gameManagerJetpackKills", &GameManager::_jetpackKills, Merge::Add),
    I("gameManagerHelicopterKills", &GameManager::_helicopterKills, Merge::Add),
    I("gameManagerBomberKills", &GameManager::_bomberKills, Merge::Add),
    I("gameManagerBoatKills", &GameManager::_boatKills, Merge::Add),
    I("gameManagerMineKills", &GameManager::_mineKills, Merge::Add),
    I("gameManagerSubmarineKills", &GameManager::_submarineKills, Merge::Add),
    I("gameManagerBestDodges", &GameManager::_bestDodges, Merge::Max),
    I("gameManagerParachutistDodges", &GameManager::_parachutistDodges, Merge::Add),
    I("gameManagerJetpackDodges", &GameManager::_jetpackDodges, Merge::Add),
    I("gameManagerHelicopterDodges", &GameManager::_helicopterDodges, Merge::Add),
    I("gameManagerBomberDodges", &GameManager::_bomberDodges, Merge::Add),
    I("gameManagerBoatDodges", &GameManager::_boatDodges, Merge::Add),
    I("gameManagerMineDodges", &GameManager::_mineDodges, Merge::Add),
    I("gameManagerSubmarineDodges", &GameManager::_submarineDodges, Merge::Add),
    I("gameManagerBestLevel", &GameManager::_bestLevel, Merge::Max),
    I("gameManagerReborns", &GameManager::_reborns, Merge::Add),
    I("gameManagerFriendBuoysDestroyed", &GameManager::_friendBuoysDestroyed, Merge::Add),
    I("gameManagerBestAim", &GameManager::_bestAim, Merge::Max),
    I("gameManagerAverageAim", &GameManager::_averageAim, Merge::Replace),
    I("gameManagerPokerGames", &GameManager::_pokerGames, Merge::Add),
    I("gameManagerPokerHandOnePair", &GameManager::_pokerHandOnePair, Merge::Add),
    I("gameManagerPokerHandTwoPairs", &GameManager::_pokerHandTwoPairs, Merge::Add),
    I("gameManagerPokerHandThreeOfAKind", &GameManager::_pokerHandThreeOfAKind, Merge::Add),
    I("gameManagerPokerHandStraight", &GameManager::_pokerHandStraight, Merge::Add),
    I("gameManagerPokerHandFlush", &GameManager::_pokerHandFlush, Merge::Add),
    I("gameManagerPokerHandFullHouse", &GameManager::_pokerHandFullHouse, Merge::Add),
    I("gameManagerPokerHandFourOfAKind", &GameManager::_pokerHandFourOfAKind, Merge::Add),
    I("gameManagerPokerHandStraightFlush", &GameManager::_pokerHandStraightFlush, Merge::Add),
    I("gameManagerPokerHandRoyalFlush", &GameManager::_pokerHandRoyalFlush, Merge::Add),
    I("gameManagerNewItems", &GameManager::_newItems, Merge::Skip),
    I("gameManagerConsumablesPowerUpAdvance", &GameManager::_consumablesPowerUpAdvance, Merge::Add),
    B("gameManagerIsGameCenterRewarded", &GameManager::_isGameCenterRewarded, Merge::Or),
    B("gameManagerNotificationMultiplayer", &GameManager::_notificationMultiplayer, Merge::Skip),
    B("gameManagerNotificationEliteMode", &GameManager::_notificationEliteMode, Merge::Skip),
    I("gameManagerGadget1", &GameManager::_gadget1, Merge::Skip),
    I("gameManagerGadget2", &GameManager::_gadget2, Merge::Skip),
    I("gameManagerGadget3", &GameManager::_gadget3, Merge::Skip),
    I("gameManagerGadget4", &GameManager::_gadget4, Merge::Skip),
    I("gameManagerAvatar", &GameManager::_avatar, Merge::Skip),
    I("gameManagerAvatarPlayer2", &GameManager::_avatarPlayer2, Merge::Skip),
    I("gameManagerVehicle", &GameManager::_vehicle, Merge::Skip),
    I("gameManagerVehiclePlayer2", &GameManager::_vehiclePlayer2, Merge::Skip),
};

// Stored as their value, or 0 when negative.
bool isClampedBalance(const Row& row) {
    // Comparing member pointers identifies the field itself, so the test does not depend on the
    // key or on the position in the table.
    return row.integer == &GameManager::_money || row.integer == &GameManager::_specialCoins;
}

int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// An old value as a whole number. Only numbers and booleans count: a text or a container in an
// old file is not a number we can trust, and reads as 0.
int oldInteger(const engine::ValueMap& old, const char* key) {
    const engine::Value& v = engine::valueForKey(old, key);
    switch (v.getType()) {
    case engine::Value::Type::Int:
        return v.asInt();
    case engine::Value::Type::Bool:
        return v.asBool() ? 1 : 0;
    case engine::Value::Type::Float:
    case engine::Value::Type::Double: {
        const double d = v.asDouble();
        // NaN and both infinities read as 0. NaN has to be caught here because std::clamp would
        // hand it on, and converting it to an integer is undefined.
        if (!std::isfinite(d)) return 0;
        // Clamped as a double first, since converting a value outside the integer's range is
        // undefined; the cast then cuts towards zero. 3e10 gives 2147483647 and -2.7 gives -2.
        return clampToInt(static_cast<long long>(std::clamp(d, double(INT_MIN), double(INT_MAX))));
    }
    default:
        return 0;
    }
}

bool oldFlag(const engine::ValueMap& old, const char* key) {
    return oldInteger(old, key) != 0;
}

// Whole-number part of a float, as the statistics keep it.
int truncated(float value) {
    if (!std::isfinite(value)) return 0;
    // float(INT_MAX) rounds up to 2147483648, one more than an int holds. The detour through long
    // long and clampToInt brings that back to INT_MAX.
    return clampToInt(static_cast<long long>(std::clamp(value, float(INT_MIN), float(INT_MAX))));
}

// Adds in 64 bits and stops at the int limits, so a counter at 2147483647 stays there instead of
// wrapping to a negative number.
int add(int a, int b) {
    return clampToInt(static_cast<long long>(a) + b);
}

} // namespace

GameManager* GameManager::getInstance() {
    if (!_instance) {
        _instance = new GameManager();
        // A fresh director (a new test, a restart of the host) reads the profile again.
        engine::Director::getInstance()->addCacheHooks("gameManager", nullptr, [] { destroyInstance(); });
    }
    return _instance;
}

// Does not save: changes made since the last save are lost. Pointers obtained from getInstance()
// earlier are invalid afterwards, and the next getInstance() builds a new object from the store.
void GameManager::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

GameManager::GameManager() {
    _levelsPlayedTimes.max_load_factor(1.0f);
    // Overwrites each field named in the table with its stored value; the member pointer is
    // applied to this object with this->*.
    for (const Row& row : kRows) {
        if (row.integer)
            this->*row.integer = SDCloudUserDefaults::getIntegerForKey(row.key);
        else
            this->*row.flag = SDCloudUserDefaults::getBoolForKey(row.key);
    }
    loadLevelsPlayedTimes();
}

std::string GameManager::getLevelPlayedTimeKeyForLevel(int level) {
    char key[64];
    // Stage 3 gives "gameManagerLevelTimesPlayed3". The prefix has 27 characters and an int at
    // most 11 with its sign, so 64 bytes are enough.
    std::snprintf(key, sizeof(key), "%s%d", kLevelTimesPlayedKey, level);
    return key;
}

int GameManager::getLevelPlayedTimesForLevel(int level) const {
    const auto it = _levelsPlayedTimes.find(getLevelPlayedTimeKeyForLevel(level));
    // A lookup with find, so asking for a stage that was never reached adds no entry, and save()
    // has no extra zero to write.
    return it == _levelsPlayedTimes.end() ? 0 : it->second;
}

void GameManager::setLevelPlayedTimes(int times, int level) {
    // The map key is the complete storage key, which lets writeAll store the entries without
    // knowing their stage numbers.
    _levelsPlayedTimes[getLevelPlayedTimeKeyForLevel(level)] = times;
}

void GameManager::loadLevelsPlayedTimes() {
    // Counts never grow towards later stages, so the first stage never reached ends the list.
    for (int level = 1; level < INT_MAX; ++level) {
        const std::string key = getLevelPlayedTimeKeyForLevel(level);
        const int times = SDCloudUserDefaults::getIntegerForKey(key);
        // With stored counts 2, 1, 1 for stages 1 to 3, stage 4 reads below 1 and the loop ends
        // with three entries. This relies on addGamePlayed counting every stage up to the one
        // reached.
        if (times < 1) break;
        _levelsPlayedTimes[key] = times;
    }
}

// Folds one finished run into the lifetime totals and records. Call it once per run, since nothing
// here recognises a run already added. A null state is logged and changes nothing.
void GameManager::addGamePlayed(GameState* state) {
    if (!state) {
        engine::log("GameManager: no run state to add");
        return;
    }
    const GameState& run = *state;
    // Must come before the average aim below, which takes _gamesPlayed as already including this
    // run.
    _gamesPlayed = add(_gamesPlayed, 1);
    _gamesPlayedInRange = add(_gamesPlayedInRange, 1);
    // The fraction is dropped on every run: 100 stored plus a run of 12.9 gives 112.
    _timePlayed = truncated(static_cast<float>(_timePlayed) + run.runTime);
    _pokerChips = add(_pokerChips, run.pokerChips);
    // The run's coins go into the total and the record only; _money is not changed here.
    _totalMoneyEarned = add(_totalMoneyEarned, run.coins);
    _bestMoneyEarned = std::max(_bestMoneyEarned, run.coins);
    // Cut to a whole number once, so the record and the total use the same value for this run.
    const int distance = truncated(run.distance);
    _bestDistance = std::max(_bestDistance, distance);
    _totalDistance = add(_totalDistance, distance);
    _jumps = add(_jumps, run.jumps);
    _dives = add(_dives, run.dives);
    _playerShotHits = add(_playerShotHits, run.playerShotHits);
    _playerShotMisses = add(_playerShotMisses, run.playerShotMisses);

    // Parachutist, jetpack soldier, helicopter, bomber, boat, mine, submarine.
    struct EnemyCounters {
        GameEntityType type;
        int GameManager::*kills;
        int GameManager::*dodges;
    };
    // Pairs each enemy type with its two counters, so both loops below share one list. A new enemy
    // type needs a line here, and its counters need rows in kRows to be stored.
    static const EnemyCounters kEnemies[] = {
        {GameEntityType::EnemyParachutist, &GameManager::_parachutistKills, &GameManager::_parachutistDodges},
        {GameEntityType::EnemyJetpack, &GameManager::_jetpackKills, &GameManager::_jetpackDodges},
        {GameEntityType::EnemyHelicopter, &GameManager::_helicopterKills, &GameManager::_helicopterDodges},
        {GameEntityType::EnemyBomber, &GameManager::_bomberKills, &GameManager::_bomberDodges},
        {GameEntityType::EnemyBoat, &GameManager::_boatKills, &GameManager::_boatDodges},
        {GameEntityType::EnemyMine, &GameManager::_mineKills, &GameManager::_mineDodges},
        {GameEntityType::EnemySubmarine, &GameManager::_submarineKills, &GameManager::_submarineDodges},
    };
    _bestKills = std::max(_bestKills, run.getNumKills());
    for (const auto& enemy : kEnemies)
        this->*enemy.kills = add(this->*enemy.kills, run.getNumKillsByEntity(enemy.type));
    _bestDodges = std::max(_bestDodges, run.getNumDodges());
    for (const auto& enemy : kEnemies)
        this->*enemy.dodges = add(this->*enemy.dodges, run.getNumDodges(enemy.type));

    const int level = run.getCurrentLevelNumber();
    _bestLevel = std::max(_bestLevel, level);
    _reborns = add(_reborns, run.reborns);
    _friendBuoysDestroyed = add(_friendBuoysDestroyed, run.friendBuoysDestroyed);

    // Summed in 64 bits so that two large counts cannot overflow.
    const long long shots = static_cast<long long>(run.playerShotHits) + run.playerShotMisses;
    // Hits as a whole percentage of all shots: 7 hits and 3 misses give 70. A run without a shot
    // counts as 0, which avoids a division by zero, and that 0 enters the average as well.
    const int aim =
        shots < 1 ? 0
                  : truncated(static_cast<float>(run.playerShotHits) * 100.0f / static_cast<float>(shots));
    _bestAim = std::max(_bestAim, aim);
    // Running average over the runs, rebuilt from the old average and the number of runs before
    // this one. With 50 stored, this the fourth run and an aim of 75, (50 x 3 + 75) / 4 is 56.25,
    // kept as 56.
    _averageAim = truncated(
        (static_cast<float>(_averageAim) * static_cast<float>(_gamesPlayed - 1) + static_cast<float>(aim)) /
        static_cast<float>(_gamesPlayed));

    // A run that reached stage 3 adds one to stages 1, 2 and 3. An earlier stage therefore never
    // gains less than a later one, the order loadLevelsPlayedTimes depends on.
    for (int n = 1; n <= level; ++n)
        setLevelPlayedTimes(add(getLevelPlayedTimesForLevel(n), 1), n);
}

void GameManager::addPokerGameWithHand(PokerCardHandType handType) {
    // In the order of the hand values 1 to 9, so the value minus one is the index: 3 picks three
    // of a kind.
    static int GameManager::*const kHands[] = {
        &GameManager::_pokerHandOnePair,      &GameManager::_pokerHandTwoPairs,
        &GameManager::_pokerHandThreeOfAKind, &GameManager::_pokerHandStraight,
        &GameManager::_pokerHandFlush,        &GameManager::_pokerHandFullHouse,
        &GameManager::_pokerHandFourOfAKind,  &GameManager::_pokerHandStraightFlush,
        &GameManager::_pokerHandRoyalFlush,
    };
    _pokerGames = add(_pokerGames, 1);
    const int hand = static_cast<int>(handType);
    // A value outside 1 to 9 still counts as a game played but adds to no hand counter, and the
    // test keeps the index inside the table.
    if (hand >= 1 && hand <= 9) this->*kHands[hand - 1] = add(this->*kHands[hand - 1], 1);
}

bool GameManager::isGadgetEnabled(GadgetType type) const {
    const int gadget = static_cast<int>(type);
    // The order of the four slots does not matter: a match in one of them is enough.
    return gadget == _gadget1 || gadget == _gadget2 || gadget == _gadget3 || gadget == _gadget4;
}

bool GameManager::isTutorialDone() const {
    // Read from the store each time and not kept in a field, so this key has no row in kRows and
    // deleteAll leaves it alone.
    return SDCloudUserDefaults::getBoolForKey(kTutorialDoneKey);
}

// Runs the writes on a worker thread and waits for it, so they are done when this returns. Because
// the caller is blocked meanwhile, the lambdas may capture this and read the fields without a
// lock.
template <typename Writes> void GameManager::runSave(Writes&& writes) {
    try {
        // The thread gets its own copy of writes, so the original is still usable for the direct
        // call below when no thread can be started.
        std::thread worker(writes);
        worker.join();
        return;
    } catch (const std::system_error& error) {
        engine::log("GameManager: no save thread (%s), saving on the calling thread", error.what());
    }
    writes();
}

void GameManager::setTutorialDone(bool done) {
    // done is captured by value, so the write does not refer back to the parameter.
    runSave([done] {
        SDCloudUserDefaults::Batch batch;
        SDCloudUserDefaults::setBoolForKey(done, kTutorialDoneKey);
        SDCloudUserDefaults::synchronize();
    });
}

void GameManager::writeAll() const {
    // Held until the function returns, so it spans all the writes and the synchronize() at the
    // end.
    SDCloudUserDefaults::Batch batch;
    for (const Row& row : kRows) {
        if (row.flag) {
            SDCloudUserDefaults::setBoolForKey(this->*row.flag, row.key);
            continue;
        }
        const int value = this->*row.integer;
        // Only the stored number is raised to 0: a balance of -5 is written as 0 while the field
        // keeps -5 until the profile is loaded again.
        SDCloudUserDefaults::setIntegerForKey(isClampedBalance(row) ? std::max(value, 0) : value, row.key);
    }
    for (const auto& [key, times] : _levelsPlayedTimes)
        SDCloudUserDefaults::setIntegerForKey(times, key);
    SDCloudUserDefaults::synchronize();
}

// The short form of writeAll for four fields. The keys are spelled out again and the two balances
// are clamped again, so both must stay in step with kRows and isClampedBalance.
void GameManager::writeCurrencies() const {
    SDCloudUserDefaults::Batch batch;
    SDCloudUserDefaults::setIntegerForKey(std::max(_money, 0), "gameManagerMoney");
    SDCloudUserDefaults::setIntegerForKey(_moneySpent, "gameManagerMoneySpent");
    SDCloudUserDefaults::setIntegerForKey(std::max(_specialCoins, 0), "gameManagerSpecialCoins");
    SDCloudUserDefaults::setIntegerForKey(_specialCoinsSpent, "gameManagerSpecialCoinsSpent");
    SDCloudUserDefaults::synchronize();
}

void GameManager::save() {
    runSave([this] { writeAll(); });
}

void GameManager::saveJustCoinsAndSpecialCoins() {
    runSave([this] { writeCurrencies(); });
}

// Merges an older save into the current fields and then saves. Run it once per old save: a second
// pass over the same data would add every Add row again.
void GameManager::loadOldData(const engine::ValueMap& oldData) {
    // The tutorial flag and the merged profile land together.
    SDCloudUserDefaults::Batch batch;
    for (const Row& row : kRows) {
        if (row.flag) {
            // An old flag can only switch the field on. A missing key reads as false and leaves it
            // unchanged.
            if (row.merge == Merge::Or) this->*row.flag = this->*row.flag || oldFlag(oldData, row.key);
            continue;
        }
        int& current = this->*row.integer;
        // A key the old save lacks leaves the field as it is, whatever the rule.
        if (engine::valueForKey(oldData, row.key).isNull()) continue;
        // A key that is present with an unusable value, such as a text, gives 0 here. That changes
        // nothing under Add, but under Replace it sets the field to 0.
        const int old = oldInteger(oldData, row.key);
        switch (row.merge) {
        case Merge::Add:
            current = add(current, old);
            break;
        case Merge::Max:
            current = std::max(current, old);
            break;
        case Merge::Replace:
            current = old;
            break;
        case Merge::Or:
        case Merge::Skip:
            break;
        }
    }
    if (!isTutorialDone() && oldData.count(kTutorialDoneKey) > 0) setTutorialDone(true);
    save();
}

void GameManager::deleteAll() {
    for (const Row& row : kRows) {
        if (row.integer)
            this->*row.integer = 0;
        else
            this->*row.flag = false;
    }
    // The entries are set to 0 and not erased, because save() writes only what the map holds.
    // Erasing them would leave the old counts in the store, to be loaded again at the next start,
    // whereas a stored 0 for stage 1 ends that loading at once.
    for (auto& entry : _levelsPlayedTimes)
        entry.second = 0;
    save();
}
