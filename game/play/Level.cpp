/*
 * Answers from a stage's recorded time and distance whether it goes on, may spawn and how hard it
 * is, without changing the stage.
 */
#include "play/Level.h"

#include <algorithm>

bool Level::isRunning() const {
    return targetTime > 0.0f ? elapsed < targetTime : travelled < length;
}

// Both comparisons are strict, so a stage exactly at its target is neither running nor over. One
// with no time and no length is never over.
bool Level::isOver() const {
    return (targetTime > 0.0f && elapsed > targetTime) || (length > 0.0f && travelled > length);
}

bool Level::canCreateEntity() const {
    return elapsed > kSpawnDelay && canSpawn && (isRunning() || next == nullptr);
}

float Level::getDifficultyFactor() const {
    float progress = 0.0f;
    if (targetTime > 0.0f)
        progress = elapsed / targetTime;
    else if (length > 0.0f)
        progress = travelled / length;
    // From 0.2 to 1.0, half way gives 0.6. The cap matters in a last stage, where progress can
    // pass 1.
    return std::min(maxDifficulty, minDifficulty + (maxDifficulty - minDifficulty) * progress);
}

bool Level::allowsEnemy(GameEntityType type) const {
    switch (type) {
    case GameEntityType::EnemyHelicopter:
        return helicoptersAllowed;
    case GameEntityType::EnemyBoat:
        return boatsAllowed;
    case GameEntityType::EnemyParachutist:
        return parachutistsAllowed;
    case GameEntityType::EnemyJetpack:
        return jetpacksAllowed;
    case GameEntityType::EnemyBomber:
        return bombersAllowed;
    case GameEntityType::EnemySubmarine:
        return submarinesAllowed;
    case GameEntityType::EnemyMine:
        return minesAllowed;
    default:
        return false;
    }
}
