// The per-frame cost of the command list: queueing and executing a frame of
// 2,000 textured quads on the recording backend (what every frame pays).
#include <benchmark/benchmark.h>

#include <string>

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

} // namespace
