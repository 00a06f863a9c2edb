/*
 * Drives the SDL backend through the renderer and checks what was drawn by reading single pixels
 * back. A test queues quads, scissors, render targets or custom commands between beginFrame() and
 * endFrame(), and the attached backend has the finished picture once endFrame() returns, so pixels
 * are read only after it. Positions are points with the origin at the bottom left and y up, for
 * drawing and for readPixel() alike. Probes sit well inside a shape or clearly outside it, so edge
 * rounding does not decide a result. The last two tests build their own backend, to cover refused
 * creation and window mode.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kBlack(0, 0, 0, 255);

// The identity transform makes the rectangle's numbers frame coordinates directly. Texture and
// blend keep their defaults, so a test that needs another blend sets it on the returned command.
QuadCommand flat(const Rect& r, const Color4B& c, float z = 0) {
    QuadCommand q;
    q.quad = Quad::fromRect(Mat4::IDENTITY, r, c);
    q.globalZ = z;
    q.source.type = "Test";
    return q;
}

// A renderer with an off-screen backend of 64x48 points attached.
class Offscreen : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A failed ASSERT leaves SetUp at once, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(backend.createOffscreen(64, 48));
        renderer.attachBackend(&backend);
    }
    void TearDown() override {
        // The renderer was given the address of the backend, so the link is cut before either
        // member is destroyed.
        renderer.detachBackend(&backend);
        EngineTest::TearDown();
    }

    // Declared ahead of the renderer, so it is destroyed after it: members go in reverse order of
    // declaration.
    SdlBackend backend;
    Renderer renderer;
};

// 2x2 pixels: red, green on the top row; blue, white below.
Texture* fourColours(const std::string& key) {
    DecodedPixels p;
    p.width = 2;
    p.height = 2;
    // Four bytes a pixel in the order R, G, B, A, the top row first.
    p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Texture* t = Texture::createWithPixels(std::move(p), key);
    // Nearest keeps each pixel a flat block when the 2x2 picture is stretched. With smoothing,
    // probes between pixel centres would read mixed colours instead of exact ones.
    if (t) t->setFiltering(Texture::Filter::Nearest);
    return t;
}

// The default uv shows the whole picture upright. TexRect lists left u, top v, right u, bottom v,
// so swapping a pair flips the picture along that axis. The texture is not checked here; callers
// assert that it exists first.
QuadCommand textured(Texture* t, const Rect& r, const TexRect& uv = TexRect()) {
    QuadCommand q;
    q.texture = t;
    q.quad = Quad::fromRect(Mat4::IDENTITY, r, Color4B::WHITE, uv);
    q.source.type = "Sprite";
    return q;
}

} // namespace

TEST_F(Offscreen, TexturesShowUprightAndTintedByTheVertexColour) {
    Texture* t = fourColours("four.png");
    ASSERT_NE(t, nullptr);
    renderer.beginFrame();
    // Each of the four pixels becomes a block of 20x20 points, so the probes at 10 and 30 hit the
    // block centres.
    renderer.addQuad(textured(t, Rect(0, 0, 40, 40)));
    // u runs from 1 down to 0, which swaps left and right. Blocks are 10 points wide here: x 44 to
    // 54 shows the right column, and 54 to 64 the left one.
    QuadCommand mirrored = textured(t, Rect(44, 0, 20, 20), TexRect{1, 0, 0, 1});
    renderer.addQuad(mirrored);
    renderer.endFrame();

    EXPECT_EQ(backend.readPixel(10, 30), Color4B(255, 0, 0, 255)); // top-left of the picture
    EXPECT_EQ(backend.readPixel(30, 30), Color4B(0, 255, 0, 255));
    EXPECT_EQ(backend.readPixel(10, 10), Color4B(0, 0, 255, 255));
    EXPECT_EQ(backend.readPixel(30, 10), Color4B(255, 255, 255, 255));
    EXPECT_EQ(backend.readPixel(48, 15), Color4B(0, 255, 0, 255)); // mirrored: green on the left
    EXPECT_EQ(backend.readPixel(60, 15), Color4B(255, 0, 0, 255));

    renderer.beginFrame();
    QuadCommand tinted = textured(t, Rect(0, 0, 40, 40));
    // The vertex colour multiplies the texture channel by channel: white times yellow stays
    // yellow, while blue has nothing in common with yellow and turns black.
    tinted.quad.setColor(Color4B(255, 255, 0, 255));
    renderer.addQuad(tinted);
    renderer.endFrame();
    EXPECT_EQ(backend.readPixel(30, 10), Color4B(255, 255, 0, 255)); // white x yellow
    EXPECT_EQ(backend.readPixel(10, 10), Color4B(0, 0, 0, 255));     // blue x yellow
}

TEST_F(Offscreen, TexturesUploadOnceAndAgainWhenTheirPixelsChange) {
    Texture* t = fourColours("four.png");
    ASSERT_NE(t, nullptr);
    // Uses the same texture for two quads, so one call already shows whether an upload is shared
    // within a frame, and a second call whether it is kept across frames.
    auto frame = [&] {
        renderer.beginFrame();
        renderer.addQuad(textured(t, Rect(0, 0, 40, 40)));
        renderer.addQuad(textured(t, Rect(40, 0, 20, 20)));
        renderer.endFrame();
    };
    frame();
    frame();
    // Two frames with two quads each are four uses of the texture, yet only one upload.
    EXPECT_EQ(backend.getUploadCount(), 1u);
    EXPECT_EQ(backend.getUploadedTextureCount(), 1u);

    DecodedPixels green;
    green.width = 1;
    green.height = 1;
    green.rgba = {0, 255, 0, 255};
    // The texture object and its key stay the same and only the pixels change, so the backend has
    // to notice the change itself. The new picture is a single green pixel, which turns the
    // formerly red probe at (10, 30) green.
    ASSERT_TRUE(t->replacePixels(std::move(green)));
    frame();
    EXPECT_EQ(backend.getUploadCount(), 2u);
    EXPECT_EQ(backend.readPixel(10, 30), Color4B(0, 255, 0, 255));

    // Forgetting drops the upload but not the texture, so the next frame that draws it uploads it
    // again. The upload count is a running total and goes from 2 to 3.
    backend.forgetTexture("four.png");
    EXPECT_EQ(backend.getUploadedTextureCount(), 0u);
    frame();
    EXPECT_EQ(backend.getUploadCount(), 3u);
}

// A scene's sheets, drawn together and then no more, go stale in the same frame: their uploads
// are dropped a few a frame, never all in one.
TEST_F(Offscreen, StaleUploadsAreDroppedAFewAFrame) {
    // Holds a reference to each texture through the whole test, so the uploads disappear for want
    // of use and not because a texture was destroyed.
    std::vector<RefPtr<Texture>> sheets;
    renderer.beginFrame();
    for (int i = 0; i < 8; ++i) {
        sheets.emplace_back(fourColours("sheet" + std::to_string(i) + ".png"));
        renderer.addQuad(textured(sheets.back().get(), Rect(float(i), 0, 4, 4)));
    }
    renderer.endFrame();
    ASSERT_EQ(backend.getUploadedTextureCount(), 8u);
    size_t last = 8;
    int framesDropping = 0;
    // Empty frames let the uploads age. The limit of 700 only ends the loop if they are never
    // dropped; the check after the loop then fails.
    for (int frame = 0; frame < 700 && last > 0; ++frame) {
        renderer.beginFrame();
        renderer.endFrame();
        const size_t now = backend.getUploadedTextureCount();
        // The counts are unsigned, so a count that grew would wrap to a huge difference and fail
        // here too.
        ASSERT_LE(last - now, 2u) << "frame " << frame;
        if (now < last) ++framesDropping;
        last = now;
    }
    EXPECT_EQ(last, 0u);
    // Eight uploads at no more than two a frame need at least four dropping frames. Exactly four
    // means that two went in each of them: 8, 6, 4, 2, 0.
    EXPECT_EQ(framesDropping, 4);
}

TEST_F(Offscreen, RepeatWrapTilesThePicture) {
    Texture* t = fourColours("tile.png");
    ASSERT_NE(t, nullptr);
    t->setWrap(Texture::Wrap::Repeat);
    renderer.beginFrame();
    renderer.addQuad(textured(t, Rect(0, 0, 40, 40), TexRect{0, 0, 2, 2})); // 2x2 repeats of 20x20
    renderer.endFrame();
    // One point in the red block of each repeat. Blocks are 10x10 points, so 10 to the right is
    // green and 10 down is blue: from (5, 35) these are (15, 35) and (5, 25).
    const int cells[][2] = {{5, 35}, {25, 35}, {5, 15}, {25, 15}};
    for (const auto& c : cells) {
        EXPECT_EQ(backend.readPixel(c[0], c[1]), Color4B(255, 0, 0, 255)) << c[0] << "," << c[1];
        EXPECT_EQ(backend.readPixel(c[0] + 10, c[1]), Color4B(0, 255, 0, 255)) << c[0] << "," << c[1];
        EXPECT_EQ(backend.readPixel(c[0], c[1] - 10), Color4B(0, 0, 255, 255)) << c[0] << "," << c[1];
    }

    // The same quad and uv as before, so only the wrap mode differs. The point (25, 15) has u = v
    // = 1.25, which clamps to the white bottom-right pixel, while (5, 35) has u = v = 0.25 and
    // stays red.
    t->setWrap(Texture::Wrap::Clamp); // clamped: the edge pixels stretch
    renderer.beginFrame();
    renderer.addQuad(textured(t, Rect(0, 0, 40, 40), TexRect{0, 0, 2, 2}));
    renderer.endFrame();
    EXPECT_EQ(backend.readPixel(5, 35), Color4B(255, 0, 0, 255));
    EXPECT_NE(backend.readPixel(25, 15), Color4B(255, 0, 0, 255));
}

// The target and the texture share nothing but the key "rt#1"; drawing the texture shows what was
// rendered into the target. The target is filled in the middle of a frame, between quads for the
// screen, so this also checks that drawing returns to the screen afterwards.
TEST_F(Offscreen, RenderTargetsStoreBottomUpAndShowThroughTheirTextureKey) {
    Texture* shown = Texture::createEmpty(32, 32, "rt#1");
    ASSERT_NE(shown, nullptr);
    renderer.beginFrame();
    renderer.addQuad(flat(Rect(0, 0, 64, 48), Color4B(0, 255, 0, 255))); // the screen: green
    renderer.beginRenderTarget(RenderTargetInfo{1, 32, 32, "rt#1"}, true, Color4F(0, 0, 1, 1));
    renderer.addQuad(flat(Rect(0, 0, 16, 16), kRed)); // bottom-left of the target
    renderer.endRenderTarget();
    // The target's bottom row is stored first, where a picture has its top row. The red square
    // from the bottom left therefore appears at the top left, at (8, 24).
    renderer.addQuad(textured(shown, Rect(0, 0, 32, 32)));                       // as stored: upside down
    // v runs from 1 to 0, which undoes the stored order and puts the red square back at the bottom
    // left, at (40, 8).
    renderer.addQuad(textured(shown, Rect(32, 0, 32, 32), TexRect{0, 1, 1, 0})); // flipped: upright
    renderer.endFrame();

    EXPECT_EQ(backend.readPixel(8, 24), kRed);
    EXPECT_EQ(backend.readPixel(8, 8), kBlue);
    EXPECT_EQ(backend.readPixel(24, 24), kBlue);
    EXPECT_EQ(backend.readPixel(40, 8), kRed);
    EXPECT_EQ(backend.readPixel(40, 24), kBlue);
    EXPECT_EQ(backend.readPixel(60, 40), Color4B(0, 255, 0, 255)); // the target did not touch the screen
}

TEST_F(Offscreen, ATargetDrawnBetweenFramesKeepsItsPictureForLaterFrames) {
    Texture* shown = Texture::createEmpty(32, 32, "backdrop");
    ASSERT_NE(shown, nullptr);
    // Rendered once from outside a frame (as from a tap handler).
    renderer.beginRenderTarget(RenderTargetInfo{7, 32, 32, "backdrop"}, true, Color4F(0, 0, 0, 0));
    renderer.addQuad(flat(Rect(0, 0, 32, 32), kRed));
    renderer.endRenderTarget();

    // Nothing draws into the target again, so red in each of the three frames means that its
    // content outlives beginFrame() and endFrame().
    for (int frame = 0; frame < 3; ++frame) {
        renderer.beginFrame();
        renderer.addQuad(textured(shown, Rect(0, 0, 32, 32)));
        renderer.endFrame();
        EXPECT_EQ(backend.readPixel(16, 16), kRed) << frame;
        EXPECT_EQ(backend.readPixel(48, 16), kBlack) << frame;
    }
    // A released target shows nothing any more.
    renderer.releaseRenderTarget(7);
    renderer.beginFrame();
    // The texture object still exists and is drawn as before; only the target behind its key is
    // gone, so the black background remains.
    renderer.addQuad(textured(shown, Rect(0, 0, 32, 32)));
    renderer.endFrame();
    EXPECT_EQ(backend.readPixel(16, 16), kBlack);
}

TEST_F(Offscreen, CustomGeometrySamplesTheBoundTextureAndRecordsTheBinding) {
    Texture* picture = fourColours("water.png");
    ASSERT_NE(picture, nullptr);
    // A strip over the whole frame, the picture upright.
    float xy[8] = {0, 0, 64, 0, 0, 48, 64, 48};
    // Matches the corners in xy: bottom left, bottom right, top left, top right. v is 1 at the
    // bottom and 0 at the top because the picture's first row is its top one.
    float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    CustomCommand cmd;
    cmd.init(0);
    // The function refers to locals of this test, and the renderer gets the command by address.
    // All of them live past endFrame(), by which time the drawing is done.
    cmd.func = [&] {
        renderer.bindTexture(0, picture);
        renderer.enableVertexAttributes(kVertexAttribFlagPosition | kVertexAttribFlagTexCoord);
        renderer.setVertexAttribute(kVertexAttribPosition, 2, VertexType::Float, false, 0, xy);
        renderer.setVertexAttribute(kVertexAttribTexCoord, 2, VertexType::Float, false, 0, uv);
        renderer.drawArrays(Primitive::TriangleStrip, 0, 4);
    };
    renderer.beginFrame();
    renderer.addCommand(&cmd);
    renderer.endFrame();

    const RecordedFrame& frame = renderer.getLastFrame();
    // Stops the test before calls[0] is read from an empty list.
    ASSERT_GE(frame.calls.size(), 1u);
    EXPECT_EQ(frame.calls[0].type, CallType::BindTexture);
    EXPECT_EQ(frame.calls[0].textureKey, "water.png");
    ASSERT_EQ(frame.entries.size(), 1u);
    // The draw entry carries the key as well as the bind call, so the recording alone tells which
    // texture the geometry used.
    EXPECT_EQ(frame.entries[0].textureKey, "water.png");
    EXPECT_EQ(backend.readPixel(10, 40), kRed);
    EXPECT_EQ(backend.readPixel(50, 40), Color4B(0, 255, 0, 255));
    EXPECT_EQ(backend.readPixel(10, 10), kBlue);
    EXPECT_EQ(backend.readPixel(50, 10), Color4B(255, 255, 255, 255));
}

TEST_F(Offscreen, FlatQuadsLandWhereTheirPointsSayWithYUp) {
    renderer.beginFrame();
    renderer.addQuad(flat(Rect(0, 0, 20, 10), kRed));    // bottom-left corner of the frame
    renderer.addQuad(flat(Rect(40, 30, 20, 15), kBlue)); // upper right
    renderer.endFrame();

    struct Probe {
        int x, y;
        Color4B expected;
    };
    // Some black probes catch a picture drawn upside down. With y down, the red quad would fill
    // rows 38 to 48 and cover (10, 40), and the blue one rows 3 to 18 and cover (50, 5).
    const Probe probes[] = {
        {10, 5, kRed},   {1, 1, kRed},     {18, 8, kRed},    {50, 37, kBlue}, {41, 31, kBlue},
        {58, 43, kBlue}, {30, 20, kBlack}, {10, 40, kBlack}, {50, 5, kBlack}, {25, 5, kBlack},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(backend.readPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

TEST_F(Offscreen, LaterAndHigherZQuadsCoverEarlierOnes) {
    renderer.beginFrame();
    renderer.addQuad(flat(Rect(0, 0, 64, 48), kBlue, 1)); // queued first but on top
    renderer.addQuad(flat(Rect(0, 0, 32, 48), kRed, 0));
    renderer.endFrame();
    // Both quads cover this point. Blue wins through its higher globalZ, although red was added
    // later.
    EXPECT_EQ(backend.readPixel(10, 10), kBlue);
    EXPECT_EQ(backend.readPixel(50, 10), kBlue);
}

TEST_F(Offscreen, BlendModesMixWithWhatIsBelow) {
    struct Case {
        BlendFunc blend;
        Color4B top;
        Color4B expected; // over opaque red
    };
    const Case cases[] = {
        {kAlphaNonPremultiplied, Color4B(0, 0, 255, 255), Color4B(0, 0, 255, 255)},
        {kAlphaNonPremultiplied, Color4B(0, 0, 255, 0), Color4B(255, 0, 0, 255)},
        {kAdditive, Color4B(0, 255, 0, 255), Color4B(255, 255, 0, 255)},
        {BlendFunc{BlendFactor::One, BlendFactor::One}, Color4B(0, 0, 255, 255), Color4B(255, 0, 255, 255)},
        {kDisable, Color4B(0, 255, 0, 255), Color4B(0, 255, 0, 255)},
    };
    // Each case starts from a fresh opaque red frame, so no result depends on the case before it.
    // Alpha is left out of the comparison.
    for (const Case& c : cases) {
        renderer.beginFrame();
        renderer.addQuad(flat(Rect(0, 0, 64, 48), kRed));
        QuadCommand top = flat(Rect(0, 0, 64, 48), c.top);
        top.blend = c.blend;
        renderer.addQuad(top);
        renderer.endFrame();
        Color4B got = backend.readPixel(32, 24);
        EXPECT_EQ(got.r, c.expected.r);
        EXPECT_EQ(got.g, c.expected.g);
        EXPECT_EQ(got.b, c.expected.b);
    }
    // Half alpha lands about half-way.
    renderer.beginFrame();
    renderer.addQuad(flat(Rect(0, 0, 64, 48), kRed));
    // 128/255 is about 0.502, so red keeps about 255 x 0.498 = 127 and blue adds about 128. The
    // tolerance of 3 allows for rounding in the blend.
    renderer.addQuad(flat(Rect(0, 0, 64, 48), Color4B(0, 0, 255, 128)));
    renderer.endFrame();
    Color4B mixed = backend.readPixel(32, 24);
    EXPECT_NEAR(mixed.r, 127, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
}

TEST_F(Offscreen, ScissorClipsAndAZeroAreaScissorDrawsNothing) {
    renderer.beginFrame();
    // Covers x and y from 10 to 30. Read with y down it would cover rows 18 to 38 instead, and
    // then (11, 11) would be black and (20, 35) red.
    renderer.pushScissor(Rect(10, 10, 20, 20));
    renderer.addQuad(flat(Rect(0, 0, 64, 48), kRed));
    renderer.popScissor();
    // An empty rectangle has to clip everything and must not count as no scissor. The blue quad
    // covers (40, 20) and (50, 40), and both have to stay black.
    renderer.pushScissor(Rect(40, 20, 0, 0));
    renderer.addQuad(flat(Rect(32, 0, 32, 48), kBlue));
    renderer.popScissor();
    renderer.endFrame();

    EXPECT_EQ(backend.readPixel(20, 20), kRed);
    EXPECT_EQ(backend.readPixel(11, 11), kRed);
    EXPECT_EQ(backend.readPixel(28, 28), kRed);
    EXPECT_EQ(backend.readPixel(5, 20), kBlack);
    EXPECT_EQ(backend.readPixel(20, 5), kBlack);
    EXPECT_EQ(backend.readPixel(20, 35), kBlack); // above the rectangle (y up)
    EXPECT_EQ(backend.readPixel(40, 20), kBlack);
    EXPECT_EQ(backend.readPixel(50, 40), kBlack);
}

TEST_F(Offscreen, CustomTrianglesAndLinesAreDrawn) {
    struct V {
        float x, y;
    };
    V triangle[3] = {{0, 0}, {30, 0}, {0, 30}};
    V line[2] = {{40, 40.5f}, {60, 40.5f}}; // through the middle of pixel row 40
    V wide[2] = {{40, 10}, {60, 10}};
    uint8_t green[4 * 3] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    CustomCommand cmd;
    cmd.init(0);
    cmd.func = [&] {
        renderer.enableVertexAttributes(kVertexAttribFlagPosition | kVertexAttribFlagColor);
        renderer.setVertexAttribute(kVertexAttribPosition, 2, VertexType::Float, false, 0, triangle);
        // Normalized bytes, so 255 counts as 1.0. The array stays set for the later draws too: it
        // has three colours, and the two lines need only two each.
        renderer.setVertexAttribute(kVertexAttribColor, 4, VertexType::UnsignedByte, true, 0, green);
        renderer.drawArrays(Primitive::Triangles, 0, 3);
        renderer.setVertexAttribute(kVertexAttribPosition, 2, VertexType::Float, false, 0, line);
        renderer.drawArrays(Primitive::Lines, 0, 2);
        // Set after the first line is drawn, so that one keeps the default width and leaves (50,
        // 43) black. The second spans about y 7.5 to 12.5, which takes in rows 9 and 11 but not
        // 15.
        renderer.setLineWidth(5);
        renderer.setVertexAttribute(kVertexAttribPosition, 2, VertexType::Float, false, 0, wide);
        renderer.drawArrays(Primitive::LineStrip, 0, 2);
    };
    renderer.beginFrame();
    renderer.addCommand(&cmd);
    renderer.endFrame();
    const Color4B kGreen(0, 255, 0, 255);
    EXPECT_EQ(backend.readPixel(5, 5), kGreen);
    // The slanted edge is x + y = 30. This point adds up to 50 and lies outside, while (5, 5) adds
    // up to 10 and lies inside.
    EXPECT_EQ(backend.readPixel(25, 25), kBlack); // beyond the hypotenuse
    EXPECT_EQ(backend.readPixel(50, 40), kGreen);
    EXPECT_EQ(backend.readPixel(50, 43), kBlack);
    EXPECT_EQ(backend.readPixel(50, 11), kGreen); // the wide line covers rows around y = 10
    EXPECT_EQ(backend.readPixel(50, 9), kGreen);
    EXPECT_EQ(backend.readPixel(50, 15), kBlack);
}

TEST_F(Offscreen, PlaceholderFillsItsRectangleWithAColourOfItsLabel) {
    // Renders a frame of its own for each label, so two equal results show that the colour depends
    // on the label and not on what was drawn before.
    auto colourOf = [&](const char* label) {
        PlaceholderCommand p;
        p.quad = Quad::fromRect(Mat4::IDENTITY, Rect(4, 4, 40, 30), Color4B::WHITE);
        p.label = label;
        renderer.beginFrame();
        renderer.addPlaceholder(p);
        renderer.endFrame();
        return backend.readPixel(30, 8); // inside, away from the text and the outline
    };
    Color4B a = colourOf("vehicleBoat.png");
    Color4B b = colourOf("enemyShark.png");
    Color4B again = colourOf("vehicleBoat.png");
    EXPECT_NE(a, kBlack);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, again);
    EXPECT_EQ(backend.readPixel(50, 40), kBlack);
}

TEST_F(Offscreen, SavedPngHoldsTheFrame) {
    renderer.beginFrame();
    renderer.addQuad(flat(Rect(0, 0, 20, 10), kRed));
    renderer.addQuad(flat(Rect(40, 30, 20, 15), kBlue));
    renderer.endFrame();
    std::string path = ::testing::TempDir() + "sdl_backend_frame.png";
    ASSERT_TRUE(backend.savePng(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 puts the bytes in the order R, G, B, A on any byte order of the machine, which the
    // reads below rely on. The conversion makes a new surface, so the loaded one can be freed
    // straight away.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 48);
    auto at = [&](int x, int yUp) {
        // Image rows run from the top, so y up is turned round: yUp 5 is row 42 of 48. Rows are
        // stepped by pitch because a surface may pad them beyond width x 4 bytes.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + (47 - yUp) * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(10, 5), kRed);
    EXPECT_EQ(at(50, 37), kBlue);
    EXPECT_EQ(at(30, 20), kBlack);
    SDL_FreeSurface(rgba);
    std::remove(path.c_str());

    // The failure is expected, so its log output is muted for this one call.
    setLogToStderr(false);
    EXPECT_FALSE(backend.savePng("/nonexistent-folder/x/frame.png"));
    setLogToStderr(true);
}

TEST_F(Offscreen, SameCommandsGiveTheSamePixels) {
    auto render = [&] {
        renderer.beginFrame();
        for (int i = 0; i < 20; ++i) {
            QuadCommand q;
            // 0.8 and 0.6 form a pure rotation, since 0.64 + 0.36 = 1, of about 37 degrees.
            // Slanted edges and translucent quads that overlap make the pixels sensitive to
            // rounding and to drawing order.
            q.quad = Quad::fromRect(Mat4::affine(0.8f, 0.6f, -0.6f, 0.8f, 10.0f + i, 5.0f + i),
                                    Rect(0, 0, 12, 7), Color4B(static_cast<uint8_t>(i * 12), 90, 200, 160));
            renderer.addQuad(q);
        }
        renderer.endFrame();
        return backend.readPixels();
    };
    std::vector<uint8_t> first = render();
    ASSERT_EQ(first.size(), 64u * 48u * 4u);
    SdlBackend other;
    ASSERT_TRUE(other.createOffscreen(64, 48));
    renderer.attachBackend(&other);
    // render() reads from the fixture's backend, so this compares two runs on the same backend.
    // The second backend is compared separately, through its own readPixels().
    std::vector<uint8_t> second = render();
    // This backend is a local and dies before the fixture's renderer, which holds its address
    // until it is detached.
    renderer.detachBackend(&other);
    EXPECT_EQ(first, second);
    EXPECT_EQ(other.readPixels(), first);
}

TEST(SdlBackend, RefusesBadSizesAndSecondCreation) {
    setLogToStderr(false);
    SdlBackend backend;
    EXPECT_FALSE(backend.createOffscreen(0, 10));
    EXPECT_FALSE(backend.createOffscreen(10, -1));
    EXPECT_FALSE(backend.isReady());
    // The refused sizes leave the backend usable, so a valid creation still succeeds. After that,
    // a further creation is refused, whether off-screen or as a window.
    EXPECT_TRUE(backend.createOffscreen(8, 8));
    EXPECT_FALSE(backend.createOffscreen(8, 8));
    EXPECT_FALSE(backend.createWindow("again", 8, 8));
    setLogToStderr(true);
    // Reading outside the frame is black, not a fault.
    EXPECT_EQ(backend.readPixel(-1, 3), kBlack);
    // Valid coordinates run from 0 to 7 in an 8x8 frame, so 8 is the first one outside.
    EXPECT_EQ(backend.readPixel(8, 8), kBlack);
    SdlBackend unready;
    // Without a created target, a frame is ignored and saving reports failure.
    unready.renderFrame(RecordedFrame());
    EXPECT_FALSE(unready.savePng(::testing::TempDir() + "never.png"));
}

TEST(SdlBackend, WindowModeDrawsAndReadsBackWithoutADisplay) {
    // Has to come before createWindow(), which is where the video driver matters.
    SdlBackend::preferHeadlessVideo();
    SdlBackend backend;
    setLogToStderr(false);
    bool made = backend.createWindow("test", 64, 48);
    // Turned on again before the skip below, which leaves the test, so later tests do not run
    // muted.
    setLogToStderr(true);
    if (!made) GTEST_SKIP() << "no SDL video driver here";
    EXPECT_FALSE(backend.isOffscreen());
    Renderer renderer;
    renderer.attachBackend(&backend);
    for (int frame = 0; frame < 2; ++frame) { // the second frame must not show through the first
        renderer.beginFrame();
        renderer.addQuad(
            flat(frame == 0 ? Rect(0, 0, 20, 10) : Rect(40, 30, 20, 15), frame == 0 ? kRed : kBlue));
        renderer.endFrame();
    }
    EXPECT_EQ(backend.readPixel(50, 37), kBlue);
    // The first frame painted this point red; black shows that the second frame began from a
    // cleared picture.
    EXPECT_EQ(backend.readPixel(10, 5), kBlack);
    std::vector<uint8_t> pixels = backend.readPixels();
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    renderer.detachBackend(&backend);
}
