/*
 * Supplies the numbers and choices behind the spawn schedule. The interval bounds are read from
 * the parameter table and later turned into random whole intervals. For enemies, a kind is chosen
 * first, then its group row is looked up, and that row with the difficulty gives the largest
 * group. Nothing is remembered between calls; the caller keeps the due times and pending members.
 */
#include "play/SpawnTable.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/profile/ParamManager.h"
#include "engine/base/Log.h"
#include "play/Level.h"

namespace {

constexpr EnemyGroupRow kGroups[] = {
    {GameEntityType::EnemyParachutist, 10.0f, 20.0f},
    {GameEntityType::EnemyJetpack, 5.0f, 1.0f},
    {GameEntityType::EnemySubmarine, 4.0f, 50.0f},
};

IntervalBounds readBounds(const engine::ValueMap& box, const char* key) {
    const engine::ValueMap& entry = engine::valueForKey(box, key).asValueMap();
    IntervalBounds bounds;
    bounds.min = engine::valueForKey(entry, "min").asInt();
    bounds.max = engine::valueForKey(entry, "max").asInt();
    if (bounds.max <= bounds.min)
        engine::log("GameState: Box %s has max %d not above min %d; its interval is always %d", key,
                    bounds.max, bounds.min, bounds.min);
    return bounds;
}

} // namespace

int IntervalBounds::draw() const {
    // Also keeps the remainder below from dividing by zero or a negative span.
    if (max <= min) return min;
    // In long long: max - min may not fit an int when the entries are far apart.
    const long long span = static_cast<long long>(max) - min;
    // Bounds of 10 and 15 give a span of 5, so 10 to 14.
    return static_cast<int>(min + std::rand() % span);
}

BoxBounds BoxBounds::read() {
    const engine::Value box = ParamManager::getInstance()->getValueForKey("Box");
    const engine::ValueMap& entries = box.asValueMap();
    BoxBounds bounds;
    bounds.weapon = readBounds(entries, "weapon");
    bounds.bonus = readBounds(entries, "bonus");
    bounds.gem = readBounds(entries, "gem");
    bounds.poker = readBounds(entries, "poker");
    bounds.heal = readBounds(entries, "heal");
    return bounds;
}

const EnemyGroupRow* SpawnTable::groupOf(GameEntityType type) {
    for (const EnemyGroupRow& row : kGroups)
        if (row.type == type) return &row;
    return nullptr;
}

int SpawnTable::maxGroupSize(const EnemyGroupRow& group, float difficultyFactor) {
    // Jetpacks at factor 0.25 give 1.25, rounded up to 2. fmax picks the 1 when the product is
    // NaN.
    const float size = std::ceil(std::fmax(difficultyFactor * group.sizeFactor, 1.0f));
    // A broken factor (NaN, huge) must not make a group of billions.
    if (!(size <= 1000.0f)) return 1;
    return static_cast<int>(size);
}

GameEntityType SpawnTable::chooseEnemy(const Level& level,
                                       const std::vector<GameEntityType>& enemiesOnScreen) {
    // Rolls 0 to 2 try a parachutist, and 3 and 4 a jetpack. Where parachutists are not allowed,
    // their rolls pass to jetpacks, while 5 to 9 go straight to the candidates.
    const int r = std::rand() % 10;
    if (r <= 2 && level.parachutistsAllowed) return GameEntityType::EnemyParachutist;
    if (r <= 4 && level.jetpacksAllowed) return GameEntityType::EnemyJetpack;

    bool flying = true;
    bool surface = true;
    bool submarine = true;
    for (GameEntityType type : enemiesOnScreen) {
        switch (type) {
        case GameEntityType::EnemyHelicopter:
        case GameEntityType::EnemyBomber:
            flying = false;
            break;
        case GameEntityType::EnemyBoat:
        case GameEntityType::EnemyMine:
            surface = false;
            break;
        case GameEntityType::EnemySubmarine:
            submarine = false;
            break;
        default:
            break;
        }
    }
    // One slot for each of the five tests below; another candidate kind needs a larger array.
    GameEntityType candidates[5];
    int count = 0;
    if (flying && level.helicoptersAllowed) candidates[count++] = GameEntityType::EnemyHelicopter;
    if (flying && level.bombersAllowed) candidates[count++] = GameEntityType::EnemyBomber;
    if (submarine && level.submarinesAllowed) candidates[count++] = GameEntityType::EnemySubmarine;
    if (surface && level.boatsAllowed) candidates[count++] = GameEntityType::EnemyBoat;
    if (surface && level.minesAllowed) candidates[count++] = GameEntityType::EnemyMine;
    // Taken whatever parachutistsAllowed says, and it keeps the remainder below from dividing by
    // zero.
    if (count == 0) return GameEntityType::EnemyParachutist;
    return candidates[std::rand() % count];
}
