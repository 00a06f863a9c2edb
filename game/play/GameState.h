#pragma once
// The record of one run. For now it holds what the start-up and the profile read of it: the
// run-active and game-over flags and the totals folded into the profile at the end of a run.
// The stage chain, the spawn schedule and the per-frame update join it with the play scene.
#include <vector>

#include "play/Dodge.h"
#include "play/Kill.h"

class GameState {
public:
    explicit GameState(int numPlayers);

    int numPlayers;
    float distance = 0.0f; // metres, also the score
    bool gameEnded = false;
    bool runStarted = false; // player 1's entry crate has burst open
    float runTime = 0.0f;    // seconds
    int coins = 0;
    int pokerChips = 0;
    int jumps = 0;
    int dives = 0;
    int playerShotHits = 0;
    int playerShotMisses = 0;
    int reborns = 0;
    int friendBuoysDestroyed = 0;
    std::vector<Kill> kills;
    std::vector<Dodge> dodges;
    int currentLevelNumber = 1; // stands in for the stage chain until it exists

    int getNumKills() const;
    int getNumKillsByEntity(GameEntityType entityType) const;
    int getNumDodges() const;
    int getNumDodges(GameEntityType entityType) const;
    int getCurrentLevelNumber() const { return currentLevelNumber; }
};
