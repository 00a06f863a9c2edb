// The plasma: its bounces below level 5 and its lightning chain at level 5.
#include "world/guns/GunPlasma.h"
#include "GunWeaponsFixture.h"
#include "engine/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "play/effects/Lightning.h"

namespace {

using engine::Vec2;

// Lets a test place targets, send a plasma into the first and then follow the bounces or count the
// lightning.
class GunPlasmaTest : public GunWeaponsTest {
protected:
    // Launches from 1.5 m to the left of the target and straight at it. The damage is set before
    // the plasma enters the layer, so the first hit already carries it.
    GunPlasma* fireAt(TestTarget* first, float damage = 1.0f) {
        Gun* gun =
            shot(GunType::Plasma, first->getPosition() - Vec2(1.5f * ptm(), 0.0f), first->getPosition());
        gun->damage = damage;
        layer->addEntity(gun);
        return static_cast<GunPlasma*>(gun);
    }
    int bolts() const {
        int count = 0;
        // Looks at the layer's own children, as that is where the bolts are put, and tells them
        // apart by type.
        for (engine::Node* child : layer->getChildren())
            if (dynamic_cast<Lightning*>(child)) ++count;
        return count;
    }
};

TEST_F(GunPlasmaTest, DamageAndScaleFallWithEachOfAtMostTwoBounces) {
    // Targets in a row, each next one nearer than the one before.
    TestTarget* a = targetAt(at(0.3f, 0.6f), 0.5f);
    // From a the nearest is b at 0.15 of the width. From b it is c at 0.1 and not a at 0.15, so
    // the plasma moves on along the row.
    TestTarget* b = targetAt(at(0.45f, 0.6f), 0.5f);
    TestTarget* c = targetAt(at(0.55f, 0.6f), 0.5f);
    TestTarget* d = targetAt(at(0.75f, 0.6f), 0.5f);
    GunPlasma* plasma = fireAt(a, 8.0f);
    struct Step {
        TestTarget* hit;
        float damageTaken;
        float scaleAfter;
        int bounces;
    };
    // A bounce leaves three quarters of the damage: 8, 6, 4.5. The damage is what the target took,
    // while scale and bounces are read after the hit. The last row repeats them, since the third
    // hit makes no further bounce.
    const Step steps[] = {{a, 8.0f, 0.8f, 1}, {b, 6.0f, 0.65f, 2}, {c, 4.5f, 0.65f, 2}};
    for (const Step& step : steps) {
        // The limit of two seconds turns a missed target into a failed check instead of an endless
        // loop.
        for (int i = 0; i < 120 && step.hit->hits() == 0; ++i)
            frames(1);
        ASSERT_EQ(step.hit->hits(), 1);
        EXPECT_FLOAT_EQ(step.hit->damageTaken[0], step.damageTaken);
        EXPECT_FLOAT_EQ(plasma->getScaleX(), step.scaleAfter);
        EXPECT_EQ(plasma->getBounces(), step.bounces);
    }
    EXPECT_EQ(plasma->getParent(), nullptr); // the third hit ends it
    frames(60);
    EXPECT_EQ(d->hits(), 0);
    EXPECT_FLOAT_EQ(plasma->damage, 4.5f); // 56.25 %
    EXPECT_EQ(run().playerShotHits, 1);
}

TEST_F(GunPlasmaTest, LonePlasmaHitEndsThere) {
    TestTarget* lone = targetAt(at(0.5f, 0.6f), 0.5f);
    GunPlasma* plasma = fireAt(lone);
    frames(10);
    EXPECT_EQ(lone->hits(), 1);
    EXPECT_EQ(plasma->getParent(), nullptr);
    // The bounce is counted at the hit, before it is known that there is no one to bounce to.
    EXPECT_EQ(plasma->getBounces(), 1);
}

TEST_F(GunPlasmaTest, OnlyTheNodeJustHitIsExcludedSoTheSecondBounceMayReturn) {
    TestTarget* a = targetAt(at(0.4f, 0.6f), 0.5f);
    TestTarget* b = targetAt(at(0.55f, 0.6f), 0.5f);
    GunPlasma* plasma = fireAt(a, 8.0f);
    // With two targets the path is a, b, a. The damage taken tells the order: 8 on a, 6 on b, then
    // 4.5 on a again.
    frames(120);
    EXPECT_EQ(plasma->getParent(), nullptr);
    ASSERT_EQ(a->hits(), 2);
    ASSERT_EQ(b->hits(), 1);
    EXPECT_FLOAT_EQ(a->damageTaken[1], 4.5f);
    EXPECT_FLOAT_EQ(b->damageTaken[0], 6.0f);
}

TEST_F(GunPlasmaTest, TargetsOutsideTheLayerOrTooFarAreNeverChosen) {
    TestTarget* a = targetAt(at(0.9f, 0.6f), 0.5f);
    // 0.12 of the width from the first target, which is within the 0.15 that another test's plasma
    // does bounce, so it is the position off the layer that rules this one out.
    TestTarget* outside = targetAt(at(1.02f, 0.6f), 0.5f); // nearer, but off the layer
    TestTarget* far = targetAt(at(0.5f, 0.6f), 0.5f);      // 0.4 W away: beyond a bounce's reach
    GunPlasma* plasma = fireAt(a);
    frames(120);
    EXPECT_EQ(a->hits(), 1);
    EXPECT_EQ(outside->hits(), 0);
    EXPECT_EQ(far->hits(), 0);
    EXPECT_EQ(plasma->getParent(), nullptr);
}

TEST_F(GunPlasmaTest, ChainStrikesTheFirstThreeInListOrderWithinHalfTheWidth) {
    setLevel(WeaponType::Plasma, 5);
    TestTarget* first = targetAt(at(0.3f, 0.6f), 0.5f);
    // In list order: a far one within reach, one beyond reach, then three near ones.
    TestTarget* inReachFar = targetAt(at(0.3f, 0.6f) + Vec2(0.45f * size().width, 0.0f), 0.5f);
    TestTarget* beyond = targetAt(at(0.3f, 0.6f) + Vec2(0.55f * size().width, 0.0f), 0.5f);
    TestTarget* near1 = targetAt(at(0.35f, 0.6f) + Vec2(0.0f, 3.0f * ptm()), 0.5f);
    TestTarget* near2 = targetAt(at(0.35f, 0.6f) + Vec2(0.0f, -3.0f * ptm()), 0.5f);
    TestTarget* near3 = targetAt(at(0.4f, 0.6f) + Vec2(0.0f, 3.0f * ptm()), 0.5f);
    // The chain is dealt in the same sub-step as the hit, so the loop stops at the first hit and
    // everything can be checked at once.
    GunPlasma* plasma = fireAt(first, 7.0f);
    for (int i = 0; i < 60 && first->hits() == 0; ++i)
        frames(1);
    ASSERT_EQ(first->hits(), 1);
    EXPECT_EQ(plasma->getParent(), nullptr);
    EXPECT_EQ(inReachFar->hits(), 1);
    EXPECT_EQ(beyond->hits(), 0);
    EXPECT_EQ(near1->hits(), 1);
    EXPECT_EQ(near2->hits(), 1);
    // It is within reach, but the three places have gone to those listed earlier; being near gives
    // no precedence.
    EXPECT_EQ(near3->hits(), 0); // a fourth
    // The chain passes the damage on in full, unlike a bounce.
    for (TestTarget* t : {inReachFar, near1, near2})
        EXPECT_FLOAT_EQ(t->damageTaken[0], 7.0f);
    EXPECT_EQ(bolts(), 3);
    EXPECT_TRUE(run().plasmaStruck);
}

TEST_F(GunPlasmaTest, ChainWithNoOtherTargetInReachStrikesNothing) {
    setLevel(WeaponType::Plasma, 5);
    TestTarget* lone = targetAt(at(0.3f, 0.6f), 0.5f);
    targetAt(at(0.9f, 0.6f), 0.5f); // 0.6 W away
    GunPlasma* plasma = fireAt(lone);
    frames(20);
    EXPECT_EQ(plasma->getParent(), nullptr);
    EXPECT_EQ(bolts(), 0);
    // The flag needs a target struck by the chain; the plasma's own hit at level 5 does not set
    // it.
    EXPECT_FALSE(run().plasmaStruck);
}

TEST_F(GunPlasmaTest, ChainWithoutTheBoltsImageStillDealsItsDamage) {
    setLevel(WeaponType::Plasma, 5);
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    // Leaves the temporary directory as the one place to search, where the image is not to be
    // found.
    files->setSearchPaths({tempDir()});
    files->purgeLookupCache();
    // An image loaded by an earlier test would still be served from the cache, so it has to go
    // too.
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey("lightning.png");
    // Confirms that no bolt can be made before the chain is tried without one.
    ASSERT_EQ(Lightning::create(Vec2(), Vec2(10, 10), 0.25f, 0.25f, "lightning.png"), nullptr);

    TestTarget* first = targetAt(at(0.3f, 0.6f), 0.5f);
    TestTarget* second = targetAt(at(0.4f, 0.6f), 0.5f);
    GunPlasma* plasma = fireAt(first, 3.0f);
    frames(20);
    EXPECT_EQ(plasma->getParent(), nullptr);
    ASSERT_EQ(second->hits(), 1);
    EXPECT_FLOAT_EQ(second->damageTaken[0], 3.0f);
    EXPECT_EQ(bolts(), 0);
    // Damage and flag follow from the strike, not from whether its bolt could be drawn.
    EXPECT_TRUE(run().plasmaStruck);

    // The search paths are shared by the whole process and later tests need the usual ones.
    files->setSearchPaths(paths);
    files->purgeLookupCache();
}

} // namespace
