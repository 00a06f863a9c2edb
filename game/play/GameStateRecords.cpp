// The run state's records, its per-frame update and distance, the scores to beat and game over.
#include <algorithm>
#include <cmath>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "core/text/LocalizedString.h"
#include "engine/base/Log.h"
#include "menus/RateManager.h"
#include "online/GCManager.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/ScoresToBeat.h"
#include "rewards/Achievement.h"
#include "rewards/DailyReward.h"

namespace {

// One bit for each kind of value, so _refusedValues can remember them together. A new kind needs a
// free bit and its own case in refusedName.
enum RefusedValue : unsigned {
    FrameTime = 1u << 0,
    Metres = 1u << 1,
    Speed = 1u << 2,
};

const char* refusedName(unsigned what) {
    switch (what) {
    case FrameTime:
        return "frame time";
    case Metres:
        return "distance step";
    default:
        return "speed";
    }
}

constexpr int kUpgradeHintGames = 3; // games played before the weapon-upgrade hint shows
constexpr int kRatePromptLevel = 3;  // rank level from which the review prompt is asked

} // namespace

// The bit stops a bad value that comes back every frame from filling the log; the value itself is
// refused each time.
bool GameState::acceptFinite(float value, unsigned what) {
    if (std::isfinite(value)) return true;
    if (!(_refusedValues & what)) {
        _refusedValues |= what;
        engine::log("GameState: %s %f is not a finite number; refused", refusedName(what),
                    static_cast<double>(value));
    }
    return false;
}

// --- Records ---

void GameState::addKill(Kill kill) {
    // Stored first, so the achievement checks below already count this kill.
    kills.push_back(kill);
    // A kill without a gun type neither extends the combo nor restarts its timer.
    if (kill.gunType != GunType::None) {
        // Read before the increment: the first kill only sets combo to 1, and the second one in
        // time makes it 2, which is the first value to reach maxCombo and the play layer.
        const bool inCombo = combo >= 1;
        timeSinceLastKill = 0.0f;
        ++combo;
        if (inCombo) {
            maxCombo = std::max(maxCombo, combo);
            if (GameLayer* layer = getGameLayer()) layer->didPerformCombo(combo, kill);
        }
    }
    // Notes the weapon in player 1's slot at this moment, whatever the kill's own gun type, and
    // lists each type once.
    if (weapons[0]) {
        const WeaponType loaded = weapons[0]->type;
        if (std::find(weaponsUsedForKilling.begin(), weaponsUsedForKilling.end(), loaded) ==
            weaponsUsedForKilling.end())
            weaponsUsedForKilling.push_back(loaded);
    }
    Achievement::didKill(this);
    if (kill.entityType == GameEntityType::EnemySubmarine) Achievement::didDestroySub(this);
}

void GameState::addDodge(Dodge dodge) {
    dodges.push_back(dodge);
    Achievement::didDodge(this);
}

// The first projectile of a shot creates its record; further ones with the same id only raise the
// count.
void GameState::didFireShot(int shotId) {
    ++shots[shotId].liveProjectiles;
}

void GameState::didFinishShot(int shotId, bool hit) {
    const auto found = shots.find(shotId);
    if (found == shots.end()) return;
    ShotRecord& shot = found->second;
    // Holds the count before this projectile ended: for three in flight the calls see 3, 2 and 1,
    // and only the last goes on to close the shot.
    const int inFlight = shot.liveProjectiles--;
    shot.hit = shot.hit || hit;
    if (inFlight > 1) return;
    // The streak breaks only when the whole shot has missed; one projectile that hit is enough to
    // keep it.
    if (!shot.hit) killStreak = 0;
    // Comes last because erasing the record invalidates the reference shot.
    shots.erase(found);
}

// Expects to be called before the shot's last projectile finishes, since didFinishShot then
// removes the record. The streak counts kills, not shots: one shot that kills two adds 2.
void GameState::didKillWithShot(int shotId) {
    ShotRecord& shot = shots[shotId];
    ++shot.kills;
    maxKillsByOneShot = std::max(maxKillsByOneShot, shot.kills);
    ++killStreak;
    maxKillStreak = std::max(maxKillStreak, killStreak);
}

void GameState::addPowerUpBuyed(GameEntityType type) {
    powerUpsBought.push_back(type);
}

void GameState::didHitPlayer(int /*player*/, GameEntityType by) {
    hits.push_back(by);
    timeWithoutHit = 0.0f;
    // Sets only the target; update brings the speed down to it. A hit at speed 40 aims for 20, one
    // at 24 for 15, as the target never lies below the starting speed.
    if (!crazyMode) slowDownSpeed = std::max(speed * 0.5f, kStartSpeed);
}

// Stores what changed since stageStart, then resets stageStart to the present totals, so each
// record covers its own stage alone.
void GameState::addLevelStatistics() {
    LevelStatistics record;
    // Keeps the start index between 0 and the list's size, so the loop cannot begin outside the
    // list.
    const size_t from =
        std::min(static_cast<size_t>(std::max(stageStart.powerUpsBought, 0)), powerUpsBought.size());
    for (size_t i = from; i < powerUpsBought.size(); ++i) {
        // Health packs are only counted; of the other purchases the first is kept, with 0 standing
        // for none so far.
        if (powerUpsBought[i] == GameEntityType::PowerUpHealthPack)
            ++record.healthPacksBought;
        else if (record.firstPowerUpBought == 0)
            record.firstPowerUpBought = static_cast<int>(powerUpsBought[i]);
    }
    record.stageNumber = currentLevel->number;
    record.powerUpsTaken = powerUpsTaken - stageStart.powerUpsTaken;
    record.livesLost = livesLost - stageStart.livesLost;
    record.kills = getNumKills() - stageStart.kills;
    record.coins = coins - stageStart.coins;
    record.coinsSpent = coinsSpent - stageStart.coinsSpent;
    record.specialCoins = specialCoins - stageStart.specialCoins;
    record.specialCoinsSpent = specialCoinsSpent - stageStart.specialCoinsSpent;
    record.pokerChips = pokerChips - stageStart.pokerChips;
    record.missionsAccomplishedBefore = stageStart.missionsAccomplished;
    // The start is stored in whole metres: a stage begun at 1200.7 and ended at 2000.4 gives
    // 2000.4 - 1200 = 800.4, cut to 800.
    record.stageDistance = static_cast<int>(distance - static_cast<float>(stageStart.distance));
    record.stageTime = static_cast<int>(runTime - static_cast<float>(stageStart.runTime));
    levelStatistics.push_back(record);

    // The new starting values must be taken after the differences above, which would otherwise all
    // be zero.
    stageStart.powerUpsBought = getNumPowerUpsBuyed();
    stageStart.powerUpsTaken = powerUpsTaken;
    stageStart.livesLost = livesLost;
    stageStart.kills = getNumKills();
    stageStart.coins = coins;
    stageStart.coinsSpent = coinsSpent;
    stageStart.specialCoins = specialCoins;
    stageStart.specialCoinsSpent = specialCoinsSpent;
    stageStart.pokerChips = pokerChips;
    stageStart.missionsAccomplished = Mission::getNumAccomplishedMissions();
    stageStart.distance = static_cast<int>(distance);
    stageStart.runTime = static_cast<int>(runTime);
}

// --- Frame, speed and distance ---

void GameState::update(float dt) {
    // A NaN let through here would stay in every timer it is added to.
    if (!acceptFinite(dt, FrameTime)) return;
    timeWithoutHit += dt;
    currentLevel->elapsed += dt;

    // Only player 1's button counts. Letting go clears the current stretch but not the total.
    const GameLayer* layer = getGameLayer();
    if (layer && layer->isPressingRunningButton(1)) {
        timeAccelerating += dt;
        timeAcceleratingTotal += dt;
    } else {
        timeAccelerating = 0.0f;
    }

    // slowDownSpeed starts equal to speed, so the first frame normally just clears it and climbing
    // begins on the next. Slowing from 40 to 20 takes 69 frames, and the speed does not climb
    // meanwhile.
    if (slowDownSpeed > 0.0f) {
        // 1 % a frame, whatever dt: the slow-down after a hit is counted in frames.
        if (speed > slowDownSpeed)
            speed *= 0.99f;
        else
            slowDownSpeed = 0.0f;
    } else {
        // The difficulty factor is the gain per second: from speed 20, half a second at 0.8 gives
        // 20.4.
        const float climbed = std::min(std::max(speed + dt * getDifficultyFactor(), kStartSpeed), kMaxSpeed);
        // The clamp above catches infinities but lets a NaN through, since comparisons with NaN
        // are false; this test keeps the old speed in that case.
        if (acceptFinite(climbed, Speed)) speed = climbed;
    }

    timeSinceLastKill += dt;
    if (timeSinceLastKill >= kComboTime) combo = 0;

    for (Mission* mission : missions)
        mission->updateWithGameState(this);

    // While the stage cannot spawn, the due times move on with the run time, so the remaining
    // waits stand still: a box due at 30 s, seen at 25 s, is due at 34 s after four such seconds,
    // still 5 s away.
    if (!currentLevel->canSpawn) {
        nextWeaponBoxTime += dt;
        nextBonusLetterTime += dt;
        nextPokerChipTime += dt;
        nextHealthPackTime += dt;
        nextSambaTime += dt;
        nextBirdTime += dt;
    }
}

void GameState::addDistance(float metres) {
    if (tutorial) return;
    // The product is tested rather than the metres, because multiplying two finite values can
    // overflow.
    const float m = metres * scoreMultiplier;
    if (!acceptFinite(m, Metres)) return;
    distance = std::min(distance + m, kMaxDistance);
    currentLevel->travelled += m;
    // Holds the gap to the next enemy constant, as update does for the timed spawns.
    if (!currentLevel->canSpawn) nextEnemyDistance = std::min(nextEnemyDistance + m, kMaxDistance);
}

// --- Scores to beat ---

void GameState::loadScoresToBeat() {
    const int best = GameManager::getInstance()->_bestDistance;
    GCManager* gameServices = GCManager::getInstance();
    std::vector<UserScore> friends;
    if (gameServices->isLogged() && areFriendsScoresEnabled()) friends = gameServices->getAllScores();
    UserScore own;
    // The local entry is made only when there is a best distance and the game service has no score
    // of the player's own; with a best of 0 the service is not asked.
    if (best > 0 && !gameServices->getMyScore(&own))
        own = UserScore(UserScoreType::Local, "", LocalizedString("FACEBOOK_ME"), true, best);
    scoresToBeat = ScoresToBeat::build(friends, best, own, distance);
}

// Only looks at the next score; getNextScoreBeaten is what removes it.
bool GameState::getNextScoreToBeat(UserScore* score) const {
    if (scoresToBeat.empty() || !score) return false;
    *score = scoresToBeat.back();
    return true;
}

bool GameState::getNextScoreBeaten(UserScore* score) {
    // The distance must exceed the score, so drawing level does not beat it. One score goes per
    // call; passing several at once takes several calls.
    if (scoresToBeat.empty() || !score || !(distance > static_cast<float>(scoresToBeat.back().score)))
        return false;
    *score = scoresToBeat.back();
    scoresToBeat.pop_back();
    return true;
}

// --- End of the run ---

void GameState::gameOver() {
    gameEnded = true;
    // Closes the record of the stage the run ended in, which getNextLevel never got to close.
    if (currentLevel->number >= 1) addLevelStatistics();

    const GameManager* profile = GameManager::getInstance();
    const MilitarRange* rank = MilitarRange::getCurrentRange();
    if (profile->_gamesPlayed >= kUpgradeHintGames) {
        const auto weaponList = WeaponConfig::getWeapons();
        const bool upgraded = std::any_of(weaponList.begin(), weaponList.end(),
                                          [](const WeaponConfig* w) { return w->level > 0; });
        const auto rankMissions = Mission::getMissions(rank->type);
        const bool openUpgradeMission =
            std::any_of(rankMissions.begin(), rankMissions.end(), [](const Mission* mission) {
                return mission->isTheFirstUpgradeWeaponMission() && !mission->isAccomplished();
            });
        // The hint needs both an open upgrade mission in the current rank and no weapon above
        // level 0.
        if (openUpgradeMission && !upgraded) showWeaponUpgradeHint = true;
    }

    if (rank->level >= kRatePromptLevel && !RateManager::getInstance()->isCurrentVersionRated()) {
        // A player who has just reached rank level 3, with no games played in it, is asked at once
        // and no event is counted; in other cases RateManager counts the event and decides.
        if (rank->level == kRatePromptLevel && profile->_gamesPlayedInRange == 0)
            showRatePrompt = true;
        else
            showRatePrompt = RateManager::getInstance()->addRateItEventCount();
    }
}

void GameState::recordBonusLetterPicked() const {
    if (DailyReward::getNextBonusLetter() == GameEntityType::None || !didPickBonusLetter()) return;
    DailyReward::setLastBonusLetterPicked(lastBonusLetter);
}

// --- Queries ---

int GameState::getNumKillsByEntity(GameEntityType type) const {
    return static_cast<int>(
        std::count_if(kills.begin(), kills.end(), [&](const Kill& k) { return k.entityType == type; }));
}

int GameState::getNumKillsWithWeapon(GunType type) const {
    return static_cast<int>(
        std::count_if(kills.begin(), kills.end(), [&](const Kill& k) { return k.gunType == type; }));
}

int GameState::getNumKillsInBulletTime() const {
    return static_cast<int>(
        std::count_if(kills.begin(), kills.end(), [](const Kill& k) { return k.inBulletTime; }));
}

int GameState::getNumDodges(GameEntityType type) const {
    return static_cast<int>(
        std::count_if(dodges.begin(), dodges.end(), [&](const Dodge& d) { return d.entityType == type; }));
}

int GameState::getNumHits(GameEntityType type) const {
    return static_cast<int>(std::count(hits.begin(), hits.end(), type));
}

int GameState::getNumPowerUpsBuyed(GameEntityType type) const {
    return static_cast<int>(std::count(powerUpsBought.begin(), powerUpsBought.end(), type));
}

GameEntityType GameState::getPowerUpBuyed(int index) const {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= getNumPowerUpsBuyed()) return GameEntityType::None;
    return powerUpsBought[static_cast<size_t>(index)];
}

LevelStatistics GameState::getLevelStatistics(int index) const {
    if (index < 0 || index >= getNumLevelStatistics()) return {};
    return levelStatistics[static_cast<size_t>(index)];
}

std::vector<GameEntityType> GameState::getNumOfDifferentTypesOfPowerUps() const {
    std::vector<GameEntityType> types;
    // Searching the answer itself keeps the order of purchase, which sorting would lose: buying A,
    // B, A gives A, B.
    for (GameEntityType type : powerUpsBought)
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    return types;
}
