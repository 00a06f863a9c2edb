#pragma once
// The figures of one finished stage, taken when the run leaves it or ends in it.
struct LevelStatistics {
    int stageNumber = 0;
    int firstPowerUpBought = 0; // first armory purchase of the stage that is not a health pack; 0 none
    int powerUpsTaken = 0;
    int livesLost = 0;
    int kills = 0;
    int coins = 0;
    int coinsSpent = 0;
    int specialCoins = 0;
    int specialCoinsSpent = 0;
    int pokerChips = 0;
    int healthPacksBought = 0;
    int missionsAccomplishedBefore = 0; // over the career when the stage began, not a difference
    int stageDistance = 0;              // whole metres
    int stageTime = 0;                  // whole seconds
};
