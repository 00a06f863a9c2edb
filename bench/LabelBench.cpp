// The HUD's score label: a six-digit number that changes every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

const std::string kFont = std::string(SKERRIN_GENERATED_ASSETS_DIR) + "/fonts/SD/fontMedium.fnt";

// Both benchmarks call this first and end with a director reset, so each starts from a fresh
// director with stderr logging off.
void setUpDirector() {
    setLogToStderr(false);
    bench::freshDirector();
}

// Writes the score into a reused string, as the HUD's formatter would.
void scoreText(std::string& text, int score) {
    // An int prints as at most 11 characters, so with the terminator it always fits in 16 bytes
    // and n never exceeds what was written.
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%06d", score);
    text.assign(digits, static_cast<size_t>(n));
}

void BM_ScoreLabelSetString(benchmark::State& state) {
    setUpDirector();
    // This label joins no scene, so the RefPtr is what keeps it alive through the loop.
    RefPtr<Label> label(Label::createWithBitmapFont(kFont, "000000"));
    if (!label) {
        state.SkipWithError("fontMedium.fnt missing: build the fonts target");
        return;
    }
    std::string text;
    int score = 100000;
    for (auto _ : state) {
        // The increment comes first, so the texts run 100001, 100002 and so on: no iteration sets
        // the string already shown.
        scoreText(text, ++score);
        label->setString(text);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    // Lets go of the label before the director is reset.
    label.reset();
    Director::getInstance()->reset();
}
BENCHMARK(BM_ScoreLabelSetString);

// The same, with the frame that draws it (layout, quads, recorded frame).
void BM_ScoreLabelFrame(benchmark::State& state) {
    setUpDirector();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Label* label = Label::createWithBitmapFont(kFont, "000000");
    if (!label) {
        state.SkipWithError("fontMedium.fnt missing: build the fonts target");
        return;
    }
    // Only this benchmark turns the shadow on, so its frame time includes it.
    label->enableShadow();
    label->setPosition(512, 700);
    scene->addChild(label);
    std::string text;
    int score = 100000;
    for (auto _ : state) {
        scoreText(text, ++score);
        label->setString(text);
        Director::getInstance()->step(1.0f / 60.0f);
    }
    Director::getInstance()->reset();
}
BENCHMARK(BM_ScoreLabelFrame);

} // namespace
