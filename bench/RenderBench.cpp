// The per-frame cost of the command list: queueing and executing a frame of
// 2,000 textured quads on the recording backend (what every frame pays), and the
// same frame drawn by the software renderer and by OpenGL ES.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"

using namespace engine;

namespace {

void queueQuads(Renderer& renderer, int count, int zLevels) {
    static const std::string kName = "coin";
    static const std::string kFrame = "pickupCoin01.png";
    for (int i = 0; i < count; ++i) {
        QuadCommand q;
        Mat4 t = Mat4::translation(static_cast<float>(i % 64) * 16.0f, static_cast<float>(i / 64) * 16.0f);
        q.quad = Quad::fromRect(t, Rect(0, 0, 16, 16), Color4B::WHITE, TexRect{0.0f, 0.0f, 0.25f, 0.25f});
        q.globalZ = zLevels > 1 ? static_cast<float>(i % zLevels) : 0.0f;
        q.source = DrawSource{"Sprite", i, kName, kFrame};
        renderer.addQuad(q);
    }
}

void BM_FrameOf2000Quads(benchmark::State& state) {
    Renderer renderer;
    const int zLevels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        renderer.beginFrame();
        queueQuads(renderer, 2000, zLevels);
        renderer.endFrame();
        benchmark::DoNotOptimize(renderer.getLastFrame().entries.size());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
// 1: every quad at global z 0 (the usual frame); 8: mixed global z, so the sort works.
BENCHMARK(BM_FrameOf2000Quads)->Arg(1)->Arg(8);

void BM_FrameOf2000QuadsInClippedGroups(benchmark::State& state) {
    Renderer renderer;
    CustomCommand marker;
    marker.init(0);
    marker.func = [] {};
    for (auto _ : state) {
        renderer.beginFrame();
        for (int g = 0; g < 20; ++g) {
            renderer.pushScissor(Rect(0, 0, 512, 384));
            queueQuads(renderer, 100, 1);
            renderer.addCommand(&marker);
            renderer.popScissor();
        }
        renderer.endFrame();
        benchmark::DoNotOptimize(renderer.getLastFrame().entries.size());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameOf2000QuadsInClippedGroups);

// The headless picture: the same frame drawn by the software renderer into a
// 1024x768 surface (host --headless, screenshots).
void BM_OffscreenFrameOf2000Quads(benchmark::State& state) {
    Renderer renderer;
    SdlBackend backend;
    if (!backend.createOffscreen(1024, 768)) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    renderer.attachBackend(&backend);
    for (auto _ : state) {
        renderer.beginFrame();
        queueQuads(renderer, 2000, 1);
        renderer.endFrame();
    }
    renderer.detachBackend(&backend);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_OffscreenFrameOf2000Quads)->Unit(benchmark::kMillisecond);

// The same frame drawn by OpenGL ES (Mesa's llvmpipe where there is no GPU); arg 1: one
// full-screen quad in place of the 2,000. One pixel is read back per frame, so the picture is
// finished when the clock stops.
void BM_GlFrameOf2000Quads(benchmark::State& state) {
    Renderer renderer;
    GlBackend backend;
    if (!backend.createOffscreen(1024, 768)) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    renderer.attachBackend(&backend);
    const bool one = state.range(0) != 0;
    for (auto _ : state) {
        renderer.beginFrame();
        if (one) {
            QuadCommand q;
            q.quad = Quad::fromRect(Mat4::IDENTITY, Rect(0, 0, 1024, 768), Color4B(20, 40, 60, 255));
            renderer.addQuad(q);
        } else {
            queueQuads(renderer, 2000, 1);
        }
        renderer.endFrame();
        benchmark::DoNotOptimize(backend.readPixel(0, 0));
    }
    renderer.detachBackend(&backend);
    state.SetItemsProcessed(state.iterations() * (one ? 1 : 2000));
}
BENCHMARK(BM_GlFrameOf2000Quads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
