#pragma once
// The run's counters when the current stage began, from which its LevelStatistics are taken.
struct StageStart {
    int powerUpsBought = 0; // length of the run's list of armory purchases
    int powerUpsTaken = 0;
    int livesLost = 0;
    int kills = 0;
    int coins = 0;
    int coinsSpent = 0;
    int specialCoins = 0;
    int specialCoinsSpent = 0;
    int pokerChips = 0;
    int missionsAccomplished = 0; // over the career
    int distance = 0;             // whole metres
    int runTime = 0;              // whole seconds
};
