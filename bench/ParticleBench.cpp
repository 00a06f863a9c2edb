// Twenty particle systems of 200 live particles each, advanced and drawn per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

ValueMap smoke() {
    auto colour = [](double r, double g, double b, double a) {
        return Value(ValueVector{Value(r), Value(g), Value(b), Value(a)});
    };
    ValueMap d;
    d["duration"] = Value(-1);
    d["totalParticles"] = Value(200);
    d["emissionRate"] = Value(100);
    d["life"] = Value(2.0f);
    d["lifeVariance"] = Value(0.0f);
    d["angle"] = Value(90);
    d["angleVariance"] = Value(30);
    d["speed"] = Value(80);
    d["speedVariance"] = Value(20);
    d["gravity"] = Value("{0,-40}");
    d["radialAcceleration"] = Value(5);
    d["tangentialAcceleration"] = Value(10);
    d["startSize"] = Value(24);
    d["startSizeVariance"] = Value(8);
    d["endSize"] = Value(48);
    d["startSpin"] = Value(0);
    d["startSpinVariance"] = Value(90);
    d["endSpin"] = Value(180);
    d["startColor"] = colour(0.9, 0.9, 0.9, 1);
    d["endColor"] = colour(0.4, 0.4, 0.4, 0);
    return d;
}

Scene* sceneWithSystems(std::vector<ParticleSystem*>& systems) {
    setLogToStderr(false);
    Director* director = Director::getInstance();
    director->reset();
    GLView* view = GLView::create("bench");
    view->setFrameSize(1024, 768);
    director->setView(view);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    const ValueMap definition = smoke();
    for (int i = 0; i < 20; ++i) {
        ParticleSystem* p = ParticleSystem::create(definition);
        p->setPosition(50.0f + 45.0f * i, 200.0f + 10.0f * (i % 5));
        for (int k = 0; k < 3; ++k)
            p->update(1.0f); // pre-warm to a full pool
        scene->addChild(p);
        systems.push_back(p);
    }
    return scene;
}

void BM_ParticleUpdate(benchmark::State& state) {
    std::vector<ParticleSystem*> systems;
    sceneWithSystems(systems);
    for (auto _ : state) {
        for (ParticleSystem* p : systems)
            p->update(1.0f / 60.0f);
    }
    int live = 0;
    for (ParticleSystem* p : systems)
        live += p->getParticleCount();
    state.counters["particles"] = live;
    Director::getInstance()->reset();
}
BENCHMARK(BM_ParticleUpdate);

// Whole frames: the scheduler's updates plus drawing every particle.
void BM_ParticleFrame(benchmark::State& state) {
    std::vector<ParticleSystem*> systems;
    sceneWithSystems(systems);
    for (auto _ : state)
        Director::getInstance()->step(1.0f / 60.0f);
    int live = 0;
    for (ParticleSystem* p : systems)
        live += p->getParticleCount();
    state.counters["particles"] = live;
    Director::getInstance()->reset();
}
BENCHMARK(BM_ParticleFrame);

} // namespace
