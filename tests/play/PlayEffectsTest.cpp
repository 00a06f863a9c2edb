// The play layer's effects: each removes its nodes when done, except what the caller keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "play/PlayLayerFixture.h"
#include "play/sea/SeaLayer.h"

namespace {

class PlayEffectsTest : public PlayLayerTest {
protected:
    // The order matters: the scene must exist before the test takes over its stepping, and the
    // entry's water drops must be gone before a test takes its first child count.
    void SetUp() override {
        PlayLayerTest::SetUp();
        startScene();
        // No frame loop: no idle water drops or stage changes come and go while the counts are
        // taken. The effects' own actions and particles run on.
        driveByHand();
        advance(3.0); // the water drops of the entry pre-warm run out
        // The sheets that hold the labels' and the cross-hair's frames, as the play scene preloads them.
        for (const char* sheet : {"entity.plist", "gui.plist", "sfx.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }

    // The one child of the layer that the call adds.
    engine::Node* newChild(const std::function<void()>& call) {
        // A copy, not a reference, since the call changes the layer's own list. The first child
        // missing from the copy is returned, or null if the call added nothing to the layer.
        const engine::Vector<engine::Node*> before = layer->getChildren();
        call();
        for (engine::Node* child : layer->getChildren())
            if (!before.contains(child)) return child;
        return nullptr;
    }
};

TEST_F(PlayEffectsTest, EveryEffectLeavesNothingBehind) {
    const engine::Vec2 p(400.0f, 300.0f);
    // The lambdas capture p by reference, which holds because they run before this test returns.
    // The name beside each one is printed when a check fails, to tell which effect it was.
    const std::vector<std::pair<const char*, std::function<void()>>> effects = {
        {"small water impact", [&] { layer->addSmallWaterImpact(p.x); }},
        {"big water impact", [&] { layer->addBigWaterImpact(p.x); }},
        {"water splash", [&] { layer->addWaterSplash(p.x); }},
        {"water jump splash", [&] { layer->addWaterJumpSplash(p.x); }},
        {"rain impact", [&] { layer->addRainImpact(p.x); }},
        {"small explosion", [&] { layer->addSmallExplosion(p); }},
        {"big explosion", [&] { layer->addBigExplosion(p); }},
        {"huge explosion", [&] { layer->addHugeExplosion(p); }},
        {"blood", [&] { layer->addBloodExplosion(p); }},
        {"ring", [&] { layer->addRingExplosion(p); }},
        {"gun hit", [&] { layer->addGunHit(p); }},
        {"grape shot", [&] { layer->addGrapeShot(p); }},
        {"grapeshots", [&] { layer->addGrapeshots(p); }},
        {"ammunition", [&] { layer->addAmmunition(p); }},
        {"pick", [&] { layer->addPickEntityParticles(p); }},
        {"burst star", [&] { layer->addBurstStar(p, 30.0f); }},
        {"burst big", [&] { layer->addBurstBig(p, 30.0f); }},
        {"burst huge", [&] { layer->addBurstHuge(p, 30.0f); }},
        {"burst laser", [&] { layer->addBurstLaser(p, 30.0f); }},
        {"burst red laser", [&] { layer->addBurstRedLaser(p, 30.0f); }},
        {"burst plasma", [&] { layer->addBurstPlasma(p, 30.0f); }},
        {"poker chips", [&] { layer->addPokerChipQuantityLabel(3, p); }},
        {"special coins", [&] { layer->addSpecialCoinLabel(2, p); }},
        {"shamrock", [&] { layer->addShamrockLuckyLabel(p); }},
        {"player hit", [&] { layer->addPlayerHitEffect(); }},
    };
    // Both counts are taken once, before the first effect, and serve for the whole loop. A node
    // left by one effect would therefore also fail the effects after it for as long as it stays.
    const size_t layerChildren = layer->getChildrenCount();
    const size_t sceneChildren = scene->getChildrenCount();
    for (const auto& [what, make] : effects) {
        // The sum of both counts is compared because effects differ in where they put their nodes:
        // the player hit adds its flash to the scene, a pick-up adds its nodes to the layer.
        // Afterwards each count must be back by itself, so a node left in one can't be hidden by
        // one lost from the other.
        make();
        EXPECT_GT(layer->getChildrenCount() + scene->getChildrenCount(), layerChildren + sceneChildren)
            << what;
        advance(3.0);
        EXPECT_EQ(layer->getChildrenCount(), layerChildren) << what;
        EXPECT_EQ(scene->getChildrenCount(), sceneChildren) << what;
    }
}

TEST_F(PlayEffectsTest, AThousandPickUpsLeaveTheChildCountWhereItWas) {
    const size_t before = layer->getChildrenCount();
    for (int i = 0; i < 1000; ++i)
        layer->addPickEntityParticles(engine::Vec2(static_cast<float>(i % 900), 300.0f));
    // Each pick-up adds two nodes, the particles and the halo, so 1000 calls make 2000. No time
    // passes inside the loop, so none of them can have ended before this count.
    EXPECT_EQ(layer->getChildrenCount(), before + 2000);
    advance(2.0);
    EXPECT_EQ(layer->getChildrenCount(), before);
}

TEST_F(PlayEffectsTest, EffectsSitAtTheirZOrders) {
    const size_t before = layer->getChildrenCount();
    layer->addPickEntityParticles(engine::Vec2(100.0f, 100.0f));
    std::vector<int> zs;
    for (engine::Node* child : layer->getChildren())
        zs.push_back(child->getLocalZOrder());
    ASSERT_EQ(layer->getChildrenCount(), before + 2);
    // The counts cover all the layer's children, not just the new ones, so each must be the only
    // child at its z order.
    EXPECT_EQ(std::count(zs.begin(), zs.end(), GameLayer::kParticlesZ), 1);
    EXPECT_EQ(std::count(zs.begin(), zs.end(), GameLayer::kPickHaloZ), 1);
    layer->addShamrockLuckyLabel(engine::Vec2(100.0f, 100.0f));
    engine::Node* last = nullptr;
    // The combo label can share this z order, so it is passed over by its tag. Of the remaining
    // matches the loop keeps the last in the child list.
    for (engine::Node* child : layer->getChildren())
        if (child->getLocalZOrder() == GameLayer::kFloatingLabelZ &&
            child->getTag() != GameLayer::kComboLabelTag)
            last = child;
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->getRotation(), -15.0f);
}

TEST_F(PlayEffectsTest, TrailsAndTheCrossHairStayWithTheirCaller) {
    const size_t before = layer->getChildrenCount();
    engine::ParticleSystem* smoke = layer->addSmokeTrailParticles();
    engine::ParticleSystem* engineWake = layer->addWaterEngineParticles();
    engine::ParticleSystem* surface = layer->addWaterSurfaceParticles();
    engine::ParticleSystem* dust = layer->addSmokeDustParticles();
    engine::Sprite* crossHair = layer->addCrossHairLaser();
    ASSERT_TRUE(smoke && engineWake && surface && dust && crossHair);
    EXPECT_EQ(smoke->getLocalZOrder(), GameLayer::kParticlesZ);
    EXPECT_EQ(engineWake->getLocalZOrder(), GameLayer::kTrailsZ);
    EXPECT_EQ(surface->getLocalZOrder(), GameLayer::kTrailsZ);
    EXPECT_EQ(dust->getLocalZOrder(), GameLayer::kTrailsZ);
    EXPECT_EQ(crossHair->getLocalZOrder(), GameLayer::kTrailsZ);
    // Five seconds is longer than the three that the self-removing effects get above, and still
    // all five nodes must be there.
    advance(5.0);
    EXPECT_EQ(layer->getChildrenCount(), before + 5);
    // Stopped, a trail goes once its last particle has lived.
    smoke->stopEmitting();
    // Only the smoke was told to stop, so the count drops from five to four while the other two
    // water trails and the dust keep emitting.
    advance(3.0);
    EXPECT_EQ(layer->getChildrenCount(), before + 4);
    // The cross-hair is a sprite with no particles to wait for: its caller takes it out and the
    // count falls at once, without a time step.
    crossHair->removeFromParent();
    EXPECT_EQ(layer->getChildrenCount(), before + 3);
}

TEST_F(PlayEffectsTest, WaterParticlesTakeTheThemesTintAndKeepTheirAlpha) {
    engine::ParticleSystem* wake = layer->addWaterEngineParticles();
    ASSERT_NE(wake, nullptr);
    const engine::Color3B start = layer->getWaterParticlesColorStart();
    // The theme's colour has channels from 0 to 255 and the particle system's run from 0 to 1,
    // hence the division. The tint carries no alpha, so the fade from 1 to 0 must come through
    // unchanged.
    EXPECT_FLOAT_EQ(wake->getStartColor().r, start.r / 255.0f);
    EXPECT_FLOAT_EQ(wake->getStartColor().a, 1.0f);
    EXPECT_FLOAT_EQ(wake->getEndColor().a, 0.0f);
}

TEST_F(PlayEffectsTest, WaterSplashDriftsWithTheWavesAndStandsStillWithout) {
    // The cast is unchecked and relies on the scene's sea layer being a SeaLayer, whose wave speed
    // the test sets directly.
    auto* sea = static_cast<SeaLayer*>(layer->getSeaLayer());
    sea->waveSpeed = 0.0f;
    engine::Node* still = newChild([&] { layer->addWaterSplash(500.0f); });
    // The speed changes between the two splashes and is 100 while both run. The first one still
    // has to stay at 500, so a splash must take its drift from the speed at the moment it is made.
    sea->waveSpeed = 100.0f;
    engine::Node* drifting = newChild([&] { layer->addWaterSplash(500.0f); });
    ASSERT_TRUE(still && drifting);
    advance(0.3);
    EXPECT_FLOAT_EQ(still->getPositionX(), 500.0f);
    EXPECT_LT(drifting->getPositionX(), 500.0f);
}

TEST_F(PlayEffectsTest, PokerChipLabelShowsTheCountAndGoesAfterASecondAndAHalf) {
    const size_t before = layer->getChildrenCount();
    engine::Node* node = newChild([&] { layer->addPokerChipQuantityLabel(3, engine::Vec2(200.0f, 200.0f)); });
    ASSERT_NE(node, nullptr);
    // Exactly two children are required before the second is read, which keeps the index 1 in
    // range.
    ASSERT_EQ(node->getChildrenCount(), 2u);
    auto* label = dynamic_cast<engine::Label*>(node->getChildren().at(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "x3");
    // The product is 16.5, the label's x within its parent node, not within the layer.
    EXPECT_FLOAT_EQ(label->getPositionX(), 0.55f * 40.0f * 0.75f);
    // The checks at 1.4 s and 1.6 s bracket the second and a half: the node must still be there at
    // the first and gone at the second.
    advance(1.4);
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    advance(0.2);
    EXPECT_EQ(layer->getChildrenCount(), before);
}

TEST_F(PlayEffectsTest, HitFlashCoversTheSceneAboveThePlayLayer) {
    const size_t before = scene->getChildrenCount();
    layer->addPlayerHitEffect();
    ASSERT_EQ(scene->getChildrenCount(), before + 1);
    engine::Node* flash = nullptr;
    // The flash is found by its z order, one above the play layer. The GUI layer is ruled out by
    // pointer, so it can't be taken for the flash if it has the same z order.
    for (engine::Node* child : scene->getChildren())
        if (child->getLocalZOrder() == layer->getLocalZOrder() + 1 && child != scene->getGUILayer())
            flash = child;
    ASSERT_NE(flash, nullptr);
    // Read before any time passes, so this is the opacity the flash starts with.
    EXPECT_EQ(flash->getOpacity(), 180);
    EXPECT_EQ(flash->getColor(), engine::Color3B(255, 0, 0));
    advance(0.5);
    EXPECT_EQ(scene->getChildrenCount(), before);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0.0f); // the shake leaves the layer in place
}

TEST_F(PlayEffectsTest, RandomSoundsPickOneOfThree) {
    // Sounds played during set-up would otherwise be counted too, and the three entries would not
    // line up with the three calls.
    engine::AudioEngine::clearLog();
    layer->playRandomExplosion();
    layer->playRandomWaterExplosion();
    layer->playRandomWaterHit();
    std::vector<std::string> played;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == "play") played.push_back(entry.file);
    ASSERT_EQ(played.size(), 3u);
    // rfind with position 0 can match only at the start, so a result of 0 means the file name
    // begins with the prefix. What follows is left open because the variant is picked at random.
    EXPECT_EQ(played[0].rfind("explosion0", 0), 0u);
    EXPECT_EQ(played[1].rfind("waterSplashBig0", 0), 0u);
    EXPECT_EQ(played[2].rfind("waterSplashSmall0", 0), 0u);
}

} // namespace
