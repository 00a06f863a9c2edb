// The sea: the travelling wave, the surface queries, the vertices it fills and the two draws of
// its one custom command, recorded and on an SDL surface.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "play/Box2DHelpers.h"
#include "play/GameScene.h"
#include "play/sea/SeaLayer.h"

using engine::DrawEntry;
using engine::DrawKind;
using engine::Primitive;

namespace {

// Double precision, so the expected heights do not share the rounding of the layer's float phases.
constexpr double kTwoPi = 6.283185307179586;

// Puts a sea into a running scene. A test either moves it by hand with update() and asks for
// heights, or lets step() run a whole frame and reads the recorded draws through seaDraws().
class SeaTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        capture = engine::RenderTexture::create(1024, 768);
        sea = SeaLayer::create(capture->getTexture());
        ASSERT_NE(sea, nullptr);
        scene->addChild(sea, 8, 2);
    }
    void TearDown() override {
        // Let go before the base teardown; as a member it would otherwise hold its texture until
        // the fixture itself is destroyed.
        capture = nullptr;
        GameTest::TearDown();
    }

    // The Geometry entries the sea drew in the last frame, in order.
    std::vector<const DrawEntry*> seaDraws() const {
        // The pointers lead into the renderer's record of the last frame, so they must be used
        // before the next step().
        std::vector<const DrawEntry*> out;
        const auto& frame = engine::Director::getInstance()->getRenderer()->getLastFrame();
        for (size_t i = frame.frameStart; i < frame.entries.size(); ++i) {
            const DrawEntry& e = frame.entries[i];
            if (e.kind == DrawKind::Geometry && e.sourceType == "SeaLayer") out.push_back(&e);
        }
        return out;
    }

    engine::Scene* scene = nullptr;
    engine::RefPtr<engine::RenderTexture> capture; // the play scene's target stands in here
    // Not retained here: the scene's child list keeps it alive, so a test that moves it elsewhere
    // must hold a reference meanwhile.
    SeaLayer* sea = nullptr;
};

TEST_F(SeaTest, StartsFlatAtRestWithTwentyPointsFromRightToLeft) {
    const float width = sea->getContentSize().width;
    EXPECT_FLOAT_EQ(SeaLayer::getDefaultHeight(), 7.0f * getPTMRatio());
    // The strip reaches 2 percent of the width past each side, so its ends lie outside the layer.
    EXPECT_FLOAT_EQ(sea->getStartX(), -0.02f * width);
    EXPECT_FLOAT_EQ(sea->getEndX(), 1.02f * width);
    // 20 points bound 19 segments. Two triangles each make 19 x 6 = 114 vertices, and one line
    // each makes 19 x 2 = 38.
    ASSERT_EQ(sea->getNumPoints(), 20);
    EXPECT_EQ(sea->getNumTriangleVertices(), 114);
    EXPECT_EQ(sea->getNumLineVertices(), 38);
    const SeaPoint* p = sea->getPoints();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(p[i].x, sea->getEndX() - i * sea->getSegmentWidth()) << i;
        // The phase counts in cycles, 0.1 from point to point, so point 10 starts one whole wave
        // after point 0. The heights are nevertheless at rest until the first update.
        EXPECT_FLOAT_EQ(p[i].phase, 2.0f * i / 20.0f) << i;
        EXPECT_FLOAT_EQ(p[i].y, SeaLayer::getDefaultHeight()) << i;
        EXPECT_EQ(p[i].next, i < 19 ? &p[i + 1] : nullptr) << i;
    }
    // The last point is reached by subtracting 19 segment widths, so it meets the left end only
    // within float rounding.
    EXPECT_NEAR(p[19].x, sea->getStartX(), 1e-3);
}

// Heights against the formula in double precision, after whole seconds of sub-steps.
TEST_F(SeaTest, WaveFollowsTheTravellingSine) {
    struct Case {
        float waveSpeed, amplitude, seconds;
        // The rate behind these numbers is 0.007 cycles per unit of waveSpeed with a floor of 0.5:
        // 800 gives 5.6 and 200 gives 1.4.
        double cyclesPerSecond;
    };
    const Case cases[] = {
        {0.0f, 5.0f, 1.0f, 0.5},    // the slowest the wave goes
        {800.0f, 5.0f, 0.5f, 5.6},  // a scroll speed of 100
        {200.0f, 12.0f, 2.0f, 1.4}, // a tide of 12 points
        {50.0f, 3.0f, 1.5f, 0.5},   // 0.35 is below the floor
    };
    const double rest = SeaLayer::getDefaultHeight();
    for (const Case& c : cases) {
        // A new layer for each case, so the phases start again from 2i/20. Moving the wave needs
        // no texture.
        engine::RefPtr<SeaLayer> layer = SeaLayer::create(nullptr);
        layer->waveSpeed = c.waveSpeed;
        layer->amplitude = c.amplitude;
        const int steps = static_cast<int>(std::lround(c.seconds * 60.0f));
        for (int s = 0; s < steps; ++s)
            layer->update(1.0f / 60.0f);
        // For the second case this is 5.6 x 30 / 60 = 2.8 cycles.
        const double travelled = c.cyclesPerSecond * steps / 60.0;
        for (int i = 0; i < 20; ++i) {
            // The travelled cycles are subtracted while i grows to the left, so a crest moves from
            // right to left.
            const double expected = rest + c.amplitude * std::sin(kTwoPi * (2.0 * i / 20.0 - travelled));
            // The tolerance covers the rounding that gathers in the float phase over up to 120
            // steps. The check below uses the stored phase itself and can therefore be much
            // tighter.
            EXPECT_NEAR(layer->getPoints()[i].y, expected, 2e-3) << "speed " << c.waveSpeed << " point " << i;
            // Each point's height is its phase through sin(float(2 pi x double(phase))).
            const float phase = layer->getPoints()[i].phase;
            EXPECT_FLOAT_EQ(layer->getPoints()[i].y,
                            static_cast<float>(rest) +
                                c.amplitude *
                                    std::sin(static_cast<float>(kTwoPi * static_cast<double>(phase))));
        }
    }
}

TEST_F(SeaTest, HeightAndSlopeLieOnTheLineBetweenTwoPoints) {
    sea->waveSpeed = 300.0f;
    sea->amplitude = 9.0f;
    for (int s = 0; s < 37; ++s)
        sea->update(1.0f / 60.0f);
    const SeaPoint* p = sea->getPoints();
    // At the right end: segment 0, that is point 0 itself.
    EXPECT_FLOAT_EQ(sea->getSeaHeightWithX(sea->getEndX()), p[0].y);
    // The choice includes the first segment, 0, and the last one, 18, where an index off by one
    // would leave the points.
    for (int i : {0, 3, 10, 18}) {
        const float mid = (p[i].x + p[i + 1].x) / 2.0f;
        EXPECT_NEAR(sea->getSeaHeightWithX(mid), (p[i].y + p[i + 1].y) / 2.0f, 1e-3) << i;
        // Point i + 1 is the left end of the segment, so this x lies a quarter of the way from it
        // towards point i.
        const float quarter = p[i + 1].x + 0.25f * (p[i].x - p[i + 1].x);
        EXPECT_NEAR(sea->getSeaHeightWithX(quarter), p[i + 1].y + 0.25f * (p[i].y - p[i + 1].y), 1e-3) << i;
        // Degrees with the sign turned: water that rises to the right has a negative angle, for
        // example -45 for a rise as large as the run.
        const double slope = std::atan2(p[i].y - p[i + 1].y, p[i].x - p[i + 1].x) * -57.29578;
        EXPECT_NEAR(sea->getSeaAngleWithX(quarter), slope, 1e-3) << i;
    }
}

TEST_F(SeaTest, OutsideTheStripAndForNonFiniteXTheSeaIsFlatAtRest) {
    // A high wave, so a rest height returned outside cannot be mistaken for the nearest point's
    // height.
    sea->amplitude = 20.0f;
    for (int s = 0; s < 10; ++s)
        sea->update(1.0f / 60.0f);
    const float rest = SeaLayer::getDefaultHeight();
    // Half a unit past each end tests the bounds closely. 1e30 is finite but far too large to
    // convert to an integer index, and NaN makes every ordered comparison false, so a plain range
    // test can let it through.
    const float outside[] = {sea->getEndX() + 0.5f,
                             sea->getStartX() - 0.5f,
                             -1e30f,
                             1e30f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    for (float x : outside) {
        EXPECT_FLOAT_EQ(sea->getSeaHeightWithX(x), rest) << x;
        EXPECT_FLOAT_EQ(sea->getSeaAngleWithX(x), 0.0f) << x;
    }
}

TEST_F(SeaTest, WithoutAmplitudeTheSeaStaysFlat) {
    sea->amplitude = 0.0f;
    // The phases run on fast here; only the factor 0 keeps the surface flat.
    sea->waveSpeed = 900.0f;
    for (int s = 0; s < 90; ++s)
        sea->update(1.0f / 60.0f);
    // Steps of 37 take samples between the points as well as near them.
    for (float x = sea->getStartX(); x <= sea->getEndX(); x += 37.0f) {
        EXPECT_FLOAT_EQ(sea->getSeaHeightWithX(x), SeaLayer::getDefaultHeight()) << x;
        EXPECT_FLOAT_EQ(sea->getSeaAngleWithX(x), 0.0f) << x;
    }
}

TEST_F(SeaTest, VerticesFillEachColumnFromTheBottomToTheSurface) {
    // Odd channel values show how halving rounds: 101, 51 and 255 become 50, 25 and 127 in the
    // bottom colour.
    sea->waterColor = engine::Color3B(101, 51, 255);
    sea->amplitude = 6.0f;
    sea->update(0.3f);
    // Called by hand because no frame is drawn in this test; the arrays read below are filled
    // here.
    sea->fillVertices();
    EXPECT_EQ(sea->getBottomColor(), engine::Color4B(50, 25, 127, 230));
    EXPECT_EQ(sea->getTopColor(), engine::Color4B(101, 51, 255, 150));

    const float w = sea->getContentSize().width, h = sea->getContentSize().height;
    const SeaPoint* p = sea->getPoints();
    const SeaVertex* v = sea->getTriangleVertices();
    const SeaVertex* line = sea->getLineVertices();
    for (int i = 0; i < 19; ++i) {
        const SeaPoint& a = p[i];
        const SeaPoint& b = p[i + 1];
        // top a, bottom a, bottom b, bottom b, top b, top a
        const struct {
            const SeaPoint* column;
            bool top;
        } order[6] = {{&a, true}, {&a, false}, {&b, false}, {&b, false}, {&b, true}, {&a, true}};
        // The two triangles of a segment share the edge from the top of a to the bottom of b.
        // Segment i starts at vertex 6i, so the last index is 6 x 18 + 5 = 113.
        for (int k = 0; k < 6; ++k) {
            const SeaVertex& got = v[6 * i + k];
            const SeaPoint& c = *order[k].column;
            const float y = order[k].top ? c.y : 0.0f;
            EXPECT_FLOAT_EQ(got.x, c.x);
            EXPECT_FLOAT_EQ(got.y, y);
            EXPECT_FLOAT_EQ(got.z, 0.0f);
            EXPECT_FLOAT_EQ(got.u, c.x / w);
            EXPECT_FLOAT_EQ(got.v, y / h);
            // The bottom vertices carry the surface height of their column as well, so the value
            // stays the same from the bottom of a column to its top.
            EXPECT_FLOAT_EQ(got.topV, c.y / h);
            EXPECT_EQ(got.a, order[k].top ? 150 : 230) << "segment " << i << " vertex " << k;
        }
        // Separate lines take their vertices in pairs, so each inner point is stored twice: as the
        // end of one segment and the start of the next.
        EXPECT_FLOAT_EQ(line[2 * i].x, a.x);
        EXPECT_FLOAT_EQ(line[2 * i].y, a.y);
        EXPECT_FLOAT_EQ(line[2 * i + 1].x, b.x);
        EXPECT_FLOAT_EQ(line[2 * i + 1].y, b.y);
        EXPECT_EQ(line[2 * i].a, 128);
    }
}

TEST_F(SeaTest, OneCommandDrawsTheWaterThenTheLine) {
    sea->waterColor = engine::Color3B(20, 120, 200);
    step();
    const auto& frame = engine::Director::getInstance()->getRenderer()->getLastFrame();
    const std::vector<const DrawEntry*> draws = seaDraws();
    ASSERT_EQ(draws.size(), 2u);

    const DrawEntry& water = *draws[0];
    EXPECT_EQ(water.primitive, Primitive::Triangles);
    EXPECT_EQ(water.vertices.size(), 114u);
    EXPECT_EQ(water.blend, engine::kDisable); // (one, zero): the water replaces what lies under it
    EXPECT_EQ(water.program, engine::ShaderProgramCache::getInstance()->getProgram("shaderWater"));
    // Vertex 0 is the top of the first column and vertex 1 its bottom, hence the full colour here
    // and the halved one below.
    EXPECT_EQ(water.vertices[0].color, engine::Color4B(20, 120, 200, 150));
    EXPECT_EQ(water.vertices[1].color, engine::Color4B(10, 60, 100, 230));
    EXPECT_FLOAT_EQ(water.vertices[1].position.y, 0.0f);

    const DrawEntry& line = *draws[1];
    EXPECT_EQ(line.primitive, Primitive::Lines);
    EXPECT_EQ(line.vertices.size(), 38u);
    EXPECT_EQ(line.blend, engine::kAlphaNonPremultiplied);
    EXPECT_EQ(line.program, engine::ShaderProgramCache::getInstance()->getProgram(
                                engine::ShaderProgramCache::kPositionUniformColor));
    EXPECT_EQ(line.vertices[0].color, engine::Color4B(20, 120, 200, 150)); // "u_color" = the top colour
    EXPECT_FLOAT_EQ(line.lineWidth, 2.0f);                                 // nearest(32 x 0.06)

    // The frame behind the sea on unit 0, the refraction map on unit 1, the line width put back.
    std::vector<const engine::RecordedCall*> binds;
    const engine::RecordedCall* lastWidth = nullptr;
    // Only the last width call is kept, since the width left behind after the sea's line is what
    // matters.
    for (const engine::RecordedCall& c : frame.calls) {
        if (c.type == engine::CallType::BindTexture) binds.push_back(&c);
        if (c.type == engine::CallType::SetLineWidth) lastWidth = &c;
    }
    // The count covers the whole frame, so nothing else in this scene may bind a texture.
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0]->ints[0], 0);
    EXPECT_EQ(binds[0]->texture, capture->getTexture());
    EXPECT_EQ(binds[1]->ints[0], 1);
    EXPECT_EQ(binds[1]->texture, sea->getRefractionTexture());
    ASSERT_NE(lastWidth, nullptr);
    EXPECT_FLOAT_EQ(lastWidth->value, 1.0f);

    ASSERT_NE(sea->getRefractionTexture(), nullptr);
    EXPECT_EQ(sea->getRefractionTexture()->getWrap(), engine::Texture::Wrap::Repeat);
    EXPECT_EQ(sea->getRefractionTexture()->getFiltering(), engine::Texture::Filter::Linear);
    engine::ShaderProgram* program = sea->getWaterProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getAttribLocation("a_topV"), 9);
    EXPECT_EQ(program->getAttribLocation(engine::ShaderProgram::kAttributeTexCoord), 2);
    // A sampler uniform holds the number of a texture unit, so this 1 has to match the unit the
    // refraction map is bound to.
    EXPECT_EQ(program->getUniformValue(program->getUniformLocation("u_texRefraction")).i, 1);
}

TEST_F(SeaTest, AnInvisibleSeaDrawsNothing) {
    sea->setVisible(false);
    step();
    EXPECT_TRUE(seaDraws().empty());
}

TEST_F(SeaTest, TheLineKeepsItsWidthInTheHalfSizeBlurPicture) {
    GameScene* game = GameScene::create(false, 1, false, nullptr);
    ASSERT_NE(game, nullptr);
    // Leaving the old parent gives up that parent's reference. The extra one keeps the sea alive
    // until the new scene holds it.
    sea->retain();
    sea->removeFromParent();
    game->addChild(sea);
    sea->release();
    engine::Director::getInstance()->replaceScene(game);
    game->blurEnabled = true;
    step();
    std::vector<const DrawEntry*> draws = seaDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The line is 2 wide in a full-size frame. Half of that in a half-size picture looks the same
    // once the picture is enlarged.
    EXPECT_FLOAT_EQ(draws[1]->lineWidth, 1.0f); // nearest(0.5 x 32 x 0.06)
}

TEST_F(SeaTest, WithoutTheRefractionImageTheSeaDrawsNothingButStillAnswers) {
    // Must come before create(), which looks for the image. The shader folder stays reachable, so
    // only the image is lacking.
    engine::FileUtils::getInstance()->setSearchPaths({"shaders"});
    engine::RefPtr<SeaLayer> dry = SeaLayer::create(nullptr);
    EXPECT_EQ(dry->getRefractionTexture(), nullptr);
    // The fixture's sea has to leave the scene, or its own draws would appear in seaDraws().
    sea->removeFromParent();
    scene->addChild(dry.get());
    step();
    EXPECT_TRUE(seaDraws().empty());
    // The points and the height query do not depend on the texture, so the surface still moves and
    // can be asked.
    dry->amplitude = 4.0f;
    dry->update(0.1f);
    EXPECT_FLOAT_EQ(dry->getSeaHeightWithX(dry->getEndX()), dry->getPoints()[0].y);
}

// What a player sees: translucent water over the picture behind it, the sky above the surface.
TEST_F(SeaTest, AScreenshotShowsTheWaterBelowTheSurface) {
    engine::SdlBackend sdl;
    ASSERT_TRUE(sdl.createOffscreen(1024, 768));
    auto* renderer = engine::Director::getInstance()->getRenderer();
    renderer->attachBackend(&sdl);
    // At order 0 the layer lies beneath the sea, which the fixture added at 8.
    scene->addChild(engine::LayerColor::create(engine::Color4B(200, 60, 40, 255)), 0);
    sea->waterColor = engine::Color3B(40, 90, 220);
    step();
    // The backend is a local object, so the renderer must let go of it before the test ends. Its
    // pixels can still be read afterwards.
    renderer->detachBackend(&sdl);

    const engine::Color4B sky = sdl.readPixel(512, 600);
    EXPECT_EQ(sky, engine::Color4B(200, 60, 40, 255));
    const int surface = static_cast<int>(SeaLayer::getDefaultHeight());
    // Samples near the bottom, halfway up and just under the surface. The 8 units below the rest
    // height, like the 20 above it further down, leave room for the wave and the line.
    for (int y : {4, surface / 2, surface - 8}) {
        const engine::Color4B water = sdl.readPixel(512, y);
        // Red is the strongest channel of the background and blue that of the water, so more blue
        // than red shows that water was drawn here.
        EXPECT_GT(water.b, water.r) << "y " << y;
        EXPECT_GT(water.b, water.g) << "y " << y;
        // The water's vertices have alpha 150 to 230, yet the finished picture has to be opaque.
        EXPECT_EQ(water.a, 255) << "y " << y;
    }
    EXPECT_EQ(sdl.readPixel(512, surface + 20), sky);
}

} // namespace
