// Loading costs: decoding a 1024x1024 sheet picture and making its texture (what
// the loader thread and the game thread each pay per preloaded sheet), and the
// sprite-frame lookup by name that sprite creation and frame animations do.
#include <benchmark/benchmark.h>

#include "ArtPixels.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr int kSide = 1024;

// A picture with structure (gradients and a grain) so that it compresses like art,
// not like a flat fill. Written once per run.
const std::string& samplePng() {
    static const std::string path = [] {
        std::vector<uint8_t> rgba = artLikePixels(kSide, 12345u);
        engine::Image image;
        image.initWithRawData(rgba.data(), kSide, kSide);
        std::string out = (std::filesystem::temp_directory_path() / "texture-load-bench.png").string();
        image.saveToFile(out);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(std::filesystem::temp_directory_path() / "texture-load-bench.png",
                                    ignored);
        });
        return out;
    }();
    return path;
}

std::vector<uint8_t> sampleBytes() {
    return engine::FileUtils::getInstance()->readBytes(samplePng());
}

void BM_DecodePng1024(benchmark::State& state) {
    engine::setLogToStderr(false);
    const std::vector<uint8_t> bytes = sampleBytes();
    for (auto _ : state) {
        engine::DecodedPixels pixels = engine::Image::decode(bytes.data(), bytes.size(), "bench");
        benchmark::DoNotOptimize(pixels.rgba.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond);

// The game thread's share of a background load: the texture from decoded pixels.
void BM_CreateTexture1024(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sampleBytes();
    const engine::DecodedPixels decoded = engine::Image::decode(bytes.data(), bytes.size(), "bench");
    for (auto _ : state) {
        state.PauseTiming();
        engine::DecodedPixels copy = decoded;
        state.ResumeTiming();
        engine::Texture* t = engine::Texture::createWithPixels(std::move(copy), "bench");
        benchmark::DoNotOptimize(t);
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_CreateTexture1024)->Unit(benchmark::kMicrosecond);

// Decode plus texture through the cache, as addImage does for a file not yet cached.
void BM_AddImage1024(benchmark::State& state) {
    auto* cache = engine::Director::getInstance()->getTextureCache();
    const std::string& path = samplePng();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache->addImage(path));
        cache->removeTextureForKey(path);
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_AddImage1024)->Unit(benchmark::kMillisecond);

void BM_SpriteFrameLookup(benchmark::State& state) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof(name), "vehicleBoatIdle%.2d.png", i);
        names.emplace_back(name);
        frames->addSpriteFrame(engine::SpriteFrame::create("sheet.png", engine::Rect(0, 0, 8, 8)),
                               names.back());
    }
    engine::AutoreleasePool::getInstance().drain();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frames->getSpriteFrameByName(names[i]));
        i = (i + 7) % names.size();
    }
    frames->removeAllSpriteFrames();
}
BENCHMARK(BM_SpriteFrameLookup)->Arg(100)->Arg(5000);

} // namespace
