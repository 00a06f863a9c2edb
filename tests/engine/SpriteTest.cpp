/*
 * Checks how sprites turn a sheet frame into drawn output: content size, corner positions, texture
 * coordinates, colour, and the placeholder drawn when a picture is absent. The fixture writes a
 * 64x64 sheet with its property list, registers the frames and runs an empty scene. Drawing tests
 * add a sprite, call step() and read the recorded entry back through lastFrame().find(). The last
 * test attaches an SDL backend to the renderer instead and compares real pixels, so the recorded
 * geometry and the rasterised picture are both covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using spritetest::sheetPlist;
using spritetest::SpriteFixture;

namespace {

SpriteFrameCache* frames() {
    return SpriteFrameCache::getInstance();
}

// A 64x64 sheet with two frames over the same rectangle: upright and rotated.
// Rectangle (8, 4) 20x10, offset (3, -2), untrimmed 40x30.
const char* kFrameFields = "<key>frame</key><string>{{8,4},{20,10}}</string>"
                           "<key>offset</key><string>{3,-2}</string>"
                           "<key>sourceSize</key><string>{40,30}</string>";

// Registers trim.png and rot.png from the same field text, with only the rotated key added for the
// second. A difference between their drawn quads can therefore come only from the rotation.
class SpriteTest : public SpriteFixture {
protected:
    void SetUp() override {
        // The base set-up points the search path at the temporary folder, and the bare name
        // "sheet.plist" below is found only after that.
        SpriteFixture::SetUp();
        writePng("sheet.png", 64, 64);
        const std::string fields = kFrameFields;
        writeText("sheet.plist",
                  sheetPlist("<key>trim.png</key><dict>" + fields + "</dict>" + "<key>rot.png</key><dict>" +
                                 fields + "<key>rotated</key><true/></dict>",
                             "<key>format</key><integer>2</integer>"));
        frames()->addSpriteFramesWithFile("sheet.plist");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }

    // Returns null after recording a failure when the frame name is unknown. EXPECT_NE is used
    // because the ASSERT macros return without a value, which does not compile in a function that
    // returns a pointer.
    Sprite* addSprite(const std::string& frameName, const Vec2& position) {
        Sprite* s = Sprite::createWithSpriteFrameName(frameName);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        s->setPosition(position);
        scene->addChild(s);
        return s;
    }

    // A plain pointer: the fixture takes no hold of its own on the scene.
    Scene* scene = nullptr;
};

// Corners in the order of the draw entry's vertices: bottom left, bottom right, top left, top
// right. The brace lists in the case tables rely on this order. The same type carries points on
// screen and texture coordinates.
struct Corners {
    Vec2 bl, br, tl, tr;
};

void expectQuad(const DrawEntry& e, const Corners& position, const Corners& uv) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
    // on to its next statement.
    ASSERT_EQ(e.vertices.size(), 4u);
    const Vec2* want[4] = {&position.bl, &position.br, &position.tl, &position.tr};
    const Vec2* wantUv[4] = {&uv.bl, &uv.br, &uv.tl, &uv.tr};
    const char* names[4] = {"bl", "br", "tl", "tr"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(e.vertices[i].position.fuzzyEquals(*want[i], 1e-4f))
            << names[i] << " at " << e.vertices[i].position.x << "," << e.vertices[i].position.y;
        // Texture coordinates get a tighter tolerance than positions because they are fractions of
        // the sheet: one texel of 64 is only about 0.0156.
        EXPECT_TRUE(e.vertices[i].texCoord.fuzzyEquals(*wantUv[i], 1e-6f))
            << names[i] << " uv " << e.vertices[i].texCoord.x << "," << e.vertices[i].texCoord.y;
    }
}

} // namespace

TEST_F(SpriteTest, FactoriesRefuseWhatIsNotThere) {
    EXPECT_EQ(Sprite::create("no-such-file.png"), nullptr);
    EXPECT_TRUE(logContains("no-such-file.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_TRUE(logContains("no-such-frame.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);

    // A sprite made straight from a file shows the whole picture, so its size is the picture's
    // 64x64 and its frame name falls back to the file name.
    Sprite* fromFile = Sprite::create("sheet.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(64, 64));
    EXPECT_EQ(fromFile->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(fromFile->getFrameName(), "sheet.png");
}

TEST_F(SpriteTest, ContentSizeIsTheUntrimmedSizeInPoints) {
    // The frames were registered in SetUp, before the factor changes here, so a size fixed at load
    // time would fail the second pass. At factor 2 the 40x30 box must read 20x15 points, from the
    // sprite and from the cached frame alike.
    for (float f : {1.0f, 2.0f}) {
        Director::getInstance()->setContentScaleFactor(f);
        Sprite* s = Sprite::createWithSpriteFrameName("trim.png");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(40 / f, 30 / f)) << f;
        EXPECT_EQ(frames()->getSpriteFrameByName("trim.png")->getOriginalSize(), Size(40 / f, 30 / f)) << f;
    }
}

TEST_F(SpriteTest, SetSpriteFrameTakesTheNewSizeAndKeepsTheOldForAnUnknownName) {
    // This frame is given no offset or untrimmed size, so its content size is simply that of its
    // rectangle, 12x6.
    frames()->addSpriteFrame(SpriteFrame::create("sheet.png", Rect(0, 0, 12, 6)), "small.png");
    Sprite* s = addSprite("trim.png", Vec2(50, 50));
    s->setSpriteFrame("small.png");
    EXPECT_EQ(s->getContentSize(), Size(12, 6));
    EXPECT_EQ(s->getSpriteFrame(), frames()->getSpriteFrameByName("small.png"));

    // Cleared so that the count of one below covers only the failing call. The unknown name must
    // leave frame, size and frame name untouched.
    clearLog();
    SpriteFrame* before = s->getSpriteFrame();
    s->setSpriteFrame("never-registered.png");
    EXPECT_EQ(s->getSpriteFrame(), before);
    EXPECT_EQ(s->getContentSize(), Size(12, 6));
    EXPECT_EQ(s->getFrameName(), "small.png");
    EXPECT_EQ(logCount("never-registered.png"), 1u);
    // The cast names the overload that takes a frame, next to the one that takes a name. A null
    // frame is ignored and the sprite keeps what it had.
    s->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    EXPECT_EQ(s->getSpriteFrame(), before);
}

TEST_F(SpriteTest, TrimmedRotatedAndFlippedFramesLandWhereTheBoxSays) {
    // Sprite at (100, 100), anchor in the middle of the 40x30 box: box origin (80, 85).
    // Trimmed 20x10 at (40-20)/2+3 = 13, (30-10)/2-2 = 8 inside the box.
    const float u0 = 8 / 64.0f, u1 = 28 / 64.0f, v0 = 4 / 64.0f, v1 = 14 / 64.0f;
    // The rotated frame starts at the same sheet corner, so its right edge is 8 + 10 = 18 and its
    // lower edge 4 + 20 = 24.
    const float ru1 = 18 / 64.0f, rv1 = 24 / 64.0f; // rotated: stored 10 wide, 20 high
    struct Case {
        const char* frame;
        bool flipX, flipY;
        Corners position;
        Corners uv;
    };
    // First case traced: left is 80 + 13 = 93, bottom 85 + 8 = 93, right 113, top 103. Points run
    // upwards while texture rows run downwards, so the bottom corners take v1. Rotation leaves the
    // positions alone and changes only the texture coordinates: going right on screen goes down
    // the stored picture, from v0 to rv1. With both flips the rotated frame's diagonal corners
    // trade coordinates, and the box moves to 80 + 7 = 87, 85 + 12 = 97.
    const std::vector<Case> cases = {
        {"trim.png",
         false,
         false,
         {{93, 93}, {113, 93}, {93, 103}, {113, 103}},
         {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}}},
        // Mirrored about the box centre: x from 40-33 = 7 to 27.
        {"trim.png",
         true,
         false,
         {{87, 93}, {107, 93}, {87, 103}, {107, 103}},
         {{u1, v1}, {u0, v1}, {u1, v0}, {u0, v0}}},
        // y from 30-18 = 12 to 22.
        {"trim.png",
         false,
         true,
         {{93, 97}, {113, 97}, {93, 107}, {113, 107}},
         {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}}},
        {"rot.png",
         false,
         false,
         {{93, 93}, {113, 93}, {93, 103}, {113, 103}},
         {{u0, v0}, {u0, rv1}, {ru1, v0}, {ru1, rv1}}},
        {"rot.png",
         true,
         true,
         {{87, 97}, {107, 97}, {87, 107}, {107, 107}},
         {{ru1, rv1}, {ru1, v0}, {u0, rv1}, {u0, v0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
        // Several cases use the same frame name, so the previous sprite has to go before find()
        // can mean this one.
        scene->removeAllChildren();
        Sprite* s = addSprite(c.frame, Vec2(100, 100));
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        step();
        const DrawEntry* e = lastFrame().find("Sprite", c.frame);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, DrawKind::Quad);
        // Textures are keyed by the full path, not by the bare name the property list was loaded
        // with.
        EXPECT_EQ(e->textureKey, path("sheet.png"));
        expectQuad(*e, c.position, c.uv);
    }
}

TEST_F(SpriteTest, TheQuadCarriesColourBlendProgramAndSource) {
    Sprite* s = addSprite("trim.png", Vec2(100, 100));
    s->setTag(77);
    s->setName("hero");
    s->setColor(Color3B(100, 150, 200));
    s->setOpacity(128);
    s->setBlendFunc(kAdditive);
    step();
    const DrawEntry* e = lastFrame().find("Sprite", "trim.png");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sourceTag, 77);
    EXPECT_EQ(e->sourceName, "hero");
    EXPECT_EQ(e->blend, kAdditive);
    EXPECT_EQ(e->program,
              ShaderProgramCache::getInstance()->getProgram(ShaderProgramCache::kPositionTextureColor));
    // Opacity goes into alpha alone by default and the colour arrives unscaled.
    for (const Vertex& v : e->vertices)
        EXPECT_EQ(v.color, Color4B(100, 150, 200, 128));

    // With this switched on, the colour is scaled by the opacity as well: 100 * 128 / 255 is 50.2,
    // giving 50, and likewise 150 gives 75 and 200 gives 100.
    s->setOpacityModifyRGB(true);
    // The sources are mere dummies, because the test compares the program pointer and nothing is
    // rendered with it.
    ShaderProgram* grey = ShaderProgram::createWithSources("v", "f");
    s->setProgram(grey);
    step();
    // Looked up again because step() recorded a new frame; the entry found before it must not be
    // relied on.
    e = lastFrame().find("Sprite", "trim.png");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->program, grey);
    for (const Vertex& v : e->vertices)
        EXPECT_EQ(v.color, Color4B(50, 75, 100, 128));
}

TEST_F(SpriteTest, AFrameWithoutItsArtDrawsALabelledPlaceholderOfItsSize) {
    // Two frames of one sheet whose picture is not made yet.
    frames()->addSpriteFrame(
        SpriteFrame::create("art-not-made.png", Rect(0, 0, 20, 10), false, Vec2::ZERO, Size(30, 40)),
        "enemyGhost01.png");
    // Shares the missing file with the first frame, which is what lets the log count below tell
    // "once per file" from "once per frame object".
    frames()->addSpriteFrame(SpriteFrame::create("art-not-made.png", Rect(20, 0, 8, 8)), "enemyGhost02.png");
    // Unlike Sprite::create() with a missing file, this gives a sprite: the frame is registered,
    // and its size is known without the picture.
    Sprite* s = Sprite::createWithSpriteFrameName("enemyGhost01.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
    s->setPosition(Vec2(200, 300));
    scene->addChild(s);
    addSprite("enemyGhost02.png", Vec2(10, 10));
    // Cleared once both sprites exist, so the one line counted below must come from what follows
    // and not from making them.
    clearLog();
    for (int i = 0; i < 3; ++i)
        step();
    const DrawEntry* e = lastFrame().find("Sprite", "enemyGhost01.png");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, DrawKind::Placeholder);
    EXPECT_EQ(e->label, "enemyGhost01.png");
    const Rect b = e->getBounds();
    // The placeholder fills the untrimmed 30x40 box, not the 20x10 rectangle. Centred on (200,
    // 300) it starts at 200 - 15 = 185 and 300 - 20 = 280.
    EXPECT_EQ(b, Rect(185, 280, 30, 40));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_NE(lastFrame().find("Sprite", "enemyGhost02.png"), nullptr);
    // Tried once per frame object, reported once per file, not every frame.
    EXPECT_EQ(logCount("art-not-made.png"), 1u);
}

TEST_F(SpriteTest, APlaceholderOfAFrameWithoutAFrameNameShowsItsFileName) {
    Sprite* s =
        Sprite::createWithSpriteFrame(SpriteFrame::create("sprites/SD/boatNotMade.png", Rect(0, 0, 40, 20)));
    ASSERT_NE(s, nullptr);
    s->setPosition(Vec2(100, 100));
    scene->addChild(s);
    step();
    // No name is passed, as this frame was never registered under one; the scene holds a single
    // sprite, so the match is unambiguous.
    const DrawEntry* e = lastFrame().find("Sprite");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, DrawKind::Placeholder);
    EXPECT_EQ(e->label, "boatNotMade.png");
}

TEST_F(SpriteTest, SetTextureKeepsThePictureRectangle) {
    // The same size as the sheet, so an unchanged rectangle must give unchanged texture
    // coordinates.
    writePng("other.png", 64, 64, Color4B(0, 0, 255, 255));
    Sprite* s = addSprite("trim.png", Vec2(100, 100));
    Texture* other = Director::getInstance()->getTextureCache()->addImage("other.png");
    ASSERT_NE(other, nullptr);
    s->setTexture(other);
    EXPECT_EQ(s->getTexture(), other);
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    step();
    const DrawEntry* e = lastFrame().find("Sprite", "trim.png");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->textureKey, path("other.png"));
    // Vertex 0 is the bottom left corner: left edge 8, lower edge 4 + 10 = 14, the same as on the
    // sheet.
    EXPECT_TRUE(e->vertices[0].texCoord.fuzzyEquals(Vec2(8 / 64.0f, 14 / 64.0f), 1e-6f));
    // The cached frame still shows the sheet.
    EXPECT_EQ(frames()->getSpriteFrameByName("trim.png")->getTexture()->getKey(), path("sheet.png"));

    // Without a frame to supply a rectangle, the sprite takes the whole 64x64 picture.
    Sprite* whole = Sprite::createWithTexture(other);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(64, 64));
}

TEST_F(SpriteTest, RotatedAndFlippedPicturesShowUprightOnScreen) {
    // An upright picture of 4x2 colour cells, rows top-down.
    const Color4B upright[2][4] = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}},
        {{0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {128, 64, 0, 255}},
    };
    // Drawn with blocks of 8x8 texels per colour (a 32x16 picture), so that the
    // software rasteriser's sub-texel rounding cannot reach a neighbouring colour.
    // The sheet packer's rotated copy is turned a quarter turn clockwise (16 wide,
    // 32 high) at (1, 1) of a 64x64 texture; the upright copy sits at (20, 40).
    constexpr int kBlock = 8, kW = 4 * kBlock, kH = 2 * kBlock;
    DecodedPixels px;
    px.width = 64;
    px.height = 64;
    // Transparent black everywhere first, so a sample that misses a copy cannot match one of the
    // opaque cell colours.
    px.rgba.assign(64 * 64 * 4, 0);
    auto put = [&](int x, int y, const Color4B& c) {
        uint8_t* p = &px.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color4B& c = upright[y / kBlock][x / kBlock];
            // A clockwise quarter turn: the picture's row becomes a column counted from the right.
            // Pixel (0, 0) lands at (1 + 15, 1) = (16, 1), the copy's top right, and (31, 0) at
            // (16, 32).
            put(1 + (kH - 1 - y), 1 + x, c);
            put(20 + x, 40 + y, c);
        }
    // Held here: each case's sprite, and with it the last hold on the texture, goes.
    RefPtr<Texture> held = Texture::createWithPixels(std::move(px), "packed");
    Texture* texture = held.get();
    ASSERT_NE(texture, nullptr);
    // Nearest filtering keeps neighbouring cells from blending, so the pixels can be compared for
    // equality.
    texture->setFiltering(Texture::Filter::Nearest);

    SdlBackend backend;
    ASSERT_TRUE(backend.createOffscreen(128, 128));
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->attachBackend(&backend);

    struct Case {
        bool rotated, flipX, flipY;
    };
    const Case cases[] = {{true, false, false},
                          {false, false, false},
                          {true, true, false},
                          {true, false, true},
                          {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rotated ? "rotated" : "upright") + (c.flipX ? " flipX" : "") +
                     (c.flipY ? " flipY" : ""));
        scene->removeAllChildren();
        // For the rotated copy too the rectangle gives the upright size, 32x16, although 16x32
        // texels are occupied on the texture. This is the same convention the sheet's frame fields
        // follow.
        Rect rect = c.rotated ? Rect(1, 1, kW, kH) : Rect(20, 40, kW, kH);
        Sprite* s = Sprite::createWithSpriteFrame(
            SpriteFrame::createWithTexture(texture, rect, c.rotated, Vec2::ZERO, Size(kW, kH)));
        ASSERT_NE(s, nullptr);
        // Anchored at the bottom left, so flips and rotation must stay within the same 64x32
        // points.
        s->setAnchorPoint(Vec2::ZERO);
        s->setScale(2.0f); // cells of 16x16 points from (0, 0)
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        scene->addChild(s);
        step();
        for (int row = 0; row < 2; ++row) { // row 0 is the top row on screen
            for (int col = 0; col < 4; ++col) {
                // A flipped sprite shows the mirrored cell: with flipX, screen column 0 must show
                // colour 3.
                const int sx = c.flipX ? 3 - col : col;
                const int sy = c.flipY ? 1 - row : row;
                // Samples the middle of a 16x16 cell. Screen points count from the bottom, so the
                // top row 0 is read at y = 24 and row 1 at y = 8.
                const int x = col * 16 + 8, y = (1 - row) * 16 + 8;
                EXPECT_EQ(backend.readPixel(x, y), upright[sy][sx]) << "cell " << col << "," << row;
            }
        }
    }
    // The renderer was given the address of a local object, so it has to let go before the backend
    // is destroyed at the end of the test.
    renderer->detachBackend(&backend);
}
