// The cost of one frame step over a busy tree: every node has a per-frame update and a
// running timed action. Reported per node and frame, next to two floors measured in the
// same run: a bare walk of the same tree, and the same arithmetic over a plain array.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchSupport.h"
#include "engine/Director.h"
#include "engine/actions/Action.h"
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

// A mover with a drawing of its own (an empty one): the frame step must compute its world
// transform and call it, as for a sprite, minus the renderer's work.
class DrawingMover : public Mover {
public:
    static DrawingMover* create() { return engine::createRef(new DrawingMover()); }
    void draw(engine::Renderer&, const engine::Mat4& transform, uint32_t) override {
        benchmark::DoNotOptimize(transform.m[12]);
    }
};

// The bench's tree: 40 groups under the scene, the rest of the nodes spread over them.
template <typename Leaf> int buildTree(engine::Scene* scene, int total) {
    const int groups = 40, perGroup = total / groups;
    int nodes = 0;
    for (int g = 0; g < groups; ++g) {
        auto* group = Mover::create();
        scene->addChild(group, g % 3 - 1);
        group->scheduleUpdate();
        group->runAction(Drift::create(1e6f));
        ++nodes;
        for (int i = 1; i < perGroup; ++i) {
            auto* n = Leaf::create();
            n->setPosition(static_cast<float>(i), static_cast<float>(g));
            group->addChild(n, i % 5 - 2);
            n->scheduleUpdate();
            n->runAction(Drift::create(1e6f));
            ++nodes;
        }
    }
    return nodes;
}

engine::Scene* startScene() {
    auto* director = bench::freshDirector();
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    return scene;
}

void setCounters(benchmark::State& state, int nodes) {
    state.counters["nodes"] = nodes;
    state.counters["per_node_frame"] =
        benchmark::Counter(static_cast<double>(nodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Leaves that draw nothing: after the first frame the visit skips them whole.
void FrameStep(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = startScene();
    const int nodes = buildTree<Mover>(scene, static_cast<int>(state.range(0)));
    director->step(1.0f / 60.0f); // settle: drains the creations

    for (auto _ : state)
        director->step(1.0f / 60.0f);

    setCounters(state, nodes);
    director->reset();
}

// Leaves that draw: every node's world transform is computed and its draw called.
void FrameStepDrawingLeaves(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = startScene();
    const int nodes = buildTree<DrawingMover>(scene, static_cast<int>(state.range(0)));
    director->step(1.0f / 60.0f); // settle: drains the creations

    for (auto _ : state)
        director->step(1.0f / 60.0f);

    setCounters(state, nodes);
    director->reset();
}

// Floor 1: visiting every node of the same tree and reading one field, nothing else.
int walk(const engine::Node* node) {
    int sum = node->getLocalZOrder();
    for (const engine::Node* child : node->getChildren())
        sum += walk(child);
    return sum;
}

void FrameStepFloorBareWalk(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = startScene();
    const int nodes = buildTree<Mover>(scene, static_cast<int>(state.range(0)));
    director->step(1.0f / 60.0f);

    for (auto _ : state)
        benchmark::DoNotOptimize(walk(scene));

    setCounters(state, nodes);
    director->reset();
}

// Floor 2: the frame's arithmetic (the update, the action's step, the node's transform and
// its product with the parent's) over a plain array, parents before their children.
struct PlainNode {
    int parent; // -1 for the scene's children
    float phase, rotation;
    double elapsed;
    float duration;
    float startX, startY, x, y;
    float world[6]; // a b c d tx ty
};

void FrameStepFloorPlainArray(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0)), groups = 40, perGroup = total / groups;
    std::vector<PlainNode> nodes;
    for (int g = 0; g < groups; ++g) {
        const int groupIndex = static_cast<int>(nodes.size());
        nodes.push_back({-1, 0, 0, 0, 1e6f, 0, 0, 0, 0, {}});
        for (int i = 1; i < perGroup; ++i)
            nodes.push_back(
                {groupIndex, 0, 0, 0, 1e6f, static_cast<float>(i), static_cast<float>(g), 0, 0, {}});
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (PlainNode& n : nodes) {
            n.phase += dt;
            n.rotation = n.phase * 10.0f;
            n.elapsed += dt;
            const float t = std::clamp(static_cast<float>(n.elapsed / n.duration), 0.0f, 1.0f);
            n.x = n.startX + 50.0f * t;
            n.y = n.startY;
            const float radians = n.rotation * 0.01745329252f;
            const float c = std::cos(radians), s = std::sin(radians);
            const float a = c, b = -s, cc = s, d = c, tx = n.x, ty = n.y;
            if (n.parent < 0) {
                const float w[6] = {a, b, cc, d, tx, ty};
                std::copy(w, w + 6, n.world);
            } else {
                const float* p = nodes[static_cast<size_t>(n.parent)].world;
                n.world[0] = p[0] * a + p[2] * b;
                n.world[1] = p[1] * a + p[3] * b;
                n.world[2] = p[0] * cc + p[2] * d;
                n.world[3] = p[1] * cc + p[3] * d;
                n.world[4] = p[0] * tx + p[2] * ty + p[4];
                n.world[5] = p[1] * tx + p[3] * ty + p[5];
            }
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    setCounters(state, total / groups * groups);
}

} // namespace

BENCHMARK(FrameStep)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameStepDrawingLeaves)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameStepFloorBareWalk)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameStepFloorPlainArray)->Arg(2000)->Unit(benchmark::kMicrosecond);
