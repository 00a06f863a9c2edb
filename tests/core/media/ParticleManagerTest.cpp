// Particle definitions read once and systems scaled to the screen.
#include <ostream>
#include <string>

#include "common/GameFixture.h"
#include "core/media/ParticleManager.h"
#include "engine/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/ParticleDefinition.h"
#include "engine/scene/ParticleSystem.h"

namespace {

// Builds small particle definitions as property lists, has the manager load them and compares the
// resulting systems with the written numbers. The fixture puts its own directory first in the
// search order, so a bare file name finds the test's file. From there a definition is read and
// parsed into the manager's cache, and systems are made from it and scaled to the current screen.
// Because of that cache, a test must write a file and set the frame size before it first asks for
// a system.
std::string definition(const std::string& texture, const std::string& mode, float startSize,
                       const std::string& extra = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>textureFileName</key><string>" +
           texture +
           "</string>"
           "<key>emitterMode</key><string>" +
           mode +
           "</string>"
           "<key>duration</key><real>0.5</real><key>life</key><real>0.8</real><key>angle</key><real>30</real>"
           "<key>emissionRate</key><real>40</real><key>startSpin</key><real>15</real>"
           "<key>sourcePosition</key><string>{10,-4}</string><key>positionVariance</key><string>{6,2}</"
           "string>"
           "<key>startSize</key><real>" +
           std::to_string(startSize) +
           "</real>"
           "<key>startSizeVariance</key><real>3</real><key>endSize</key><real>5</real>"
           "<key>endSizeVariance</key><real>1</real><key>speed</key><real>100</real>"
           "<key>speedVariance</key><real>20</real><key>gravity</key><string>{0,-50}</string>"
           "<key>startRadius</key><real>40</real><key>startRadiusVariance</key><real>4</real>"
           "<key>endRadius</key><real>10</real><key>endRadiusVariance</key><real>2</real>" +
           extra + "</dict></plist>";
}

// Adds a private particle directory to the game fixture and a shortcut to the manager under test.
class ParticleManagerTest : public GameTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the lines after it rely on the fixture's temporary
        // directory.
        GameTest::SetUp();
        searchFirstIn(tempDir() + "/particles");
    }
    // Writes into the directory that SetUp() put first in the search order. Rewriting a name that
    // was already loaded has no effect on later systems.
    void writeDefinition(const std::string& name, const std::string& contents) {
        writeFile("particles/" + name, contents);
    }
    ParticleManager* manager() { return ParticleManager::getInstance(); }
};

TEST_F(ParticleManagerTest, TwoSystemsFromOneFileReadItOnce) {
    writeDefinition("particlesTest.plist", definition("spark.png", "gravity", 20));
    engine::ParticleSystem* first = manager()->createParticlesWithFile("particlesTest.plist");
    ASSERT_NE(first, nullptr);
    // A changed file is not read again: the cached definition is.
    writeDefinition("particlesTest.plist", definition("spark.png", "gravity", 99));
    engine::ParticleSystem* second = manager()->createParticlesWithFile("particlesTest.plist");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // 20 is the size in the first version of the file; 99 would mean that the rewritten file had
    // been read.
    EXPECT_FLOAT_EQ(second->getStartSize(), 20.0f);
    EXPECT_EQ(manager()->getCachedCount(), 1u);
    EXPECT_EQ(second->getParent(), nullptr);
    // No frame is stepped in this test, so the autorelease pool still holds the single reference.
    // A caller that wants to keep the system must add it to a parent or retain it.
    EXPECT_EQ(second->getReferenceCount(), 1u) << "autoreleased, owned by nobody yet";
}

// The texture name as written in the file and the name the manager should give for it.
struct TextureCase {
    const char* written;
    const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the text when a case fails, instead
// of the raw bytes of the struct.
void PrintTo(const TextureCase& c, std::ostream* os) {
    *os << "texture \"" << c.written << "\"";
}

class ParticleTextureNameTest : public ParticleManagerTest,
                                public ::testing::WithParamInterface<TextureCase> {};

TEST_P(ParticleTextureNameTest, UnnamedTextureTakesTheFileNameWithTiff) {
    writeDefinition("particlesSnow.plist", definition(GetParam().written, "gravity", 8));
    EXPECT_EQ(engine::valueForKey(manager()->getParticlesDictionaryWithFile("particlesSnow.plist"),
                                  "textureFileName")
                  .asString(),
              GetParam().expected);
}

// The same rule seen through the other two routes, the created system and the parsed definition,
// so that the three cannot drift apart.
TEST_P(ParticleTextureNameTest, SystemsNameTheTextureOfTheParsedDefinition) {
    writeDefinition("particlesSnow.plist", definition(GetParam().written, "gravity", 8));
    engine::ParticleSystem* system = manager()->createParticlesWithFile("particlesSnow.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTextureFileName(), GetParam().expected);
    EXPECT_EQ(manager()->getParticleDefinitionWithFile("particlesSnow.plist")->textureFileName,
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ParticleTextureNameTest,
                         ::testing::Values(TextureCase{"(null).tiff", "particlesSnow.plist.tiff"},
                                           TextureCase{"spark.png", "spark.png"},
                                           TextureCase{"(null).png", "(null).png"}));

// One parse per file: every system shares it, a bad value is told once, and scaling one
// system to the screen leaves the definition the next one is made from as it was.
TEST_F(ParticleManagerTest, SystemsShareOneParsedDefinitionAndScaleTheirOwnCopy) {
    // Twice the 1024 x 768 reference, so the scale factor is 2.
    view()->setFrameSize(2048, 1536);
    // The unknown blend name makes parsing log a message, which serves below as a counter of
    // parses.
    writeDefinition("particlesBad.plist", definition("spark.png", "gravity", 20,
                                                     "<key>blendSource</key><string>sideways</string>"));
    clearLog();
    std::shared_ptr<const engine::ParticleDefinition> parsed =
        manager()->getParticleDefinitionWithFile("particlesBad.plist");
    ASSERT_TRUE(parsed);
    for (int i = 0; i < 3; ++i) {
        engine::ParticleSystem* system = manager()->createParticlesWithFile("particlesBad.plist");
        ASSERT_NE(system, nullptr);
        // Compares pointers, not contents: the systems must hold the very definition that was
        // parsed first.
        EXPECT_EQ(system->getParsedDefinition(), parsed);
        // 20 * 2 = 40 and 100 * 2 = 200 in each round. If scaling wrote into the shared
        // definition, the second system would come out at 80 and 400.
        EXPECT_FLOAT_EQ(system->getStartSize(), 40.0f);
        EXPECT_FLOAT_EQ(system->getSpeed(), 200.0f);
    }
    EXPECT_FLOAT_EQ(parsed->startSize, 20.0f);
    // Four requests were made, one for the definition and three for systems, yet the message
    // appears once.
    EXPECT_EQ(countLogLines("unknown blendSource"), 1);
    EXPECT_EQ(manager()->getParticleDefinitionWithFile("particlesNowhere.plist"), nullptr);
}

TEST_F(ParticleManagerTest, DictionaryIsACopyOfTheCache) {
    writeDefinition("particlesTest.plist", definition("spark.png", "gravity", 20));
    engine::ValueMap copy = manager()->getParticlesDictionaryWithFile("particlesTest.plist");
    // If the map shared storage with the cache, the system created next would start at size 1
    // instead of 20.
    copy["startSize"] = engine::Value(1.0);
    EXPECT_FLOAT_EQ(manager()->createParticlesWithFile("particlesTest.plist")->getStartSize(), 20.0f);
}

// A screen size with the factor k by which lengths should grow on it; name becomes the suffix of
// the test's name.
struct ScaleCase {
    const char* name;
    float width, height;
    float k;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ParticleScaleTest : public ParticleManagerTest, public ::testing::WithParamInterface<ScaleCase> {};

// Both files carry gravity and radius values and differ only in emitterMode. A value scaled in the
// wrong mode therefore shows up as a changed number.
TEST_P(ParticleScaleTest, GeometryScalesWithTheScreenAndTheRestStays) {
    // Set before any system is created, because the scale is applied at creation.
    view()->setFrameSize(GetParam().width, GetParam().height);
    const float k = GetParam().k;
    writeDefinition("particlesGravity.plist", definition("spark.png", "gravity", 20));
    writeDefinition("particlesRadius.plist", definition("spark.png", "radius", 20));

    engine::ParticleSystem* g = manager()->createParticlesWithFile("particlesGravity.plist");
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->getSourcePosition().x, 10 * k, 1e-3f);
    // Negative values scale like positive ones: on the double screen -4 becomes -8, and the
    // gravity of -50 becomes -100.
    EXPECT_NEAR(g->getSourcePosition().y, -4 * k, 1e-3f);
    EXPECT_NEAR(g->getPositionVariance().x, 6 * k, 1e-3f);
    EXPECT_NEAR(g->getPositionVariance().y, 2 * k, 1e-3f);
    EXPECT_NEAR(g->getStartSize(), 20 * k, 1e-3f);
    EXPECT_NEAR(g->getStartSizeVariance(), 3 * k, 1e-3f);
    EXPECT_NEAR(g->getEndSize(), 5 * k, 1e-3f);
    EXPECT_NEAR(g->getEndSizeVariance(), 1 * k, 1e-3f);
    EXPECT_NEAR(g->getSpeed(), 100 * k, 1e-2f);
    EXPECT_NEAR(g->getSpeedVariance(), 20 * k, 1e-3f);
    EXPECT_NEAR(g->getGravity().y, -50 * k, 1e-3f);
    EXPECT_FLOAT_EQ(g->getStartRadius(), 40.0f) << "radii belong to radius mode";
    // Left as defined.
    EXPECT_FLOAT_EQ(g->getAngle(), 30.0f);
    EXPECT_FLOAT_EQ(g->getLife(), 0.8f);
    EXPECT_FLOAT_EQ(g->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(g->getEmissionRate(), 40.0f);
    EXPECT_FLOAT_EQ(g->getStartSpin(), 15.0f);

    engine::ParticleSystem* r = manager()->createParticlesWithFile("particlesRadius.plist");
    ASSERT_NE(r, nullptr);
    // In radius mode the radii take over the scaling: 40 becomes 80 on the double screen and about
    // 64.95 on the phone.
    EXPECT_NEAR(r->getStartRadius(), 40 * k, 1e-3f);
    EXPECT_NEAR(r->getStartRadiusVariance(), 4 * k, 1e-3f);
    EXPECT_NEAR(r->getEndRadius(), 10 * k, 1e-3f);
    EXPECT_NEAR(r->getEndRadiusVariance(), 2 * k, 1e-3f);
    EXPECT_FLOAT_EQ(r->getSpeed(), 100.0f) << "speed belongs to gravity mode";
    // Particle sizes are lengths in either mode, so they scale here as well.
    EXPECT_NEAR(r->getStartSize(), 20 * k, 1e-3f);
}

// The phone's factor is about 1.624. That is neither the width ratio 1920 / 1024 = 1.875 nor the
// height ratio 1080 / 768 = 1.406, so scaling by one side alone fails this case.
INSTANTIATE_TEST_SUITE_P(Screens, ParticleScaleTest,
                         ::testing::Values(ScaleCase{"Reference", 1024, 768, 1.0f},
                                           ScaleCase{"Double", 2048, 1536, 2.0f},
                                           ScaleCase{"Phone", 1920, 1080, 1440.0f / 886.81f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a name
                             // suffix and needs the suffixes to be unique, which limits what a new
                             // case may be called.
                             return std::string(info.param.name);
                         });

// An end value of -1 is a marker for "same as the start", not a length. Multiplied by the factor 2
// it would become -2 and lose that meaning, while the start values still double to 40 and 80.
TEST_F(ParticleManagerTest, SizesMeaningAsTheStartStayThatWayOnAnyScreen) {
    view()->setFrameSize(2048, 1536);
    // Written out by hand because definition() fixes the end size at 5 and the end radius at 10.
    writeDefinition("particlesSame.plist",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>emitterMode</key><string>radius</string><key>startSize</key><real>20</real>"
                    "<key>endSize</key><real>-1</real><key>startRadius</key><real>40</real>"
                    "<key>endRadius</key><real>-1</real></dict></plist>");
    engine::ParticleSystem* s = manager()->createParticlesWithFile("particlesSame.plist");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getStartSize(), 40.0f);
    EXPECT_FLOAT_EQ(s->getEndSize(), engine::ParticleSystem::kStartSizeEqualToEndSize);
    EXPECT_FLOAT_EQ(s->getStartRadius(), 80.0f);
    EXPECT_FLOAT_EQ(s->getEndRadius(), engine::ParticleSystem::kStartRadiusEqualToEndRadius);
}

TEST_F(ParticleManagerTest, MissingFileGivesNullAndIsLookedForOnce) {
    clearLog();
    EXPECT_EQ(manager()->createParticlesWithFile("particlesNowhere.plist"), nullptr);
    EXPECT_EQ(manager()->createParticlesWithFile("particlesNowhere.plist"), nullptr);
    EXPECT_TRUE(manager()->getParticlesDictionaryWithFile("particlesNowhere.plist").empty());
    // Three requests leave one line in the log: the failure is remembered too, so a missing file
    // does not cost a search each time a system is wanted.
    EXPECT_EQ(countLogLines("particlesNowhere.plist"), 1);
}

TEST_F(ParticleManagerTest, PreloadFillsTheCacheOnceAndAFreshDirectorEmptiesIt) {
    writeDefinition("particlesTest.plist", definition("spark.png", "gravity", 20));
    manager()->preloadParticles("particlesTest.plist");
    // The repeated preload must find the entry of the first one, which keeps the count at 1.
    manager()->preloadParticles("particlesTest.plist");
    EXPECT_EQ(manager()->getCachedCount(), 1u);
    // The cache does not outlive a director reset, so definitions loaded before it have to be read
    // again.
    engine::Director::getInstance()->reset();
    EXPECT_EQ(manager()->getCachedCount(), 0u);
    ParticleManager::scaleParticles(nullptr); // harmless
}

} // namespace
