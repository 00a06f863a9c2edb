// The stage scenery layer: each theme's strips, the strip builders' passes, the per-frame motion
// with its shared weather timers, the blur snapshot's sky and the clipped drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "SceneryFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "play/Box2DHelpers.h"
#include "play/GameScene.h"
#include "play/effects/Lightning.h"
#include "play/sea/SeaLayer.h"

using engine::Vec2;

namespace {

// Numbers a frame name from first to last, both included: seq("cloudsCloud%02d.png", 1, 4) gives
// cloudsCloud01.png to cloudsCloud04.png. With first above last the list is empty. The format must
// hold exactly one int conversion, and snprintf cuts a name longer than 95 characters to fit the
// buffer.
std::vector<std::string> seq(const char* format, int first, int last) {
    std::vector<std::string> out;
    char buffer[96];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buffer, sizeof buffer, format, i);
        out.emplace_back(buffer);
    }
    return out;
}

// One strip that a layer must hold. The tag finds it, z is its local draw order among the layer's
// children, and frames is the cycle its sprites repeat. The list must not be empty, because the
// test divides the number of sprites by its size.
struct ExpectedStrip {
    int tag, z;
    float scale; // 0: computed by the builder
    std::vector<std::string> frames;
};

// What one of a theme's two layers must hold. An empty strip list is an expectation too: such a
// layer may have other children, but no strip.
struct ExpectedTheme {
    LevelType theme;
    bool foreground;
    std::vector<ExpectedStrip> strips;
};

// The eight cloud frames are split between two strips: wherever the table has them, tag 10 takes
// this half and tag 11 the other. Both lists are ready before main starts, so the table can copy
// them on its first use inside a test.
const std::vector<std::string> kClouds1 = seq("cloudsCloud%02d.png", 1, 4);
const std::vector<std::string> kClouds2 = seq("cloudsCloud%02d.png", 5, 8);

// As the themes' tables give them: tag, z, scale, frames in laying order.
const std::vector<ExpectedTheme>& expectedThemes() {
    // Built on the first call and kept. The strips of a row are listed by tag and not by depth:
    // Jungle's clouds with tag 10 have z 2 and so lie between the sky at 1 and the far mountains
    // at 3. A tag has to be unique within one layer only, as Tempest uses 5 and 6 in both of its
    // layers. A frame named twice in a list is laid twice in each pass.
    static const std::vector<ExpectedTheme> rows = {
        {LevelType::Entry,
         false,
         {{1, 1, 0, seq("levelEntrySky%02d.png", 1, 4)},
          {4, 6, 1, {"levelEntryBackground02.png"}},
          {5, 7, 1, {"levelEntryBackground03-01.png", "levelEntryBackground03-02.png"}},
          {6, 8, 1, {"levelEntryBackground04-01.png", "levelEntryBackground04-02.png"}},
          {7, 9, 1.3f, {"levelEntryLamp.png"}},
          {8, 10, 0, seq("levelEntryFloor%02d.png", 1, 4)}}},
        {LevelType::Entry, true, {}},
        {LevelType::Cave,
         false,
         {{1, 1, 0, seq("levelTransitionSky%02d.png", 1, 4)},
          {2, 3, 1, seq("levelTransitionFar%02d.png", 1, 4)},
          {3, 4, 1, {"levelTransitionMid01.png", "levelTransitionMid02.png"}},
          {4, 6, 1, seq("levelTransitionNear%02d.png", 1, 5)},
          {8, 10, 0, seq("levelTransitionFloor%02d.png", 1, 4)}}},
        {LevelType::Cave, true, {}},
        {LevelType::Jungle,
         false,
         {{1, 1, 0, seq("levelJungleSky%02d.png", 1, 4)},
          {2, 3, 5, seq("levelJungleFarMountain%02d.png", 1, 3)},
          {3, 4, 2.5f, seq("levelJungleMidMountain%02d.png", 1, 3)},
          {4, 6, 2, seq("levelJungleNearMountain%02d.png", 1, 3)},
          {5, 7, 3, seq("levelJungleTreeBack%02d.png", 1, 5)},
          {6, 8, 1.8f, seq("levelJungleTreeFront%02d.png", 1, 6)},
          {7,
           9,
           1.8f,
           {"levelJungleDetail01.png", "levelJungleDetail04.png", "levelJungleDetail02.png",
            "levelJungleDetail05.png", "levelJungleDetail03.png", "levelJungleDetail06.png"}},
          {8, 10, 0, seq("levelJungleFloor%02d.png", 1, 4)},
          {10, 2, 4, kClouds1},
          {11, 5, 4, kClouds2}}},
        {LevelType::Jungle, true, {{9, 12, 6, seq("levelJungleDetailBlur%02d.png", 1, 4)}}},
        {LevelType::Volcano,
         false,
         {{1, 1, 0, seq("levelVolcanoSky%02d.png", 1, 4)},
          {2, 3, 3, seq("levelVolcanoFarMountain%02d.png", 1, 3)},
          {3, 4, 3, seq("levelVolcanoMidMountain%02d.png", 1, 3)},
          {4, 6, 2, seq("levelVolcanoNearMountain%02d.png", 1, 3)},
          {5, 7, 2.5f, seq("levelVolcanoTreeBack%02d.png", 1, 7)},
          {6, 8, 2, seq("levelVolcanoTreeFront%02d.png", 1, 6)},
          {8, 10, 0, seq("levelVolcanoFloor%02d.png", 1, 4)}}},
        {LevelType::Volcano, true, {{9, 12, 4, seq("levelVolcanoDetailBlur%02d.png", 1, 5)}}},
        {LevelType::Snow,
         false,
         {{1, 1, 0, {"levelSnowSky.png"}},
          {2, 3, 2, seq("levelSnowFarMountain%02d.png", 1, 3)},
          {3, 4, 2, seq("levelSnowMidMountain%02d.png", 1, 3)},
          {4, 6, 2, seq("levelSnowNearMountain%02d.png", 1, 3)},
          {5, 7, 2.5f, seq("levelSnowTreeBack%02d.png", 1, 4)},
          {6, 8, 1.5f, seq("levelSnowTreeFront%02d.png", 1, 6)},
          {7,
           9,
           1,
           {"levelSnowDetail01.png", "levelSnowDetail04.png", "levelSnowDetail02.png",
            "levelSnowDetail05.png", "levelSnowDetail03.png", "levelSnowDetail06.png"}},
          {8, 10, 0, seq("levelSnowFloor%02d.png", 1, 4)},
          {10, 2, 4, kClouds1},
          {11, 5, 4, kClouds2}}},
        {LevelType::Snow, true, {{9, 12, 6, seq("levelSnowDetailBlur%02d.png", 1, 4)}}},
        {LevelType::Tempest,
         false,
         {{1, 1, 0, seq("levelTempestSky%02d.png", 1, 4)},
          {2, 3, 1, {"levelTempestLightHouse.png", "levelTempestShip03.png"}},
          {3, 4, 1, {"levelTempestCracken.png", "levelTempestShip02.png"}},
          {4, 6, 2, {"levelTempestShip01.png", "levelTempestOilPlatform.png", "levelTempestShip04.png"}},
          {5, 7, 0, {"levelTempestWaves.png"}},
          {6, 8, 0, {"levelTempestWaves.png"}},
          {7, 9, 0, {"levelTempestWaves.png"}}}},
        {LevelType::Tempest,
         true,
         {{5,
           2,
           4,
           {"levelTempestCloud01.png", "levelTempestCloud02.png", "levelTempestCloud01.png",
            "levelTempestCloud02.png"}},
          {6,
           5,
           4,
           {"levelTempestCloud03.png", "levelTempestCloud04.png", "levelTempestCloud03.png",
            "levelTempestCloud04.png"}}}},
        {LevelType::Sunset,
         false,
         {{1, 1, 0, seq("levelSunsetSky%02d.png", 1, 4)},
          {2, 3, 5, seq("levelSunsetFarMountain%02d.png", 1, 3)},
          {3, 4, 2.5f, seq("levelSunsetMidMountain%02d.png", 1, 3)},
          {4, 6, 2, seq("levelSunsetNearMountain%02d.png", 1, 3)},
          {5, 7, 3, seq("levelSunsetTreeBack%02d.png", 1, 5)},
          {6, 8, 1.8f, seq("levelSunsetTreeFront%02d.png", 1, 6)},
          {7,
           9,
           1.8f,
           {"levelSunsetDetail01.png", "levelSunsetDetail02.png", "levelSunsetDetail03.png",
            "levelSunsetDetail05.png", "levelSunsetDetail04.png"}},
          {8, 10, 0, seq("levelSunsetFloor%02d.png", 1, 4)},
          {10, 2, 4, kClouds1},
          {11, 5, 4, kClouds2}}},
        {LevelType::Sunset, true, {{9, 12, 6, seq("levelSunsetDetailBlur%02d.png", 1, 4)}}},
        {LevelType::Japan,
         false,
         {{1, 1, 0, seq("levelJapanSky%02d.png", 1, 4)},
          {2, 3, 3, seq("levelJapanFarMountain%02d.png", 1, 3)},
          {3, 4, 3, seq("levelJapanMidMountain%02d.png", 1, 3)},
          {4, 6, 1.8f, seq("levelJapanTreeBack%02d.png", 1, 5)},
          {5, 7, 2, seq("levelJapanNearMountain%02d.png", 1, 3)},
          {6, 8, 1.8f, seq("levelJapanTreeFront%02d.png", 1, 4)},
          {7,
           9,
           2.2f,
           {"levelJapanTreeFront01.png", "levelJapanTreeFront04.png", "levelJapanTreeFront03.png",
            "levelJapanTreeFront02.png"}},
          {8, 10, 0, seq("levelJapanFloor%02d.png", 1, 4)},
          {10, 2, 4, kClouds1},
          {11, 5, 4, kClouds2}}},
        {LevelType::Japan, true, {{9, 12, 4, seq("levelJapanDetailBlur%02d.png", 1, 4)}}},
        {LevelType::Chaos,
         false,
         {{1, 1, 0, seq("levelChaosSky%02d.png", 1, 4)},
          {2, 3, 2.1f, seq("levelChaosFarMountain%02d.png", 1, 3)},
          {3, 4, 2.1f, seq("levelChaosMidMountain%02d.png", 1, 3)},
          {4, 6, 2.1f, seq("levelChaosNearMountain%02d.png", 1, 3)},
          {6, 8, 0, {"levelChaosLamp01.png", "levelChaosLamp02.png"}},
          {8, 10, 0, seq("levelChaosFloor%02d.png", 1, 4)},
          {10, 2, 4, kClouds1}}},
        {LevelType::Chaos,
         true,
         {{9, 12, 4, {"levelChaosDetailBlur01.png", "levelChaosDetailBlur02.png"}}, {11, 5, 4, kClouds2}}},
        {LevelType::Carnival,
         false,
         {{1, 1, 0, seq("levelCarnivalSky%02d.png", 1, 4)},
          {2, 3, 2.1f, seq("levelCarnivalFarMountain%02d.png", 1, 3)},
          {3, 4, 2.1f, seq("levelCarnivalMidMountain%02d.png", 1, 3)},
          {4, 6, 2.1f, seq("levelCarnivalNearMountain%02d.png", 1, 3)},
          {6, 8, 1, seq("levelCarnivalDetail%02d.png", 1, 9)},
          {7, 9, 2.5f, {"levelCarnivalDetailBlur01.png"}},
          {8, 10, 0, seq("levelCarnivalGrass%02d.png", 1, 4)}}},
        {LevelType::Carnival, true, {{9, 12, 4, seq("levelCarnivalDetailBlurBottom%02d.png", 1, 4)}}},
        {LevelType::StPatrick, false, {}},
        {LevelType::StPatrick, true, {}},
        {LevelType::FourthOfJuly, false, {}},
        {LevelType::FourthOfJuly, true, {}},
        {LevelType::China,
         false,
         {{1, 1, 0, seq("levelChinaSky%02d.png", 1, 4)},
          {2, 3, 3.5f, seq("levelChinaFarMountain%02d.png", 1, 3)},
          {3, 4, 1.5f, {"levelChinaMidMountain01.png", "levelChinaMidMountain02.png"}},
          {4, 6, 2.5f, seq("levelChinaNearMountain%02d.png", 1, 3)},
          {6,
           8,
           1.2f,
           {"levelChinaDetail02.png", "levelChinaDetail03.png", "levelChinaDetail04.png",
            "levelChinaDetail06.png"}},
          {7,
           9,
           1.8f,
           {"levelChinaDetail01.png", "levelChinaDetail02.png", "levelChinaDetail03.png",
            "levelChinaDetail04.png", "levelChinaDetail06.png", "levelChinaDetail02.png",
            "levelChinaDetail03.png", "levelChinaDetail04.png", "levelChinaDetail05.png",
            "levelChinaDetail02.png", "levelChinaDetail03.png", "levelChinaDetail04.png",
            "levelChinaDetail02.png", "levelChinaDetail03.png", "levelChinaDetail04.png",
            "levelChinaDetail06.png"}},
          {8, 10, 0, seq("levelChinaFloor%02d.png", 1, 4)},
          {10, 2, 4, kClouds1}}},
        {LevelType::China, true, {{9, 12, 8, seq("levelChinaBlur%02d.png", 1, 4)}, {11, 5, 4, kClouds2}}},
        {LevelType::Egypt,
         false,
         {{1, 1, 0, seq("levelEgyptSky%02d.png", 1, 4)},
          {2, 3, 2, seq("levelEgyptFarMountain%02d.png", 1, 3)},
          {3, 4, 1.5f, seq("levelEgyptMidMountain%02d.png", 1, 3)},
          {4, 6, 1, seq("levelEgyptNearMountain%02d.png", 1, 3)},
          {6,
           8,
           1.2f,
           {"levelEgyptDetail01.png", "levelEgyptDetail03.png", "levelEgyptDetail02.png",
            "levelEgyptDetail01.png", "levelEgyptDetail04.png", "levelEgyptDetail02.png",
            "levelEgyptDetail05.png"}},
          {8, 10, 0, seq("levelEgyptFloor%02d.png", 1, 4)},
          {10, 2, 4, kClouds1}}},
        {LevelType::Egypt, true, {{9, 12, 6, seq("levelEgyptBlur%02d.png", 1, 4)}}},
    };
    return rows;
}

// Counts direct children of the strip type only; the cast gives null for weather, bolts and other
// nodes in the same layer. Comparing this number with the table finds a strip too many, which the
// lookup by tag would miss.
int countStrips(engine::Node* layer) {
    int n = 0;
    for (engine::Node* child : layer->getChildren())
        if (dynamic_cast<LevelParallaxNode*>(child)) ++n;
    return n;
}

// Builds each layer of the table and compares it strip by strip. The layers are never added to the
// scene, since the checks concern only what the builders leave behind.
TEST_F(SceneryTest, EveryThemeLaysTheStripsOfItsTable) {
    for (const ExpectedTheme& theme : expectedThemes()) {
        SCOPED_TRACE(testing::Message()
                     << "theme " << static_cast<int>(theme.theme) << (theme.foreground ? " fg" : " bg"));
        LevelParallaxLayer* layer = theme.foreground ? LevelParallaxLayer::createForeground(theme.theme)
                                                     : LevelParallaxLayer::createBackground(theme.theme);
        // This and the assertion on the strip end the whole test, not just the row, because the
        // lines after them use the pointer.
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(countStrips(layer), static_cast<int>(theme.strips.size()));
        for (const ExpectedStrip& row : theme.strips) {
            SCOPED_TRACE(testing::Message() << "tag " << row.tag);
            LevelParallaxNode* s = strip(layer, row.tag);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->getLocalZOrder(), row.z);
            const auto& children = s->getParallaxChildren();
            // The list in order, once or more, the last pass maybe whole.
            ASSERT_GE(children.size(), row.frames.size());
            // Only whole passes are accepted: a list of 3 frames may give 3 or 6 sprites, but not
            // 7. A frame missing from the sheets would be skipped by the builder, and it would
            // show up here or as a shifted frame below.
            EXPECT_EQ(children.size() % row.frames.size(), 0u);
            for (size_t i = 0; i < children.size(); ++i) {
                engine::Sprite* sp = sprite(s, i);
                EXPECT_TRUE(shows(sp, row.frames[i % row.frames.size()])) << i;
                // A null sprite has already failed the check above, which does not stop the test,
                // so it is tested again before its scale is read. Rows with scale 0 are left out,
                // as their scale depends on the size of the frame.
                if (row.scale > 0.0f && sp) {
                    EXPECT_FLOAT_EQ(sp->getScale(), row.scale) << i;
                }
            }
            // Covers the screen and one spaced widest frame, so it wraps without a gap.
            EXPECT_GT(s->stripSize.width, 1024.0f);
        }
    }
}

// Besides its strips a layer carries values for the sea and the title of its theme. The test
// samples a few themes, then a number outside the range of themes, which still has to give a
// usable layer.
TEST_F(SceneryTest, ThemeValuesTitlesAndSheets) {
    LevelParallaxLayer* volcano = LevelParallaxLayer::createBackground(LevelType::Volcano);
    EXPECT_EQ(volcano->getLevelName(), "Volcano");
    EXPECT_EQ(volcano->getWaterColor(), engine::Color3B(255, 97, 5));
    EXPECT_EQ(volcano->getWaterParticlesColorEnd(), engine::Color3B(255, 255, 0));
    LevelParallaxLayer* entry = LevelParallaxLayer::createBackground(LevelType::Entry);
    EXPECT_EQ(entry->getLevelName(), "");
    EXPECT_EQ(entry->getWaterLineOpacity(), 50);
    // The amplitude is a share of getPTMRatio(), 0.05 for Entry and 0.8 for Tempest, so the
    // expectation is computed from the ratio and holds if the ratio changes.
    EXPECT_FLOAT_EQ(entry->getTideAmplitude(), getPTMRatio() * 0.05f);
    LevelParallaxLayer* tempest = LevelParallaxLayer::createForeground(LevelType::Tempest);
    EXPECT_FLOAT_EQ(tempest->getTideAmplitude(), getPTMRatio() * 0.8f);
    // The themes run from 1 to 14. For 15 a layer is made all the same, with no children, a water
    // colour of its own and an empty list of sheets.
    LevelParallaxLayer* other = LevelParallaxLayer::createBackground(static_cast<LevelType>(15));
    EXPECT_TRUE(other->getChildren().empty());
    EXPECT_EQ(other->getWaterColor(), engine::Color3B(14, 139, 193));
    EXPECT_TRUE(LevelParallaxLayer::getTextureNames(static_cast<LevelType>(15)).empty());
    // StPatrick names two sheets although its layers lay no strips, so a list of sheets does not
    // imply any scenery.
    EXPECT_EQ(LevelParallaxLayer::getTextureNames(LevelType::StPatrick).size(), 2u);
    EXPECT_TRUE(LevelParallaxLayer::createBackground(LevelType::StPatrick)->getChildren().empty());
}

// The strips are added by hand to a layer for LevelType::None and checked through the returned
// pointer, so that the number of passes can be worked out from one frame of known width.
TEST_F(SceneryTest, AOneFrameListIsLaidAtLeastTwiceAndAWideOneExactlyTwice) {
    LevelParallaxLayer* layer = LevelParallaxLayer::createBackground(LevelType::None);
    // 400 points wide, advance 400: 1024 + 400 needs four.
    LevelParallaxNode* narrow = layer->addParallaxBase(3, 2, 1, {"levelTransitionStartBack.png"}, 1);
    // The passes bring the width to 400, 800, 1200 and 1600. After the third it is still short of
    // the 1424 needed, so a fourth is laid.
    EXPECT_EQ(narrow->getParallaxChildren().size(), 4u);
    EXPECT_FLOAT_EQ(narrow->stripSize.width, 1600.0f);
    // 1200 wide, advance 1200 > the layer width: one pass never suffices, two always do.
    LevelParallaxNode* wide = layer->addParallaxBase(4, 3, 3, {"levelTransitionStartBack.png"}, 1);
    // The first pass gives 1200, short of 1024 + 1200 = 2224, and the second reaches 2400. The
    // same holds for any one-frame list wider than the layer, since twice its width always exceeds
    // its width plus 1024.
    EXPECT_EQ(wide->getParallaxChildren().size(), 2u);
    // Snow has the only sky in the table made of a single frame. Its scale is computed, so only
    // the lower bound is checked.
    EXPECT_EQ(strip(LevelParallaxLayer::createBackground(LevelType::Snow), 1)->getParallaxChildren().size() >=
                  2,
              true);
}

// Passes are laid until the strip is wide enough, so one that adds no width would be repeated
// forever. The build has to end after such a pass, and a sprite laid in it stays.
TEST_F(SceneryTest, PassesThatDoNotAdvanceEndTheBuildAndMissingFramesAreSkipped) {
    LevelParallaxLayer* layer = LevelParallaxLayer::createBackground(LevelType::None);
    // The spacing is a factor on the frame's width that gives the advance: a frame 400 wide
    // advances by 400 at 1, by nothing at 0 and backwards below 0. The last field is the number of
    // sprites laid in the end, not the number of names given.
    struct Case {
        std::vector<std::string> frames;
        float spacing;
        size_t sprites;
    };
    const Case cases[] = {
        {{"noSuchFrame.png"}, 1.0f, 0},                                 // nothing registered
        {{"levelTransitionStartBack.png"}, 0.0f, 1},                    // spacing 0
        {{"levelTransitionStartBack.png"}, -1.0f, 1},                   // spacing below 0
        {{"noSuchFrame.png", "levelTransitionStartBack.png"}, 1.0f, 4}, // the missing one skipped
    };
    for (const Case& c : cases) {
        // The log grows over the whole test, so each case compares with the count before it. In
        // the last case the list is laid four times but the missing name is logged once, so the
        // message comes once per build and not once per pass.
        const int logsBefore = countLogLines("noSuchFrame.png");
        LevelParallaxNode* s = layer->addParallaxBase(3, 2, 1, c.frames, c.spacing);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getParallaxChildren().size(), c.sprites) << c.spacing;
        // Both cases with the missing frame have it in first place, so looking at the front is
        // enough.
        const bool missing = c.frames.front() == "noSuchFrame.png";
        EXPECT_EQ(countLogLines("noSuchFrame.png") - logsBefore, missing ? 1 : 0);
    }
    // The other builders share the passes.
    EXPECT_TRUE(layer->addParallaxSky(1, 1, {"noSuchFrame.png"})->getParallaxChildren().empty());
    EXPECT_TRUE(layer->addParallaxFloor(10, 8, {"noSuchFrame.png"})->getParallaxChildren().empty());
    EXPECT_TRUE(layer->addClouds1({"noSuchFrame.png"})->getParallaxChildren().empty());
}

// Calls each builder with a single frame and checks scale, anchor and position of the first sprite
// it lays. The sky and the floor take their size from the default height of the sea, the others
// from their arguments or from the builder.
TEST_F(SceneryTest, BuildersPlaceTheirSprites) {
    LevelParallaxLayer* layer = LevelParallaxLayer::createBackground(LevelType::None);
    const float base = SeaLayer::getDefaultHeight();
    engine::Sprite* sky = sprite(layer->addParallaxSky(1, 1, {"levelTransitionSky01.png"}), 0);
    // The sky is scaled to reach from the sea's default height to the top of the screen at 768. It
    // is the backmost strip in the table, with nothing behind it to show through, and so it is
    // drawn with blending disabled.
    EXPECT_FLOAT_EQ(sky->getScale() * sky->getContentSize().height, 768.0f - base);
    EXPECT_EQ(sky->getBlendFunc(), engine::kDisable);
    engine::Sprite* floor = sprite(layer->addParallaxFloor(10, 8, {"levelTransitionFloor01.png"}), 0);
    // The scaled floor is a little taller than the sea: 87 % of its height equals the sea's
    // default height. The tolerance takes up the rounding of the division.
    EXPECT_NEAR(floor->getScale() * floor->getContentSize().height, base / 0.87f, 1e-3);
    engine::Sprite* top = sprite(layer->addParallaxTop(3, 2, 1, {"levelTransitionFar01.png"}, 1), 0);
    // Anchored at the middle of its upper edge and placed at 768, the sprite hangs from the top of
    // the screen and grows downwards whatever its scale.
    EXPECT_EQ(top->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(top->getPositionY(), 768.0f);
    engine::Sprite* cloud = sprite(layer->addClouds2({"cloudsCloud05.png"}), 0);
    EXPECT_EQ(cloud->getAnchorPoint(), Vec2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(cloud->getScale(), 4.0f);
    // The sprite's parent is the strip itself, and 11 is the tag the table expects for the second
    // half of the clouds.
    EXPECT_EQ(cloud->getParent()->getTag(), 11);
}

// update takes the scroll first and the frame time second. With a scroll of 0 and time passing,
// the strips have to stand still while rain, lightning and their timers go on.
TEST_F(SceneryTest, ScrollZeroKeepsTheStripsStillWhileTheWeatherRuns) {
    LevelParallaxLayer* back = LevelParallaxLayer::createBackground(LevelType::Tempest);
    LevelParallaxLayer* front = LevelParallaxLayer::createForeground(LevelType::Tempest);
    scene->addChild(back, 1, 1);
    scene->addChild(front, 10, 5);
    auto* rain = dynamic_cast<engine::ParticleSystem*>(front->getChildByTag(12));
    ASSERT_NE(rain, nullptr);
    // The rain is measured as a difference because an emitter need not start at 0; the volcano's
    // smoke, for one, is made with 10 s behind it.
    const float rainBefore = rain->getElapsed();
    std::vector<Vec2> offsets;
    // A tag without a strip gives null and is skipped, here 8 to 11. The loop after the frames
    // skips the same tags, so the saved offsets and the strips stay paired through k.
    for (int tag = 1; tag <= 11; ++tag)
        if (LevelParallaxNode* s = strip(back, tag)) offsets.push_back(s->parallaxOffset);
    // A copy, since the timers are shared by the layers and go on changing during the frames
    // below.
    const LevelParallaxLayer::WeatherTimers before = LevelParallaxLayer::weatherTimers();
    // Sixty frames of 1/60 s make the one second by which the rain has to age. step() runs the
    // scene itself, while the two update calls drive the layers.
    for (int i = 0; i < 60; ++i) {
        back->update(0.0f, 1.0f / 60);
        front->update(0.0f, 1.0f / 60);
        step();
    }
    size_t k = 0;
    for (int tag = 1; tag <= 11; ++tag)
        if (LevelParallaxNode* s = strip(back, tag)) {
            EXPECT_EQ(s->parallaxOffset, offsets[k++]) << tag;
        }
    EXPECT_NEAR(rain->getElapsed() - rainBefore, 1.0f, 0.05f); // its own time, nothing added
    EXPECT_TRUE(LevelParallaxLayer::weatherTimers().lightningDrawn);
    // The interval to the next rain impact is drawn at random, so a changed value shows that a new
    // one was drawn during this second.
    EXPECT_NE(LevelParallaxLayer::weatherTimers().rainImpactInterval, before.rainImpactInterval);
    EXPECT_GT(front->rainSoundTimer, 0.0f);

    // A scroll moves each strip by its ratio of the window width per metre.
    const Vec2 sky = strip(back, 1)->parallaxOffset;
    back->update(2.0f, 1.0f / 60);
    // The offset is a fraction of the strip's width and is multiplied by that width to get points.
    // At the sky's ratio of 0.0005 a scroll of 2 moves it by 0.0005 * 1024 * 2 = 1.024 points to
    // the left.
    EXPECT_NEAR((strip(back, 1)->parallaxOffset.x - sky.x) * strip(back, 1)->stripSize.width,
                -0.0005f * 1024 * 2, 1e-3);
}

// The bolt belongs to the background and the flash to the foreground, but both run on the same
// shared timers, so the test needs both layers and updates both in each frame.
TEST_F(SceneryTest, FirstBoltAndFlashOnTheFirstTempestFrameAndTimersCarryOver) {
    LevelParallaxLayer* back = LevelParallaxLayer::createBackground(LevelType::Tempest);
    LevelParallaxLayer* front = LevelParallaxLayer::createForeground(LevelType::Tempest);
    scene->addChild(back, 1, 1);
    scene->addChild(front, 10, 5);
    auto* bolt = dynamic_cast<Lightning*>(back->getChildByTag(13));
    auto* flash = dynamic_cast<engine::LayerColor*>(front->getChildByTag(14));
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(bolt->getLocalZOrder(), 2);
    // The one bolt node serves for later strikes as well, so it must not remove itself when a
    // strike is over.
    EXPECT_FALSE(bolt->removeWhenDone);
    EXPECT_TRUE(bolt->hasBranch);
    EXPECT_EQ(bolt->displacement, 1024);
    EXPECT_EQ(flash->getOpacity(), 0);

    back->update(0.0f, 1.0f / 60);
    front->update(0.0f, 1.0f / 60);
    // A reference, so it follows the shared timers through the frames below without being fetched
    // again.
    const LevelParallaxLayer::WeatherTimers& timers = LevelParallaxLayer::weatherTimers();
    // The strike sets the elapsed time back to 0 and draws the wait until the next one, between 1
    // and 5 s. The flash draws its own wait, between 3 and 9 s.
    EXPECT_EQ(timers.lightningElapsed, 0.0f);
    EXPECT_GE(timers.lightningInterval, 1.0f);
    EXPECT_LE(timers.lightningInterval, 5.0f);
    EXPECT_FLOAT_EQ(bolt->startPoint.y, 768.0f);
    EXPECT_EQ(bolt->endPoint.y, 0.0f);
    // The bolt runs from the top of the screen to the bottom and may end at most 5 % of 1024, or
    // 51.2 points, to either side of where it starts.
    EXPECT_NEAR(bolt->endPoint.x, bolt->startPoint.x, 1024 * 0.05f + 1e-3);
    EXPECT_EQ(flash->getOpacity(), 192);
    EXPECT_GE(timers.flashInterval, 3.0f);
    EXPECT_LE(timers.flashInterval, 9.0f);

    // Thirty frames are half a second, less than the shortest wait of 1 s for a bolt or 3 s for a
    // flash. Neither can strike again, so the elapsed time only grows.
    for (int i = 0; i < 30; ++i) {
        back->update(0.0f, 1.0f / 60);
        front->update(0.0f, 1.0f / 60);
    }
    // Copied by value, because the reference would follow the later layer's update and the
    // comparison would then prove nothing.
    const LevelParallaxLayer::WeatherTimers carried = timers;
    // A later tempest stage goes on from where this one left off.
    scene->removeAllChildren();
    LevelParallaxLayer* later = LevelParallaxLayer::createBackground(LevelType::Tempest);
    scene->addChild(later);
    // Making a layer and adding it to the scene must leave the timers alone.
    EXPECT_FLOAT_EQ(LevelParallaxLayer::weatherTimers().lightningElapsed, carried.lightningElapsed);
    // Half a second after the first strike and its interval of at least 1 s: no strike yet.
    later->update(0.0f, 0.25f);
    // About 0.5 + 0.25 = 0.75 s have passed in all. A strike would have set the elapsed time back
    // to 0.
    EXPECT_FLOAT_EQ(LevelParallaxLayer::weatherTimers().lightningElapsed, carried.lightningElapsed + 0.25f);
}

TEST_F(SceneryTest, TempestCloudsAreRetaggedAndEntryLampsSwingFromTheirAngles) {
    LevelParallaxLayer* front = LevelParallaxLayer::createForeground(LevelType::Tempest);
    // The builder for the second clouds tags its strip 11, but in this layer no child may keep 10
    // or 11. The cloud strips carry 5 and 6 instead, and the tag decides how fast a strip scrolls.
    EXPECT_EQ(front->getChildByTag(10), nullptr);
    EXPECT_EQ(front->getChildByTag(11), nullptr);
    EXPECT_TRUE(shows(sprite(strip(front, 5), 0), "levelTempestCloud01.png"));
    EXPECT_TRUE(shows(sprite(strip(front, 6), 0), "levelTempestCloud03.png"));
    EXPECT_EQ(strip(front, 5)->getLocalZOrder(), 2);
    // Scrolled at the ratios of tags 5 and 6.
    const Vec2 a = strip(front, 5)->parallaxOffset, b = strip(front, 6)->parallaxOffset;
    // A scroll of 1 in no time at all, so nothing but the scroll can move the strips. Tag 5 moves
    // by 0.008 * 1024 = 8.192 points and tag 6 by twice as much.
    front->update(1.0f, 0.0f);
    EXPECT_NEAR((strip(front, 5)->parallaxOffset.x - a.x) * strip(front, 5)->stripSize.width, -0.008f * 1024,
                1e-2);
    EXPECT_NEAR((strip(front, 6)->parallaxOffset.x - b.x) * strip(front, 6)->stripSize.width, -0.016f * 1024,
                1e-2);

    LevelParallaxLayer* entry = LevelParallaxLayer::createBackground(LevelType::Entry);
    // The layer joins the running scene so that advance() moves the lamps.
    scene->addChild(entry);
    LevelParallaxNode* lamps = strip(entry, 7);
    ASSERT_GE(lamps->getParallaxChildren().size(), 5u);
    // The start angles of the first five lamps in laying order. The assertion above keeps the five
    // lookups within the strip.
    const float starts[] = {2, 4, 1, 3, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(sprite(lamps, i)->getRotation(), starts[i]) << i;
    advance(0.1);
    // After 0.1 s lamp 1 has come down from 4 to 2.5 degrees, and after 0.3 s in all lamp 0 stands
    // at 2.5, half a degree above its start. The lamps therefore do not swing in step.
    EXPECT_NEAR(sprite(lamps, 1)->getRotation(), 2.5f, 0.05f);
    advance(0.2);
    EXPECT_NEAR(sprite(lamps, 0)->getRotation(), 2.5f, 0.05f);
    advance(0.2 + 1.0);
    // Every lamp now swings between -5 and 5 degrees.
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(sprite(lamps, i)->getRotation(), -5.0f - 1e-3);
        EXPECT_LE(sprite(lamps, i)->getRotation(), 5.0f + 1e-3);
    }
    // Lights 01 on even lamps, 02 on odd ones.
    EXPECT_TRUE(
        shows(dynamic_cast<engine::Sprite*>(sprite(lamps, 0)->getChildren().at(0)), "levelEntryLight01.png"));
    // The light is the lamp's first child. Sparks come later as a further child and do not shift
    // it.
    EXPECT_TRUE(
        shows(dynamic_cast<engine::Sprite*>(sprite(lamps, 1)->getChildren().at(0)), "levelEntryLight02.png"));
}

// Each middle mountain has exactly one child: a smoke emitter at the places 1, 4, 7 and so on, and
// another kind of node elsewhere. The strip repeats three frames, so the smoking one is
// levelVolcanoMidMountain02.png in every pass.
TEST_F(SceneryTest, VolcanoSmokesOnEveryThirdMountainAndGlowsOnTheOthers) {
    LevelParallaxLayer* volcano = LevelParallaxLayer::createBackground(LevelType::Volcano);
    LevelParallaxNode* mid = strip(volcano, 3);
    for (size_t i = 0; i < mid->getParallaxChildren().size(); ++i) {
        engine::Node* mountain = sprite(mid, i);
        ASSERT_EQ(mountain->getChildren().size(), 1u) << i;
        auto* smoke = dynamic_cast<engine::ParticleSystem*>(mountain->getChildren().at(0));
        EXPECT_EQ(smoke != nullptr, i % 3 == 1) << i;
        if (smoke) {
            // The emitter is made with 10 s already run, so the plume is there as soon as the
            // stage shows.
            EXPECT_NEAR(smoke->getElapsed(), 10.0f, 1e-3);
        }
    }
}

TEST_F(SceneryTest, StreetLampsFloorLightsAndLampFlickers) {
    LevelParallaxLayer* chaos = LevelParallaxLayer::createBackground(LevelType::Chaos);
    LevelParallaxNode* lamps = strip(chaos, 6);
    ASSERT_EQ(lamps->getLocalZOrder(), 8);
    for (size_t i = 0; i < lamps->getParallaxChildren().size(); ++i) {
        engine::Sprite* lamp = sprite(lamps, i);
        ASSERT_EQ(lamp->getChildren().size(), 1u);
        auto* light = dynamic_cast<engine::Sprite*>(lamp->getChildren().at(0));
        // The strip alternates two lamp frames, and the light's number has to follow that of its
        // lamp.
        EXPECT_TRUE(shows(light, i % 2 ? "levelChaosLampLight02.png" : "levelChaosLampLight01.png")) << i;
        // The light must be mirrored along with its lamp, or it would not fit a flipped one.
        EXPECT_EQ(light->isFlippedX(), lamp->isFlippedX()) << i;
        EXPECT_EQ(light->getBlendFunc(), engine::kAdditive);
    }

    LevelParallaxLayer* entry = LevelParallaxLayer::createBackground(LevelType::Entry);
    LevelParallaxNode* floor = strip(entry, 8);
    // The number of lights on each of the four floor frames. The strip repeats these frames in
    // order, so i % 4 finds the frame of sprite i; the third one has none.
    const size_t lights[] = {1, 2, 0, 2};
    for (size_t i = 0; i < floor->getParallaxChildren().size(); ++i)
        EXPECT_EQ(sprite(floor, i)->getChildren().size(), lights[i % 4]) << i;

    // Each lamp light flickers first 5 to 20 s after the layer is built: it blinks and the lamp
    // throws sparks (a second child of the lamp).
    scene->addChild(entry);
    LevelParallaxNode* lampStrip = strip(entry, 7);
    const size_t count = lampStrip->getParallaxChildren().size();
    // -1 marks a lamp that has not thrown sparks yet.
    std::vector<double> firstSparks(count, -1.0);
    // At 60 frames a second this covers 21 s, one more than the latest first flicker. The frame
    // number divided by 60 is the time in seconds.
    for (int frame = 1; frame <= 60 * 21; ++frame) {
        step();
        for (size_t i = 0; i < count; ++i) {
            // Only the first flicker counts; without this line a later one would overwrite the
            // time.
            if (firstSparks[i] >= 0.0) continue;
            for (engine::Node* child : sprite(lampStrip, i)->getChildren())
                if (dynamic_cast<engine::ParticleSystem*>(child)) firstSparks[i] = frame / 60.0;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        // A lamp that never threw sparks still holds -1 and fails here. The upper bound allows
        // three frames beyond 20 s.
        EXPECT_GE(firstSparks[i], 5.0) << i;
        EXPECT_LE(firstSparks[i], 20.05) << i;
    }
}

// The capture flag is a field of GameScene, which the fixture's plain scene does not have, so a
// GameScene is run instead and the layer is put into it.
TEST_F(SceneryTest, TheBlurSnapshotDrawsTheSkyAtZeroAndTheNextFrameRestoresIt) {
    GameScene* game = GameScene::create(false, 1, false, nullptr);
    ASSERT_NE(game, nullptr);
    engine::Director::getInstance()->runWithScene(game);
    step();
    LevelParallaxLayer* layer = LevelParallaxLayer::createBackground(LevelType::Jungle);
    game->addChild(layer, 1);
    LevelParallaxNode* sky = strip(layer, 1);
    // Any offset other than zero would do: it lets both the reset and the return be seen.
    sky->parallaxOffset = Vec2(-0.3f, 0.0f);
    game->blurCapturing = true;
    // Visited by hand to draw the layer outside the normal frame. During a capture the visit sets
    // the real offset aside, marks it as stored and moves the sky to zero.
    layer->visit(*engine::Director::getInstance()->getRenderer(), engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(sky->parallaxOffset, Vec2::ZERO);
    EXPECT_TRUE(layer->skyOffsetStored);
    // By now the offset is zero. Storing it a second time would lose the -0.3, so the visit has to
    // respect the mark.
    layer->visit(*engine::Director::getInstance()->getRenderer(), engine::Mat4::IDENTITY, 0); // stored once
    game->blurCapturing = false;
    // The first update after the capture puts the offset back and clears the mark. With a scroll
    // of 0 the restored value can be compared as it is.
    layer->update(0.0f, 1.0f / 60);
    EXPECT_FALSE(layer->skyOffsetStored);
    EXPECT_FLOAT_EQ(sky->parallaxOffset.x, -0.3f);
}

TEST_F(SceneryTest, ANarrowedClipDrawsNothingAndTheWholeOneQueuesNoCommands) {
    LevelParallaxLayer* layer = LevelParallaxLayer::createForeground(LevelType::Jungle);
    scene->addChild(layer, 10, 5);
    step();
    // A reference to the renderer's record, which is read again after each step(). Values needed
    // for a later comparison, such as the number of custom commands, are therefore copied out.
    const auto& frame = engine::Director::getInstance()->getRenderer()->getLastFrame();
    int drawn = 0;
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i)
        if (frame.entries[i].kind == engine::DrawKind::Quad) {
            ++drawn;
            EXPECT_FALSE(frame.entries[i].scissorEnabled);
        }
    EXPECT_GT(drawn, 0);
    const int customBefore = frame.customCommands;

    // A clip of width 0 does not keep the quads from being queued. They are submitted as before,
    // but under a scissor that lets no pixel through, so the number of quads has to stay the same.
    layer->setClippingRect(engine::Rect(0, 0, 0, 768));
    step();
    int clipped = 0;
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i)
        if (frame.entries[i].kind == engine::DrawKind::Quad) {
            ++clipped;
            EXPECT_TRUE(frame.entries[i].scissorEnabled);
            EXPECT_EQ(frame.entries[i].scissor.size.width, 0.0f);
        }
    EXPECT_EQ(clipped, drawn);
    // The narrowed clip queues two custom commands more than the unclipped frame did.
    EXPECT_EQ(frame.customCommands, customBefore + 2);

    // The clip is given in the layer's own space. Moving the layer by 100 moves the scissor to x =
    // 100 and leaves its size at 300 by 768.
    layer->setClippingRect(engine::Rect(0, 0, 300, 768));
    layer->setPosition(100, 0);
    step();
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i)
        if (frame.entries[i].kind == engine::DrawKind::Quad) {
            EXPECT_EQ(frame.entries[i].scissor, engine::Rect(100, 0, 300, 768));
        }
}

} // namespace
