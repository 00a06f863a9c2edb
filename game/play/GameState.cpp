#include "play/GameState.h"

#include <algorithm>

GameState::GameState(int players) : numPlayers(players == 2 ? 2 : 1) {}

int GameState::getNumKills() const {
    return static_cast<int>(kills.size());
}

int GameState::getNumKillsByEntity(GameEntityType entityType) const {
    return static_cast<int>(
        std::count_if(kills.begin(), kills.end(), [&](const Kill& k) { return k.entityType == entityType; }));
}

int GameState::getNumDodges() const {
    return static_cast<int>(dodges.size());
}

int GameState::getNumDodges(GameEntityType entityType) const {
    return static_cast<int>(std::count_if(dodges.begin(), dodges.end(),
                                          [&](const Dodge& d) { return d.entityType == entityType; }));
}
