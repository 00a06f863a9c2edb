// A seeded run on the real play scene: each of the seven kinds comes as the spawn schedule hands
// it out, attacks, and is shot down by a player's shot, with nothing going wrong on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "world/EnemyTestSupport.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

class EnemySeededRunTest : public EnemyPlayTest {
protected:
    // The log lines that tell of a fault of the enemies or their heavy shots: a missing frame or
    // shape of theirs, a number that is not finite.
    std::vector<std::string> faults() const {
        std::vector<std::string> out;
        for (const std::string& line : logLines()) {
            for (const char* word : {"\"enemy", "\"gunBomb", "\"gunSharkBomb", "\"gunBigRocket",
                                     "\"gunTorpedo", "not finite", "NaN"}) {
                if (line.find(word) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }
    // Plays the seven kinds in turn, each shot down after it has had time to attack; returns the
    // run's figures for comparing two runs.
    std::vector<float> play(unsigned seed) {
        std::srand(seed);
        setDifficulty(0.8f);
        std::vector<float> figures;
        const E kinds[] = {E::EnemyHelicopter, E::EnemyBoat,      E::EnemyParachutist, E::EnemyJetpack,
                           E::EnemyBomber,     E::EnemySubmarine, E::EnemyMine};
        for (E kind : kinds) {
            SCOPED_TRACE(static_cast<int>(kind));
            auto* enemy = spawn<Enemy>(kind);
            EXPECT_NE(enemy, nullptr);
            if (!enemy) continue;
            frames(kind == E::EnemyMine ? 0.8f : 2.5f);
            EXPECT_EQ(enemy->getParent(), layer->getEntityLayer()) << "still on screen to be shot";
            // A shot aimed through it from just beside it; the submarine only takes the torpedo.
            const Vec2 at = enemy->getPosition();
            if (kind == E::EnemySubmarine) {
                addShot(GunType::AcuaticRocket, at - Vec2(60, 0), at + Vec2(100, 0), false);
            } else {
                for (int i = 0; i < 3 && enemy->getParent(); ++i) {
                    const Vec2 now = enemy->getPosition();
                    // From just above, so that the bullet is still over the sea after its sub-step.
                    addShot(GunType::Pistol, now + Vec2(-24, 30), now + Vec2(0, 8), false, 500.0f);
                    frame();
                }
            }
            frames(0.5f);
            EXPECT_EQ(enemy->getParent(), nullptr);
            EXPECT_EQ(state->getNumKillsByEntity(kind), 1);
            figures.push_back(enemy->getPositionX());
            figures.push_back(enemy->getPositionY());
        }
        figures.push_back(static_cast<float>(state->points));
        figures.push_back(static_cast<float>(shotsSeen.size()));
        return figures;
    }
};

TEST_F(EnemySeededRunTest, EveryKindAttacksAndIsShotDownWithoutAFault) {
    start();
    clearLog();
    const std::vector<float> figures = play(20261227);
    EXPECT_EQ(state->points, 200 + 100 + 50 + 50 + 200 + 500 + 50);
    EXPECT_GT(timesOf(GunType::HeavyMachineGun).size() + timesOf(GunType::Bomb).size() +
                  timesOf(GunType::BigRocket).size() + timesOf(GunType::SharkBomb).size(),
              0u)
        << "the enemies fired";
    EXPECT_EQ(faults(), std::vector<std::string>{});
    for (float f : figures)
        EXPECT_TRUE(std::isfinite(f));
}

TEST_F(EnemySeededRunTest, TheSpawnScheduleMakesEveryKindAndEachIsShotDown) {
    start();
    clearLog();
    std::srand(424242);
    setDifficulty(0.8f);
    Level& level = *state->currentLevel;
    level.canSpawn = true;
    level.parachutistsAllowed = level.jetpacksAllowed = level.boatsAllowed = level.minesAllowed = true;
    level.helicoptersAllowed = level.bombersAllowed = level.submarinesAllowed = true;
    level.targetTime = 1.0e6f;
    state->runStarted = true;
    std::map<E, int> spawned;
    std::map<engine::Node*, float> firstSeen;
    std::vector<engine::RefPtr<engine::Node>> enemiesHeld;
    int allKilledAt = -1;
    for (int f = 0; f < 60 * 400 && allKilledAt < 0; ++f) {
        // The schedule hands out the next enemy once its distance is reached; the run is moved
        // on to it every second, and player 1 is kept alive.
        if (f % 60 == 0) state->distance = std::max(state->distance, state->nextEnemyDistance);
        state->lives[0] = 3;
        frame();
        for (GameEntity* entity : layer->getEnemies()) {
            auto* enemy = static_cast<Enemy*>(entity);
            if (!firstSeen.count(enemy)) {
                firstSeen[enemy] = time;
                enemiesHeld.emplace_back(enemy);
                ++spawned[enemy->getType()];
            }
            const Vec2 at = enemy->getPosition();
            const bool onScreen =
                at.x > 0.05f * width() && at.x < 0.95f * width() && at.y > 0.0f && at.y < height();
            if (!enemy->isAlive() || !onScreen || time - firstSeen[enemy] < 1.0f || f % 20 != 0) continue;
            if (enemy->getType() == E::EnemySubmarine) {
                addShot(GunType::AcuaticRocket, at - Vec2(60, 0), at + Vec2(100, 0), false);
            } else {
                addShot(GunType::Pistol, at + Vec2(-24, 30), at + Vec2(0, 8), false, 500.0f);
            }
        }
        bool all = true;
        for (int kind = 1; kind <= 7; ++kind)
            all = all && state->getNumKillsByEntity(static_cast<E>(kind)) > 0;
        if (all) allKilledAt = f;
    }
    for (int kind = 1; kind <= 7; ++kind) {
        EXPECT_GT(spawned[static_cast<E>(kind)], 0) << kind;
        EXPECT_GT(state->getNumKillsByEntity(static_cast<E>(kind)), 0) << kind;
    }
    EXPECT_GE(allKilledAt, 0);
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

} // namespace
