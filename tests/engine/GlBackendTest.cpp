#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 64, kH = 48;
constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kBlack(0, 0, 0, 255);
constexpr Color4B kWhite(255, 255, 255, 255);

QuadCommand flat(const Rect& r, const Color4B& c, const BlendFunc& blend = kAlphaNonPremultiplied) {
    QuadCommand q;
    q.quad = Quad::fromRect(Mat4::IDENTITY, r, c);
    q.blend = blend;
    q.source.type = "Test";
    return q;
}

QuadCommand textured(Texture* t, const Rect& r, const TexRect& uv = TexRect(),
                     ShaderProgram* program = nullptr) {
    QuadCommand q;
    q.texture = t;
    q.quad = Quad::fromRect(Mat4::IDENTITY, r, Color4B::WHITE, uv);
    q.program = program;
    q.source.type = "Sprite";
    return q;
}

// `width` x `height` pixels of fill(x, y) (y from the top row), nearest filtering.
template <typename Fill> Texture* picture(int width, int height, const std::string& key, Fill fill) {
    DecodedPixels p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = fill(x, y);
            uint8_t* at = &p.rgba[static_cast<size_t>((y * width + x) * 4)];
            at[0] = c.r;
            at[1] = c.g;
            at[2] = c.b;
            at[3] = c.a;
        }
    }
    Texture* t = Texture::createWithPixels(std::move(p), key);
    if (t) t->setFiltering(Texture::Filter::Nearest);
    return t;
}

// How far two pictures of one frame part. Rasterisers round edges and texel look-ups
// apart by a pixel, so a pixel of `a` agrees when one of `b` within a pixel of it is within
// `tolerance` in every channel. Counts the pixels that do not, and the largest difference
// at the pixel itself.
struct Difference {
    int largest = 0;
    int pixelsOver = 0;
};
Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    Difference d;
    if (a.size() != b.size() || a.size() != static_cast<size_t>(kW * kH * 4)) return Difference{256, kW * kH};
    auto differs = [&](size_t i, size_t j) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(int(a[i + k]) - int(b[j + k])));
        return worst;
    };
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const size_t i = static_cast<size_t>((y * kW + x) * 4);
            d.largest = std::max(d.largest, differs(i, i));
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
                    near = differs(i, static_cast<size_t>((ny * kW + nx) * 4)) <= tolerance;
                }
            }
            if (!near) ++d.pixelsOver;
        }
    }
    return d;
}

// One renderer drawing into an OpenGL ES backend and the software one side by side.
class GlBackendTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!gl.createOffscreen(kW, kH)) {
            GTEST_SKIP() << "no OpenGL ES 2.0 context could be made (EGL on Mesa's surfaceless platform: "
                            "libegl-mesa0 and libgl1-mesa-dri, see scripts/deps.sh); the log says why";
        }
        ASSERT_TRUE(sdl.createOffscreen(kW, kH));
        renderer.attachBackend(&gl);
        renderer.attachBackend(&sdl);
    }
    void TearDown() override {
        renderer.detachBackend(&gl);
        renderer.detachBackend(&sdl);
        EngineTest::TearDown();
    }
    // The two pictures agree: every channel within 4, but for `edgePixels`.
    void expectAgree(const char* what, int edgePixels = 0) {
        Difference d = compare(gl.readPixels(), sdl.readPixels(), 4);
        EXPECT_LE(d.pixelsOver, edgePixels) << what << ": largest difference " << d.largest;
    }
    ShaderProgram* gameProgram(const char* name, bool colour) {
        ShaderProgram* p =
            ShaderProgram::createWithFiles(std::string(name) + ".vert", std::string(name) + ".frag");
        if (!p) return nullptr;
        p->bindAttribLocation(ShaderProgram::kAttributePosition, kVertexAttribPosition);
        p->bindAttribLocation(ShaderProgram::kAttributeTexCoord, kVertexAttribTexCoord);
        if (colour) p->bindAttribLocation(ShaderProgram::kAttributeColor, kVertexAttribColor);
        p->link();
        p->updateUniforms();
        return p;
    }

    GlBackend gl;
    SdlBackend sdl;
    Renderer renderer;
};

} // namespace

TEST_F(GlBackendTest, BlendPairsAgreeWithTheSoftwareBackendOrTheirFormula) {
    // Over a red-to-blue ramp, half-transparent and opaque tops. The software renderer has
    // a mode for the first pairs; the others it draws with the nearest mode, so the OpenGL
    // picture is checked against the pair's own formula.
    Texture* ramp = picture(kW, 1, "ramp.png", [](int x, int) {
        return Color4B(static_cast<uint8_t>(255 - x * 4), 40, static_cast<uint8_t>(x * 4), 255);
    });
    struct Case {
        BlendFunc blend;
        Color4B top;
        bool softwareHasIt;
    };
    using F = BlendFactor;
    const Case cases[] = {
        {kAlphaNonPremultiplied, Color4B(0, 200, 0, 128), true},
        {kAlphaNonPremultiplied, Color4B(0, 200, 0, 0), true},
        {kAdditive, Color4B(0, 100, 50, 255), true},
        {BlendFunc{F::One, F::One}, Color4B(30, 100, 50, 255), true},
        {kDisable, Color4B(10, 200, 30, 90), false}, // the software screen keeps its own alpha
        {kAlphaPremultiplied, Color4B(0, 100, 0, 128), false},
        {BlendFunc{F::OneMinusSrcAlpha, F::One}, Color4B(100, 100, 100, 64), false},
        {BlendFunc{F::DstColor, F::Zero}, Color4B(128, 255, 64, 255), false},
        {BlendFunc{F::Zero, F::OneMinusSrcColor}, Color4B(255, 128, 0, 255), false},
    };
    auto formula = [](F f, const Color4B& src, const Color4B& dst, int channel) {
        auto c = [](const Color4B& k, int i) { return (i == 0 ? k.r : i == 1 ? k.g : k.b) / 255.0f; };
        switch (f) {
        case F::Zero:
            return 0.0f;
        case F::One:
            return 1.0f;
        case F::SrcAlpha:
            return src.a / 255.0f;
        case F::OneMinusSrcAlpha:
            return 1.0f - src.a / 255.0f;
        case F::DstAlpha:
            return dst.a / 255.0f;
        case F::OneMinusDstAlpha:
            return 1.0f - dst.a / 255.0f;
        case F::SrcColor:
            return c(src, channel);
        case F::OneMinusSrcColor:
            return 1.0f - c(src, channel);
        case F::DstColor:
            return c(dst, channel);
        case F::OneMinusDstColor:
            return 1.0f - c(dst, channel);
        }
        return 0.0f;
    };
    for (const Case& c : cases) {
        renderer.beginFrame();
        renderer.addQuad(textured(ramp, Rect(0, 0, kW, kH)));
        renderer.addQuad(flat(Rect(8, 8, 48, 32), c.top, c.blend));
        renderer.endFrame();
        const std::string what =
            "blend " + std::to_string(int(c.blend.source)) + "," + std::to_string(int(c.blend.destination));
        if (c.softwareHasIt) expectAgree(what.c_str());
        for (int x : {10, 30, 50}) {
            const Color4B dst(static_cast<uint8_t>(255 - x * 4), 40, static_cast<uint8_t>(x * 4), 255);
            const Color4B got = gl.readPixel(x, 20);
            const uint8_t channels[3] = {got.r, got.g, got.b};
            const uint8_t srcs[3] = {c.top.r, c.top.g, c.top.b};
            const uint8_t dsts[3] = {dst.r, dst.g, dst.b};
            for (int k = 0; k < 3; ++k) {
                float expected = srcs[k] * formula(c.blend.source, c.top, dst, k) +
                                 dsts[k] * formula(c.blend.destination, c.top, dst, k);
                expected = std::min(255.0f, expected);
                EXPECT_NEAR(channels[k], expected, 2.0f) << what << " at x " << x << " channel " << k;
            }
        }
    }
}

TEST_F(GlBackendTest, RenderTargetsDrawnIntoAndFromAgreeWithTheSoftwareBackend) {
    Texture* shown = Texture::createEmpty(32, 32, "rt#1");
    Texture* inner = Texture::createEmpty(16, 16, "rt#2");
    ASSERT_TRUE(shown && inner);
    for (int frame = 0; frame < 2; ++frame) { // the second frame reuses the targets
        renderer.beginFrame();
        renderer.addQuad(flat(Rect(0, 0, kW, kH), Color4B(0, 90, 0, 255)));
        renderer.beginRenderTarget(RenderTargetInfo{2, 16, 16, "rt#2"}, true, Color4F(1, 1, 0, 1));
        renderer.addQuad(flat(Rect(0, 0, 8, 8), kWhite));
        renderer.addQuad(flat(Rect(4, 4, 8, 8), Color4B(90, 90, 90, 255)));
        renderer.endRenderTarget();
        renderer.beginRenderTarget(RenderTargetInfo{1, 32, 32, "rt#1"}, true, Color4F(0, 0, 1, 1));
        renderer.addQuad(flat(Rect(0, 0, 16, 16), kRed));
        renderer.addQuad(textured(inner, Rect(16, 16, 16, 16))); // a target drawn from inside another
        renderer.endRenderTarget();
        renderer.addQuad(textured(shown, Rect(0, 0, 32, 32)));                       // as stored
        renderer.addQuad(textured(shown, Rect(32, 0, 32, 32), TexRect{0, 1, 1, 0})); // upright
        renderer.addQuad(textured(shown, Rect(0, 32, 32, 16)));                      // squeezed, linear
        renderer.endFrame();
        expectAgree("render targets");
    }
    EXPECT_EQ(gl.readPixel(8, 24), kRed); // bottom-left of the target, shown as stored: on top
    EXPECT_EQ(gl.readPixel(40, 8), kRed); // flipped: upright
    EXPECT_EQ(gl.readPixel(40, 24), kBlue);
    EXPECT_EQ(gl.readPixel(60, 45), Color4B(0, 90, 0, 255));

    // Drawn between frames and shown by later ones; released, it shows nothing.
    Texture* backdrop = Texture::createEmpty(32, 32, "backdrop");
    renderer.beginRenderTarget(RenderTargetInfo{7, 32, 32, "backdrop"}, true, Color4F(0, 0, 0, 0));
    renderer.addQuad(flat(Rect(0, 0, 32, 32), kRed));
    renderer.endRenderTarget();
    renderer.beginFrame();
    renderer.addQuad(textured(backdrop, Rect(0, 0, 32, 32)));
    renderer.endFrame();
    EXPECT_EQ(gl.readPixel(16, 16), kRed);
    renderer.releaseRenderTarget(7);
    renderer.beginFrame();
    renderer.addQuad(textured(backdrop, Rect(0, 0, 32, 32)));
    renderer.endFrame();
    EXPECT_EQ(gl.readPixel(16, 16), kBlack);
}

TEST_F(GlBackendTest, ScissorTexturesGeometryAndPlaceholdersAgreeWithTheSoftwareBackend) {
    Texture* ramp = picture(32, 24, "ramp.png", [](int x, int y) {
        return Color4B(static_cast<uint8_t>(60 + x * 3), static_cast<uint8_t>(40 + y * 4), 200, 255);
    });
    ASSERT_NE(ramp, nullptr);
    struct V {
        float x, y;
    };
    V triangle[3] = {{34, 2}, {62, 2}, {34, 22}};
    uint8_t colours[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    CustomCommand custom;
    custom.init(0);
    custom.func = [&] {
        renderer.enableVertexAttributes(kVertexAttribFlagPosition | kVertexAttribFlagColor);
        renderer.setVertexAttribute(kVertexAttribPosition, 2, VertexType::Float, false, 0, triangle);
        renderer.setVertexAttribute(kVertexAttribColor, 4, VertexType::UnsignedByte, true, 0, colours);
        renderer.drawArrays(Primitive::Triangles, 0, 3);
    };
    renderer.beginFrame();
    renderer.pushScissor(Rect(4, 4, 24, 20));
    renderer.addQuad(textured(ramp, Rect(0, 0, 32, 24))); // clipped
    renderer.popScissor();
    renderer.pushScissor(Rect(40, 30, 0, 0)); // zero area: nothing
    renderer.addQuad(flat(Rect(32, 24, 32, 24), kRed));
    renderer.popScissor();
    renderer.addCommand(&custom);
    PlaceholderCommand placeholder;
    placeholder.quad = Quad::fromRect(Mat4::IDENTITY, Rect(2, 26, 28, 20), Color4B::WHITE);
    placeholder.label = "coin";
    renderer.addPlaceholder(placeholder);
    renderer.endFrame();

    expectAgree("scissor, picture, triangle and placeholder");
    EXPECT_EQ(gl.readPixel(2, 2), kBlack); // outside the scissor
    EXPECT_EQ(gl.readPixel(45, 35), kBlack);
    EXPECT_NE(gl.readPixel(20, 30), kBlack); // the placeholder's fill

    // A repeating picture tiles: a 4x4 checker twice over 32x24 points, 4x3 points a texel.
    Texture* tile = picture(4, 4, "tile.png", [](int x, int y) { return (x + y) % 2 ? kWhite : kBlue; });
    ASSERT_NE(tile, nullptr);
    tile->setWrap(Texture::Wrap::Repeat);
    renderer.beginFrame();
    renderer.addQuad(textured(tile, Rect(0, 0, 32, 24), TexRect{0, 0, 2, 2}));
    renderer.endFrame();
    EXPECT_EQ(gl.readPixel(1, 22), kBlue);  // texel (0, 0) at the top-left
    EXPECT_EQ(gl.readPixel(5, 22), kWhite); // (1, 0)
    EXPECT_EQ(gl.readPixel(1, 19), kWhite); // (0, 1)
    EXPECT_EQ(gl.readPixel(17, 22), kBlue); // the second repeat starts again at (0, 0)
    EXPECT_EQ(gl.readPixel(17, 10), kBlue);
}

TEST_F(GlBackendTest, TheCaptureAndTheScreenshotHoldTheGlPicture) {
    renderer.beginFrame();
    renderer.addQuad(flat(Rect(0, 0, 20, 10), kRed));
    renderer.addQuad(flat(Rect(40, 30, 20, 15), Color4B(0, 0, 255, 128)));
    renderer.endFrame();
    renderer.detachBackend(&sdl); // the capture takes the first backend that keeps pixels: this one
    bool called = false, ok = false;
    std::string written;
    captureScreen(
        [&](bool success, const std::string& path) {
            called = true;
            ok = success;
            written = path;
        },
        "gl-capture.png");
    step();
    ASSERT_TRUE(called);
    ASSERT_TRUE(ok);
    SDL_Surface* loaded = IMG_Load(written.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 1024); // the capture is of the director's frame: its window size
    const std::vector<uint8_t> screen = gl.readPixels();
    ASSERT_EQ(static_cast<int>(screen.size()), kW * kH * 4);
    SDL_FreeSurface(rgba);

    // The test's own renderer: its last frame, as PNG, top row first, opaque.
    renderer.beginFrame();
    renderer.addQuad(flat(Rect(0, 0, 20, 10), kRed));
    renderer.addQuad(flat(Rect(40, 30, 20, 15), Color4B(0, 0, 255, 128)));
    renderer.endFrame();
    const std::string path = tempDir() + "/gl.png";
    ASSERT_TRUE(gl.savePng(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* png32 = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    auto at = [&](int x, int yUp) {
        const uint8_t* p = static_cast<const uint8_t*>(png32->pixels) + (kH - 1 - yUp) * png32->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(10, 5), kRed);
    Color4B half = at(50, 37);
    EXPECT_NEAR(half.b, 128, 2);
    EXPECT_EQ(half.a, 255); // the screen's alpha is not part of the picture
    EXPECT_EQ(at(30, 20), kBlack);
    SDL_FreeSurface(png32);
}

TEST_F(GlBackendTest, HeadlessScreensDrawnOnlyWhenReadShowWhatEveryFrameDrawnShows) {
    GlBackend lazy;
    ASSERT_TRUE(lazy.createOffscreen(kW, kH));
    lazy.setDrawScreenOnlyWhenRead(true);
    renderer.attachBackend(&lazy);
    Texture* capture = Texture::createEmpty(kW, kH, "capture");
    ASSERT_NE(capture, nullptr);
    for (int frame = 0; frame < 5; ++frame) {
        // A target cleared and redrawn every frame, shown on the screen: the play layer's capture.
        renderer.beginFrame();
        renderer.beginRenderTarget(RenderTargetInfo{3, kW, kH, "capture"}, true, Color4F(0, 0, 0, 0));
        renderer.addQuad(flat(Rect(frame * 8.0f, 0, 16, 16), kRed));
        renderer.endRenderTarget();
        renderer.addQuad(textured(capture, Rect(0, 0, kW, kH), TexRect{0, 1, 1, 0}));
        renderer.endFrame();
    }
    EXPECT_GT(lazy.getScreensSkipped(), 0u);
    EXPECT_EQ(lazy.readPixels(), gl.readPixels());
    EXPECT_EQ(lazy.readPixel(36, 8), kRed);
    renderer.detachBackend(&lazy);
}

TEST_F(GlBackendTest, TheBlurPassesSpreadAPointAlongTheirAxis) {
    Texture* point =
        picture(kW, kH, "point.png", [](int x, int y) { return x == 32 && y == 24 ? kWhite : kBlack; });
    ASSERT_NE(point, nullptr);
    point->setFiltering(Texture::Filter::Linear); // as the blur's passes sample
    for (const char* name : {"shaderBlurH", "shaderBlurV"}) {
        ShaderProgram* blur = gameProgram(name, false);
        ASSERT_NE(blur, nullptr) << name;
        blur->setUniformVec2(blur->getUniformLocation("u_texelSize"), 1.0f / kW, 1.0f / kH);
        renderer.beginFrame();
        renderer.addQuad(textured(point, Rect(0, 0, kW, kH), TexRect(), blur));
        renderer.endFrame();
        // The point's pixel (y up: row 23 from the bottom) loses most of its light to its neighbours.
        const bool horizontal = std::string(name) == "shaderBlurH";
        const Color4B centre = gl.readPixel(32, 23);
        const Color4B along = horizontal ? gl.readPixel(34, 23) : gl.readPixel(32, 21);
        const Color4B across = horizontal ? gl.readPixel(32, 21) : gl.readPixel(34, 23);
        EXPECT_GT(centre.r, 20) << name;
        EXPECT_LT(centre.r, 200) << name;
        EXPECT_GT(along.r, 10) << name;
        EXPECT_EQ(across.r, 0) << name;
        // The software backend draws the picture plain.
        EXPECT_EQ(sdl.readPixel(32, 23), kWhite) << name;
    }
    EXPECT_FALSE(logContains("does not"));
}

TEST_F(GlBackendTest, AProgramTheShaderCacheHoldsStaysCompiledUnusedAndAnotherIsDropped) {
    RefPtr<ShaderProgram> held(gameProgram("shaderBlurH", false));
    RefPtr<ShaderProgram> loose(gameProgram("shaderBlurV", false));
    ASSERT_TRUE(held && loose);
    ShaderProgramCache::getInstance()->addProgram(held.get(), "test.held");
    Texture* point = picture(kW, kH, "point.png", [](int, int) { return kWhite; });
    ASSERT_NE(point, nullptr);
    renderer.beginFrame();
    renderer.addQuad(textured(point, Rect(0, 0, 8, 8), TexRect(), held.get()));
    renderer.addQuad(textured(point, Rect(8, 0, 8, 8), TexRect(), loose.get()));
    renderer.endFrame();
    ASSERT_TRUE(gl.isProgramCompiled(held->getId()) && gl.isProgramCompiled(loose->getId()));
    for (int i = 0; i < 700; ++i) { // longer than a program may stay unused
        renderer.beginFrame();
        renderer.endFrame();
    }
    EXPECT_TRUE(gl.isProgramCompiled(held->getId())) << "a pause's blur finds its program ready";
    EXPECT_FALSE(gl.isProgramCompiled(loose->getId()));
    ShaderProgramCache::getInstance()->removeProgram("test.held");
}

TEST_F(GlBackendTest, TheHsvProgramGreysAndTurnsAColour) {
    ShaderProgram* hsv = gameProgram("shaderHSV", true);
    ASSERT_NE(hsv, nullptr);
    Texture* orange = picture(4, 4, "orange.png", [](int, int) { return Color4B(255, 128, 0, 255); });
    const int location = hsv->getUniformLocation("u_hsv");
    struct Case {
        float h, s, v;
        Color4B expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, Color4B(255, 128, 0, 255)},   // unchanged
        {0.0f, 0.0f, 1.0f, Color4B(255, 255, 255, 255)}, // no saturation: the value's grey
        {0.0f, 0.0f, 0.5f, Color4B(128, 128, 128, 255)},
        {1.0f / 3.0f, 1.0f, 1.0f, Color4B(0, 255, 128, 255)}, // a third of a turn: orange to green
    };
    for (const Case& c : cases) {
        hsv->setUniformVec3(location, c.h, c.s, c.v);
        renderer.beginFrame();
        renderer.addQuad(textured(orange, Rect(0, 0, kW, kH), TexRect(), hsv));
        renderer.endFrame();
        const Color4B got = gl.readPixel(20, 20);
        EXPECT_NEAR(got.r, c.expected.r, 3) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(got.g, c.expected.g, 3) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(got.b, c.expected.b, 3) << c.h << " " << c.s << " " << c.v;
    }
    // Each draw keeps the uniform it was queued with, though the program changes after it.
    hsv->setUniformVec3(location, 0.0f, 0.0f, 1.0f);
    QuadCommand grey = textured(orange, Rect(0, 0, 32, kH), TexRect(), hsv);
    CustomCommand change;
    change.init(0);
    change.func = [&] { hsv->setUniformVec3(location, 0.0f, 1.0f, 1.0f); };
    QuadCommand coloured = textured(orange, Rect(32, 0, 32, kH), TexRect(), hsv);
    renderer.beginFrame();
    renderer.addQuad(grey);
    renderer.addCommand(&change);
    renderer.addQuad(coloured);
    renderer.endFrame();
    EXPECT_EQ(gl.readPixel(10, 10), kWhite);
    EXPECT_EQ(gl.readPixel(50, 10).g, 128);
}

TEST_F(GlBackendTest, TheWaterShiftsThePictureBehindByTheRefractionMap) {
    ShaderProgram* water = ShaderProgram::createWithFiles("shaderWater.vert", "shaderWater.frag");
    ASSERT_NE(water, nullptr);
    water->bindAttribLocation(ShaderProgram::kAttributePosition, 0);
    water->bindAttribLocation(ShaderProgram::kAttributeColor, 1);
    water->bindAttribLocation(ShaderProgram::kAttributeTexCoord, 2);
    water->bindAttribLocation("a_topV", 9);
    water->link();
    water->updateUniforms();
    water->setUniformInt(water->getUniformLocation("u_texColor"), 0);
    water->setUniformInt(water->getUniformLocation("u_texRefraction"), 1);
    // Behind the sea: black on the left half, white on the right.
    Texture* behind = picture(kW, 4, "behind.png", [](int x, int) { return x < kW / 2 ? kBlack : kWhite; });
    auto offsets = [](uint8_t red) {
        return picture(4, 4, "refraction" + std::to_string(red) + ".png",
                       [red](int, int) { return Color4B(red, 128, 0, 255); });
    };
    Texture* still = offsets(128);
    Texture* pushing = offsets(255); // every fragment looks further right
    ASSERT_TRUE(behind && still && pushing);

    struct WaterVertex {
        float x, y, u, v;
        uint8_t rgba[4];
        float topV;
    };
    // The band fills the frame up to its top; the water's own colour is fully transparent.
    WaterVertex band[4] = {{0, 0, 0, 0, {0, 0, 0, 0}, 1},
                           {kW, 0, 1, 0, {0, 0, 0, 0}, 1},
                           {0, kH, 0, 1, {0, 0, 0, 0}, 1},
                           {kW, kH, 1, 1, {0, 0, 0, 0}, 1}};
    Texture* refraction = still;
    CustomCommand sea;
    sea.init(0);
    sea.func = [&] {
        water->use();
        renderer.bindTexture(0, behind);
        renderer.bindTexture(1, refraction);
        renderer.enableVertexAttributes(kVertexAttribFlagPosColorTex | (1u << 9));
        renderer.setBlendFunc(kDisable);
        const int stride = sizeof(WaterVertex);
        renderer.setVertexAttribute(0, 2, VertexType::Float, false, stride, &band[0].x);
        renderer.setVertexAttribute(2, 2, VertexType::Float, false, stride, &band[0].u);
        renderer.setVertexAttribute(1, 4, VertexType::UnsignedByte, true, stride, band[0].rgba);
        renderer.setVertexAttribute(9, 1, VertexType::Float, false, stride, &band[0].topV);
        renderer.drawArrays(Primitive::TriangleStrip, 0, 4);
    };
    auto draw = [&](Texture* map) {
        refraction = map;
        renderer.beginFrame();
        renderer.addCommand(&sea);
        renderer.endFrame();
    };
    draw(still);
    ASSERT_EQ(renderer.getLastFrame().entries.size(), 1u);
    const DrawEntry& entry = renderer.getLastFrame().entries[0];
    ASSERT_EQ(entry.attributes.size(), 1u); // a_topV went with the draw
    EXPECT_EQ(entry.attributes[0].location, 9);
    ASSERT_EQ(entry.textures.size(), 1u);
    EXPECT_EQ(entry.textures[0].key, "refraction128.png");
    // Deep down (y 8 of 48, depth about 0.8) the pixel left of the edge stays black with a still
    // map, and turns white when the map pushes the look-up to the right.
    EXPECT_EQ(gl.readPixel(31, 8), kBlack);
    EXPECT_EQ(gl.readPixel(33, 8), kWhite);
    draw(pushing);
    EXPECT_EQ(gl.readPixel(31, 8), kWhite);
    EXPECT_EQ(gl.readPixel(27, 8), kBlack);
    EXPECT_FALSE(logContains("does not"));
}

TEST_F(GlBackendTest, AProgramThatDoesNotCompileIsLoggedOnceAndDrawnAsTextureTimesColour) {
    Texture* four = picture(2, 2, "four.png", [](int x, int y) {
        return y == 0 ? (x == 0 ? kRed : Color4B(0, 255, 0, 255)) : (x == 0 ? kBlue : kWhite);
    });
    ShaderProgram* broken = ShaderProgram::createWithSources(
        "attribute vec4 a_position; void main() { gl_Position = a_position; }",
        "void main() { gl_FragColor = vec4(undeclared, 1.0); }");
    ASSERT_NE(broken, nullptr);
    broken->setName("broken.vert + broken.frag");
    broken->link();
    setLogToStderr(false);
    for (int frame = 0; frame < 2; ++frame) {
        renderer.beginFrame();
        QuadCommand q = textured(four, Rect(0, 0, kW, kH), TexRect(), broken);
        q.quad.setColor(Color4B(255, 255, 255, 255));
        renderer.addQuad(q);
        renderer.endFrame();
    }
    setLogToStderr(true);
    int lines = 0;
    for (const std::string& line : logLines())
        if (line.find("broken.vert + broken.frag") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(logContains("does not compile"));
    EXPECT_TRUE(logContains("undeclared")); // the compiler's own log
    EXPECT_EQ(gl.readPixel(10, 40), kRed);
    expectAgree("the fallback program");
}

TEST(GlBackend, RefusesBadSizesAndSecondCreation) {
    setLogToStderr(false);
    GlBackend backend;
    EXPECT_FALSE(backend.createOffscreen(0, 10));
    EXPECT_FALSE(backend.isReady());
    const bool made = backend.createOffscreen(8, 8);
    setLogToStderr(true);
    if (!made) GTEST_SKIP() << "no OpenGL ES 2.0 context could be made here";
    setLogToStderr(false);
    EXPECT_FALSE(backend.createOffscreen(8, 8));
    EXPECT_FALSE(backend.createWindow("again", 8, 8));
    setLogToStderr(true);
    EXPECT_FALSE(backend.getRendererName().empty());
    EXPECT_EQ(backend.readPixel(-1, 3), kBlack);
    EXPECT_EQ(backend.readPixel(8, 8), kBlack);
    GlBackend unready;
    unready.renderFrame(RecordedFrame());
    EXPECT_FALSE(unready.savePng(::testing::TempDir() + "never.png"));
}

namespace {

// A cached picture of `width` x `height`, its top half red and its bottom half blue, so a
// picture whose rows came in parts shows whether every part arrived.
Texture* halves(int width, int height, const std::string& key) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const Color4B c = y < height / 2 ? kRed : kBlue;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    Image image;
    if (!image.initWithRawData(rgba.data(), width, height)) return nullptr;
    Texture* t = Director::getInstance()->getTextureCache()->addImage(&image, key);
    if (t) t->setFiltering(Texture::Filter::Nearest);
    return t;
}

// 256 x 2048 pixels: 2 MiB, made ahead whole (within the largest) over three frames.
constexpr int kTallW = 256, kTallH = 2048;

// One frame of `t` over the whole screen, seen as halves(): red below, blue above.
void expectHalvesDrawn(Renderer& renderer, DrawingBackend& backend, Texture* t) {
    renderer.beginFrame();
    renderer.addQuad(textured(t, Rect(0, 0, kW, kH)));
    renderer.endFrame();
    EXPECT_EQ(backend.readPixel(kW / 2, kH - 4), kRed);
    EXPECT_EQ(backend.readPixel(kW / 2, 4), kBlue);
}

} // namespace

TEST_F(GlBackendTest, ATexturePreparedAheadIsUploadedAPartAFrameAndDrawnWholeWhenItsTurnComesFirst) {
    static_assert(size_t(kTallW) * kTallH * 4 > GlBackend::kUploadAheadBytesPerFrame &&
                  size_t(kTallW) * kTallH * 4 <= GlBackend::kLargestMadeAhead);
    auto emptyFrame = [&] {
        renderer.beginFrame();
        renderer.endFrame();
    };
    auto drawn = [&](Texture* t) {
        expectHalvesDrawn(renderer, gl, t);
        expectAgree("the prepared picture");
    };
    for (int framesAhead : {0, 1, 2, 3, 8}) {
        SCOPED_TRACE(framesAhead);
        const std::string key = "tall" + std::to_string(framesAhead);
        Texture* tall = halves(kTallW, kTallH, key);
        ASSERT_NE(tall, nullptr);
        const uint64_t uploads = gl.getUploadCount();
        renderer.prepareTexture(key);
        for (int i = 0; i < framesAhead; ++i) {
            emptyFrame();
            gl.waitForStorageMadeAhead();
        }
        // The storage asked the first frame (made off the game thread), then a megabyte of rows a
        // frame: whole after three.
        EXPECT_EQ(gl.getPreparedCount(), framesAhead < 3 ? 1u : 0u);
        EXPECT_EQ(gl.getUploadCount(), uploads + (framesAhead > 0 ? 1 : 0));
        drawn(tall); // begun or not, the first draw shows all of it
        EXPECT_EQ(gl.getUploadCount(), uploads + 1) << "uploaded again";
        EXPECT_EQ(gl.getPreparedCount(), 0u);
    }

    // Drawn while its storage may still be in the making: the draw waits for it and shows all.
    Texture* early = halves(kTallW, kTallH, "early");
    ASSERT_NE(early, nullptr);
    renderer.prepareTexture("early");
    emptyFrame();
    drawn(early);

    // Larger than a frame could make itself: made ahead all the same, its rows over the frames
    // after. While its storage is being made the next texture's is asked too; one gone is skipped.
    Texture* big = halves(1024, 1024, "big");
    Texture* next = halves(kTallW, kTallH, "next");
    ASSERT_TRUE(big && next);
    renderer.prepareTexture("big");
    renderer.prepareTexture("never-cached");
    renderer.prepareTexture("next");
    const uint64_t uploads = gl.getUploadCount();
    emptyFrame();
    gl.waitForStorageMadeAhead();
    EXPECT_EQ(gl.getUploadCount(), uploads + 2);
    for (int i = 0; i < 6; ++i) // six megabytes of rows
        emptyFrame();
    EXPECT_EQ(gl.getPreparedCount(), 0u);
    drawn(big);
    drawn(next);
    EXPECT_EQ(gl.getUploadCount(), uploads + 2) << "uploaded again";
}

TEST_F(GlBackendTest, ATargetMadeFromAReleasedOnesStorageDrawsWhatAFreshOneDraws) {
    Texture* first = Texture::createEmpty(32, 32, "rt#1");
    Texture* second = Texture::createEmpty(32, 32, "rt#2");
    Texture* other = Texture::createEmpty(16, 32, "rt#3");
    ASSERT_TRUE(first && second && other);
    auto frame = [&](uint32_t id, Texture* shown, int width, bool clear) {
        renderer.beginFrame();
        renderer.beginRenderTarget(RenderTargetInfo{id, width, 32, shown->getKey()}, clear,
                                   Color4F(0, 0, 1, 1));
        renderer.addQuad(flat(Rect(0, 0, 16, 16), kRed));
        renderer.endRenderTarget();
        renderer.addQuad(flat(Rect(0, 0, kW, kH), Color4B(0, 90, 0, 255)));
        renderer.addQuad(textured(shown, Rect(0, 0, static_cast<float>(width), 32)));
        renderer.endFrame();
    };
    frame(1, first, 32, true);
    expectAgree("a fresh target");
    renderer.releaseRenderTarget(1);
    EXPECT_EQ(gl.getSpareTargetCount(), 1u);
    // Not cleared: a target starts transparent, whatever its storage held before.
    frame(2, second, 32, false);
    EXPECT_EQ(gl.getTargetsReused(), 1u);
    EXPECT_EQ(gl.getSpareTargetCount(), 0u);
    expectAgree("a target on a released one's storage");
    EXPECT_EQ(gl.readPixel(24, 24), Color4B(0, 90, 0, 255)) << "nothing of the blue it was cleared to";
    // Another size makes its own.
    renderer.releaseRenderTarget(2);
    frame(3, other, 16, true);
    EXPECT_EQ(gl.getTargetsReused(), 1u);
    EXPECT_EQ(gl.getSpareTargetCount(), 1u);
    expectAgree("a target of another size");
}

TEST_F(GlBackendTest, AnUndrawnHeadlessScreenUploadsItsTexturesAPartAFrameAndItsReadDrawsThemWhole) {
    GlBackend lazy;
    ASSERT_TRUE(lazy.createOffscreen(kW, kH));
    lazy.setDrawScreenOnlyWhenRead(true);
    renderer.attachBackend(&lazy);
    Texture* tall = halves(kTallW, kTallH, "shown");
    ASSERT_NE(tall, nullptr);
    auto frame = [&] {
        renderer.beginFrame();
        renderer.addQuad(textured(tall, Rect(0, 0, kW, kH)));
        renderer.endFrame();
    };
    // Read after one undrawn frame (the storage made, no rows yet): the read completes it.
    frame();
    EXPECT_EQ(lazy.getUploadCount(), 1u);
    EXPECT_EQ(lazy.readPixels(), gl.readPixels());
    EXPECT_EQ(lazy.readPixel(kW / 2, 4), kBlue);
    // Every undrawn frame after keeps it; the reads upload nothing more.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_GT(lazy.getScreensSkipped(), 0u);
    EXPECT_EQ(lazy.readPixels(), gl.readPixels());
    EXPECT_EQ(lazy.getUploadCount(), 1u);
    renderer.detachBackend(&lazy);
}

TEST_F(GlBackendTest, AFileTextureGivesItsPixelsUpOnceItsCopyIsWholeAndKeepsThatCopyWhileItLives) {
    // The host's way: this backend draws alone, on the director's renderer (which hears of
    // textures dying), and holds the only copy of a sheet.
    Renderer& drawing = *Director::getInstance()->getRenderer();
    GlBackend only;
    ASSERT_TRUE(only.createOffscreen(kW, kH));
    only.setReleasesCopiedPixels(true);
    drawing.attachBackend(&only);
    auto drawn = [&](Texture* t) { expectHalvesDrawn(drawing, only, t); };
    auto emptyFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            drawing.beginFrame();
            drawing.endFrame();
        }
    };
    Texture* inMemory = halves(kTallW, kTallH, "in-memory");
    ASSERT_NE(inMemory, nullptr);
    const std::string file = tempDir() + "/halves.png";
    ASSERT_TRUE(Image::writePixels(inMemory->getPixels(), kTallW, kTallH, file));
    TextureCache* cache = Director::getInstance()->getTextureCache();
    RefPtr<Texture> sheet = cache->addImage(file);
    ASSERT_NE(sheet.get(), nullptr);

    // Drawn whole: the file's pixels go, the picture made in memory keeps its own (no file to
    // read them back from).
    drawn(sheet.get());
    drawn(inMemory);
    EXPECT_TRUE(sheet->arePixelsReleased());
    EXPECT_EQ(sheet->getPixels(), nullptr);
    EXPECT_FALSE(inMemory->arePixelsReleased());
    EXPECT_NE(inMemory->getPixels(), nullptr);

    // Unused past the eviction age: the only copy stays and is drawn with no new upload.
    const uint64_t uploads = only.getUploadCount();
    emptyFrames(700);
    drawn(sheet.get());
    EXPECT_EQ(only.getUploadCount(), uploads);
    EXPECT_EQ(sheet->getPixels(), nullptr);

    // Its copy forgotten (the file rewritten under it): the pixels are read back for the draw.
    drawing.forgetTexture(sheet->getKey());
    drawn(sheet.get());
    EXPECT_EQ(only.getUploadCount(), uploads + 1);
    EXPECT_TRUE(sheet->arePixelsReleased()) << "given up again once copied";

    // Made ahead a part a frame: given up once the last rows are in.
    cache->removeTextureForKey(file);
    RefPtr<Texture> again = cache->addImage(file);
    ASSERT_NE(again.get(), nullptr);
    ASSERT_NE(again.get(), sheet.get());
    drawing.prepareTexture(again->getKey());
    emptyFrames(1);
    only.waitForStorageMadeAhead();
    EXPECT_FALSE(again->arePixelsReleased()) << "two megabytes take more than a frame";
    emptyFrames(3);
    EXPECT_TRUE(again->arePixelsReleased());
    drawn(again.get());
    drawn(sheet.get()); // the older texture of the same file still draws: read back

    // Dead textures leave no copy behind, a few a frame.
    AutoreleasePool::getInstance().drain();
    const size_t held = only.getUploadedTextureCount();
    sheet.reset();
    again.reset();
    cache->removeAllTextures();
    emptyFrames(1);
    EXPECT_LT(only.getUploadedTextureCount(), held);
    drawing.detachBackend(&only);
}

TEST_F(GlBackendTest, TheUsualDrawStatesDrawnAheadCompileTheProgramsAndLeaveThePicturesAlone) {
    auto* cache = ShaderProgramCache::getInstance();
    // A pass, the water with its extra attribute and two units, and one that does not compile.
    RefPtr<ShaderProgram> blur(gameProgram("shaderBlurH", false));
    RefPtr<ShaderProgram> water(ShaderProgram::createWithFiles("shaderWater.vert", "shaderWater.frag"));
    RefPtr<ShaderProgram> broken(ShaderProgram::createWithSources(
        "attribute vec4 a_position; void main() { gl_Position = a_position; }", "void main() { oops }"));
    ASSERT_TRUE(blur && water && broken);
    water->bindAttribLocation("a_topV", 9);
    water->link();
    water->updateUniforms();
    water->setUniformInt(water->getUniformLocation("u_texColor"), 0);
    water->setUniformInt(water->getUniformLocation("u_texRefraction"), 1);
    blur->addUsualDrawState({kDisable, {ShaderProgram::UnitSampling{}}});
    water->addUsualDrawState({kDisable, {ShaderProgram::UnitSampling{}, {false, true, 2, 2}}});
    broken->addUsualDrawState({kAlphaNonPremultiplied, {}});
    cache->addProgram(blur.get(), "test.blur");
    cache->addProgram(water.get(), "test.water");
    cache->addProgram(broken.get(), "test.broken");
    size_t builtinStates = 0;
    for (ShaderProgram* p : cache->getPrograms())
        if (p->isBuiltin()) builtinStates += p->getUsualDrawStates().size();
    EXPECT_GT(builtinStates, 0u) << "the sprites' states are drawn ahead too";

    Texture* red = picture(4, 4, "red.png", [](int, int) { return kRed; });
    ASSERT_NE(red, nullptr);
    auto frame = [&] {
        renderer.beginFrame();
        renderer.addQuad(flat(Rect(0, 0, kW, kH), kBlue));
        renderer.addQuad(textured(red, Rect(8, 8, 16, 16)));
        renderer.endFrame();
    };
    frame();
    const std::vector<uint8_t> before = gl.readPixels();
    const size_t uploads = gl.getUploadedTextureCount(), spares = gl.getSpareTargetCount();

    EXPECT_EQ(gl.warmUpDrawStates(), static_cast<int>(builtinStates) + 2) << "the broken one is not drawn";
    EXPECT_TRUE(gl.isProgramCompiled(blur->getId()) && gl.isProgramCompiled(water->getId()));
    EXPECT_EQ(gl.readPixels(), before) << "the screen holds what the frame drew";
    EXPECT_EQ(gl.getUploadedTextureCount(), uploads);
    EXPECT_EQ(gl.getSpareTargetCount(), spares);
    frame();
    expectAgree("a frame after the states drawn ahead");
    EXPECT_EQ(gl.warmUpDrawStates(), static_cast<int>(builtinStates) + 2) << "again, as ready";
    EXPECT_TRUE(logContains("does not compile"));
    for (const char* name : {"test.blur", "test.water", "test.broken"})
        cache->removeProgram(name);
}

TEST_F(GlBackendTest, StoragePreparedAheadIsTakenByTheNextTargetsOfItsSizeOnly) {
    Texture* shown = Texture::createEmpty(32, 32, "rt#4");
    Texture* other = Texture::createEmpty(16, 32, "rt#5");
    ASSERT_TRUE(shown && other);
    renderer.prepareTargetStorage(32, 32);
    renderer.prepareTargetStorage(32, 32);
    renderer.prepareTargetStorage(0, 32); // refused
    EXPECT_EQ(gl.getSpareTargetCount(), 2u);
    auto frame = [&](uint32_t id, Texture* texture, int width) {
        renderer.beginFrame();
        renderer.beginRenderTarget(RenderTargetInfo{id, width, 32, texture->getKey()}, false, Color4F());
        renderer.addQuad(flat(Rect(0, 0, 16, 16), kRed));
        renderer.endRenderTarget();
        renderer.addQuad(flat(Rect(0, 0, kW, kH), Color4B(0, 90, 0, 255)));
        renderer.addQuad(textured(texture, Rect(0, 0, static_cast<float>(width), 32)));
        renderer.endFrame();
    };
    frame(1, other, 16);
    EXPECT_EQ(gl.getTargetsReused(), 0u) << "another size makes its own";
    frame(2, shown, 32);
    EXPECT_EQ(gl.getTargetsReused(), 1u);
    EXPECT_EQ(gl.getSpareTargetCount(), 1u);
    expectAgree("a target on storage made ahead");
    EXPECT_EQ(gl.readPixel(24, 24), Color4B(0, 90, 0, 255)) << "it starts transparent";
    // More than the spares' budget: the oldest go.
    for (int i = 0; i < 3; ++i)
        renderer.prepareTargetStorage(2048, 1024);
    EXPECT_EQ(gl.getSpareTargetCount(), 2u) << "16 MiB hold the last two of 8 MiB, not the 4 KiB one";
}
