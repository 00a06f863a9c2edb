/*
 * Turns the parameter table's stage entries into the linked chain of level records for a run.
 * readParameters() yields one entry per themed stage, and build() joins those with the enemy table
 * here, eases the first themed stage, links the records and scales their lengths. The returned
 * vector owns the levels and `next` only points at them, so the vector must outlive any use of the
 * links.
 */
#include "play/StageChain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/profile/ParamManager.h"
#include "engine/base/Log.h"

namespace {

enum EnemyFlag : unsigned {
    Parachutists = 1u << 0,
    Jetpacks = 1u << 1,
    Boats = 1u << 2,
    Mines = 1u << 3,
    Helicopters = 1u << 4,
    Bombers = 1u << 5,
    Submarines = 1u << 6,
    // Bits 0 to 6 together. A further flag needs the next bit, a wider value here and its own line
    // in themedStage().
    AllSeven = 0x7fu,
};

struct ThemedStageRow {
    LevelType type;
    unsigned enemies;
};

// The themed stages in chain order; the stage number is the place in this table plus one.
constexpr ThemedStageRow kThemedStages[StageChain::kNumThemedStages] = {
    {LevelType::Jungle, Parachutists | Jetpacks | Boats},
    {LevelType::Japan, Parachutists | Jetpacks | Boats | Mines | Bombers},
    {LevelType::Sunset, AllSeven},
    {LevelType::Snow, AllSeven},
    {LevelType::Egypt, AllSeven},
    {LevelType::Volcano, AllSeven},
    {LevelType::China, AllSeven},
    {LevelType::Carnival, AllSeven},
    {LevelType::Chaos, AllSeven},
    {LevelType::Tempest, AllSeven},
};

float readFinite(const engine::ValueMap& entry, const char* key, const std::string& stage) {
    const float value = engine::valueForKey(entry, key).asFloat();
    if (std::isfinite(value)) return value;
    engine::log("GameState: Stages %s %s is not a finite number; read as 0", stage.c_str(), key);
    return 0.0f;
}

std::unique_ptr<Level> timedStage(LevelType type) {
    auto level = std::make_unique<Level>();
    level->type = type;
    level->targetTime = StageChain::kTimedStageTime;
    return level;
}

// The number must be 1 to kNumThemedStages, as it is not checked before it picks row number - 1.
// Number 2 picks Japan, which leaves helicopters and submarines off.
std::unique_ptr<Level> themedStage(int number, const StageParameters& parameters) {
    const ThemedStageRow& row = kThemedStages[number - 1];
    auto level = std::make_unique<Level>();
    level->type = row.type;
    level->number = number;
    level->minDifficulty = parameters.minDifficulty;
    level->maxDifficulty = parameters.maxDifficulty;
    level->length = parameters.length;
    level->canSpawn = true;
    level->parachutistsAllowed = (row.enemies & Parachutists) != 0;
    level->jetpacksAllowed = (row.enemies & Jetpacks) != 0;
    level->boatsAllowed = (row.enemies & Boats) != 0;
    level->minesAllowed = (row.enemies & Mines) != 0;
    level->helicoptersAllowed = (row.enemies & Helicopters) != 0;
    level->bombersAllowed = (row.enemies & Bombers) != 0;
    level->submarinesAllowed = (row.enemies & Submarines) != 0;
    return level;
}

} // namespace

StageChain::Parameters StageChain::readParameters() {
    Parameters parameters;
    const engine::Value stages = ParamManager::getInstance()->getValueForKey("Stages");
    for (int number = 1; number <= kNumThemedStages; ++number) {
        const std::string key = std::to_string(number);
        const engine::ValueMap& entry = engine::valueForKey(stages.asValueMap(), key).asValueMap();
        StageParameters& stage = parameters[number - 1];
        stage.minDifficulty = readFinite(entry, "minDifficulty", key);
        stage.maxDifficulty = readFinite(entry, "maxDifficulty", key);
        stage.length = readFinite(entry, "length", key);
    }
    return parameters;
}

std::vector<std::unique_ptr<Level>> StageChain::build(const Parameters& parameters, int gamesPlayed,
                                                      float scoreMultiplier) {
    std::vector<std::unique_ptr<Level>> chain;
    chain.reserve(kNumRecords);

    auto entry = timedStage(LevelType::Entry);
    entry->length = kEntryLength;
    chain.push_back(std::move(entry));
    // Each pass adds a cave and then its stage, so stage n lands at index 2n: stage 1 at 2, stage
    // 10 at 20, 21 records in all.
    for (int number = 1; number <= kNumThemedStages; ++number) {
        chain.push_back(timedStage(LevelType::Cave));
        chain.push_back(themedStage(number, parameters[number - 1]));
    }
    Level& first = *chain[2];
    const float m = first.minDifficulty;
    // With m = 0.5, no games played gives 0.05, three give 0.15, and ten or more give the full
    // 0.5. The caller's parameters stay as read.
    first.minDifficulty = std::max(m * 0.1f, std::min(m, m * 0.1f * static_cast<float>(gamesPlayed)));

    // The levels sit on the heap, so these pointers stay good when the vector itself is moved.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->next = chain[i + 1].get();
    for (auto& level : chain)
        level->length *= scoreMultiplier;
    return chain;
}
