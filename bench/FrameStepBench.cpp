// The cost of one frame step over a busy tree: every node has a per-frame update and a
// running timed action. Reported per node and frame.
#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/actions/Action.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// Drifts its node sideways, like most of a play scene's movers.
class Drift : public engine::ActionInterval {
public:
    static Drift* create(float duration) {
        return engine::createRef(new Drift(), [&](Drift* d) { return d->initWithDuration(duration); });
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        _start = target->getPosition();
    }
    void update(float t) override { _target->setPosition(_start + engine::Vec2(50.0f * t, 0.0f)); }

private:
    engine::Vec2 _start;
};

class Mover : public engine::Node {
public:
    static Mover* create() { return engine::createRef(new Mover()); }
    void update(float dt) override {
        _phase += dt;
        setRotation(_phase * 10.0f);
    }

private:
    float _phase = 0.0f;
};

void FrameStep(benchmark::State& state) {
    const int groups = 40, perGroup = static_cast<int>(state.range(0)) / groups;
    auto* director = engine::Director::getInstance();
    director->reset();
    auto* view = engine::GLView::create("bench");
    view->setFrameSize(1024, 768);
    director->setView(view);
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    int nodes = 0;
    for (int g = 0; g < groups; ++g) {
        auto* group = Mover::create();
        scene->addChild(group, g % 3 - 1);
        group->scheduleUpdate();
        group->runAction(Drift::create(1e6f));
        ++nodes;
        for (int i = 1; i < perGroup; ++i) {
            auto* n = Mover::create();
            n->setPosition(static_cast<float>(i), static_cast<float>(g));
            group->addChild(n, i % 5 - 2);
            n->scheduleUpdate();
            n->runAction(Drift::create(1e6f));
            ++nodes;
        }
    }
    director->step(1.0f / 60.0f); // settle: drains the creations

    for (auto _ : state)
        director->step(1.0f / 60.0f);

    state.counters["nodes"] = nodes;
    state.counters["per_node_frame"] =
        benchmark::Counter(static_cast<double>(nodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    director->reset();
}

} // namespace

BENCHMARK(FrameStep)->Arg(2000)->Unit(benchmark::kMicrosecond);
