// The cluster bomb, its bomblets and their staggered blasts.
#include "world/guns/GunClusters.h"
#include "GunWeaponsFixture.h"
#include "world/guns/GunRockets.h"

namespace {

using engine::Vec2;

// Keeps the last target thrown at in bombTarget, so a test can read its hits and take it away
// after throwAtTarget has returned the bomb.
class GunClustersTest : public GunWeaponsTest {
protected:
    // A bomb thrown flat at a target just ahead of it, high above the sea.
    Gun* throwAtTarget(float damage = 6.0f) {
        // 1.2 m is near enough for the bomb to strike within its first sub-step, which the tests
        // rely on when they run a single frame and then look for bomblets.
        bombTarget = targetAt(at(0.5f, 0.6f) + Vec2(1.2f * ptm(), 0.0f));
        Gun* bomb = shot(GunType::Cluster, at(0.5f, 0.6f), at(0.9f, 0.6f));
        // Set before the bomb enters the layer, because the hit and the hand-over of this damage
        // to the bomblets both happen in the first sub-step.
        bomb->damage = damage;
        layer->addEntity(bomb);
        return bomb;
    }
    TestTarget* bombTarget = nullptr;
};

TEST_F(GunClustersTest, BombletsPerLevelAndTheirLaunch) {
    struct Row {
        int level;
        size_t bomblets;
    };
    for (const Row& row : {Row{4, 6}, Row{5, 12}}) {
        setLevel(WeaponType::Cluster, row.level);
        Gun* bomb = throwAtTarget();
        frames(1);
        ASSERT_EQ(bomb->getParent(), nullptr);
        EXPECT_EQ(bombTarget->hits(), 1);
        const auto bomblets = live<GunClusterGrapeShot>();
        ASSERT_EQ(bomblets.size(), row.bomblets) << row.level;
        // The upward kick is half of the first ring's 5 m/s, so 2.5 m/s, and it is the same for
        // both rings.
        const float kick = 0.5f * 5.0f * ptm();
        for (size_t i = 0; i < bomblets.size(); ++i) {
            GunClusterGrapeShot* b = bomblets[i];
            EXPECT_EQ(b->shotId, bomb->shotId);
            EXPECT_FLOAT_EQ(b->damage, 6.0f);
            // Bomblets come in creation order, six to a ring, so indices 6 to 11 exist at level 5
            // alone.
            const bool second = i >= 6;
            // Angles run clockwise from straight up, since x takes the sine and y the cosine. The
            // first ring goes 0, 60, up to 300 degrees; the second goes 30, -30, down to -270,
            // which fills the gaps. Index 1 points up and to the right, index 7 up and to the
            // left.
            const float theta =
                (second ? 30.0f - 60.0f * static_cast<float>(i - 6) : 60.0f * static_cast<float>(i)) *
                kDegrees;
            const Vec2 aim = Vec2(std::sin(theta), std::cos(theta)) * ((second ? 4.0f : 2.0f) * ptm());
            EXPECT_NEAR((b->targetPoint - b->startPoint).x, aim.x, 1e-2f);
            EXPECT_NEAR((b->targetPoint - b->startPoint).y, aim.y, 1e-2f);
            // 5 m/s for the first ring, 10 m/s for the second, plus the upward kick.
            const Vec2 v = b->getVelocity();
            // Taking the kick off the vertical part leaves the ring's own speed, whatever the
            // direction.
            EXPECT_NEAR((Vec2(v.x, v.y - kick)).length(), (second ? 10.0f : 5.0f) * ptm(), 0.5f) << i;
        }
        // Clears the layer, so that the level 5 row counts its own twelve bomblets and not the six
        // before them.
        for (Gun* b : bomblets)
            b->removeFromParent();
        bombTarget->removeFromParent();
    }
}

TEST_F(GunClustersTest, FusesFollowTheSharedCounter) {
    // The counter is static and carries over from bomb to bomb, so a test that depends on fuses
    // has to set it first.
    GunClusterGrapeShot::setFuseCounter(3);
    std::vector<float> fuses;
    for (int i = 0; i < 6; ++i)
        fuses.push_back(
            static_cast<GunClusterGrapeShot*>(shot(GunType::ClusterGrapeShot, at(0.5f, 0.5f), at(0.5f, 0.6f)))
                ->getFuseTime());
    // A fuse is 0.4 s plus 0.1 s times the counter, which runs from 0 to 4 and wraps. Starting at
    // 3 it gives 0.7, 0.8, then 0.4 again, and after six bomblets it stands at 4.
    const std::vector<float> expected{0.7f, 0.8f, 0.4f, 0.5f, 0.6f, 0.7f};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(fuses[i], expected[i], 1e-5f) << i;
    EXPECT_EQ(GunClusterGrapeShot::getFuseCounter(), 4);
}

TEST_F(GunClustersTest, BombletsPassThroughEnemiesAndTheirBlastsGoOffInFuseOrder) {
    // From 0 the six bomblets get 0.4, 0.5, 0.6, 0.7, 0.8 and 0.4 s.
    GunClusterGrapeShot::setFuseCounter(0);
    Gun* bomb = throwAtTarget(6.0f);
    const int id = bomb->shotId;
    frames(1);
    const auto bomblets = live<GunClusterGrapeShot>();
    ASSERT_EQ(bomblets.size(), 6u);
    // A target in the middle of the star: the bomblets fly through it.
    const float before = static_cast<float>(bombTarget->hits());
    // 23 sub-steps of 1/60 s come to 0.383 s.
    frames(23); // 0.4 s: the first fuse
    EXPECT_EQ(static_cast<float>(bombTarget->hits()), before);
    std::vector<int> order;
    // The references keep the bomblets alive once the layer has dropped them, so their parent and
    // fuse can still be read.
    std::vector<engine::RefPtr<Gun>> held(bomblets.begin(), bomblets.end());
    for (int step = 0; step < 40 && order.size() < 6; ++step) {
        for (size_t i = 0; i < held.size(); ++i) {
            // A bomblet without a parent has ended. The search keeps it from being listed twice,
            // and those that end in the same sub-step are listed by index.
            if (!held[i]->getParent() &&
                std::find(order.begin(), order.end(), static_cast<int>(i)) == order.end())
                order.push_back(static_cast<int>(i));
        }
        frames(1);
    }
    ASSERT_FALSE(order.empty());
    auto fuse = [&](int i) {
        return static_cast<GunClusterGrapeShot*>(held[static_cast<size_t>(i)].get())->getFuseTime();
    };
    EXPECT_NEAR(fuse(0), 0.4f, 1e-5f);
    EXPECT_NEAR(fuse(5), 0.4f, 1e-5f); // five fuse values for six bomblets
    // Equal fuses are allowed, as the first and last bomblets share one.
    for (size_t k = 1; k < order.size(); ++k)
        EXPECT_LE(fuse(order[k - 1]), fuse(order[k]));
    EXPECT_GE(layer->grapeShotBursts, 1);
    // The shot's record lasts as long as a blast with its id is still in the layer, so which count
    // is right depends on whether one is left.
    EXPECT_EQ(run().shots.count(id), live<GunGrapeShot>().empty() ? 0u : 1u);
}

TEST_F(GunClustersTest, EachBlastCarriesTheBombsFullDamage) {
    TestTarget* inReach = targetAt(at(0.3f, 0.6f), 0.5f);
    Gun* bomblet = shot(GunType::ClusterGrapeShot, at(0.3f, 0.6f), at(0.3f, 0.6f) + Vec2(0.0f, 0.01f));
    bomblet->damage = 9.0f;
    layer->addEntity(bomblet);
    // One second outlasts the longest fuse of 0.8 s, so the counter's value does not matter here.
    frames(60);
    EXPECT_EQ(bomblet->getParent(), nullptr);
    ASSERT_EQ(inReach->hits(), 1); // the blast's, never the bomblet's own
    EXPECT_FLOAT_EQ(inReach->damageTaken[0], 9.0f);
}

TEST_F(GunClustersTest, BombIntoTheSeaScattersNothing) {
    // Aimed straight down from 20 points above the water, so it meets the sea and no target.
    Gun* bomb = fire(GunType::Cluster, Vec2(500, layer->seaLevel() + 20), Vec2(500, 0));
    frames(10);
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_TRUE(live<GunClusterGrapeShot>().empty());
    EXPECT_EQ(layer->bigWaterImpacts, 1);
    EXPECT_EQ(layer->bigExplosions, 1);
    EXPECT_EQ(layer->waterExplosionSounds, 1);
}

TEST_F(GunClustersTest, BombletThrownDownEndsInTheSeaWithoutABlast) {
    const Vec2 start(500, layer->seaLevel() + 0.5f * ptm());
    Gun* bomblet = fire(GunType::ClusterGrapeShot, start, start - Vec2(0.0f, 2.0f * ptm()));
    // Half a second is longer than the shortest fuse of 0.4 s, so a bomblet that merely sank and
    // kept its fuse running could still burst.
    frames(30);
    EXPECT_EQ(bomblet->getParent(), nullptr);
    EXPECT_EQ(layer->smallWaterImpacts, 1);
    EXPECT_EQ(layer->grapeShotBursts, 0);
    EXPECT_TRUE(live<GunGrapeShot>().empty());
}

} // namespace
