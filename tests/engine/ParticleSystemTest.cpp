// Particle systems: the definition, activity over the duration, the finish time,
// removal, pre-warming, the time scale and the untouched rand() sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleDefinition.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Wraps plain numbers as the list form that colours take in a definition, red, green, blue, alpha.
// The length is not checked here, so tests can also pass two or three numbers to build a value
// that has to be refused.
Value reals(std::initializer_list<double> values) {
    ValueVector v;
    for (double d : values)
        v.push_back(Value(d));
    return Value(v);
}

// Still particles (no speed, no variance) so draw positions are exact.
ValueMap definition(float duration, float life, float lifeVariance) {
    // Twenty particles a second under a cap of 40 lets a test predict its counts: a duration of
    // 0.2 s emits 0.2 * 20 = 4 particles. Start and end colour are both opaque white, so a
    // particle's age does not change its colour. Tests overwrite or erase single keys afterwards.
    ValueMap d;
    d["duration"] = Value(duration);
    d["totalParticles"] = Value(40);
    d["emissionRate"] = Value(20.0f);
    d["life"] = Value(life);
    d["lifeVariance"] = Value(lifeVariance);
    d["startSize"] = Value(10.0f);
    d["startColor"] = reals({1, 1, 1, 1});
    d["endColor"] = reals({1, 1, 1, 1});
    return d;
}

// Runs every test inside a live scene, so that advance() and step() reach the systems added to it
// and the renderer records what they draw. The base SetUp has to come first, since the Director is
// used right after it.
class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The pointer owns nothing, so it is cleared before the base class takes the engine down
        // and cannot be left dangling.
        scene = nullptr;
        EngineTest::TearDown();
    }
    // Added to the running scene; held by the test as well.
    RefPtr<ParticleSystem> addSystem(const ValueMap& d) {
        // An empty definition makes create() return null; nothing is added then and the caller
        // gets the null back. With the extra reference a test can still question a system that has
        // removed itself from the scene.
        RefPtr<ParticleSystem> p(ParticleSystem::create(d));
        if (p) scene->addChild(p.get());
        return p;
    }
    // Hands out a reference, so what it shows may change with the next frame drawn. Tests that
    // compare two moments keep the copied rectangles from particleQuads() instead.
    const RecordedFrame& frame() const { return Director::getInstance()->getRenderer()->getLastFrame(); }
    // One rectangle per drawn particle, in draw order. Entries are picked by source type alone, so
    // the particles of several systems in the scene would be mixed; tests that compare quads
    // remove the earlier system first.
    std::vector<Rect> particleQuads() const {
        std::vector<Rect> out;
        for (const DrawEntry& e : frame().entries)
            if (e.sourceType == "ParticleSystem") out.push_back(e.getBounds());
        return out;
    }
    Scene* scene = nullptr;
};

} // namespace

// Numbers are given as int, float and double in turn, and points with and without a space after
// the comma, because definitions may hold any of these forms. Most values differ from one another,
// so a key read into the wrong field shows up.
TEST_F(ParticleSystemTest, ReadsTheDefinition) {
    ValueMap d;
    d["duration"] = Value(2.5);
    d["totalParticles"] = Value(120);
    d["life"] = Value(1.5f);
    d["lifeVariance"] = Value(0.5f);
    d["emitterMode"] = Value("radius");
    d["sourcePosition"] = Value("{10, -20}");
    d["positionVariance"] = Value("{3,4}");
    d["angle"] = Value(45);
    d["angleVariance"] = Value(10);
    d["startSize"] = Value(32);
    d["startSizeVariance"] = Value(2);
    // The value -1 is a marker rather than a size: it equals kStartSizeEqualToEndSize and has to
    // come back unchanged.
    d["endSize"] = Value(-1);
    d["startColor"] = reals({1, 0.5, 0.25, 0.75});
    d["endColorVariance"] = reals({0.1, 0.2, 0.3, 0.4});
    d["startSpin"] = Value(30);
    d["startSpinVariance"] = Value(5);
    d["speed"] = Value(100);
    d["speedVariance"] = Value(7);
    d["gravity"] = Value("{0,-98}");
    d["radialAcceleration"] = Value(-3);
    d["tangentialAcceleration"] = Value(4);
    d["startRadius"] = Value(50);
    d["startRadiusVariance"] = Value(5);
    d["endRadius"] = Value(0);
    d["rotatePerSecond"] = Value(180);
    d["rotatePerSecondVariance"] = Value(20);
    d["blendSource"] = Value("srcAlpha");
    d["blendDestination"] = Value("one");
    d["positionType"] = Value("grouped");
    d["textureFileName"] = Value("spark.png");
    // A key the particle system does not know must not stop the rest of the definition from being
    // read.
    d["someEditorKey"] = Value(7);

    RefPtr<ParticleSystem> p(ParticleSystem::create(d));
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->getDuration(), 2.5f);
    EXPECT_EQ(p->getTotalParticles(), 120);
    // With no emissionRate key the rate is worked out so that the cap is just filled over one
    // life: 120 / 1.5 = 80 a second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 80.0f); // absent: totalParticles / life
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Radius);
    EXPECT_EQ(p->getSourcePosition(), Vec2(10, -20));
    EXPECT_EQ(p->getPositionVariance(), Vec2(3, 4));
    EXPECT_FLOAT_EQ(p->getLife(), 1.5f);
    EXPECT_FLOAT_EQ(p->getLifeVariance(), 0.5f);
    EXPECT_FLOAT_EQ(p->getAngle(), 45);
    EXPECT_FLOAT_EQ(p->getAngleVariance(), 10);
    EXPECT_FLOAT_EQ(p->getStartSize(), 32);
    EXPECT_FLOAT_EQ(p->getStartSizeVariance(), 2);
    EXPECT_FLOAT_EQ(p->getEndSize(), ParticleSystem::kStartSizeEqualToEndSize);
    EXPECT_EQ(p->getStartColor(), Color4F(1, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(p->getEndColorVariance(), Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(p->getStartSpin(), 30);
    EXPECT_FLOAT_EQ(p->getStartSpinVariance(), 5);
    EXPECT_FLOAT_EQ(p->getSpeed(), 100);
    EXPECT_FLOAT_EQ(p->getSpeedVariance(), 7);
    EXPECT_EQ(p->getGravity(), Vec2(0, -98));
    EXPECT_FLOAT_EQ(p->getRadialAcceleration(), -3);
    EXPECT_FLOAT_EQ(p->getTangentialAcceleration(), 4);
    EXPECT_FLOAT_EQ(p->getStartRadius(), 50);
    EXPECT_FLOAT_EQ(p->getStartRadiusVariance(), 5);
    EXPECT_FLOAT_EQ(p->getEndRadius(), 0);
    EXPECT_FLOAT_EQ(p->getRotatePerSecond(), 180);
    EXPECT_FLOAT_EQ(p->getRotatePerSecondVariance(), 20);
    // The words srcAlpha and one together have to give the same pair as the kAdditive constant,
    // which is also what isBlendAdditive() reports on.
    EXPECT_EQ(p->getBlendFunc(), kAdditive);
    EXPECT_TRUE(p->isBlendAdditive());
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(p->getTextureFileName(), "spark.png");
    EXPECT_TRUE(p->isActive());
    EXPECT_FALSE(p->isAutoRemoveOnFinish());
}

// Blend factors and position types are written as words. Case does not matter, and a word that is
// not known is logged and replaced by a default while the other keys are still used.
TEST_F(ParticleSystemTest, ChoiceKeysTakeTheirNamesAndRefuseOthers) {
    struct Case {
        const char* source;
        const char* destination;
        const char* positionType;
        BlendFunc blend;
        ParticleSystem::PositionType type;
        bool logged;
    };
    // The fourth row mixes upper and lower case and must still match without a log line. In the
    // last row "purple" falls back to SrcAlpha while the valid destination One is kept, and
    // "sideways" falls back to Free.
    const Case cases[] = {
        {"srcAlpha", "oneMinusSrcAlpha", "free", kAlphaNonPremultiplied, ParticleSystem::PositionType::Free,
         false},
        {"one", "oneMinusSrcAlpha", "relative", kAlphaPremultiplied, ParticleSystem::PositionType::Relative,
         false},
        {"one", "zero", "grouped", kDisable, ParticleSystem::PositionType::Grouped, false},
        {"SRCALPHA", "One", "Grouped", kAdditive, ParticleSystem::PositionType::Grouped, false},
        {"purple",
         "one",
         "sideways",
         {BlendFactor::SrcAlpha, BlendFactor::One},
         ParticleSystem::PositionType::Free,
         true},
    };
    for (const Case& c : cases) {
        // Each row asks whether its own create() logged something, so lines from the row before
        // have to go first.
        clearLog();
        ValueMap d = definition(1, 1, 0);
        d["blendSource"] = Value(c.source);
        d["blendDestination"] = Value(c.destination);
        d["positionType"] = Value(c.positionType);
        RefPtr<ParticleSystem> p(ParticleSystem::create(d));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->getBlendFunc(), c.blend) << c.source << " " << c.destination;
        EXPECT_EQ(p->getPositionType(), c.type) << c.positionType;
        EXPECT_EQ(logContains("unknown"), c.logged) << c.source;
    }
}

// Two grades of failure: a definition that is empty or no dictionary at all gives null, while a
// dictionary with some bad values still gives a system that uses defaults for those keys.
TEST_F(ParticleSystemTest, BadDefinitionsGiveNullOrKeepDefaults) {
    EXPECT_EQ(ParticleSystem::create(ValueMap()), nullptr);
    // The second argument names the source of the definition; it has to turn up in the log so that
    // the faulty file can be found.
    EXPECT_EQ(ParticleSystem::create(Value("particles.plist"), "particles.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create(Value(ValueVector{Value(1)})), nullptr);
    EXPECT_TRUE(logContains("particles.plist"));

    ValueMap d = definition(1, 2, 0);
    d["startColor"] = Value("red");          // not four reals
    d["endColor"] = reals({1, 1, 1});        // three
    d["sourcePosition"] = Value(12);         // not "{x,y}"
    d["startSize"] = Value(ValueMap{});      // not a number
    d["totalParticles"] = Value(1000000000); // far too many
    RefPtr<ParticleSystem> p(ParticleSystem::create(d));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getStartColor(), Color4F(1, 1, 1, 1));
    EXPECT_EQ(p->getSourcePosition(), Vec2::ZERO);
    // The default size is 8, not the 10 that definition() puts in, so this tells a real fallback
    // from a value left over.
    EXPECT_FLOAT_EQ(p->getStartSize(), 8.0f);
    // Too large a count is lowered to the cap instead of being refused.
    EXPECT_EQ(p->getTotalParticles(), ParticleSystem::kMaxParticles);
}

// The caller's map is changed after create(): one key gets a new value and another is erased.
// Neither change may reach the system, whether through its fields or through the dictionary it
// hands back.
TEST_F(ParticleSystemTest, TheDefinitionIsCopied) {
    ValueMap d = definition(1, 1, 0);
    RefPtr<ParticleSystem> p(ParticleSystem::create(d));
    d["duration"] = Value(9);
    d.erase("life");
    EXPECT_FLOAT_EQ(p->getDuration(), 1.0f);
    EXPECT_EQ(valueForKey(p->getDefinition(), "duration").asFloat(), 1.0f);
    EXPECT_FALSE(valueForKey(p->getDefinition(), "life").isNull());
}

TEST_F(ParticleSystemTest, IsActiveWhileItsTimeIsBelowTheDuration) {
    auto p = addSystem(definition(1.0f, 0.5f, 0.0f));
    // After 59 frames the elapsed time is 59/60 s, still below the duration of 1 s. The 60th frame
    // reaches it exactly, and reaching it already ends the activity.
    advance(59.0 / 60.0);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    step();
    EXPECT_FALSE(p->isActive());

    // kDurationInfinity marks a system without an end, so no elapsed time may switch it off.
    auto endless = addSystem(definition(ParticleSystem::kDurationInfinity, 0.5f, 0.0f));
    advance(30);
    EXPECT_TRUE(endless->isActive());
}

// A system is finished when the last particle it could have emitted must be dead: duration plus
// the longest possible life. Being inactive comes earlier and is not enough for removal.
TEST_F(ParticleSystemTest, FinishesAtDurationPlusLifePlusVarianceAndRemovesItselfThen) {
    struct Case {
        float duration, life, variance;
        int finishFrame; // 60 frames a second
    };
    // The frame numbers are that sum times 60. First row: 1 + 0.5 + 0.25 = 1.75 s, so 105 frames;
    // second: 1.5 s, so 90; third: 2.75 s, so 165.
    const Case cases[] = {{1.0f, 0.5f, 0.25f, 105}, {0.5f, 1.0f, 0.0f, 90}, {2.0f, 0.25f, 0.5f, 165}};
    for (const Case& c : cases) {
        // Two systems from the same definition differ in the removal flag alone, which shows that
        // finishing happens either way and that leaving the scene depends on the flag.
        auto removing = addSystem(definition(c.duration, c.life, c.variance));
        auto staying = addSystem(definition(c.duration, c.life, c.variance));
        removing->setAutoRemoveOnFinish(true);
        // Runs one frame fewer than the finish frame, so the checks below see the last moment
        // before the end and the next step() sees the end itself.
        for (int frame = 1; frame < c.finishFrame; ++frame)
            step();
        EXPECT_EQ(removing->getParent(), scene) << c.duration;
        EXPECT_FALSE(removing->isFinished());
        step();
        EXPECT_EQ(removing->getParent(), nullptr) << c.duration;
        EXPECT_FALSE(removing->isRunning());
        EXPECT_TRUE(staying->isFinished());
        EXPECT_EQ(staying->getParent(), scene);
        // Two more seconds make sure that a finished system without the flag stays where it is,
        // not just for one frame.
        advance(2);
        EXPECT_EQ(staying->getParent(), scene);
        // Takes the staying system out so that the next row starts with an empty scene again.
        staying->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, RemovedSystemIsDeletedWhenNothingElseHoldsIt) {
    // No RefPtr here on purpose of the case: the scene is the holder that counts. The system
    // finishes at 0.2 + 0.1 = 0.3 s, so p must not be touched after advance(1).
    ParticleSystem* p = ParticleSystem::create(definition(0.2f, 0.1f, 0.0f));
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    advance(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u); // and asan sees no use after the free
}

// The flag counts at the time of each update, not just at the moment of finishing. This system is
// done after 1 s with the flag off and stays; switching the flag on later takes it out with the
// next step rather than inside the setter.
TEST_F(ParticleSystemTest, AutoRemoveCanBeSwitchedOffAndOnAgain) {
    auto p = addSystem(definition(0.5f, 0.5f, 0.0f));
    p->setAutoRemoveOnFinish(true);
    p->setAutoRemoveOnFinish(false);
    advance(2);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParent(), scene);
    p->setAutoRemoveOnFinish(true);
    step();
    EXPECT_EQ(p->getParent(), nullptr);
}

// An endless system has no finish time until stopEmitting() is called. From then on it lasts for
// life plus variance, 0.5 + 0.25 = 0.75 s or 45 frames, and restart() cancels that countdown.
TEST_F(ParticleSystemTest, StopEmittingEndsNowAndRestartBeginsAgain) {
    auto p = addSystem(definition(ParticleSystem::kDurationInfinity, 0.5f, 0.25f));
    p->setAutoRemoveOnFinish(true);
    advance(1);
    const int emitted = p->getParticleCount();
    EXPECT_GT(emitted, 0);
    p->stopEmitting();
    EXPECT_FALSE(p->isActive());
    step();
    // The count may fall because old particles die in this frame, but it may not rise.
    EXPECT_LE(p->getParticleCount(), emitted); // none new

    // Together with the step above this is 31 frames after the stop, short of the 45 that would
    // remove the system, so restart() still finds it in the scene.
    advance(0.5);
    p->restart();
    EXPECT_TRUE(p->isActive());
    EXPECT_FLOAT_EQ(p->getElapsed(), 0.0f);
    // Two seconds is well past the moment at which the first stop would have finished the system.
    advance(2);
    EXPECT_EQ(p->getParent(), scene); // restarted: the earlier stop does not finish it

    p->stopEmitting();
    // 44 frames leave the system one short of the 45 that the second stop allows; the step after
    // that removes it.
    advance(44.0 / 60.0);
    EXPECT_EQ(p->getParent(), scene);
    step(); // 0.75 s after the stop
    EXPECT_EQ(p->getParent(), nullptr);
}

// A system outside any scene can be moved on by calling update() directly, even in steps of a
// whole second. Ten calls give exactly 10 s, and the eleventh and twelfth bring it to the duration
// of 12 s, where it stops being active.
TEST_F(ParticleSystemTest, DirectUpdatesPreWarm) {
    RefPtr<ParticleSystem> warmed(ParticleSystem::create(definition(12.0f, 3.0f, 0.0f)));
    for (int i = 0; i < 10; ++i)
        warmed->update(1.0f);
    EXPECT_FLOAT_EQ(warmed->getElapsed(), 10.0f);
    EXPECT_TRUE(warmed->isActive());
    EXPECT_GT(warmed->getParticleCount(), 0);
    warmed->update(1.0f);
    warmed->update(1.0f);
    EXPECT_FALSE(warmed->isActive()); // 12 s passed

    // Frames advance a system added to the scene in the same way.
    auto framed = addSystem(definition(12.0f, 3.0f, 0.0f));
    // Ten seconds are added up from 600 small frames here, so the sum is compared with a tolerance
    // instead of as an equal float.
    advance(10);
    EXPECT_NEAR(framed->getElapsed(), 10.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, TimeScaleSlowsIt) {
    // At a quarter of the speed, 2 s of frames count as 0.5 s for the system. The second
    // advance(2) brings it to 1 s, its full duration, and ends it.
    Director::getInstance()->getScheduler()->setTimeScale(0.25f);
    auto p = addSystem(definition(1.0f, 0.5f, 0.0f));
    advance(2);
    EXPECT_TRUE(p->isActive());
    EXPECT_NEAR(p->getElapsed(), 0.5f, 1e-3f);
    advance(2);
    EXPECT_FALSE(p->isActive());
}

// Time comes from the scheduler only for a system that is in the running scene and not paused. The
// 2 s spent paused are not made up later: the clock is still at zero when resume() is called, and
// it takes the second advance(2) to pass the duration.
TEST_F(ParticleSystemTest, PausedOrDetachedSystemsDoNotAdvance) {
    auto paused = addSystem(definition(1.0f, 0.5f, 0.0f));
    paused->pause();
    RefPtr<ParticleSystem> detached(ParticleSystem::create(definition(1.0f, 0.5f, 0.0f)));
    advance(2);
    EXPECT_FLOAT_EQ(paused->getElapsed(), 0.0f);
    EXPECT_FLOAT_EQ(detached->getElapsed(), 0.0f);
    EXPECT_TRUE(paused->isActive());
    paused->resume();
    advance(2);
    EXPECT_FALSE(paused->isActive());
}

// Setters used after the system is added, but before a frame has run, must count as if the
// definition had held those values, including the numbers derived from them.
TEST_F(ParticleSystemTest, ValuesSetBeforeTheFirstFrameTakeFullEffect) {
    ValueMap d = definition(0.5f, 1.0f, 0.0f);
    // Without the key the rate stays tied to the life and follows setLife(); a rate given in the
    // definition would be the fixed 20.
    d.erase("emissionRate");
    auto p = addSystem(d);
    p->setDuration(ParticleSystem::kDurationInfinity);
    p->setLife(4.0f); // the derived rate follows: 40 / 4 = 10 a second
    p->setStartSize(24.0f);
    p->setStartColor(Color4F(0.2f, 0.4f, 0.6f, 0.5f));
    p->setEndColor(Color4F(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10.0f);
    advance(1);
    EXPECT_TRUE(p->isActive());
    // Ten a second over one second gives 10 particles; one more or less is allowed because
    // fractions of a particle are carried from frame to frame.
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    std::vector<Rect> quads = particleQuads();
    ASSERT_FALSE(quads.empty());
    // The particles are up to a second apart in age, yet each measures 24: with no endSize in the
    // definition the size holds over the whole life.
    for (const Rect& q : quads)
        EXPECT_NEAR(q.size.width, 24.0f, 1e-3f);
    const DrawEntry* e = frame().find("ParticleSystem");
    ASSERT_NE(e, nullptr);
    // Each channel is multiplied by 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153, and the alpha
    // of 0.5 gives 127.5, which rounds up to 128.
    EXPECT_EQ(e->vertices[0].color, Color4B(51, 102, 153, 128));
}

// Alpha is compared exactly, at zero, in between and at one. A setter that forced it to opaque, or
// multiplied the colour by it, would fail here.
TEST_F(ParticleSystemTest, ColourSettersKeepTheAlphaAsGiven) {
    RefPtr<ParticleSystem> p(ParticleSystem::create(definition(1, 1, 0)));
    const Color4F colours[] = {{0.1f, 0.2f, 0.3f, 0.0f}, {1, 1, 1, 0.35f}, {0.5f, 0.5f, 0.5f, 1}};
    for (const Color4F& c : colours) {
        p->setStartColor(c);
        p->setEndColor(c);
        p->setStartColorVariance(c);
        p->setEndColorVariance(c);
        EXPECT_EQ(p->getStartColor().a, c.a);
        EXPECT_EQ(p->getEndColor().a, c.a);
        EXPECT_EQ(p->getStartColorVariance(), c);
        EXPECT_EQ(p->getEndColorVariance(), c);
    }
}

// Free particles stay where they were emitted, relative ones move along with the system's parent
// but not with the system, and grouped ones move with both.
TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        float shiftWhenSystemMoves, shiftWhenParentMoves;
    };
    // The shifts match the moves made below: the system goes from x 200 to 300, so 100, and its
    // parent from 0 to 50. Each shift is measured against the step before, so the two moves do not
    // add up.
    const Case cases[] = {{ParticleSystem::PositionType::Free, 0, 0},
                          {ParticleSystem::PositionType::Relative, 0, 50},
                          {ParticleSystem::PositionType::Grouped, 100, 50}};
    for (const Case& c : cases) {
        Node* holder = Node::create();
        scene->addChild(holder);
        // Emission is over after 0.1 s and the life is 10 s, so the same particles are there in
        // all three measurements and quad 0 is the same particle each time.
        ValueMap d = definition(0.1f, 10.0f, 0.0f); // a few particles that live on
        RefPtr<ParticleSystem> p(ParticleSystem::create(d));
        // The type is set before any particle exists, so none is emitted under another one.
        p->setPositionType(c.type);
        p->setPosition(200, 300);
        holder->addChild(p.get());
        advance(0.5);
        std::vector<Rect> before = particleQuads();
        ASSERT_FALSE(before.empty());
        EXPECT_NEAR(before[0].getMidX(), 200, 1e-3f);
        EXPECT_NEAR(before[0].getMidY(), 300, 1e-3f);
        p->setPosition(300, 300);
        step();
        std::vector<Rect> moved = particleQuads();
        ASSERT_EQ(moved.size(), before.size());
        EXPECT_NEAR(moved[0].getMidX() - before[0].getMidX(), c.shiftWhenSystemMoves, 1e-3f);
        holder->setPosition(50, 0);
        step();
        std::vector<Rect> parentMoved = particleQuads();
        EXPECT_NEAR(parentMoved[0].getMidX() - moved[0].getMidX(), c.shiftWhenParentMoves, 1e-3f);
        // Removes the system along with its parent; otherwise the next row would also collect
        // these quads.
        holder->removeFromParent();
    }
}

// Speed and gravity play no part in this mode: a particle's place comes from an angle and a radius
// about the source. At 90 degrees a second the 60 frames turn it by a quarter circle, and the
// distance of 40 has to hold in every frame.
TEST_F(ParticleSystemTest, RadiusModeCirclesTheSource) {
    ValueMap d = definition(0.2f, 10.0f, 0.0f);
    d["emitterMode"] = Value("radius");
    d["startRadius"] = Value(40);
    d["rotatePerSecond"] = Value(90);
    d["angle"] = Value(0);
    auto p = addSystem(d);
    p->setPosition(500, 400);
    for (int i = 0; i < 60; ++i) {
        step();
        for (const Rect& q : particleQuads())
            EXPECT_NEAR(Vec2(q.getMidX(), q.getMidY()).distance(Vec2(500, 400)), 40.0f, 1e-2f);
    }
    // Guards the loop above, which would pass without checking anything if no quads were drawn:
    // 0.2 s at 20 a second makes 4.
    EXPECT_EQ(particleQuads().size(), 4u);
}

// Position, size and direction vary at random here, yet a second system must repeat the first one.
// Its random numbers therefore may not carry on from where an earlier system left off.
TEST_F(ParticleSystemTest, SameDefinitionGivesTheSameParticles) {
    ValueMap d = definition(ParticleSystem::kDurationInfinity, 1.0f, 0.5f);
    d["speed"] = Value(100);
    d["speedVariance"] = Value(50);
    d["angleVariance"] = Value(180);
    d["startSizeVariance"] = Value(4);
    auto a = addSystem(d);
    advance(1);
    std::vector<Rect> first = particleQuads();
    // The first system has to be gone before the second is measured, as particleQuads() would
    // return both together.
    a->removeFromParent();
    auto b = addSystem(d);
    advance(1);
    std::vector<Rect> second = particleQuads();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i] == second[i]) << i;
}

// Code that seeds the C library's generator relies on getting its own sequence. A single call to
// rand() by particles or labels would shift the numbers that follow, and the comparison at the end
// would show it.
TEST_F(ParticleSystemTest, ParticlesAndLabelsLeaveTheCLibraryRandomSequenceAlone) {
    const unsigned seed = 20240607u;
    std::srand(seed);
    std::vector<int> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back(std::rand());

    // The same seed puts the sequence back to its start, so the 16 numbers drawn after the engine
    // has run must be the 16 recorded above.
    std::srand(seed);
    // The variances matter: without them a system might have no need of random numbers, and the
    // test would prove little.
    ValueMap d = definition(0.5f, 0.5f, 0.5f);
    d["speedVariance"] = Value(30);
    d["angleVariance"] = Value(90);
    auto p = addSystem(d);
    p->setAutoRemoveOnFinish(true);
    RefPtr<ParticleSystem> warm(ParticleSystem::create(d));
    for (int i = 0; i < 10; ++i)
        warm->update(1.0f);
    Label* label =
        Label::createWithBitmapFont(std::string(SKERRIN_SOURCE_DIR) + "/tests/engine/data/tiny.fnt",
                                    "aa bb cc", TextHAlignment::Center, 40);
    ASSERT_NE(label, nullptr);
    label->enableShadow();
    scene->addChild(label);
    // A new text in each frame, 100000 to 100059, makes the label lay itself out again every time
    // while the particles run.
    for (int i = 0; i < 60; ++i) {
        label->setString(std::to_string(100000 + i));
        step();
    }
    label->removeFromParent();
    // The 60 frames above and this second make 2 s, past the system's finish at 0.5 + 0.5 + 0.5 =
    // 1.5 s, so its removal is covered as well.
    advance(1);
    EXPECT_EQ(p->getParent(), nullptr);
    std::vector<int> after;
    for (int i = 0; i < 16; ++i)
        after.push_back(std::rand());
    EXPECT_EQ(after, expected);
}

// A texture name is looked for first in the folder of the definition file, then through the search
// paths. Names that lead out of those folders are refused, and a system without a texture still
// draws plain squares.
TEST_F(ParticleSystemTest, FindsItsTextureBesideTheDefinitionOrThroughTheSearchPaths) {
    FileUtils* files = FileUtils::getInstance();
    // The file settings belong to a shared object, so they are kept here and put back at the end
    // for the tests that follow.
    const std::string oldRoot = files->getResourceRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setResourceRoot(SKERRIN_ASSETS_DIR);
    files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    files->setSearchPaths({"fonts/SD"});
    const std::string definitionFile = std::string(SKERRIN_SOURCE_DIR) + "/tests/engine/data/sparks.plist";

    struct Case {
        const char* texture;
        std::string definitionFile;
        const char* key; // part of the drawn texture key; "" for untextured
        bool logged;
    };
    // In the fifth row the path leads back to the very tiny.png that the first row finds, so it is
    // refused for its form and not because the file is absent. The fourth row has no definition
    // file, which leaves just the search paths.
    const Case cases[] = {
        {"tiny.png", definitionFile, "tests/engine/data/tiny.png", false},  // beside the definition
        {"fontSmall.png", definitionFile, "fonts/SD/fontSmall.png", false}, // not beside: search paths
        {"fontSmall.png", "", "fonts/SD/fontSmall.png", false},
        {"tiny.png", "", "", true},                     // found nowhere
        {"../data/tiny.png", definitionFile, "", true}, // leaves the folders
        {"/etc/hostname", definitionFile, "", true},
    };
    for (const Case& c : cases) {
        clearLog();
        ValueMap d = definition(0.5f, 1.0f, 0.0f);
        d["textureFileName"] = Value(c.texture);
        RefPtr<ParticleSystem> p(ParticleSystem::create(d, c.definitionFile));
        ASSERT_TRUE(p) << c.texture;
        EXPECT_EQ(p->getTexture() != nullptr, c.key[0] != '\0') << c.texture;
        // A failed lookup is told in exactly one line, and a successful one in none.
        EXPECT_EQ(logLines().size(), c.logged ? 1u : 0u) << c.texture;
        scene->addChild(p.get());
        advance(0.25);
        const DrawEntry* e = frame().find("ParticleSystem");
        ASSERT_NE(e, nullptr) << c.texture; // textured or not, particles are drawn
        if (c.key[0]) {
            EXPECT_NE(e->textureKey.find(c.key), std::string::npos) << e->textureKey;
        } else {
            EXPECT_EQ(e->texture, nullptr);
            EXPECT_NEAR(e->getBounds().size.width, 10.0f, 1e-3f); // a square of the particle's size
        }
        p->removeFromParent();
    }
    files->setResourceRoot(oldRoot);
    files->setSearchPaths(oldPaths);
}

// Code that knows just the TextureHolder interface must reach the same texture and blend function
// as code that holds the ParticleSystem.
TEST_F(ParticleSystemTest, SetTextureAndBlendThroughTheTextureHolder) {
    auto p = addSystem(definition(ParticleSystem::kDurationInfinity, 1.0f, 0.0f));
    TextureHolder* holder = p.get();
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(std::string(SKERRIN_SOURCE_DIR) +
                                                                            "/tests/engine/data/tiny.png");
    ASSERT_NE(texture, nullptr);
    holder->setTexture(texture);
    holder->setBlendFunc(kAdditive);
    EXPECT_EQ(holder->getTexture(), texture);
    EXPECT_TRUE(p->isBlendAdditive());
    // Switching additive off gives the plain alpha blend, not whatever blend was set before.
    p->setBlendAdditive(false);
    EXPECT_EQ(holder->getBlendFunc(), kAlphaNonPremultiplied);
    p->setBlendAdditive(true);
    advance(0.5);
    const DrawEntry* e = frame().find("ParticleSystem");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->texture, texture);
    EXPECT_EQ(e->blend, kAdditive);
    // Each live particle is one draw entry, so the two counts have to agree.
    EXPECT_EQ(frame().count("ParticleSystem"), static_cast<size_t>(p->getParticleCount()));
}

namespace {

// Every field an emitter takes from its definition, and the texture it chose.
void expectSameEmitter(const ParticleSystem& a, const ParticleSystem& b, const std::string& what) {
    // Floats are compared exactly, since both emitters must have read the same numbers in the same
    // way. Textures are compared by pointer, so both must share one object. A new emitter field
    // needs a line here, or a difference in it would pass unnoticed. The trace adds the file's
    // name to every failure below.
    SCOPED_TRACE(what);
    EXPECT_EQ(a.getTotalParticles(), b.getTotalParticles());
    EXPECT_EQ(a.getDuration(), b.getDuration());
    EXPECT_EQ(a.getEmissionRate(), b.getEmissionRate());
    EXPECT_EQ(a.getEmitterMode(), b.getEmitterMode());
    EXPECT_EQ(a.getPositionType(), b.getPositionType());
    EXPECT_EQ(a.getSourcePosition(), b.getSourcePosition());
    EXPECT_EQ(a.getPositionVariance(), b.getPositionVariance());
    EXPECT_EQ(a.getLife(), b.getLife());
    EXPECT_EQ(a.getLifeVariance(), b.getLifeVariance());
    EXPECT_EQ(a.getAngle(), b.getAngle());
    EXPECT_EQ(a.getAngleVariance(), b.getAngleVariance());
    EXPECT_EQ(a.getStartSize(), b.getStartSize());
    EXPECT_EQ(a.getStartSizeVariance(), b.getStartSizeVariance());
    EXPECT_EQ(a.getEndSize(), b.getEndSize());
    EXPECT_EQ(a.getEndSizeVariance(), b.getEndSizeVariance());
    EXPECT_EQ(a.getStartColor(), b.getStartColor());
    EXPECT_EQ(a.getStartColorVariance(), b.getStartColorVariance());
    EXPECT_EQ(a.getEndColor(), b.getEndColor());
    EXPECT_EQ(a.getEndColorVariance(), b.getEndColorVariance());
    EXPECT_EQ(a.getStartSpin(), b.getStartSpin());
    EXPECT_EQ(a.getStartSpinVariance(), b.getStartSpinVariance());
    EXPECT_EQ(a.getEndSpin(), b.getEndSpin());
    EXPECT_EQ(a.getEndSpinVariance(), b.getEndSpinVariance());
    EXPECT_EQ(a.getSpeed(), b.getSpeed());
    EXPECT_EQ(a.getSpeedVariance(), b.getSpeedVariance());
    EXPECT_EQ(a.getGravity(), b.getGravity());
    EXPECT_EQ(a.getRadialAcceleration(), b.getRadialAcceleration());
    EXPECT_EQ(a.getRadialAccelerationVariance(), b.getRadialAccelerationVariance());
    EXPECT_EQ(a.getTangentialAcceleration(), b.getTangentialAcceleration());
    EXPECT_EQ(a.getTangentialAccelerationVariance(), b.getTangentialAccelerationVariance());
    EXPECT_EQ(a.getStartRadius(), b.getStartRadius());
    EXPECT_EQ(a.getStartRadiusVariance(), b.getStartRadiusVariance());
    EXPECT_EQ(a.getEndRadius(), b.getEndRadius());
    EXPECT_EQ(a.getEndRadiusVariance(), b.getEndRadiusVariance());
    EXPECT_EQ(a.getRotatePerSecond(), b.getRotatePerSecond());
    EXPECT_EQ(a.getRotatePerSecondVariance(), b.getRotatePerSecondVariance());
    EXPECT_EQ(a.getBlendFunc(), b.getBlendFunc());
    EXPECT_EQ(a.getTexture(), b.getTexture());
    EXPECT_EQ(a.getTextureFileName(), b.getTextureFileName());
    EXPECT_TRUE(a.getDefinition() == b.getDefinition());
}

// The numbers an emitter keeps as the file writes them (the screen scale is the game's).
void expectNumbersAsWritten(const ParticleSystem& p, const ValueMap& map, const std::string& what) {
    // Pairs a key with the getter that should return its number, so one loop can check them all.
    struct Field {
        const char* key;
        float (ParticleSystem::*get)() const;
    };
    static const Field fields[] = {
        {"duration", &ParticleSystem::getDuration},
        {"life", &ParticleSystem::getLife},
        {"lifeVariance", &ParticleSystem::getLifeVariance},
        {"angle", &ParticleSystem::getAngle},
        {"angleVariance", &ParticleSystem::getAngleVariance},
        {"startSize", &ParticleSystem::getStartSize},
        {"startSizeVariance", &ParticleSystem::getStartSizeVariance},
        {"endSize", &ParticleSystem::getEndSize},
        {"endSizeVariance", &ParticleSystem::getEndSizeVariance},
        {"startSpin", &ParticleSystem::getStartSpin},
        {"startSpinVariance", &ParticleSystem::getStartSpinVariance},
        {"endSpin", &ParticleSystem::getEndSpin},
        {"endSpinVariance", &ParticleSystem::getEndSpinVariance},
        {"speed", &ParticleSystem::getSpeed},
        {"speedVariance", &ParticleSystem::getSpeedVariance},
        {"radialAcceleration", &ParticleSystem::getRadialAcceleration},
        {"radialAccelerationVariance", &ParticleSystem::getRadialAccelerationVariance},
        {"tangentialAcceleration", &ParticleSystem::getTangentialAcceleration},
        {"tangentialAccelerationVariance", &ParticleSystem::getTangentialAccelerationVariance},
        {"startRadius", &ParticleSystem::getStartRadius},
        {"startRadiusVariance", &ParticleSystem::getStartRadiusVariance},
        {"endRadius", &ParticleSystem::getEndRadius},
        {"endRadiusVariance", &ParticleSystem::getEndRadiusVariance},
        {"rotatePerSecond", &ParticleSystem::getRotatePerSecond},
        {"rotatePerSecondVariance", &ParticleSystem::getRotatePerSecondVariance},
    };
    for (const Field& f : fields) {
        // Keys that are missing, or that hold something other than a number, are passed over,
        // because the emitter then uses a default that the file does not state.
        const Value& v = valueForKey(map, f.key);
        if (v.getType() == Value::Type::Int || v.getType() == Value::Type::Float ||
            v.getType() == Value::Type::Double) {
            EXPECT_EQ((p.*f.get)(), v.asFloat()) << what << ": " << f.key;
        }
    }
    // A negative rate counts as zero. Without the key the rate is derived from the count and the
    // life, so there is no written number to compare.
    if (!valueForKey(map, "emissionRate").isNull()) {
        EXPECT_EQ(p.getEmissionRate(), std::max(0.0f, valueForKey(map, "emissionRate").asFloat())) << what;
    }
    // Compared without the cap, so a definition file that asks for more than kMaxParticles fails
    // here.
    if (!valueForKey(map, "totalParticles").isNull()) {
        EXPECT_EQ(p.getTotalParticles(), valueForKey(map, "totalParticles").asInt()) << what;
    }
}

// Looks in the folder itself and not below it. A directory is listed in no fixed order, so the
// names are sorted to keep runs and their failures in the same order. A missing folder throws.
std::vector<std::string> definitionFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".plist") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// The repository's own effects and the generated ones: an emitter from the parsed
// definition equals one from the dictionary, field by field, texture, log lines and
// the particles it then emits.
TEST_F(ParticleSystemTest, EmittersFromAParsedDefinitionEqualThoseFromTheDictionary) {
    for (const std::string& folder : {std::string(SKERRIN_ASSETS_DIR) + "/particles",
                                      std::string(SKERRIN_GENERATED_ASSETS_DIR) + "/particles"}) {
        const std::vector<std::string> files = definitionFilesIn(folder);
        // An empty folder would let the test pass without having compared a single file.
        ASSERT_FALSE(files.empty()) << folder;
        for (const std::string& file : files) {
            const ValueMap map = FileUtils::getInstance()->readValueMap(file);
            ASSERT_FALSE(map.empty()) << file;
            // The log is cleared before each way of reading, so the lines of the dictionary path
            // and those of the parse can be held against each other.
            clearLog();
            RefPtr<ParticleSystem> fromMap(ParticleSystem::create(map, file));
            const std::vector<std::string> mapLog = logLines();
            clearLog();
            std::shared_ptr<const ParticleDefinition> parsed = ParticleDefinition::parse(map, file);
            const std::vector<std::string> parseLog = logLines();
            ASSERT_TRUE(fromMap && parsed) << file;
            EXPECT_EQ(parseLog, mapLog) << file;
            clearLog();
            RefPtr<ParticleSystem> first(ParticleSystem::create(parsed));
            // A second emitter from the same object shows that making the first one did not change
            // the parsed definition.
            RefPtr<ParticleSystem> second(ParticleSystem::create(parsed));
            ASSERT_TRUE(first && second) << file;
            // The message after the check is built on failure alone, so front() is not reached
            // while the log is empty.
            EXPECT_TRUE(logLines().empty()) << file << ": " << logLines().front();
            expectSameEmitter(*fromMap, *first, file);
            expectSameEmitter(*fromMap, *second, file);
            expectNumbersAsWritten(*first, map, file);
            // The same object is expected back, shared between the emitters, and not an equal
            // copy.
            EXPECT_EQ(first->getParsedDefinition(), parsed);
            EXPECT_EQ(fromMap->getTextureFileName().empty(), fromMap->getTexture() == nullptr) << file;

            // Equal fields should lead to equal behaviour, so both emitters run the same 20
            // updates before their counts and activity are compared.
            for (int i = 0; i < 20; ++i) {
                fromMap->update(kFrameTime);
                first->update(kFrameTime);
            }
            EXPECT_EQ(first->getParticleCount(), fromMap->getParticleCount()) << file;
            EXPECT_EQ(first->isActive(), fromMap->isActive()) << file;
        }
    }
}

// Bad values and a texture outside the folders are told once, by the parse; the
// emitters made from it say nothing.
TEST_F(ParticleSystemTest, AParsedDefinitionLogsItsFaultsOnceForAllItsEmitters) {
    // Six faults of different kinds, one log line each: a list for speed, a number for gravity, a
    // word for the colour, an unknown mode, a count above the cap and a texture path that leaves
    // the folder.
    ValueMap d = definition(0.5f, 1.0f, 0.0f);
    d["speed"] = reals({1, 2});
    d["gravity"] = Value(3);
    d["startColor"] = Value("red");
    d["emitterMode"] = Value("sideways");
    d["totalParticles"] = Value(20000);
    d["textureFileName"] = Value("../secret.png");
    clearLog();
    RefPtr<ParticleSystem> fromMap(ParticleSystem::create(d, "bad.plist"));
    const std::vector<std::string> mapLog = logLines();
    EXPECT_EQ(mapLog.size(), 6u);
    clearLog();
    std::shared_ptr<const ParticleDefinition> parsed = ParticleDefinition::parse(d, "bad.plist");
    EXPECT_EQ(logLines(), mapLog);
    ASSERT_TRUE(parsed);
    // The refused texture is recorded as an empty path, so the emitters have nothing left to look
    // for or to complain about.
    EXPECT_TRUE(parsed->texturePath.empty());
    EXPECT_EQ(parsed->totalParticles, ParticleSystem::kMaxParticles);
    clearLog();
    for (int i = 0; i < 3; ++i) {
        RefPtr<ParticleSystem> p(ParticleSystem::create(parsed));
        ASSERT_TRUE(p);
        expectSameEmitter(*fromMap, *p, "bad.plist");
    }
    EXPECT_TRUE(logLines().empty());

    // An empty dictionary gives no parsed definition at all, and create() answers a null one with
    // null, so a failed parse can be passed straight on.
    EXPECT_EQ(ParticleDefinition::parse(ValueMap(), "empty.plist"), nullptr);
    EXPECT_TRUE(logContains("empty.plist is empty"));
    EXPECT_EQ(ParticleSystem::create(std::shared_ptr<const ParticleDefinition>()), nullptr);
}

// The texture path is resolved with the definition: later emitters take the cached
// texture by it, without looking for the file again.
TEST_F(ParticleSystemTest, EmittersFromAParsedDefinitionDoNotLookForTheTextureAgain) {
    // Works on a copy of the picture in a temporary folder, because the file is deleted halfway
    // through.
    const std::string folder = tempDir() + "/effects";
    std::filesystem::create_directories(folder);
    const std::string source = std::string(SKERRIN_SOURCE_DIR) + "/tests/engine/data/tiny.png";
    std::filesystem::copy_file(source, folder + "/tiny.png");
    ValueMap d = definition(0.5f, 1.0f, 0.0f);
    d["textureFileName"] = Value("tiny.png");
    const std::string file = folder + "/sparks.plist";
    std::shared_ptr<const ParticleDefinition> parsed = ParticleDefinition::parse(d, file);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->textureFileName, "tiny.png");
    EXPECT_EQ(parsed->texturePath, folder + "/tiny.png");
    RefPtr<ParticleSystem> first(ParticleSystem::create(parsed));
    ASSERT_TRUE(first && first->getTexture());

    // With the file gone and the remembered lookups dropped, a new search would have to fail. The
    // second emitter can thus get its texture only from the stored path and the texture cache.
    std::filesystem::remove(folder + "/tiny.png");
    FileUtils::getInstance()->purgeLookupCache();
    clearLog();
    RefPtr<ParticleSystem> second(ParticleSystem::create(parsed));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_TRUE(logLines().empty());
    // The dictionary path looks again, and finds nothing now.
    RefPtr<ParticleSystem> fromMap(ParticleSystem::create(d, file));
    // A missing texture does not stop the system from being made; it comes without one and the log
    // says so.
    ASSERT_TRUE(fromMap);
    EXPECT_EQ(fromMap->getTexture(), nullptr);
    EXPECT_TRUE(logContains("not found"));
}

// A particle's colour reaches its vertices rounded to the nearest byte, halves up, clamped to
// 0..1 first; an unspun particle is a square of its size about its centre.
TEST_F(ParticleSystemTest, DrawnColoursRoundToTheNearestByteAndUnspunParticlesAreSquare) {
    // The values sit around the rounding steps: 0.25 gives 63.75 and so 64, 0.5 gives 127.5 and so
    // 128, 0.9999 gives 254.97 and so 255, and 0.0019 gives 0.48 and so 0.
    const float channels[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f / 3.0f, 0.9999f, 0.0019f, 1.0f};
    for (float c : channels) {
        for (float spin : {0.0f, 30.0f}) {
            ValueMap d = definition(0.1f, 10.0f, 0.0f);
            // Green runs opposite to the other channels, so a mix-up with red or alpha shows.
            // Start and end colour are the same, which keeps the particle's age out of the result.
            d["startColor"] = reals({c, 1.0f - c, c, c});
            d["endColor"] = reals({c, 1.0f - c, c, c});
            d["startSpin"] = Value(spin);
            auto p = addSystem(d);
            p->setPosition(300, 200);
            advance(0.2);
            // Remembers that at least one particle was seen; otherwise a frame without any would
            // pass the loop unchecked.
            bool drawn = false;
            for (const DrawEntry& e : frame().entries) {
                if (e.sourceType != "ParticleSystem") continue;
                drawn = true;
                ASSERT_EQ(e.vertices.size(), 4u);
                // lround takes halves away from zero, which for these values, never negative,
                // means up.
                auto byte = [](float v) { return std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
                for (const Vertex& v : e.vertices) {
                    EXPECT_EQ(v.color.r, byte(c * 255.0f / 255.0f)) << c;
                    EXPECT_EQ(v.color.g, byte((1.0f - c) * 255.0f / 255.0f)) << c;
                    EXPECT_EQ(v.color.a, byte(c * 1.0f)) << c;
                }
                const Rect bounds = e.getBounds();
                if (spin == 0.0f) {
                    EXPECT_FLOAT_EQ(bounds.size.width, 10.0f);
                    EXPECT_FLOAT_EQ(bounds.size.height, 10.0f);
                } else { // a turned square reaches further along the axes
                    // A square of 10 turned by 30 degrees spans 10 * (cos 30 + sin 30), about
                    // 13.7, so 10.5 leaves ample room while still ruling out an unturned one.
                    EXPECT_GT(bounds.size.width, 10.5f);
                }
                EXPECT_NEAR(bounds.getMidX(), 300.0f, 1e-3f);
            }
            EXPECT_TRUE(drawn) << c;
            p->removeFromParent();
        }
    }
}
