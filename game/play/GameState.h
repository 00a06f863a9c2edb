#pragma once
// The record of one run: who plays with what equipment, lives and ammunition; the chain of stages
// and the current stage; speed, distance and run time; the spawn schedule; and every counter that
// missions, achievements, the HUD, the game-over screen and the profile read.
//
// A plain class: fields are public, and other subsystems read many of them and raise the run
// counters themselves. Players are numbered 1 and 2; every operation that takes a player number
// reads 1 as player 1 and any other value as player 2, and pairs hold player 1 first. In a
// one-player run player 2 exists as dead, his second chance refused, with no lives.
//
// Built with the play scene, which owns it; the parameter table's "Stages" and "Box" are read when
// it is built, never per frame. Random draws use rand() where the run's rules say so, and the
// group size draws from random32(), so a seeded run replays exactly. Game thread only.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kinds/GadgetType.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "kinds/LevelType.h"
#include "kinds/WeaponType.h"
#include "online/UserScore.h"
#include "play/Dodge.h"
#include "play/Kill.h"
#include "play/Level.h"
#include "play/LevelStatistics.h"
#include "play/PendingEnemy.h"
#include "play/ShotRecord.h"
#include "play/SpawnTable.h"
#include "play/StageStart.h"

class AvatarConfig;
class VehicleConfig;
class WeaponConfig;
class Mission;
class GameScene;
class GameLayer;

class GameState {
public:
    static constexpr int kMaxLives = 3;
    static constexpr float kStartSpeed = 15.0f;
    static constexpr float kMaxSpeed = 45.0f;
    static constexpr float kMaxDistance = 9999999.0f;
    static constexpr float kComboTime = 1.25f; // s without a projectile kill that end a combo
    static constexpr float kNoShamrock = 9999999.0f;

    explicit GameState(int numPlayers);
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // --- Set-up and equipment ---

    // avatars, vehicles and gadgets from the profile: player 2's and the gadgets only in the run
    // kind that has them (no player 2 alone, no gadgets with two players).
    void refreshEquipment();
    bool isGadgetEnabled(GadgetType type) const; // GadgetType::None: a slot is empty
    int getNumGadgetsEnabled() const;
    // The weapon with full ammunition: its maximum times (1 + ammoBonus), cut to an integer, or -1
    // (unlimited). Records the load; for player 1 also runs the achievement check of a load. A
    // type outside 1..12 is refused with a log line.
    void loadWeapon(WeaponType type, int player);
    AvatarConfig* getAvatar(int player) const { return avatars[index(player)]; }
    VehicleConfig* getVehicle(int player) const { return vehicles[index(player)]; }
    WeaponConfig* getWeapon(int player) const { return weapons[index(player)]; }
    int getNumLoadedWeapons() const { return static_cast<int>(loadedWeapons.size()); }
    int getNumLoadedWeapons(WeaponType type) const;

    bool isPlayerDead(int player) const { return playerDead[index(player)]; }
    // Marking a player dead also sets coinsCollectedInLastDeath = coins - its previous value.
    void setPlayerDead(bool dead, int player);
    int getCoinsCollectedInLastDeath() const { return coinsCollectedInLastDeath; }
    bool areAllPlayersDead() const { return playerDead[0] && playerDead[1]; }
    bool isSecondChanceRefused(int player) const { return secondChanceRefused[index(player)]; }
    void setSecondChanceRefused(bool refused, int player) { secondChanceRefused[index(player)] = refused; }

    // Elite mode, switched on once: every stage's difficulty is 1.0 throughout.
    void enableCrazyMode();
    bool isCrazyModeEnabled() const { return crazyMode; }
    // The game-over screen has used the weapon-upgrade hint and the review prompt.
    void setOffInterstitials();

    // The running play scene and its play layer (tag 1); null when the running scene is not a play
    // scene. They do not depend on the object.
    static GameScene* getGameScene();
    static GameLayer* getGameLayer();

    // --- Stages and difficulty ---

    // The current stage's factor times min(0.5 + 0.05 x timeWithoutHit, 1).
    float getDifficultyFactor() const;
    // Moves to the next stage when the current one is over, the screen is clear of enemies,
    // projectiles and prize boxes and a player can go on; answers the new stage's type, or None.
    LevelType getNextLevel();
    LevelType getNextLevelToPreload() const; // the stage after the current one; None on the last
    // The distinct types from the current stage to the end of the chain, in order of appearance.
    std::vector<LevelType> getRemainingLevelTypes() const;
    LevelType getLevel(int number) const; // the first stage with that number; None when there is none
    int getLevelDistance(int number) const;
    LevelType getCurrentLevel() const { return currentLevel->type; }
    int getCurrentLevelNumber() const { return currentLevel->number; }
    int getCurrentLevelRemainingDistance() const;
    int getCurrentLevelTravelledDistance() const;
    float getCurrentLevelTargetTime() const { return currentLevel->targetTime; }

    // --- Spawn schedule (each answers a kind to create, or None) ---

    GameEntityType getNextEnemy();
    GameEntityType getRandomEnemy();
    GameEntityType getNextItemBox();
    GameEntityType getNextPowerUp();
    GameEntityType getNextBonusLetter();
    GameEntityType getNextSpecialCoin();
    GameEntityType getNextPokerChip();
    GameEntityType getNextShamrock();
    GameEntityType getNextExtraEntity();
    GameEntityType getRandomPowerUpWeapon();
    void resetWeaponItemBoxTimer();
    bool existEnemiesOnGame() const;
    bool existGunsOnGame() const;
    bool existsItemBoxOnGame() const;

    float getRandomEntityIntervalDistance() const;
    float getRandomPowerUpWeaponIntervalTime() const;
    float getRandomBonusLetterIntervalTime() const;
    float getRandomSpecialCoinIntervalDistance() const;
    float getRandomPokerChipIntervalTime() const;
    float getRandomSambaIntervalTime() const;
    float getRandomBirdIntervalTime() const;
    float getRandomHealthPackIntervalTime() const;

    // --- Records ---

    void addKill(Kill kill);
    void addDodge(Dodge dodge);
    void didFireShot(int shotId);
    void didFinishShot(int shotId, bool hit);
    void didKillWithShot(int shotId);
    void addPowerUpBuyed(GameEntityType type);
    void didHitPlayer(int player, GameEntityType by);
    void addLevelStatistics();

    // --- Frame, speed and distance ---

    // One frame of the run (dt already scaled in bullet time). A dt that is not a finite number is
    // refused with one log line.
    void update(float dt);
    float getSpeed() const { return speed; }
    // Adds scrolled metres times the score multiplier, capped; nothing in the tutorial. A value
    // that is not finite, or whose product is not, is refused with one log line.
    void addDistance(float metres);

    // --- Scores to beat ---

    void loadScoresToBeat();
    bool getNextScoreToBeat(UserScore* score) const;
    bool getNextScoreBeaten(UserScore* score);

    // --- End of the run ---

    void gameOver();
    // A letter was picked in this run: the last letter reached is no longer the one it started at.
    bool didPickBonusLetter() const { return lastBonusLetter != startBonusLetter; }
    // The daily reward's record of the run, for the end-of-run bookkeeping: while today's word is
    // not complete, the last letter reached is recorded, but only when this run picked a letter.
    void recordBonusLetterPicked() const;

    // --- Queries ---

    int getNumKills() const { return static_cast<int>(kills.size()); }
    int getNumKillsByEntity(GameEntityType type) const;
    int getNumKillsWithWeapon(GunType type) const;
    int getNumKillsInBulletTime() const;
    int getNumDifferentWeaponsUsedForKilling() const {
        return static_cast<int>(weaponsUsedForKilling.size());
    }
    int getNumDodges() const { return static_cast<int>(dodges.size()); }
    int getNumDodges(GameEntityType type) const;
    int getNumHits() const { return static_cast<int>(hits.size()); }
    int getNumHits(GameEntityType type) const;
    int getCombo() const { return combo; }
    int getMaxCombo() const { return maxCombo; }
    int getNumPowerUpsBuyed() const { return static_cast<int>(powerUpsBought.size()); }
    int getNumPowerUpsBuyed(GameEntityType type) const;
    // Entry `index` of the purchases; None for an index outside the list.
    GameEntityType getPowerUpBuyed(int index) const;
    // The distinct types bought, each once, in order of first purchase.
    std::vector<GameEntityType> getNumOfDifferentTypesOfPowerUps() const;
    int getNumLevelStatistics() const { return static_cast<int>(levelStatistics.size()); }
    // A copy of record `index`; an empty record for an index outside the list.
    LevelStatistics getLevelStatistics(int index) const;
    float getTimeWithoutHit() const { return timeWithoutHit; }
    float getTimeAccelerating() const { return timeAccelerating; }
    float getTimeAcceleratingTotal() const { return timeAcceleratingTotal; }
    std::vector<Mission*> getMissions() const { return missions; }

    // --- The record ---

    int numPlayers;
    int runNumber;         // this run among the process's runs, from 1: a mission stores a run's amount once
    float distance = 0.0f; // metres, also the score
    float scoreMultiplier = 1.0f;
    bool gameEnded = false;
    std::array<GadgetType, 4> gadgets{};
    bool showWeaponUpgradeHint = false;
    bool showRatePrompt = false;
    std::string screenshotPath;
    bool bonusLetterEnabled = false;
    std::array<bool, 2> playerDead{};
    std::array<bool, 2> secondChanceRefused{};
    bool sambaEnabled = false;
    bool crazyMode = false;
    float timeWithoutHit = 0.0f;        // s
    float timeAccelerating = 0.0f;      // s
    float timeAcceleratingTotal = 0.0f; // s
    float speed = kStartSpeed;
    float slowDownSpeed = kStartSpeed; // 0 while no slow-down runs
    float nextEnemyDistance = 0.0f;    // m
    float nextWeaponBoxTime = 0.0f;    // s of run time
    float nextBonusLetterTime = 0.0f;
    float nextSpecialCoinDistance = 0.0f;
    float nextShamrockDistance = kNoShamrock;
    float nextPokerChipTime = 0.0f;
    float nextHealthPackTime = 0.0f;
    float nextSambaTime = 0.0f;
    float nextBirdTime = 0.0f;
    int weaponBoxMin = 0;
    int weaponBoxMax = 0;
    int bonusLetterMin = 0;
    int bonusLetterMax = 0;
    int specialCoinMin = 0;
    int specialCoinMax = 0;
    int pokerChipMin = 0;
    int pokerChipMax = 0;
    int healthPackMin = 0;
    int healthPackMax = 0;
    float timeSinceLastKill = 100.0f; // s
    int combo = 0;
    int maxCombo = 0;
    StageStart stageStart;
    int coinsCollectedInLastDeath = 0;
    std::array<AvatarConfig*, 2> avatars{};   // not owned
    std::array<VehicleConfig*, 2> vehicles{}; // not owned
    std::array<WeaponConfig*, 2> weapons{};   // not owned
    Level* firstLevel = nullptr;
    Level* currentLevel = nullptr;
    std::vector<PendingEnemy> pendingEnemies;
    std::vector<Kill> kills;
    std::vector<Dodge> dodges;
    std::vector<GameEntityType> powerUpsBought;
    std::vector<UserScore> scoresToBeat; // descending; the last is the next to beat
    std::vector<LevelStatistics> levelStatistics;
    std::vector<WeaponType> weaponsUsedForKilling;
    std::vector<GameEntityType> hits;
    std::vector<WeaponType> loadedWeapons;
    std::vector<Mission*> missions;             // not owned
    std::vector<std::unique_ptr<Level>> levels; // the stage chain, owned
    std::map<int, ShotRecord> shots;
    float runTime = 0.0f; // s; the play layer adds each frame's time
    std::array<int, 2> lives{};
    std::array<int, 2> ammo{}; // -1 unlimited
    int maxLives = kMaxLives;
    int livesLost = 0;
    int coins = 0;
    int coinsSpent = 0;
    int coinsWhileDead = 0;
    int specialCoins = 0;
    int specialCoinsSpent = 0;
    int pokerChips = 0;
    int pokerChipsToPlay = 0;
    int pokerChipsSinceLastPoker = 0;
    int points = 0;
    int jumps = 0;
    int dives = 0;
    int fishCaught = 0;
    int birdsCaught = 0;
    int minesJumpedOver = 0;
    int minesPassedBeneath = 0;
    int playerShotHits = 0;
    int playerShotMisses = 0;
    int enemyShotHits = 0;
    int enemyShotMisses = 0;
    int reborns = 0;
    int pokerReborns = 0;
    int friendBuoysDestroyed = 0;
    int powerUpsTaken = 0;
    int itemBoxesDestroyed = 0;
    int minesCrushed = 0;
    int enemiesKilledByReborn = 0;
    int maxLaserHits = 0;
    int maxKillsByOneShot = 0;
    int killStreak = 0;
    int maxKillStreak = 0;
    int helicoptersPistolOnly = 0;
    int bombersBeforeBombing = 0;
    float powerBonus = 0.0f;
    float fireRateBonus = 0.0f;
    float ammoBonus = 0.0f;
    bool helicopterTouched = false;
    bool submarineTouched = false;
    bool boatTouched = false;
    bool runStarted = false; // player 1's entry crate has burst open
    bool krakenReleased = false;
    bool sharkBit = false;
    bool plasmaStruck = false;
    bool tutorial = false;
    bool videoReborn = false;
    bool coinsDoubled = false;
    GameEntityType lastBonusLetter = GameEntityType::None;  // picked letters write their type
    GameEntityType startBonusLetter = GameEntityType::None; // lastBonusLetter when the run began

private:
    static int index(int player) { return player == 1 ? 0 : 1; }

    void readBoxBounds();
    void applyGadgetBonuses();
    void drawFirstSchedule();
    // The kinds on the play layer; empty without a play layer.
    static std::vector<GameEntityType> enemiesOnScreen();
    // Refuses a value that is not finite: false, with one log line per kind of value.
    bool acceptFinite(float value, unsigned what);

    unsigned _refusedValues = 0; // kinds of non-finite values already logged
};
