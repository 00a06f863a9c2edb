/*
 * Builds the state of one run from the profile, the catalogues and the stage chain, then answers
 * questions about equipment, difficulty and stages while the run is played. The constructor works
 * in a fixed order, since later steps read what earlier ones stored: equipment, stage chain,
 * gadget bonuses, first spawn schedule, starting weapons. After that currentLevel moves along the
 * linked stages through getNextLevel, and the difficulty and distance answers are taken from the
 * stage it points to.
 */
#include "play/GameState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/StageChain.h"
#include "rewards/Achievement.h"
#include "rewards/DailyReward.h"

namespace {

// Raised before it is read, so the first run gets number 1, and no two runs of one process share a
// number.
int runsBuilt = 0; // game thread only

// Stage 1, the first themed stage, is the third record of the chain.
constexpr size_t kFirstThemedStage = 2;

// Ties a gadget to the GameState member it raises, so a new bonus takes a new table row and no new
// code.
struct GadgetBonusRow {
    GadgetType gadget;
    float GameState::*bonus;
    float amount;
};

// Rows that raise the same member add up: MorePower1 and MorePower3 held together give a
// powerBonus of 0.1 + 0.2 = 0.3.
constexpr GadgetBonusRow kGadgetBonuses[] = {
    {GadgetType::MorePower1, &GameState::powerBonus, 0.1f},
    {GadgetType::MorePower2, &GameState::powerBonus, 0.15f},
    {GadgetType::MorePower3, &GameState::powerBonus, 0.2f},
    {GadgetType::MoreSpeed1, &GameState::fireRateBonus, 0.1f},
    {GadgetType::MoreSpeed2, &GameState::fireRateBonus, 0.15f},
    {GadgetType::MoreSpeed3, &GameState::fireRateBonus, 0.2f},
    {GadgetType::MoreAmmo1, &GameState::ammoBonus, 0.1f},
    {GadgetType::MoreAmmo2, &GameState::ammoBonus, 0.15f},
    {GadgetType::MoreAmmo3, &GameState::ammoBonus, 0.2f},
};

} // namespace

// A player count other than 2 becomes 1, so the rest of the class can test for just those two
// values.
GameState::GameState(int players) : numPlayers(players == 2 ? 2 : 1), runNumber(++runsBuilt) {
    GameManager* profile = GameManager::getInstance();
    readBoxBounds();

    const GameEntityType nextLetter = DailyReward::getNextBonusLetter();
    bonusLetterEnabled = nextLetter != GameEntityType::None;
    const bool onePlayer = numPlayers == 1;
    // With player 2 dead from the start, areAllPlayersDead depends on player 1 alone in a
    // one-player run.
    playerDead = {false, onePlayer};
    secondChanceRefused = {false, onePlayer};

    refreshEquipment();
    const int carriage = static_cast<int>(VehicleType::Carriage);
    sambaEnabled = profile->_vehicle == carriage || (!onePlayer && profile->_vehiclePlayer2 == carriage);

    // Starting value for the first stage record; addLevelStatistics renews it at the end of a
    // stage.
    stageStart.missionsAccomplished = Mission::getNumAccomplishedMissions();
    scoreMultiplier = VehicleConfig::getMultiplierSum();
    // An infinite or NaN multiplier would make addDistance refuse its steps, and the run's
    // distance would stand still.
    if (!std::isfinite(scoreMultiplier)) {
        engine::log("GameState: score multiplier %f refused; the run counts 1",
                    static_cast<double>(scoreMultiplier));
        scoreMultiplier = 1.0f;
    }
    // The records exist from here on, so that nothing asked during the set-up meets an empty chain;
    // the only draw of the chain (stage 1's shamrock) comes in its place after the schedule's.
    levels = StageChain::build(StageChain::readParameters(), profile->_gamesPlayed, scoreMultiplier);
    // Plain pointers to records that the levels vector owns; they hold as long as the chain keeps
    // those records.
    firstLevel = levels.front().get();
    currentLevel = firstLevel;

    lives = {kMaxLives, onePlayer ? 0 : kMaxLives};

    // Goes back one enum value from the next letter to the one reached before it, so it relies on
    // the letters being declared in the order they are collected. Outside the range
    // lastBonusLetter stays None.
    if (nextLetter >= GameEntityType::BonusO && nextLetter <= GameEntityType::BonusS)
        lastBonusLetter = static_cast<GameEntityType>(static_cast<int>(nextLetter) - 1);
    // Copied before a letter can be picked, because didPickBonusLetter compares the two fields.
    startBonusLetter = lastBonusLetter;

    missions = Mission::getMissions(MilitarRange::getCurrentRange()->type);
    // Has to come after refreshEquipment, which fills the gadget slots, and before loadWeapon,
    // which scales ammunition by ammoBonus.
    applyGadgetBonuses();
    drawFirstSchedule();
    // Slot 2 is armed in a one-player run too, and both loads go into loadedWeapons.
    loadWeapon(WeaponType::Pistol, 1);
    loadWeapon(WeaponType::Pistol, 2);
    levels[kFirstThemedStage]->shamrockPending = std::rand() % 2 == 0;
    loadScoresToBeat();
}

GameState::~GameState() = default;

// The gem range serves the special coins and the heal range the health packs.
void GameState::readBoxBounds() {
    const BoxBounds box = BoxBounds::read();
    weaponBoxMin = box.weapon.min;
    weaponBoxMax = box.weapon.max;
    bonusLetterMin = box.bonus.min;
    bonusLetterMax = box.bonus.max;
    specialCoinMin = box.gem.min;
    specialCoinMax = box.gem.max;
    pokerChipMin = box.poker.min;
    pokerChipMax = box.poker.max;
    healthPackMin = box.heal.min;
    healthPackMax = box.heal.max;
}

// Replaces the three equipment arrays whole, so it can be called again. Loaded weapons, ammunition
// and the bonuses already added stay as they are.
void GameState::refreshEquipment() {
    const GameManager* profile = GameManager::getInstance();
    const bool twoPlayers = numPlayers == 2;
    avatars = {AvatarConfig::getAvatar(static_cast<AvatarType>(profile->_avatar)),
               twoPlayers ? AvatarConfig::getAvatar(static_cast<AvatarType>(profile->_avatarPlayer2))
                          : nullptr};
    vehicles = {VehicleConfig::getVehicle(static_cast<VehicleType>(profile->_vehicle)),
                twoPlayers ? VehicleConfig::getVehicle(static_cast<VehicleType>(profile->_vehiclePlayer2))
                           : nullptr};
    if (twoPlayers)
        gadgets = {};
    else
        gadgets = {static_cast<GadgetType>(profile->_gadget1), static_cast<GadgetType>(profile->_gadget2),
                   static_cast<GadgetType>(profile->_gadget3), static_cast<GadgetType>(profile->_gadget4)};
}

// Adds to the bonus fields instead of setting them, so a second call would count the held gadgets
// twice.
void GameState::applyGadgetBonuses() {
    // A gadget counts once however many slots hold it.
    for (const GadgetBonusRow& row : kGadgetBonuses)
        if (isGadgetEnabled(row.gadget)) this->*row.bonus += row.amount;
}

bool GameState::isGadgetEnabled(GadgetType type) const {
    return std::find(gadgets.begin(), gadgets.end(), type) != gadgets.end();
}

int GameState::getNumGadgetsEnabled() const {
    return static_cast<int>(
        std::count_if(gadgets.begin(), gadgets.end(), [](GadgetType g) { return g != GadgetType::None; }));
}

// A refused type leaves the slot's weapon and ammunition unchanged and is not recorded as a load.
void GameState::loadWeapon(WeaponType type, int player) {
    WeaponConfig* config = WeaponConfig::getWeapon(type);
    if (!config) {
        engine::log("GameState: no weapon of type %d to load", static_cast<int>(type));
        return;
    }
    const int slot = index(player);
    weapons[slot] = config;
    const int maxAmmo = config->getMaxAmmo();
    // With a maximum of 30 and an ammoBonus of 0.15, 34.5 is cut to 34 rounds.
    ammo[slot] = maxAmmo == -1 ? -1 : static_cast<int>((1.0f + ammoBonus) * static_cast<float>(maxAmmo));
    // Recorded before the check, so the load that reaches a goal counts towards it.
    loadedWeapons.push_back(type);
    if (slot == 0) Achievement::didLoadWeapon(this);
}

int GameState::getNumLoadedWeapons(WeaponType type) const {
    return static_cast<int>(std::count(loadedWeapons.begin(), loadedWeapons.end(), type));
}

void GameState::setPlayerDead(bool dead, int player) {
    playerDead[index(player)] = dead;
    if (dead) coinsCollectedInLastDeath = coins - coinsCollectedInLastDeath;
}

// Overwrites the bounds of the whole chain, the current stage included, so the earlier bounds
// cannot be restored. The flag also makes didHitPlayer skip the slow-down.
void GameState::enableCrazyMode() {
    crazyMode = true;
    for (auto& level : levels) {
        level->minDifficulty = 1.0f;
        level->maxDifficulty = 1.0f;
    }
}

void GameState::setOffInterstitials() {
    showWeaponUpgradeHint = false;
    showRatePrompt = false;
}

// The cast gives null for another kind of scene, and also when no scene is running.
GameScene* GameState::getGameScene() {
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

GameLayer* GameState::getGameLayer() {
    GameScene* scene = getGameScene();
    return scene ? dynamic_cast<GameLayer*>(scene->getChildByTag(GameLayer::kTag)) : nullptr;
}

// --- Stages and difficulty ---

float GameState::getDifficultyFactor() const {
    // Starts at 0.5 after a hit and reaches 1 after ten seconds without one: at 4 s it is 2 / 10 +
    // 0.5 = 0.7.
    const float recovery = std::min((timeWithoutHit * 0.5f) / 10.0f + 0.5f, 1.0f);
    return currentLevel->getDifficultyFactor() * recovery;
}

// Despite its name this changes the run: a type other than None means currentLevel has already
// moved.
LevelType GameState::getNextLevel() {
    if (tutorial || !currentLevel->next || !currentLevel->isOver()) return LevelType::None;
    if (existEnemiesOnGame() || existGunsOnGame() || existsItemBoxOnGame()) return LevelType::None;
    // A player needs both a life left and not to be marked dead; one such player is enough.
    const bool canGoOn = (lives[0] >= 1 && !playerDead[0]) || (lives[1] >= 1 && !playerDead[1]);
    if (!canGoOn) return LevelType::None;
    // Must run before the move, because the record takes its number from currentLevel. Stages
    // numbered below 1 leave no record.
    if (currentLevel->number >= 1) addLevelStatistics();
    currentLevel = currentLevel->next;
    // The draw of 1 to 10 times 0.09 places the shamrock between 9 % and 90 % of the stage: a draw
    // of 4 in a 1000 m stage gives 360 m from here.
    if (currentLevel->shamrockPending && currentLevel->length > 0.0f)
        nextShamrockDistance =
            distance + currentLevel->length * static_cast<float>(1 + std::rand() % 10) * 0.09f;
    return currentLevel->type;
}

LevelType GameState::getNextLevelToPreload() const {
    return currentLevel->next ? currentLevel->next->type : LevelType::None;
}

std::vector<LevelType> GameState::getRemainingLevelTypes() const {
    std::vector<LevelType> types;
    for (const Level* level = currentLevel; level; level = level->next)
        if (std::find(types.begin(), types.end(), level->type) == types.end()) types.push_back(level->type);
    return types;
}

LevelType GameState::getLevel(int number) const {
    for (const auto& level : levels)
        if (level->number == number) return level->type;
    return LevelType::None;
}

// An unknown number answers 0, the same as a stage shorter than one metre.
int GameState::getLevelDistance(int number) const {
    for (const auto& level : levels)
        if (level->number == number) return static_cast<int>(level->length);
    return 0;
}

// addDistance does not cap travelled at the stage's length, so the difference can fall below zero:
// 500 m long and 503 m travelled answers 0.
int GameState::getCurrentLevelRemainingDistance() const {
    return static_cast<int>(std::max(currentLevel->length - currentLevel->travelled, 0.0f));
}

int GameState::getCurrentLevelTravelledDistance() const {
    return static_cast<int>(currentLevel->travelled);
}
