// The run state's spawn schedule: what comes into the run and when.
#include <algorithm>
#include <cstdlib>

#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "core/services/RandomSource.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameState.h"

namespace {
constexpr float kFarAway = 1e10f; // the shamrock's due distance once it has come
} // namespace

// Each first due value is a bare interval with no current run time or distance added, unlike the
// later draws, so it fits only a run that stands at 0 s and 0 m. The score multiplier, player
// count and interval bounds must be set before the call, because the draws read them.
void GameState::drawFirstSchedule() {
    // A new player's first prize boxes come sooner: k is 0.5 at 0 games, 1 from 5 games on.
    const int games = std::clamp(GameManager::getInstance()->_gamesPlayed, 0, 5);
    // With 3 games played k is 0.8, so a weapon box drawn at 20 s is due at 16 s. Enemies, samba,
    // birds and health packs keep their full interval.
    const float k = 0.5f + 0.1f * static_cast<float>(games);
    nextEnemyDistance = getRandomEntityIntervalDistance();
    nextWeaponBoxTime = k * getRandomPowerUpWeaponIntervalTime();
    nextBonusLetterTime = k * getRandomBonusLetterIntervalTime();
    nextSpecialCoinDistance = k * getRandomSpecialCoinIntervalDistance();
    nextShamrockDistance = kNoShamrock;
    nextPokerChipTime = k * getRandomPokerChipIntervalTime();
    nextSambaTime = getRandomSambaIntervalTime();
    nextBirdTime = getRandomBirdIntervalTime();
    nextHealthPackTime = getRandomHealthPackIntervalTime();
}

// Whole steps from 50 to 79 before scaling. With a multiplier of 1 and a draw of 60, one player
// waits 60 m and two players 39 m.
float GameState::getRandomEntityIntervalDistance() const {
    const float interval = scoreMultiplier * static_cast<float>(50 + std::rand() % 30);
    return numPlayers == 2 ? interval * 0.65f : interval;
}

float GameState::getRandomPowerUpWeaponIntervalTime() const {
    return static_cast<float>(IntervalBounds{weaponBoxMin, weaponBoxMax}.draw());
}

float GameState::getRandomBonusLetterIntervalTime() const {
    return static_cast<float>(IntervalBounds{bonusLetterMin, bonusLetterMax}.draw());
}

// This interval is scaled by the score multiplier because it is compared with distance; the
// intervals in seconds are not scaled.
float GameState::getRandomSpecialCoinIntervalDistance() const {
    return scoreMultiplier * static_cast<float>(IntervalBounds{specialCoinMin, specialCoinMax}.draw());
}

float GameState::getRandomPokerChipIntervalTime() const {
    return static_cast<float>(IntervalBounds{pokerChipMin, pokerChipMax}.draw());
}

float GameState::getRandomSambaIntervalTime() const {
    return static_cast<float>(20 + std::rand() % 30);
}

float GameState::getRandomBirdIntervalTime() const {
    return static_cast<float>(15 + std::rand() % 25);
}

float GameState::getRandomHealthPackIntervalTime() const {
    return static_cast<float>(IntervalBounds{healthPackMin, healthPackMax}.draw());
}

// Counts a full new interval from now and discards the old due time, so even a box already overdue
// is put off.
void GameState::resetWeaponItemBoxTimer() {
    nextWeaponBoxTime = runTime + getRandomPowerUpWeaponIntervalTime();
}

// Gives one entry per enemy, duplicates included. Without a play layer the list is empty, and then
// the choice of the next enemy rules nothing out.
std::vector<GameEntityType> GameState::enemiesOnScreen() {
    std::vector<GameEntityType> kinds;
    if (const GameLayer* layer = getGameLayer())
        for (const GameEntity* enemy : layer->getEnemies())
            kinds.push_back(enemy->getType());
    return kinds;
}

namespace {
// Whether an object on the play layer's entity layer passes the test. Walks the layer's own list
// rather than a snapshot: the schedule asks every frame, and nothing is removed during the walk.
template <typename Test> bool anyOnLayer(const GameLayer* layer, Test&& test) {
    const engine::Node* entities = layer ? layer->getEntityLayer() : nullptr;
    if (!entities) return false;
    // The cast is unchecked, so the entity layer may hold only GameEntity children.
    for (const engine::Node* child : entities->getChildren())
        if (test(*static_cast<const GameEntity*>(child))) return true;
    return false;
}
} // namespace

// Group members still waiting count as present, so the answer stays true in the gaps between them.
bool GameState::existEnemiesOnGame() const {
    return !pendingEnemies.empty() ||
           anyOnLayer(getGameLayer(), [](const GameEntity& entity) { return entity.isEnemy(); });
}

bool GameState::existGunsOnGame() const {
    return anyOnLayer(getGameLayer(), [](const GameEntity& entity) { return entity.isGun(); });
}

bool GameState::existsItemBoxOnGame() const {
    return anyOnLayer(getGameLayer(),
                      [](const GameEntity& entity) { return entity.getType() == GameEntityType::ItemBox; });
}

// Hands out at most one enemy per call. While a group is pending only its members can come, and
// they skip the canCreateEntity test, so a group once begun is finished even if the stage stops
// spawning.
GameEntityType GameState::getNextEnemy() {
    if (!pendingEnemies.empty()) {
        // Members are stored in the order they fall due, so the first match is the earliest. If
        // several are due at once, they come out over successive calls.
        const auto due =
            std::find_if(pendingEnemies.begin(), pendingEnemies.end(),
                         [this](const PendingEnemy& enemy) { return enemy.dueDistance <= distance; });
        if (due == pendingEnemies.end()) return GameEntityType::None;
        const GameEntityType type = due->type;
        pendingEnemies.erase(due);
        return type;
    }
    if (!currentLevel->canCreateEntity() || distance < nextEnemyDistance) return GameEntityType::None;

    // The next due distance counts from here, not from the group's end. Four submarines at
    // multiplier 1 span 150 m but the interval is at most 79 m, so the next draw waits for the
    // pending list to empty and then comes at once.
    nextEnemyDistance = std::min(distance + getRandomEntityIntervalDistance(), kMaxDistance);
    const GameEntityType enemy = getRandomEnemy();
    const EnemyGroupRow* group = SpawnTable::groupOf(enemy);
    if (!group) return enemy;

    const int largest = SpawnTable::maxGroupSize(*group, getDifficultyFactor());
    // The remainder runs from 0 to largest - 1, giving 1 to largest members. maxGroupSize returns
    // at least 1, which keeps the divisor from being zero.
    const int members = 1 + static_cast<int>(random32() % static_cast<uint32_t>(largest));
    // Three parachutists drawn at 300 m with multiplier 1 are due at 300, 320 and 340 m.
    for (int i = 0; i < members; ++i)
        pendingEnemies.push_back(
            {enemy, distance + static_cast<float>(i) * group->spacing * scoreMultiplier});
    // The first member is due at once and comes out of the next call.
    return GameEntityType::None;
}

GameEntityType GameState::getRandomEnemy() {
    return SpawnTable::chooseEnemy(*currentLevel, enemiesOnScreen());
}

// The order is the priority. Once a getter yields a kind the later ones are not asked, so their
// prizes stay due for a later call.
GameEntityType GameState::getNextItemBox() {
    const GameEntityType powerUp = getNextPowerUp();
    if (powerUp != GameEntityType::None) return powerUp;
    const GameEntityType letter = getNextBonusLetter();
    if (letter != GameEntityType::None) return letter;
    const GameEntityType coin = getNextSpecialCoin();
    if (coin != GameEntityType::None) return coin;
    const GameEntityType chip = getNextPokerChip();
    if (chip != GameEntityType::None) return chip;
    return getNextShamrock();
}

// A coin that falls due while an item box is out stays due and comes on the first free call. The
// new interval starts from that point, so missed coins do not pile up.
GameEntityType GameState::getNextSpecialCoin() {
    if (!currentLevel->canCreateEntity() || distance < nextSpecialCoinDistance || existsItemBoxOnGame())
        return GameEntityType::None;
    nextSpecialCoinDistance = distance + getRandomSpecialCoinIntervalDistance();
    return GameEntityType::SpecialCoin;
}

GameEntityType GameState::getNextPokerChip() {
    if (!currentLevel->canCreateEntity() || runTime < nextPokerChipTime || existsItemBoxOnGame())
        return GameEntityType::None;
    nextPokerChipTime = runTime + getRandomPokerChipIntervalTime();
    return GameEntityType::PokerChip;
}

// Clearing the stage's flag and moving the due distance out of reach both block a second shamrock;
// both must be set again before another can come.
GameEntityType GameState::getNextShamrock() {
    if (!currentLevel->canCreateEntity() || !currentLevel->shamrockPending ||
        distance < nextShamrockDistance || existsItemBoxOnGame())
        return GameEntityType::None;
    currentLevel->shamrockPending = false;
    nextShamrockDistance = kFarAway;
    return GameEntityType::Shamrock;
}

GameEntityType GameState::getNextPowerUp() {
    if (!currentLevel->canCreateEntity()) return GameEntityType::None;
    if (runTime >= nextWeaponBoxTime) {
        // Returning here, rather than falling through, holds back the health pack and samba as
        // well until the overdue weapon box has had its turn.
        if (existsItemBoxOnGame()) return GameEntityType::None;
        const GameEntityType weapon = getRandomPowerUpWeapon();
        // Rearmed even when the draw gave None, so an empty weapon slot costs the whole turn
        // instead of being retried on the next call.
        nextWeaponBoxTime = runTime + getRandomPowerUpWeaponIntervalTime();
        return weapon;
    }
    if (runTime >= nextHealthPackTime) {
        if (existsItemBoxOnGame()) return GameEntityType::None;
        const bool hurt = lives[0] < maxLives || (numPlayers == 2 && lives[1] < maxLives);
        // Rearmed before the result is known: with full lives the pack is skipped and lives are
        // not looked at again until another interval has passed.
        nextHealthPackTime = runTime + getRandomHealthPackIntervalTime();
        return hurt ? GameEntityType::PowerUpHealthPack : GameEntityType::None;
    }
    if (sambaEnabled && runTime >= nextSambaTime && !existsItemBoxOnGame()) {
        nextSambaTime = runTime + getRandomSambaIntervalTime();
        return GameEntityType::PowerUpSamba;
    }
    return GameEntityType::None;
}

GameEntityType GameState::getNextBonusLetter() {
    if (!bonusLetterEnabled) return GameEntityType::None;
    if (!currentLevel->canCreateEntity() || runTime < nextBonusLetterTime || existsItemBoxOnGame())
        return GameEntityType::None;
    // The letter after the last one is found by adding 1, so the enum values from BonusB to BonusS
    // must stay consecutive and in order. After BonusS the result stays None. lastBonusLetter is
    // only read here, so the same letter is offered again until it changes.
    GameEntityType letter = GameEntityType::None;
    if (lastBonusLetter == GameEntityType::None)
        letter = GameEntityType::BonusB;
    else if (lastBonusLetter >= GameEntityType::BonusB && lastBonusLetter < GameEntityType::BonusS)
        letter = static_cast<GameEntityType>(static_cast<int>(lastBonusLetter) + 1);
    nextBonusLetterTime = runTime + getRandomBonusLetterIntervalTime();
    return letter;
}

GameEntityType GameState::getNextExtraEntity() {
    if (!currentLevel->canCreateEntity() || runTime < nextBirdTime) return GameEntityType::None;
    const bool birdsWanted = std::any_of(missions.begin(), missions.end(), [](const Mission* mission) {
        return mission->isBirdNeeded() && !mission->isAccomplished();
    });
    // The bird timer is left alone here, so an overdue bird comes as soon as a mission wants one.
    if (!birdsWanted) return GameEntityType::None;
    nextBirdTime = runTime + getRandomBirdIntervalTime();
    return GameEntityType::Bird;
}

GameEntityType GameState::getRandomPowerUpWeapon() {
    // With one player the remainder is 0 and the first avatar is taken; with two, either may be.
    // numPlayers must be at least 1, as it is the divisor.
    const AvatarConfig* avatar = avatars[std::rand() % numPlayers == 0 ? 0 : 1];
    // Picks one of slots 0 to 3; a missing avatar or an empty slot ends as None.
    const WeaponConfig* weapon = avatar ? avatar->weapons[static_cast<size_t>(std::rand() % 4)] : nullptr;
    return weapon ? weapon->powerUpType : GameEntityType::None;
}
