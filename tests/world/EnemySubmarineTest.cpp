// The enemy submarine: its station, its rockets by difficulty, its dodge time, and holding fire
// while every player is dead.
#include <gtest/gtest.h>

#include <cmath>

#include "world/EnemyTestSupport.h"
#include "world/enemies/EnemySubmarine.h"

namespace {

using engine::Vec2;

// With one station free, chooseStation returns it, here index 2. With none free it falls back on
// index 2 as well, so two submarines can then share a place.
TEST(EnemySubmarineStationTest, TakesAFreeStationOrTheSecondWhenNoneIsFree) {
    const bool someTaken[4] = {true, true, false, true};
    const bool allTaken[4] = {true, true, true, true};
    EXPECT_EQ(EnemySubmarine::chooseStation(someTaken), 2);
    EXPECT_EQ(EnemySubmarine::chooseStation(allTaken), 2);
    const bool noneTaken[4] = {false, false, false, false};
    // The fixed seed makes the std::rand sequence the same on each run. With 200 draws over four
    // free stations, an even choice would practically never leave one out.
    std::srand(7);
    bool seen[4] = {false, false, false, false};
    for (int i = 0; i < 200; ++i)
        seen[EnemySubmarine::chooseStation(noneTaken)] = true;
    for (bool s : seen)
        EXPECT_TRUE(s);
}

class EnemySubmarineTest : public EnemyPlayTest {
protected:
    void SetUp() override {
        EnemyPlayTest::SetUp();
        start();
    }
};

TEST_F(EnemySubmarineTest, FillsTheFourStationsAcrossTheCharactersRangeThenTakesTheSecond) {
    setDifficulty(0.0f);
    std::vector<int> stations;
    for (int i = 0; i < 5; ++i) {
        auto* sub = spawn<EnemySubmarine>(GameEntityType::EnemySubmarine);
        stations.push_back(sub->submarinePosition);
        // The span from 0.15 to 0.85 of the width is cut into three equal parts, so stations 0 to
        // 3 stand at about 0.15, 0.383, 0.617 and 0.85 of the width.
        const float a = 0.15f * width(), b = 0.85f * width();
        EXPECT_NEAR(sub->getPositionX(), a + (b - a) / 3.0f * static_cast<float>(sub->submarinePosition),
                    1e-3f);
        EXPECT_FLOAT_EQ(sub->getPositionY(), -EnemySubmarine::getSubmarinePosY());
    }
    // No frame runs between the spawns, so the five are there together. The first four come in no
    // fixed order, hence the sorted copy; stations itself keeps the spawn order for the check of
    // the fifth.
    std::vector<int> firstFour(stations.begin(), stations.begin() + 4);
    std::sort(firstFour.begin(), firstFour.end());
    EXPECT_EQ(firstFour, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(stations[4], 2);
}

TEST_F(EnemySubmarineTest, RisesFiresItsRocketsAndIsDodgedWhenItHasSunk) {
    struct Case {
        float d;
        int rockets;
        float dodgedAt; // s after creation
        float firstRocketAt;
    };
    // Rockets are 0.5 s apart and the dodge follows the last one by 0.75 s in both cases: 2.25 +
    // 0.75 = 3.0, and 0.75 + 4 * 0.5 + 0.75 = 3.5.
    const Case cases[] = {{0.0f, 1, 3.0f, 2.25f}, {1.0f, 5, 3.5f, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        setDifficulty(c.d);
        // The seen map need not be cleared with the log: held keeps the earlier shots alive, so a
        // new shot cannot get one of their addresses and be skipped.
        shotsSeen.clear();
        time = 0.0f;
        auto* sub = spawn<EnemySubmarine>(GameEntityType::EnemySubmarine);
        EXPECT_EQ(sub->getNumRockets(), c.rockets);
        const int dodges = state->getNumDodges(GameEntityType::EnemySubmarine);
        // spawn holds a reference, so getParent can still be asked once the submarine has left.
        // The 10 s limit ends the loop if it stays.
        while (sub->getParent() && time < 10.0f)
            frame();
        EXPECT_NEAR(time, c.dodgedAt, 2.5f * kFrame);
        EXPECT_EQ(state->getNumDodges(GameEntityType::EnemySubmarine), dodges + 1);
        const std::vector<float> rockets = timesOf(GunType::BigRocket);
        ASSERT_EQ(rockets.size(), static_cast<size_t>(c.rockets));
        EXPECT_NEAR(rockets[0], c.firstRocketAt, 2.5f * kFrame);
        for (size_t i = 1; i < rockets.size(); ++i)
            EXPECT_NEAR(rockets[i] - rockets[i - 1], 0.5f, 2.5f * kFrame);
        // Straight up from the gun, aimed past the top of the screen.
        const Gun* first = shotsSeen.front().shot;
        EXPECT_FLOAT_EQ(first->targetPoint.x, first->startPoint.x);
        EXPECT_FLOAT_EQ(first->targetPoint.y, 1.25f * height());
        layer->removeAllGuns();
    }
}

TEST_F(EnemySubmarineTest, WhileEveryPlayerIsDeadItStillRisesAndSinksButFiresNothing) {
    setDifficulty(1.0f);
    state->setPlayerDead(true, 1);
    auto* sub = spawn<EnemySubmarine>(GameEntityType::EnemySubmarine);
    float highest = sub->getPositionY();
    while (sub->getParent() && time < 10.0f) {
        frame();
        highest = std::max(highest, sub->getPositionY());
    }
    // It starts at minus this height, so the peak shows the full rise.
    EXPECT_NEAR(highest, EnemySubmarine::getSubmarinePosY(), 1e-3f);
    EXPECT_TRUE(timesOf(GunType::BigRocket).empty());
}

TEST_F(EnemySubmarineTest, OnlyTheTorpedoSinksItForFiveHundredPointsAndNoCoins) {
    setDifficulty(0.0f);
    auto* sub = spawn<EnemySubmarine>(GameEntityType::EnemySubmarine);
    // At difficulty 0 the rocket comes at 2.25 s. These 1.5 s and the roughly 0.52 s run below end
    // before it.
    frames(1.5f); // risen
    const Vec2 at = sub->getPosition();
    // Damage 1000 against a life of 10 shows that the kind of shot, not its strength, spares the
    // submarine.
    Gun* bullet = addShot(GunType::Pistol, at - Vec2(24, 0), at + Vec2(100, 0), false, 1000.0f);
    frame();
    EXPECT_EQ(sub->getParent(), layer->getEntityLayer()) << "the bullet passed through";
    EXPECT_TRUE(bullet->missed);
    const int coins = onLayer(GameEntityType::Coin);
    // The torpedo levels out at the submarines' depth and runs into the hull.
    addShot(GunType::AcuaticRocket, Vec2(at.x - 60, at.y), Vec2(width(), at.y), false);
    frames(0.5f);
    EXPECT_EQ(sub->getParent(), nullptr);
    EXPECT_EQ(state->points, 500);
    EXPECT_EQ(onLayer(GameEntityType::Coin), coins);
    EXPECT_EQ(state->getNumKillsByEntity(GameEntityType::EnemySubmarine), 1);
}

} // namespace
